# The web page, built with Emscripten (the "web" preset, make web): the
# engine as WebAssembly and the one page around it, web/varnolo.html.
# The engine reports a failing file with an exception, which Emscripten
# leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_subdirectory(engine)
add_subdirectory(web)

# The engine's files in memory, tested with GoogleTest (Debian's sources,
# built here) under Node.js: ctest --preset web.
if(VARNOLO_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  enable_testing()
  add_executable(memory_seam_tests tests/engine/os/memory_seam_test.cpp)
  target_link_libraries(memory_seam_tests PRIVATE engine GTest::gtest_main)
  # Node.js 20's fetch refuses the loader's path of a .wasm beside it.
  target_link_options(memory_seam_tests PRIVATE -sSINGLE_FILE=1)
  add_test(NAME MemorySeam COMMAND node $<TARGET_FILE:memory_seam_tests>)
endif()
