// Windows-1252, the game's own code page: its characters and the case of its
// letters, the same on every system.
#pragma once

#include <optional>

namespace varnolo::cp1252 {

// The character of `byte`. The five bytes without one (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the character of their number, as Windows reads them.
char32_t character(unsigned char byte);

// The byte of `c`, where the code page has it; the five bytes without a
// character are written for the characters of their number.
std::optional<char> byte(char32_t c);

// The lower-case letter of an upper-case letter of the code page, as
// Windows folds the case of names; any other character as it is.
char32_t foldCase(char32_t c);

} // namespace varnolo::cp1252
