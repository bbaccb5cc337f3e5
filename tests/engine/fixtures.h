// Small game files made on the spot, a temporary folder to hold them, and a
// stand-in for the desktop that a report run talks to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/report_run.h"

namespace varnolo::testing {

struct Level {
    std::string title;
    std::string author;
    std::uint8_t difficulty = 2;
};

struct Score {
    std::uint16_t m = 0;
    std::uint16_t s = 0;
    std::string initials;
};

// The 576 bytes of a level record; text fields end with NUL when shorter.
std::string levelBytes(const Level& level);
// The 10 bytes of a score record.
std::string scoreBytes(const Score& score);

std::string levelFile(const std::vector<Level>& levels);
std::string scoreFile(const std::vector<Score>& scores);

// The first N bytes of `bytes` as a record's bytes.
template <std::size_t N>
std::span<const std::uint8_t, N> recordBytes(const std::string& bytes)
{
    return std::span<const std::uint8_t, N>(reinterpret_cast<const std::uint8_t*>(bytes.data()), N);
}

// A fresh folder that is removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// The dialog values of the filter dialog as it opens.
FilterDialogValues initialFilter();

// Stands in for the windows and the desktop. By default it commits the
// filter dialog's initial values and names the report "report.txt".
class FakeDesktop : public Platform, public RunWindows {
public:
    std::function<FilterAnswer(Module1&)> filter = [](Module1& module) {
        module.commit(initialFilter());
        return FilterAnswer::Continue;
    };
    std::optional<std::string> reportName = "report.txt";
    std::string dateTime = "1/2/2004 3:04:05 PM";

    // What the run did.
    std::vector<std::string> calls;
    std::optional<std::string> clipboard;
    std::vector<std::string> errors;
    std::optional<int> endStatus;
    std::optional<std::string> reportProblem;

    void setClipboardText(const std::string& text) override;
    std::string dateTimeText() override;
    void showError(const std::string& message) override;
    void endProgram(int status) override;
    void hideMainWindow() override;
    FilterAnswer askFilter(Module1& module) override;
    void askReportFile(ReportFile& report) override;
};

// Changes the current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();

private:
    std::filesystem::path previous_;
};

} // namespace varnolo::testing
