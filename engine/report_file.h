// The report file. It is written under a temporary name beside its own and
// put in place only when complete, so that a failed run leaves no partial
// report and keeps an earlier file of that name as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo {

class ReportFile {
public:
    // `gameFiles` are the files the run reads; no report may be written over
    // them, by any path or link.
    explicit ReportFile(std::vector<std::filesystem::path> gameFiles);
    ~ReportFile();

    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Prepares the report under `name` (a bare name lands in the current
    // folder). Returns why `name` cannot become a report, or nothing when
    // it can; then the file is open.
    std::optional<std::string> open(const std::string& name);

    bool isOpen() const { return temp_ != nullptr; }

    // Adds text to the report. Throws FileError when it cannot be written.
    // Each call writes to the file: callers hand over large blocks.
    void write(std::string_view text);

    // Closes the report and puts it in place of any file of its name.
    // Throws FileError when that fails.
    void commit();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::optional<std::string> targetProblem(const std::filesystem::path& target) const;
    bool isGameFile(const std::filesystem::path& target) const;
    bool createTemp();
    void discard();
    [[noreturn]] void fail(std::string_view reason);

    std::vector<std::filesystem::path> gameFiles_;
    std::string name_;
    std::filesystem::path target_;
    std::filesystem::path tempPath_;
    std::unique_ptr<std::FILE, Closer> temp_;
};

} // namespace varnolo
