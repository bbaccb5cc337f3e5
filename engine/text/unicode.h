// What the program knows of Unicode's character data, from its own tables
// (unicode_tables.py writes them): the simple case folding by which names
// in UTF-8 are matched ignoring case, and the decimal digits of every
// script.
#pragma once

#include <optional>

namespace varnolo::unicode {

// `c` by Unicode's simple case folding (CaseFolding.txt, statuses C and S):
// a character to one character, so "Ω" and "ω" both give "ω", "ẞ" gives
// "ß" and the Kelvin sign "k"; a character without a folding as it is.
char32_t foldCase(char32_t c);

// The value of `c` where it is a decimal digit of any script (category Nd:
// "٣", "৩" and "३" are 3), else nothing.
std::optional<int> digitValue(char32_t c);

} // namespace varnolo::unicode
