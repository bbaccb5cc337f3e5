// The hidden names under which an unfinished report is written where it
// cannot be a file without a name, and the removal of the unfinished
// reports that runs killed outright (SIGKILL, a power cut) left.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/os/file.h"
#include "engine/report/report_name.h"

namespace varnolo {

// A fresh hidden name. Its length does not depend on the report's name, so
// that every name the file system takes can be a report.
std::filesystem::path hiddenReportName();

// Whether `name` is a name that hiddenReportName() gives.
bool isHiddenReportName(std::string_view name);

// Removes from `folder` each file of a hidden name, or of a name that the
// system gives its unnamed files (os/file.h), that is provably a dead
// run's: a regular file of one name, none of `gameFiles`, that no process
// marks in use (or, on Windows, holds open to write), which holds nothing
// but the start of a report. Anything else stays, a file that cannot be
// looked at or marked (a file system without such marks) among it, and so
// does everything where the folder cannot be listed. It holds one file of
// the folder open at a time, and none while it lists the folder.
void removeDeadReports(const os::Folder& folder, const ReadFiles& gameFiles);

} // namespace varnolo
