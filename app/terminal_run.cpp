#include "app/terminal_run.h"

#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "app/footer_date.h"

namespace varnolo {

namespace {

constexpr int standardOutput = 1;

// The report's lines already end in CR LF: standard output must pass its
// bytes unchanged.
int binaryStandardOutput()
{
#ifdef _WIN32
    _setmode(standardOutput, _O_BINARY);
#endif
    return standardOutput;
}

} // namespace

std::string TerminalPlatform::dateTimeText()
{
    return footerDateTimeNow();
}

void TerminalPlatform::showError(const std::string& message)
{
    std::string line = "varnolo-report: " + message;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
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
        report.openStream(binaryStandardOutput(), "standard output");
        return;
    }
    if (auto problem = report.open(options_.reportFile)) {
        platform_.showError(*problem);
        reportRefused_ = true;
    }
}

} // namespace varnolo
