#include "app/terminal_run.h"

#include <cstdio>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "app/footer_date.h"

namespace varnolo {

namespace {

constexpr int standardOutput = 1;

bool outputClosed = false;

bool isOpen(int fd)
{
#ifdef _WIN32
    return ::_get_osfhandle(fd) != -1;
#else
    return ::fcntl(fd, F_GETFD) != -1;
#endif
}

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

void holdStandardStreams()
{
    outputClosed = !isOpen(standardOutput);
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (!isOpen(fd) && ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
            break;
    }
#endif
}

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
        if (outputClosed) {
            platform_.showError("Cannot write the report: standard output is closed.");
            reportRefused_ = true;
            return;
        }
        report.openStream(binaryStandardOutput(), "standard output");
        return;
    }
    if (auto problem = report.open(options_.reportFile)) {
        platform_.showError(*problem);
        reportRefused_ = true;
    }
}

} // namespace varnolo
