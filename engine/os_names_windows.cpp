// Names on Windows: the program's bytes are in the ANSI code page; the file
// system's names are wide.
#include "engine/os_names.h"

#include <windows.h>

#include "engine/code_page.h"

namespace varnolo::os {

// Windows' wide characters are UTF-16 units: they are copied as they are,
// where the C++ library's own conversion would refuse a lone surrogate.
std::filesystem::path nativePath(std::string_view name)
{
    const std::u16string text = fromCodePage(name);
    return std::wstring(text.begin(), text.end());
}

std::string nameBytes(const std::filesystem::path& path)
{
    return nameBytes(std::wstring_view(path.native()));
}

std::string nameBytes(std::wstring_view name)
{
    return toCodePage(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()));
}

std::u16string nameText(std::string_view name)
{
    return fromCodePage(name);
}

bool isPathSeparator(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

std::pair<std::filesystem::path, std::filesystem::path> splitName(const std::filesystem::path& name)
{
    return {name.parent_path(), name.filename()};
}

bool namesIgnoreCase()
{
    return true;
}

bool sameEntryName(NameView a, NameView b)
{
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::string_view cutMark()
{
    return "...";
}

} // namespace varnolo::os
