// What code_page.h says that is the same on every system, on top of the
// system's own codePageByte().
#include "engine/text/code_page.h"

#include "engine/text/utf16.h"

namespace varnolo {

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
