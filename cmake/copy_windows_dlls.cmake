# Copies the DLLs that Windows programs and plugins import, and the DLLs those import, into one
# folder, reading their import tables with MinGW's objdump, so that they start there (under wine
# as on Windows) without a search path. Windows' own DLLs are in none of the search folders and
# stay where they are.
#
#   cmake -DBINARIES=<exe or dll>|... -DDLL_FOLDER=<folder> -DOBJDUMP=<objdump>
#         -DDESTINATION=<folder> -P copy_windows_dlls.cmake
#
# DLL_FOLDER holds the DLLs to pick from under lower-case names (see windows_runtime.cmake):
# file(GET_RUNTIME_DEPENDENCIES) looks for Windows' DLL names in lower case, which on a Linux
# file system would miss Qt6Core.dll. Each is copied under its real name. Lists are separated by
# "|" so that they pass through a build command unchanged; install(CODE) rules set the variables
# themselves and include this file.
foreach(_variable BINARIES DLL_FOLDER OBJDUMP DESTINATION)
  if(NOT DEFINED ${_variable} OR "${${_variable}}" STREQUAL "")
    message(FATAL_ERROR "copy_windows_dlls.cmake needs ${_variable}")
  endif()
  string(REPLACE "|" ";" ${_variable} "${${_variable}}")
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${OBJDUMP}")
# Executables and DLLs are read the same way; the kind only decides which folders come first.
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${BINARIES}
  DIRECTORIES ${DLL_FOLDER}
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  RESOLVED_DEPENDENCIES_VAR _resolved
  UNRESOLVED_DEPENDENCIES_VAR _windows_own)
foreach(_alias IN LISTS _resolved)
  file(REAL_PATH "${_alias}" _dll)
  file(INSTALL "${_dll}" DESTINATION "${DESTINATION}")
endforeach()
