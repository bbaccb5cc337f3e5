// How the system names files, and what the program makes of a name.
//
// The program holds a name as the system's own, a std::filesystem::path,
// from where it is given (the command line, the windows) to the calls of
// os/file.h: on POSIX the file system's bytes, on Windows its wide name.
// Where a name must be bytes (the windows' lists, the clipboard, messages),
// nativePath and nameBytes are the one way between the two: on POSIX the
// name's bytes themselves; on Windows its UTF-8, a lone surrogate (which a
// wide name may hold) as its own three bytes, so that every name comes back
// unchanged. The engine's messages are in these bytes too. The report's
// header alone writes a name in the code page (nameInCodePage).
//
// Each system implements these in its own file (os/names_posix.cpp,
// os/names_win32.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace varnolo::os {

// A name or path as the system gives it.
using NameView = std::basic_string_view<std::filesystem::path::value_type>;

// The name of `name`'s bytes. On Windows, bytes that are no UTF-8 are read
// in the ANSI code page, as Windows' narrow calls read them.
std::filesystem::path nativePath(std::string_view name);

// The bytes of `path`; of a name as the system gives it, without making a
// path of it first.
std::string nameBytes(const std::filesystem::path& path);
std::string nameBytes(NameView name);

// The text that the bytes of a name (one part of a path) stand for, to show
// it: on POSIX its UTF-8 where it is UTF-8, else its bytes in the game's
// code page, Windows-1252 ("\xE9t\xE9.lvl" reads "été.lvl"); on Windows the
// wide name itself.
std::u16string nameText(std::string_view name);

// `name` as the report's header writes it: on POSIX its bytes; on Windows
// in the code page (code_page.h), each character the code page lacks as "?".
std::string nameInCodePage(const std::filesystem::path& name);

// `name` with its last part as its folder lists it where that part is
// another name of an existing file (a short 8.3 name on Windows:
// "LONG~K3M.LVL" for "LongLevelName.LVL"); else `name` as it is, its case,
// trailing dots and folders as given. Never another name on POSIX.
std::filesystem::path longName(const std::filesystem::path& name);

// Whether `c` ends a folder's name in a path: "/", and on Windows "\\" and
// the ":" after a drive letter too.
bool isPathSeparator(std::filesystem::path::value_type c);

// The folder part and the last part of `name`, split as the system splits
// them ("a/b/" names the folder a/b).
std::pair<std::filesystem::path, std::filesystem::path> splitName(const std::filesystem::path& name);

// Whether the system's file systems match names ignoring case themselves
// (Windows), so that no other spelling of a name is there to look for.
bool namesIgnoreCase();

// Whether `a` and `b`, each one part of a path in one folder, name the same
// entry of it as the system resolves them: on POSIX when their bytes are
// equal; on Windows also where they differ in the case of their letters (as
// its file systems compare names, CompareStringOrdinal ignoring case), in
// trailing dots and spaces (which Windows drops) or from a colon on (which
// names an NTFS stream of the entry).
bool sameEntryName(NameView a, NameView b);

// Whether the last part of `name` names a device wherever it stands, as
// Windows' CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 do, with any
// extension and trailing spaces ("nul.txt", "CON .TXT"); never on POSIX.
bool isDeviceName(const std::filesystem::path& name);

} // namespace varnolo::os
