// The report file, saved whole or not at all, as QSaveFile saves: once its
// name is accepted (report_name.h), the report is written as a file without
// a name (or, where the system has none, under a hidden temporary name
// beside its own, unfinished_reports.h) and put in place only when
// complete, so that a failed or interrupted run leaves no partial report and
// keeps an earlier file of that name as it was. A hidden file is marked in
// use while it is written, so that the sweep of every run, which removes
// from its folder what runs killed outright left, leaves it alone.
//
// The report's folder is opened once, when its name is accepted: every
// later step happens in that folder, whatever is renamed or swapped on the
// way to it meanwhile, where the system can hold a folder so (os/file.h).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/os/file.h"
#include "engine/report/report_name.h"

namespace varnolo {

// How the unfinished report is kept.
enum class TempFiles {
    PreferUnnamed, // a file without a name where the system has them
    Named,         // always a hidden temporary name
};

class ReportFile {
public:
    explicit ReportFile(ReadFiles gameFiles, TempFiles temps = TempFiles::PreferUnnamed);
    ~ReportFile();

    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Prepares the report under `name` (a bare name lands in the current
    // folder). Returns why `name` cannot become a report, or nothing when
    // it can; then the file is open. A name of one of the program's own
    // open files that is no file in a folder (/dev/stdout to a pipe) is
    // written to as openStream() writes.
    std::optional<std::string> open(const std::filesystem::path& name);

    // Sends the report to `stream`, which is already open (standard output)
    // and stays open while the report is written, in place of a file: each
    // write goes straight to it and commit() has nothing left to do.
    // Messages call it `name`. Returns why it may not (streamProblem), and
    // then the report is not open.
    std::optional<std::string> openStream(const os::File& stream, std::filesystem::path name);

    bool isOpen() const { return static_cast<bool>(temp_) || stream_ != nullptr; }

    // Adds text to the report. Throws FileError when it cannot be written.
    // Each call writes to the file and has the disk start on it: callers
    // hand over large blocks.
    void write(std::string_view text);

    // Closes the report and puts it in place of any file of its name, once
    // its bytes are on the disk; then the name is put on the disk too.
    // Throws FileError when that fails (a file that cannot be synced among
    // it), the earlier file as it was. A stream is not synced.
    void commit();

    // Gives the report up because of `reason`, and returns the message that
    // says so: "Cannot write the report file …", naming a temporary file that
    // could not be removed.
    std::string abandon(std::string_view reason);

    // Gives the report up for a reason that another message gives, and
    // returns what to add to that message: a sentence naming a temporary
    // file that could not be removed, or nothing.
    std::string discard();

private:
    enum class Naming { Yes, No, Unknown };

    std::optional<std::string> createTemp(TempFiles temps);
    std::optional<std::string> takeEarlierRights();
    std::optional<std::string>
    createNamedTemp(const std::function<bool(const std::filesystem::path&)>& create, bool newFile);
    Naming naming(const std::filesystem::path& name) const;
    void giveUpNewFile(const std::filesystem::path& name);
    void copyUnnamed();
    void syncTemp();
    void syncFolder();
    void checkNoGameFile();
    [[noreturn]] void fail(std::string_view reason);

    ReadFiles gameFiles_;
    TempFiles temps_;
    std::filesystem::path name_;
    os::Folder folder_;
    std::filesystem::path shownFolder_;   // folder_ as messages name it
    std::filesystem::path base_;          // the report's name in folder_
    std::optional<os::FileInfo> earlier_; // the report replaced, if any
    std::filesystem::path tempName_;      // in folder_; empty while the file has no name
    os::File temp_;
    os::File inUse_;                   // marks the file of tempName_ in use
    const os::File* stream_ = nullptr; // not owned, unless it is ownStream_
    os::File ownStream_;               // an open file of the program's that the name led to
};

} // namespace varnolo
