// Names on Windows: the file system's names are wide; the program's bytes
// of a name are its UTF-8.
#include "engine/os/names.h"

#include <windows.h>

#include "engine/text/code_page.h"
#include "engine/text/utf8.h"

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

// The name of the entry that `name` stands for, as Windows resolves it:
// what comes before a colon (after it an NTFS stream is named), without
// trailing dots and spaces.
std::wstring_view entryOf(std::wstring_view name)
{
    name = name.substr(0, name.find(L':'));
    while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
        name.remove_suffix(1);
    return name;
}

bool equalIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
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

// GetLongPathNameW, which reads each part of the name from its folder.
std::filesystem::path longName(const std::filesystem::path& name)
{
    std::wstring found(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetLongPathNameW(name.c_str(), found.data(), static_cast<DWORD>(found.size()));
        if (length == 0)
            return name; // no such file, or none to read the name from
        if (length < found.size()) {
            found.resize(length);
            break;
        }
        found.resize(length);
    }
    const std::filesystem::path last = name.filename();
    const std::filesystem::path listed = std::filesystem::path(found).filename();
    if (last.empty() || listed.empty() || sameEntryName(last.native(), listed.native()))
        return name;
    return std::filesystem::path(name).replace_filename(listed);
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

bool sameEntryName(NameView a, NameView b)
{
    return equalIgnoringCase(entryOf(a), entryOf(b));
}

bool isDeviceName(const std::filesystem::path& name)
{
    const std::filesystem::path last = name.filename();
    std::wstring_view device = last.native();
    device = device.substr(0, device.find_first_of(L":."));
    while (!device.empty() && device.back() == L' ')
        device.remove_suffix(1);
    for (const wchar_t* reserved : {L"CON", L"PRN", L"AUX", L"NUL"})
        if (equalIgnoringCase(device, reserved))
            return true;
    // COM and LPT with a digit, or with a superscript one, two or three.
    constexpr std::wstring_view numbered = L"0123456789\u00B9\u00B2\u00B3";
    return device.size() == 4 && numbered.find(device[3]) != std::wstring_view::npos &&
           (equalIgnoringCase(device.substr(0, 3), L"COM") || equalIgnoringCase(device.substr(0, 3), L"LPT"));
}

} // namespace varnolo::os
