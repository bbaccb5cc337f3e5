# What a cross build for Windows needs besides the compilers: GoogleTest
# built from Debian's sources with the same compiler, and Wine, in a prefix
# of the build's own, to run the tests and the build's own tools.
if(VARNOLO_TESTS)
  set(VARNOLO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VARNOLO_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# A path that a program of this build reads, as a test or a tool names it:
# under Wine the drive Z: is the root of the file system, and a path without
# a drive would lie on the program's current drive.
set(VARNOLO_RUN_PATH_PREFIX "Z:")

# ctest, the test discovery after each build and the build's own tools
# start Windows programs through Wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VARNOLO_WINE wine REQUIRED)
  find_program(VARNOLO_WINESERVER wineserver REQUIRED)
  set(VARNOLO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
