// The code page where the system has none of Windows' kind: the game's own,
// Windows-1252.
#include "engine/text/code_page.h"

#include "engine/text/cp1252.h"
#include "engine/text/utf16.h"

namespace varnolo {

namespace {

constexpr char unwritable = '?';

} // namespace

std::u16string fromCodePage(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += static_cast<char16_t>(cp1252::character(static_cast<unsigned char>(byte)));
    return text;
}

// One byte for each UTF-16 unit, as Windows converts: a character beyond
// the first 65536 is two units, and so two "?".
std::string toCodePage(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text)
        bytes += utf16::isSurrogate(unit) ? unwritable : cp1252::byte(unit).value_or(unwritable);
    return bytes;
}

std::string toCodePageExactly(std::u16string_view text)
{
    return toCodePage(text);
}

std::optional<char> codePageByte(char32_t c)
{
    return cp1252::byte(c);
}

} // namespace varnolo
