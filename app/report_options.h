// The command line of varnolo-report: which levels to list, in which layout,
// from which level file, into which report.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "engine/module1.h"

namespace varnolo {

struct ReportOptions {
    // The filter dialog's values that the options stand for.
    FilterDialogValues filter;
    // As given on the command line, byte for byte.
    std::string levelFile;
    // "-" for standard output.
    std::string reportFile;
};

struct ParsedCommandLine {
    enum class Action { Report, Help, Version, UsageError };
    Action action = Action::UsageError;
    ReportOptions options;
    // The help text, or what is wrong with the command line.
    std::string text;
};

// Reads `arguments`, the program's name first, each as the bytes it was
// given. `wideArguments`, where given, are the same arguments as Windows'
// wide command line holds them: the bytes have already lost, as "?", the
// characters that the ANSI code page has not, and the wide ones tell them.
// Needs a QCoreApplication.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   const QStringList& wideArguments = {});

// "Usage: varnolo-report [options] LEVEL-FILE" and where to find more.
std::string usageLine();

} // namespace varnolo
