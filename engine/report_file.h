// The report file. It is written as a file without a name (or, where the
// system has none, under a hidden temporary name beside its own) and put in
// place only when complete, so that a failed or interrupted run leaves no
// partial report and keeps an earlier file of that name as it was.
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

class ReportFile {
public:
    // `gameFiles` are the files the run reads; no report may be written over
    // them, by any path or link.
    explicit ReportFile(std::vector<std::filesystem::path> gameFiles,
                        TempFiles temps = TempFiles::PreferUnnamed);
    ~ReportFile();

    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Prepares the report under `name` (a bare name lands in the current
    // folder). Returns why `name` cannot become a report, or nothing when
    // it can; then the file is open.
    std::optional<std::string> open(const std::string& name);

    // Sends the report to the descriptor `fd`, which is already open
    // (standard output), in place of a file: each write goes straight to it
    // and commit() has nothing left to do. Messages call it `name`.
    void openStream(int fd, std::string name);

    bool isOpen() const { return static_cast<bool>(temp_) || stream_ >= 0; }

    // Adds text to the report. Throws FileError when it cannot be written.
    // Each call writes to the file: callers hand over large blocks.
    void write(std::string_view text);

    // Closes the report and puts it in place of any file of its name.
    // Throws FileError when that fails.
    void commit();

private:
    std::optional<std::string> targetProblem(const std::filesystem::path& target) const;
    bool isGameFile(const std::filesystem::path& target) const;
    bool createTemp();
    bool createNamedTemp(const std::function<bool(const std::filesystem::path&)>& create);
    void discard();
    [[noreturn]] void fail(std::string_view reason);

    std::vector<std::filesystem::path> gameFiles_;
    TempFiles temps_;
    std::string name_;
    std::filesystem::path target_;
    std::filesystem::path tempPath_; // empty while the file has no name
    os::FileHandle temp_;
    int stream_ = -1; // not owned
};

} // namespace varnolo
