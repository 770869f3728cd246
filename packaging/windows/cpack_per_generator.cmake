# Read by cpack once per generator: the installer is named qelvaro-<version>-setup.exe.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "qelvaro-${CPACK_PACKAGE_VERSION}-setup")
endif()
