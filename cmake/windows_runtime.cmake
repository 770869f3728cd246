# The DLLs a cross-built Windows program needs beside it: Qt's, the MinGW runtime's (C++ library,
# winpthread, libgcc), and those of the libraries found for Windows (libxlsxwriter, zlib).
#
#   qelvaro_copy_windows_dlls(<target>)
#       copies the DLLs the target needs beside it after each build, so that it runs under wine
#       as it would on Windows (the tests)
#   qelvaro_windows_dll_install(<target or imported plugin>...)
#       installs the DLLs the given programs and plugins need into the installation's top folder
#   qelvaro_make_windows_dll_folder()
#       called once every library has been found: makes QELVARO_WINDOWS_DLL_FOLDER, the links
#       under lower-case names to the DLLs those copies pick from (copy_windows_dlls.cmake says
#       why lower case)
set(QELVARO_WINDOWS_DLL_FOLDER "${CMAKE_BINARY_DIR}/windows-dlls")
set(_qelvaro_copy_windows_dlls "${CMAKE_CURRENT_LIST_DIR}/copy_windows_dlls.cmake")
if(CMAKE_OBJDUMP MATCHES "mingw")
  set(QELVARO_OBJDUMP "${CMAKE_OBJDUMP}")
else()
  find_program(QELVARO_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
endif()

function(qelvaro_copy_windows_dlls target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DBINARIES=$<TARGET_FILE:${target}>"
            "-DDLL_FOLDER=${QELVARO_WINDOWS_DLL_FOLDER}" "-DOBJDUMP=${QELVARO_OBJDUMP}"
            "-DDESTINATION=$<TARGET_FILE_DIR:${target}>" -P "${_qelvaro_copy_windows_dlls}"
    VERBATIM)
endfunction()

function(qelvaro_windows_dll_install)
  set(binaries "")
  foreach(target IN LISTS ARGN)
    list(APPEND binaries "$<TARGET_FILE:${target}>")
  endforeach()
  list(JOIN binaries "|" binaries)
  install(CODE "
    set(BINARIES \"${binaries}\")
    set(DLL_FOLDER \"${QELVARO_WINDOWS_DLL_FOLDER}\")
    set(OBJDUMP \"${QELVARO_OBJDUMP}\")
    set(DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    include(\"${_qelvaro_copy_windows_dlls}\")
  ")
endfunction()

function(qelvaro_make_windows_dll_folder)
  # Searched in this order; the first folder holding a name wins.
  set(search "")
  if(TARGET Qt6::Core)
    list(APPEND search "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
  endif()
  foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND search "${folder}")
  endforeach()
  # The libraries cross-built for Windows (libxlsxwriter) keep their DLLs in <prefix>/bin;
  # Debian's MinGW packages (zlib) in the sysroot's lib.
  foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND search "${root}/bin" "${root}/lib")
  endforeach()
  list(REMOVE_DUPLICATES search)

  set(folder "${QELVARO_WINDOWS_DLL_FOLDER}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  foreach(dir IN LISTS search)
    file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
      get_filename_component(name "${dll}" NAME)
      string(TOLOWER "${name}" alias)
      if(NOT EXISTS "${folder}/${alias}")
        file(CREATE_LINK "${dll}" "${folder}/${alias}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()
