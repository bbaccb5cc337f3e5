// How the system names files, and what the program makes of a name.
//
// The program holds a name the user typed or a list showed as bytes; the
// calls of os_file.h take the system's own name, a std::filesystem::path.
// nativePath and nameBytes are the one way between the two. On POSIX a
// name's bytes are the file system's name. On Windows they are in the ANSI
// code page, as Windows' narrow calls take them, and reach the file system
// through its wide calls, converted as Windows itself converts them (the
// C++ library's own conversion of a narrow name would get some of them
// wrong).
//
// Each system implements these in its own file (os_names_posix.cpp,
// os_names_windows.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace varnolo::os {

// A name or path as the system gives it.
using NameView = std::basic_string_view<std::filesystem::path::value_type>;

std::filesystem::path nativePath(std::string_view name);

// The bytes of `path` as the program holds names; of a name as the system
// gives it, without making a path of it first.
std::string nameBytes(const std::filesystem::path& path);
std::string nameBytes(NameView name);

// The text that the bytes of a name (one part of a path) stand for, to show
// it: on POSIX its UTF-8 where it is UTF-8, else its bytes in the game's
// code page, Windows-1252 ("\xE9t\xE9.lvl" reads "été.lvl"); on Windows the
// bytes in the ANSI code page.
std::u16string nameText(std::string_view name);

// Whether `c` ends a folder's name in a path: "/", and on Windows "\\" and
// the ":" after a drive letter too.
bool isPathSeparator(char c);

// The folder part and the last part of `name`, split as the system splits
// them ("a/b/" names the folder a/b).
std::pair<std::filesystem::path, std::filesystem::path> splitName(const std::filesystem::path& name);

// Whether the system's file systems match names ignoring case themselves
// (Windows), so that no other spelling of a name is there to look for.
bool namesIgnoreCase();

// Whether `a` and `b`, names of entries in one folder, name the same entry
// for the system: on POSIX when they are the same bytes; on Windows when
// they are equal ignoring case.
bool sameEntryName(NameView a, NameView b);

// What stands for the cut middle of a long name in a message, in the
// messages' own encoding: "…" in UTF-8, "..." in Windows' ANSI code page,
// which need not have an ellipsis.
std::string_view cutMark();

} // namespace varnolo::os
