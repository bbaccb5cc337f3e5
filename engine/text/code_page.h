// The code page of the game's texts and of the report: on Windows the
// system's ANSI code page, converted as Windows itself converts, so that the
// program reads and writes what the game does; elsewhere the game's own,
// Windows-1252 (cp1252.h).
//
// Text on the other side is UTF-16, as Qt and Windows hold it. Each system
// implements the conversion in its own file (code_page_win32.cpp,
// code_page_posix.cpp); code_page.cpp holds what is the same on every one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnolo {

// The text `bytes` stand for. A byte the code page leaves without a
// character stands for the character of its number, as Windows reads it.
std::u16string fromCodePage(std::string_view bytes);

// The bytes of `text`. A character that the code page cannot hold becomes
// "?", one for each of its UTF-16 units, as Windows' own conversion makes it
// (which, on Windows, may first take a similar character that it can hold).
std::string toCodePage(std::u16string_view text);

// The same, except that a character the code page cannot hold always
// becomes "?", never a similar one (Windows' own conversion writes "ł" as
// "l"): for names and messages, where a similar character would name
// another file ("łąka" as "laka").
std::string toCodePageExactly(std::u16string_view text);

// The bytes of a date and time, as the report's footer writes them: as
// toCodePage() writes text, except that a decimal digit of another script
// that the code page lacks ("٣", "৩", "३") is written as its ASCII digit,
// and a mark of the text's direction that it lacks (as U+200F, which shows
// nothing) is left out, so that the date and time stay readable.
std::string dateTimeToCodePage(std::u16string_view text);

// The byte of `c` in the code page, where it has that very character.
std::optional<char> codePageByte(char32_t c);

// The first character of `text` that the code page cannot hold, if any: a
// typed text that has one cannot be compared with the game's texts. A
// surrogate that is not one of a pair counts as such a character.
std::optional<char32_t> firstUnwritable(std::u16string_view text);

} // namespace varnolo
