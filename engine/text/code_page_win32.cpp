// The system's ANSI code page, through Windows' own conversions.
#include "engine/text/code_page.h"

#include <windows.h>

#include "engine/text/utf16.h"

namespace varnolo {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

LPCWCH wideOf(std::u16string_view text)
{
    return reinterpret_cast<LPCWCH>(text.data());
}

// With `flags` for WideCharToMultiByte.
std::string converted(std::u16string_view text, DWORD flags)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string bytes(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, flags, wideOf(text), size, nullptr,
                                                                   0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_ACP, flags, wideOf(text), size, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}

} // namespace

std::u16string fromCodePage(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    std::u16string text(
        static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<LPWSTR>(text.data()),
                        static_cast<int>(text.size()));
    return text;
}

std::string toCodePage(std::u16string_view text)
{
    return converted(text, 0);
}

std::string toCodePageExactly(std::u16string_view text)
{
    return converted(text, WC_NO_BEST_FIT_CHARS);
}

std::optional<char> codePageByte(char32_t c)
{
    std::u16string units;
    utf16::append(units, c);
    char byte[4];
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wideOf(units), static_cast<int>(units.size()), byte,
                            sizeof byte, nullptr, &usedDefault);
    if (size != 1 || usedDefault)
        return std::nullopt;
    return byte[0];
}

} // namespace varnolo
