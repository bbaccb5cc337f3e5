// varnolo-report: the report of the windows program from the command line.
// The options stand for the filter dialog's choices; the same engine reads
// the game files and writes the report.
#include <QCoreApplication>
#include <QStringList>

#include <iostream>

#include "adapters/footer_date.h"
#include "app/report_options.h"
#include "app/terminal_run.h"
#include "engine/os/interrupt.h"
#include "engine/os/process.h"

namespace {

constexpr int statusFailed = 1;
constexpr int statusUsage = 2;

// The wide command line's arguments, each unit as given: Qt's own list of
// them would read a leading U+FEFF or U+FFFE as a byte-order mark.
QStringList wideArguments()
{
    QStringList list;
    for (const std::u16string& argument : varnolo::os::wideArguments())
        list.append(QString(reinterpret_cast<const QChar*>(argument.data()),
                            static_cast<qsizetype>(argument.size())));
    return list;
}

} // namespace

int main(int argc, char* argv[])
{
    varnolo::holdStandardStreams();
    // An interrupted report leaves nothing behind.
    varnolo::os::installInterruptCleanup();
    const std::vector<std::string> arguments(argv, argv + argc);
    QCoreApplication app(argc, argv);
    varnolo::os::takeInterruptsHere();
    using Action = varnolo::ParsedCommandLine::Action;
    // Where argv may lack characters, the arguments are taken from the
    // system's wide command line, which holds them.
    const varnolo::ParsedCommandLine command = varnolo::os::argumentsLoseCharacters()
                                                   ? varnolo::parseCommandLine(wideArguments())
                                                   : varnolo::parseCommandLine(arguments);
    switch (command.action) {
    case Action::Help: std::cout << command.text; return 0;
    case Action::Version: std::cout << "varnolo-report " VARNOLO_VERSION "\n"; return 0;
    case Action::UsageError:
        varnolo::os::writeError("varnolo-report: " + command.text + '\n' + varnolo::usageLine());
        return statusUsage;
    case Action::Report: break;
    }

    varnolo::TerminalPlatform platform(varnolo::footerDateTimeNow);
    varnolo::TerminalRunWindows windows(command.options, platform);
    varnolo::ReportRun run(platform, windows);
    if (auto problem = run.run(command.options.levelFile)) {
        platform.showError(*problem);
        return statusFailed;
    }
    // The run ends without a report when the report's name was refused.
    return windows.reportRefused() ? statusFailed : platform.status();
}
