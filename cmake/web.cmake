# The web page, built with Emscripten (the "web" preset, make web): the
# engine as WebAssembly and the one page around it, web/varnolo.html.
# The engine reports a failing file with an exception, which Emscripten
# leaves out unless asked: WebAssembly's own exceptions, as the JavaScript
# ones that -fexceptions makes send many of the report's calls through
# JavaScript, which takes three times as long.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Built for speed, with WebAssembly's SIMD: the engine's SSE2 code (the
# wide text fields) goes through Emscripten's SSE2 headers, as on x86-64.
add_compile_options(-msimd128 -msse2)
add_link_options(-msimd128)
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
