// The hidden names under which an unfinished report is written where it
// cannot be a file without a name, and the removal of those that runs
// killed outright (SIGKILL, a power cut) left.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/os/file.h"

namespace varnolo {

// A fresh hidden name. Its length does not depend on the report's name, so
// that every name the file system takes can be a report.
std::filesystem::path hiddenReportName();

// Whether `name` is a name that hiddenReportName() gives.
bool isHiddenReportName(std::string_view name);

// Removes from `folder` the files of a hidden name that no process marks in
// use. One marked in use, one that cannot be looked at or marked (a file
// system without such marks), and one renamed or replaced meanwhile stay;
// so does everything where the folder cannot be listed.
void removeDeadReports(const os::Folder& folder);

} // namespace varnolo
