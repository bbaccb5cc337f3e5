// varnolo-report on POSIX, started as a small program starts: the usual
// command lines, in an environment whose footer the build's table holds
// (quick_footer.h), make their report without Qt, which took most of the
// program's start. Any other, help and mistakes among them, goes as it is
// to the program that reads it with Qt (varnolo_report.cpp), which this one
// becomes before either has touched a file or a stream.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/quick_command_line.h"
#include "app/quick_footer.h"
#include "app/terminal_run.h"
#include "engine/os/file.h"
#include "engine/os/interrupt.h"
#include "engine/os/process.h"

namespace {

constexpr int statusFailed = 1;

// Becomes the program that reads the command line with Qt, which lies at
// VARNOLO_FULL_PROGRAM from this one's folder; returns only if it cannot.
int becomeFullProgram(char* argv[])
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
    program = program.substr(0, program.rfind('/') + 1) + VARNOLO_FULL_PROGRAM;
    ::execv(program.c_str(), argv);
    const std::string line =
        "varnolo-report: Cannot start " + program + ": " + varnolo::os::failureReason() + ".\n";
    std::fputs(line.c_str(), stderr);
    return statusFailed;
}

} // namespace

int main(int argc, char* argv[])
{
    using Action = varnolo::QuickCommand::Action;
    const std::optional<varnolo::QuickCommand> command =
        varnolo::readCommandLineQuickly(std::vector<std::string>(argv, argv + argc));
    const std::optional<varnolo::FooterLocale> footer =
        command && command->action == Action::Report ? varnolo::quickFooterLocale() : std::nullopt;
    if (!command || (command->action == Action::Report && !footer))
        return becomeFullProgram(argv);

    varnolo::holdStandardStreams();
    // An interrupted report leaves nothing behind.
    varnolo::os::installInterruptCleanup();
    varnolo::os::takeInterruptsHere();
    varnolo::os::setUpLocaleWhenWording();
    if (command->action == Action::Version) {
        std::fputs("varnolo-report " VARNOLO_VERSION "\n", stdout);
        return 0;
    }

    varnolo::TerminalPlatform platform([&footer] { return varnolo::quickFooterDateTimeNow(*footer); });
    varnolo::TerminalRunWindows windows(command->options, platform);
    varnolo::ReportRun run(platform, windows);
    if (auto problem = run.run(command->options.levelFile)) {
        platform.showError(*problem);
        return statusFailed;
    }
    // The run ends without a report when the report's name was refused.
    return windows.reportRefused() ? statusFailed : platform.status();
}
