#include "engine/text/cp1252.h"

#include <utility>

namespace varnolo::cp1252 {

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The letters beyond Latin-1's, upper case and lower case.
constexpr std::pair<char32_t, char32_t> highLetters[] = {
    {0x0160, 0x0161}, // Š š
    {0x0152, 0x0153}, // Œ œ
    {0x017D, 0x017E}, // Ž ž
    {0x0178, 0x00FF}, // Ÿ ÿ
};

} // namespace

char32_t character(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && high[byte - 0x80] != 0)
        return high[byte - 0x80];
    return byte;
}

std::optional<char> byte(char32_t c)
{
    // The five bytes without a character are the characters of their
    // number, as Windows' conversion writes them too.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c < 0xA0 && high[c - 0x80] == 0))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

char32_t foldCase(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    for (const auto& [upper, lower] : highLetters)
        if (c == upper)
            return lower;
    return c;
}

} // namespace varnolo::cp1252
