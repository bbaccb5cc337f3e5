// The program's process as the system starts it: its standard streams, its
// command line and its desktop.
//
// Each system implements these in its own file (os_process_posix.cpp,
// os_process_windows.cpp).
#pragma once

#include <cstdio>

#include "engine/os_file.h"

namespace varnolo::os {

// Called first in main. Where a standard stream is closed, lets an empty one
// take its number (/dev/null on POSIX), so that no file the program opens
// later is taken for it. Returns whether standard output was open.
bool holdStandardStreams();

// Standard output, to write a report to: its bytes pass unchanged (Windows
// would otherwise turn each line end into two). It stays open while the
// program runs.
const File& standardOutput();

// Sends what the program and its libraries write to standard error into a
// temporary file, until restoreStandardError() puts the real one back.
// Returns that file, or null where nothing is kept back: Windows programs
// with windows have no standard error.
std::FILE* keepBackStandardError();
void restoreStandardError();

// Whether the arguments main() is given may lack characters of the command
// line: on Windows they are the wide command line in the ANSI code page.
bool argumentsLoseCharacters();

// Whether a desktop for the program's windows is always there (Windows,
// macOS), rather than named by the environment (a display server's
// DISPLAY or WAYLAND_DISPLAY on other systems).
bool desktopIsAlwaysThere();

} // namespace varnolo::os
