// UTF-16's surrogates: a character beyond U+FFFF is two units, a high
// surrogate (U+D800 to U+DBFF) and a low one (U+DC00 to U+DFFF). Qt's and
// Windows' text may also hold a surrogate that is not one of a pair; it
// stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnolo::utf16 {

constexpr bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c < 0xE000;
}

constexpr bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

constexpr bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

struct Character {
    char32_t code;     // the code point
    std::size_t units; // 2 for a pair, else 1
};

// The character whose units begin at `text[at]`.
constexpr Character characterAt(std::u16string_view text, std::size_t at)
{
    const char32_t first = text[at];
    if (isHighSurrogate(first) && at + 1 < text.size() && isLowSurrogate(text[at + 1]))
        return {0x10000 + ((first - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
    return {first, 1};
}

// Appends the units of `c`: one below U+10000, else a pair.
inline void append(std::u16string& text, char32_t c)
{
    if (c < 0x10000) {
        text += static_cast<char16_t>(c);
    } else {
        text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

} // namespace varnolo::utf16
