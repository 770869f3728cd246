# Checks the arrows between the ui/ folders: main_window -> list -> sheet -> toolkit, never
# upward, and the toolkit knows nothing of the core, the take-off library or the command line.
# Run as: cmake -DSOURCE_DIR=<the source tree> -P include_arrows.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Each folder and the project includes it must not use.
set(forbidden_toolkit "geometry/" "takeoff/" "cli/" "ui/main_window/" "ui/list/" "ui/sheet/")
set(forbidden_sheet "ui/main_window/" "ui/list/")
set(forbidden_list "ui/main_window/")
set(forbidden_main_window "")

set(failures "")
foreach(folder toolkit sheet list main_window)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/ui/${folder}/*.cpp" "${SOURCE_DIR}/ui/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      foreach(prefix IN LISTS forbidden_${folder})
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          string(APPEND failures "  ${shown} includes ${included}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(LENGTH sources count)
  if(count EQUAL 0)
    string(APPEND failures "  ui/${folder}/ holds no source file\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the arrows between the ui/ folders:\n${failures}")
endif()
message(STATUS "The ui/ folders include only downward.")
