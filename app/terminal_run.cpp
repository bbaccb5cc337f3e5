#include "app/terminal_run.h"

#include "engine/os/process.h"

namespace varnolo {

namespace {

bool outputClosed = false;

} // namespace

void holdStandardStreams()
{
    outputClosed = !os::holdStandardStreams();
}

std::string TerminalPlatform::dateTimeText()
{
    return dateTimeNow_();
}

void TerminalPlatform::showError(const std::string& message)
{
    std::string line = "varnolo-report: " + message;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    os::writeError(line + '\n');
}

void TerminalPlatform::endProgram(int status)
{
    status_ = status;
}

TerminalRunWindows::TerminalRunWindows(const ReportOptions& options, Platform& platform)
    : options_(options)
    , platform_(platform)
{}

FilterAnswer TerminalRunWindows::askFilter(Module1& module)
{
    module.commit(options_.filter);
    return FilterAnswer::Continue;
}

void TerminalRunWindows::askReportFile(ReportFile& report)
{
    if (options_.reportFile == "-") {
        if (outputClosed) {
            platform_.showError("Cannot write the report: standard output is closed.");
            reportRefused_ = true;
            return;
        }
        if (auto problem = report.openStream(os::standardOutput(), "standard output")) {
            platform_.showError("Cannot write the report to standard output: " + *problem + ".");
            reportRefused_ = true;
        }
        return;
    }
    if (auto problem = report.open(options_.reportFile)) {
        platform_.showError(*problem);
        reportRefused_ = true;
    }
}

} // namespace varnolo
