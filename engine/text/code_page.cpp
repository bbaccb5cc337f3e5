// What code_page.h says that is the same on every system, on top of the
// system's own codePageByte().
#include "engine/text/code_page.h"

#include "engine/text/unicode.h"
#include "engine/text/utf16.h"

namespace varnolo {

namespace {

// The marks and embeddings of the text's direction, which show nothing.
bool isDirectionMark(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string dateTimeToCodePage(std::u16string_view text)
{
    std::string bytes;
    std::size_t rest = 0; // where the text not yet written begins
    for (std::size_t at = 0; at < text.size();) {
        const utf16::Character c = utf16::characterAt(text, at);
        const std::optional<int> digit = unicode::digitValue(c.code);
        if ((digit || isDirectionMark(c.code)) && !codePageByte(c.code)) {
            bytes += toCodePage(text.substr(rest, at - rest));
            if (digit)
                bytes += static_cast<char>('0' + *digit);
            rest = at + c.units;
        }
        at += c.units;
    }
    return bytes + toCodePage(text.substr(rest));
}

std::optional<char32_t> firstUnwritable(std::u16string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const utf16::Character c = utf16::characterAt(text, at);
        if (!codePageByte(c.code))
            return c.code;
        at += c.units;
    }
    return std::nullopt;
}

} // namespace varnolo
