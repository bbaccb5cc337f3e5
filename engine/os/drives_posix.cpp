// Drives on POSIX: one root, volumes mounted in folders under it.
#include "engine/os/drives.h"

#include <cerrno>
#include <system_error>

namespace varnolo::os {

bool volumesMountInFolders()
{
    return true;
}

std::u16string driveName(const std::filesystem::path&)
{
    return {};
}

std::filesystem::path driveCurrentFolder(const std::filesystem::path&)
{
    return {};
}

bool enterFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        errno = error.value();
    return !error;
}

} // namespace varnolo::os
