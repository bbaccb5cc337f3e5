// What the main window's drive and directory lists need of the system
// beyond Qt: how its volumes are reached, Windows' own names and current
// directories of its drives, and making a folder the current one.
//
// Each system implements these in its own file (os/drives_posix.cpp,
// os/drives_win32.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace varnolo::os {

// Whether volumes are mounted in folders under one root, "/" (POSIX),
// rather than each being a drive with a root of its own (Windows).
bool volumesMountInFolders();

// How the system names the drive whose root is `root` ("Local Disk (C:)"),
// or nothing where it gives it no name.
std::u16string driveName(const std::filesystem::path& root);

// The current directory that the system keeps for the drive whose root is
// `root` (Windows keeps one for each drive letter), with "/" between its
// names and none at its end but for a root's; empty where there is none.
std::filesystem::path driveCurrentFolder(const std::filesystem::path& root);

// Makes `folder` the process's current folder, as the system's own tools
// would (Windows' command prompt also notes it as its drive's); false with
// errno set when it cannot.
bool enterFolder(const std::filesystem::path& folder);

} // namespace varnolo::os
