// Stands in for the windows and the desktop that a report run talks to, and
// keeps what the run asked of them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/report/report_run.h"

namespace varnolo::testing {

// By default it commits the filter dialog's initial values and names the
// report "report.txt".
class FakeDesktop : public Platform, public RunWindows {
public:
    std::function<FilterAnswer(Module1&)> filter = [](Module1& module) {
        module.commit(initialFilterValues());
        return FilterAnswer::Continue;
    };
    std::optional<std::filesystem::path> reportName = "report.txt";
    std::string dateTime = "1/2/2004 3:04:05 PM";

    // What the run did.
    std::vector<std::string> calls;
    std::optional<std::filesystem::path> clipboard;
    std::vector<std::string> errors;
    std::optional<int> endStatus;
    std::optional<std::string> reportProblem;

    void setClipboardName(const std::filesystem::path& name) override;
    std::string dateTimeText() override;
    void showError(const std::string& message) override;
    void endProgram(int status) override;
    void hideMainWindow() override;
    FilterAnswer askFilter(Module1& module) override;
    void askReportFile(ReportFile& report) override;
};

// A report run on `levelFile` through `desktop`, with `folder` as the
// current folder while it runs; returns what the run returns.
std::optional<std::string> runReport(const std::filesystem::path& folder, FakeDesktop& desktop,
                                     const std::filesystem::path& levelFile);

} // namespace varnolo::testing
