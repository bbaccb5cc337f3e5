# The engine and its unit tests alone, without Qt: the Windows build made
# here with MinGW-w64 (cmake/mingw-w64.cmake), whose tests run under Wine.
add_subdirectory(engine)
if(NOT VARNOLO_TESTS)
  return()
endif()

# GoogleTest built from Debian's sources with the same compiler.
set(VARNOLO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VARNOLO_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)

# ctest, and the test discovery after each build, start the tests through
# Wine in a prefix of the build's own.
if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VARNOLO_WINE wine REQUIRED)
  set(VARNOLO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

add_subdirectory(tests/support)
enable_testing()
add_subdirectory(tests)
