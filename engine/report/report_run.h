// A report run: from the level file's name to the finished report.
//
// The run opens the level file and its high-score file, asks the user for
// the filter and for the report's name, then writes the report: the header,
// an entry for every selected level, and the footer. Each run ends the
// program.
//
// Platform is implemented on Qt in app/ (clipboard, clock, messages, ending
// the program); RunWindows in windows/ (the main window and the run's two
// dialogs). Error messages handed to Platform are UTF-8, the names in them
// as os::nameBytes gives them (on POSIX a name's bytes as they are).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/report/module1.h"
#include "engine/report/report_file.h"

namespace varnolo {

// What the run needs of the desktop it runs on.
class Platform {
public:
    virtual ~Platform() = default;
    // Puts the file name `name` on the clipboard.
    virtual void setClipboardName(const std::filesystem::path& name) = 0;
    // The current local date and time, as the report's footer prints it.
    virtual std::string dateTimeText() = 0;
    virtual void showError(const std::string& message) = 0;
    // Ends the program with `status` once the current event is handled.
    virtual void endProgram(int status) = 0;
};

enum class FilterAnswer {
    Continue, // committed, or closed without committing
    Cancel,   // the user cancelled: the program ends
};

// The windows the run works with.
class RunWindows {
public:
    virtual ~RunWindows() = default;
    virtual void hideMainWindow() = 0;
    // Lets the user set the filter; committing fills `module`.
    virtual FilterAnswer askFilter(Module1& module) = 0;
    // Lets the user name the report; a good name leaves `report` open.
    virtual void askReportFile(ReportFile& report) = 0;
};

class ReportRun {
public:
    // Records read and listed at a time. Their level records are 72 whole
    // pages, so that every read of the level file starts at a page boundary;
    // with the report text of many blocks the run's buffers stay under 2 MiB.
    static constexpr std::size_t recordsPerBlock = 512;
    // Score records read at a time: those of 16 blocks, 80 KiB, as a read
    // of a block's 5 KiB costs more in calls than in bytes.
    static constexpr std::size_t scoresPerRead = 16 * recordsPerBlock;

    ReportRun(Platform& platform, RunWindows& windows);

    // Runs the report for the level file `levelFile` (a bare name is taken
    // from the current folder). When a game file cannot be opened, or the
    // score file cannot be looked for, returns why and leaves everything as
    // it was; otherwise ends the program.
    std::optional<std::string> run(const std::filesystem::path& levelFile);

private:
    Platform& platform_;
    RunWindows& windows_;
    Module1 module_;
};

} // namespace varnolo
