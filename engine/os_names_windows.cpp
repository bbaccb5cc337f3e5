// Names on Windows: the file system's names are wide; the program's bytes
// of a name are its UTF-8.
#include "engine/os_names.h"

#include "engine/code_page.h"
#include "engine/utf8.h"

namespace varnolo::os {

namespace {

std::u16string_view utf16Of(std::wstring_view name)
{
    return {reinterpret_cast<const char16_t*>(name.data()), name.size()};
}

std::wstring wideOf(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::filesystem::path nativePath(std::string_view name)
{
    if (const auto text = fromUtf8(name, Surrogates::Kept))
        return wideOf(*text);
    return wideOf(fromCodePage(name));
}

std::string nameBytes(const std::filesystem::path& path)
{
    return nameBytes(std::wstring_view(path.native()));
}

std::string nameBytes(std::wstring_view name)
{
    return toUtf8(utf16Of(name));
}

std::u16string nameText(std::string_view name)
{
    const std::wstring wide = nativePath(name).native();
    return std::u16string(utf16Of(wide));
}

std::string nameInCodePage(const std::filesystem::path& name)
{
    return toCodePageExactly(utf16Of(name.native()));
}

bool isPathSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\' || c == L':';
}

std::pair<std::filesystem::path, std::filesystem::path> splitName(const std::filesystem::path& name)
{
    return {name.parent_path(), name.filename()};
}

bool namesIgnoreCase()
{
    return true;
}

} // namespace varnolo::os
