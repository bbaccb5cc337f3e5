# The engine and its unit tests alone, without Qt: the Windows build made
# here with MinGW-w64 (cmake/mingw-w64.cmake) when no Qt for Windows is
# there, whose tests run under Wine.
add_subdirectory(engine)
if(NOT VARNOLO_TESTS)
  return()
endif()
if(CMAKE_CROSSCOMPILING AND WIN32)
  include(cmake/win32_cross.cmake)
endif()
add_subdirectory(tests/support)
enable_testing()
add_subdirectory(tests)
