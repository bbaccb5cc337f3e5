// Whether a name may become the report, and the file it stands for. The
// name is followed as the system would open it, link by link, from a folder
// held open; it is refused when it leads to a folder, a file that is not a
// regular one, one of the game files being read, the name of the level
// file's score file (or passes a link of that name), a file this user may
// not write, or through another user's link in a shared sticky folder,
// which Linux would not follow either.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/os/file.h"

namespace varnolo {

// What a report may never be written over: the game files the run has open,
// and the name of the level file's score file, which need not exist.
struct ReadFiles {
    std::vector<os::FileId> open;
    std::filesystem::path scoreName;

    // Whether `info` is one of the open game files.
    bool holds(const os::FileInfo& info) const;
};

// Why a report may not replace one of the game files.
inline constexpr char gameFileReason[] = "it is one of the game files being read";

// The file a report name stands for: a name in a folder held open, and
// what is there now, if anything.
struct ReportTarget {
    os::Folder folder;
    std::filesystem::path shownFolder; // the folder as messages name it
    std::filesystem::path base;
    std::optional<os::FileInfo> existing;
    // Where the name leads to one of the program's own open files that is
    // written to as it is (a pipe, a terminal, a file that has no name): a
    // handle of it.
    os::File stream;
};

// Why the open file `stream` (standard output) may not take the report, if
// it may not: it is one of the game files being read.
std::optional<std::string> streamProblem(const os::File& stream, const ReadFiles& gameFiles);

// Follows `name` (a bare name lands in the current folder) to the file it
// stands for, into `target`. Returns the message that says why it cannot
// become the report, or nothing when it can.
std::optional<std::string> acceptReportName(const std::filesystem::path& name, const ReadFiles& gameFiles,
                                            ReportTarget& target);

} // namespace varnolo
