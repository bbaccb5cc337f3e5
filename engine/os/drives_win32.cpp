// Drives on Windows: one for each letter, each with its own current
// directory, named as Windows' shell names them.
#include "engine/os/drives.h"

#include <cerrno>
#include <cwctype>
#include <system_error>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

#include "engine/os/win32_error.h"

namespace varnolo::os {

namespace {

// "C:" alone names the drive's current directory; a root that is no drive
// letter's has none.
bool isDriveLetterRoot(const std::wstring& root)
{
    return root.size() == 3 && root[1] == L':';
}

} // namespace

bool volumesMountInFolders()
{
    return false;
}

std::u16string driveName(const std::filesystem::path& root)
{
    SHFILEINFOW info{};
    const std::wstring path = root.native();
    std::wstring shown;
    for (const wchar_t c : path)
        shown += c == L'/' ? L'\\' : c;
    if (SHGetFileInfoW(shown.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME) && info.szDisplayName[0]) {
        const std::wstring name = info.szDisplayName;
        return std::u16string(name.begin(), name.end());
    }
    return {};
}

std::filesystem::path driveCurrentFolder(const std::filesystem::path& root)
{
    if (!isDriveLetterRoot(root.native()))
        return {};
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(root.native().substr(0, 2), error);
    if (error)
        return {};
    std::wstring shown = folder.generic_wstring();
    if (shown.size() > 3 && shown.back() == L'/')
        shown.pop_back();
    return shown;
}

bool enterFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        errno = failedWith(error);
        return false;
    }
    // Windows keeps each drive's current directory in a variable named
    // "=C:" and so on, as the command prompt sets it; changing the process's
    // current directory alone would not.
    std::error_code ignored;
    const std::wstring now = std::filesystem::current_path(ignored).native();
    if (now.size() >= 2 && now[1] == L':') {
        const wchar_t name[] = {L'=', static_cast<wchar_t>(std::towupper(now[0])), L':', L'\0'};
        SetEnvironmentVariableW(name, now.c_str());
    }
    return true;
}

} // namespace varnolo::os
