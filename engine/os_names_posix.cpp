// Names on POSIX: a name's bytes are the file system's name.
#include "engine/os_names.h"

#include "engine/code_page.h"

namespace varnolo::os {

namespace {

// The UTF-16 text of `bytes` when they are UTF-8, shortest forms only and
// no surrogates, as Qt reads it (a byte-order mark stays a character);
// false when they are not.
bool fromUtf8(std::string_view bytes, std::u16string& text)
{
    text.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        const bool shortest = length < 3 || (length == 3 ? c >= 0x800 : c >= 0x10000);
        if (!shortest || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
            return false;
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        i += length;
    }
    return true;
}

} // namespace

std::filesystem::path nativePath(std::string_view name)
{
    return std::string(name);
}

std::string nameBytes(const std::filesystem::path& path)
{
    return path.native();
}

std::string nameBytes(std::string_view name)
{
    return std::string(name);
}

std::u16string nameText(std::string_view name)
{
    std::u16string text;
    if (fromUtf8(name, text))
        return text;
    return fromCodePage(name);
}

bool isPathSeparator(char c)
{
    return c == '/';
}

std::pair<std::filesystem::path, std::filesystem::path> splitName(const std::filesystem::path& name)
{
    const std::string& text = name.native();
    const auto slash = text.rfind('/');
    if (slash == std::string::npos)
        return {std::filesystem::path(), name};
    return {slash == 0 ? std::filesystem::path("/") : std::filesystem::path(text.substr(0, slash)),
            std::filesystem::path(text.substr(slash + 1))};
}

bool namesIgnoreCase()
{
    return false;
}

bool sameEntryName(NameView a, NameView b)
{
    return a == b;
}

std::string_view cutMark()
{
    return "\u2026";
}

} // namespace varnolo::os
