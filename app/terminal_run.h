// A report run in a terminal: the platform and the "windows" of
// varnolo-report. The filter comes from the command line, the report's name
// too, errors go to standard error and there is no clipboard.
#pragma once

#include <functional>
#include <string>

#include "app/report_request.h"
#include "engine/report/report_run.h"

namespace varnolo {

// Called first in main: notes whether standard output is open, and where a
// standard stream is closed lets /dev/null take its number, so that no file
// the program opens later is taken for it.
void holdStandardStreams();

class TerminalPlatform : public Platform {
public:
    // `dateTimeNow` gives the footer's date and time now.
    explicit TerminalPlatform(std::function<std::string()> dateTimeNow)
        : dateTimeNow_(std::move(dateTimeNow))
    {}

    // There is no clipboard in a terminal: the suggested name is not needed.
    void setClipboardName(const std::filesystem::path&) override {}
    std::string dateTimeText() override;
    // One line on standard error.
    void showError(const std::string& message) override;
    // Keeps the status the run ends with.
    void endProgram(int status) override;

    int status() const { return status_; }

private:
    std::function<std::string()> dateTimeNow_;
    int status_ = 0;
};

class TerminalRunWindows : public RunWindows {
public:
    TerminalRunWindows(const ReportOptions& options, Platform& platform);

    void hideMainWindow() override {}
    // Commits the values the options stand for.
    FilterAnswer askFilter(Module1& module) override;
    // Opens the report the options name; "-" is standard output. A name
    // that cannot become a report, or "-" with standard output closed or one
    // of the game files, is refused with the reason.
    void askReportFile(ReportFile& report) override;

    bool reportRefused() const { return reportRefused_; }

private:
    const ReportOptions& options_;
    Platform& platform_;
    bool reportRefused_ = false;
};

} // namespace varnolo
