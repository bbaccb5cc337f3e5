# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Such a build holds the engine and its unit tests only; `make windows`
# builds the whole program with Qt for Windows, whose qt.toolchain.cmake
# loads this file. Qt for Windows itself is built with it too
# (cmake/build-qt-win32.sh). ctest runs the tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The "posix" variant brings std::thread and std::mutex.
set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in, so that each .exe runs without MinGW's
# DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Release programs are shipped stripped.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
