// The report file. It is written as a file without a name (or, where the
// system has none, under a hidden temporary name beside its own) and put in
// place only when complete, so that a failed or interrupted run leaves no
// partial report and keeps an earlier file of that name as it was.
//
// The report's folder is opened once, when its name is accepted: every
// later step happens in that folder, whatever is renamed or swapped on the
// way to it meanwhile, where the system can hold a folder so (os_file.h).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os_file.h"

namespace varnolo {

// How the unfinished report is kept.
enum class TempFiles {
    PreferUnnamed, // a file without a name where the system has them
    Named,         // always a hidden temporary name
};

// What a report may never be written over: the game files the run has open,
// and the name of the level file's score file, which need not exist.
struct ReadFiles {
    std::vector<os::FileId> open;
    std::filesystem::path scoreName;
};

class ReportFile {
public:
    explicit ReportFile(ReadFiles gameFiles, TempFiles temps = TempFiles::PreferUnnamed);
    ~ReportFile();

    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Prepares the report under `name` (a bare name lands in the current
    // folder). Returns why `name` cannot become a report, or nothing when
    // it can; then the file is open.
    std::optional<std::string> open(const std::string& name);

    // Sends the report to `stream`, which is already open (standard output)
    // and stays open while the report is written, in place of a file: each
    // write goes straight to it and commit() has nothing left to do.
    // Messages call it `name`.
    void openStream(const os::File& stream, std::string name);

    bool isOpen() const { return static_cast<bool>(temp_) || stream_ != nullptr; }

    // Adds text to the report. Throws FileError when it cannot be written.
    // Each call writes to the file: callers hand over large blocks.
    void write(std::string_view text);

    // Closes the report and puts it in place of any file of its name.
    // Throws FileError when that fails.
    void commit();

    // Gives the report up because of `reason`, and returns the message that
    // says so: "Cannot write the report file …", naming a temporary file that
    // could not be removed.
    std::string abandon(std::string_view reason);

private:
    struct Target;
    std::optional<std::string> resolve(const std::filesystem::path& name, Target& target) const;
    std::optional<std::string> problemWith(const Target& target) const;
    bool isGameFile(const os::FileInfo& info) const;
    std::optional<std::string> createTemp(TempFiles temps);
    std::optional<std::string>
    createNamedTemp(const std::function<bool(const std::filesystem::path&)>& create);
    void copyUnnamed();
    void checkNoGameFile();
    std::string discard();
    [[noreturn]] void fail(std::string_view reason);

    ReadFiles gameFiles_;
    TempFiles temps_;
    std::string name_;
    os::Folder folder_;
    std::filesystem::path shownFolder_; // folder_ as messages name it
    std::filesystem::path base_;        // the report's name in folder_
    std::optional<unsigned> mode_;      // the earlier report's permissions
    std::filesystem::path tempName_;    // in folder_; empty while the file has no name
    os::File temp_;
    const os::File* stream_ = nullptr; // not owned
};

} // namespace varnolo
