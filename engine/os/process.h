// The program's process as the system starts it: its standard streams, its
// command line and its desktop.
//
// Each system implements these in its own file (os/process_posix.cpp,
// os/process_win32.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/file.h"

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

// Writes `text`, in the messages' encoding (os/names.h), to standard error:
// on Windows a console shows it as it is, a file or pipe takes it in the
// code page, each character the code page lacks as "?"; elsewhere its bytes
// pass as they are.
void writeError(std::string_view text);

// The user this process acts as on files, as the owners of files name
// users (POSIX: its effective user ID); 0 on Windows, whose files are not
// described by such owners.
std::uint32_t fileUser();

// Whether the arguments main() is given may lack characters of the command
// line: on Windows they are the wide command line in the ANSI code page.
bool argumentsLoseCharacters();

// The program's arguments, its name first, as the system's wide command
// line holds them (Windows: CommandLineToArgvW), each UTF-16 unit as given,
// a leading byte-order mark and a lone surrogate too; none where the system
// gives the arguments as bytes (POSIX).
std::vector<std::u16string> wideArguments();

// The quote that the system's command shell takes around an argument that
// holds spaces: ' in a POSIX shell, " in Windows' cmd, which takes no
// single quotes.
char shellQuote();

// Whether "/?" and "-?" ask a program for its help, as they ask Windows' own.
bool helpOnSlashQuestionMark();

// Whether a desktop for the program's windows is always there (Windows,
// macOS), rather than named by the environment (a display server's
// DISPLAY or WAYLAND_DISPLAY on other systems).
bool desktopIsAlwaysThere();

} // namespace varnolo::os
