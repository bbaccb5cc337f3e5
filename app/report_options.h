// The command line of varnolo-report: which levels to list, in which layout,
// from which level file, into which report.
#pragma once

#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include "app/report_request.h"

namespace varnolo {

struct ParsedCommandLine {
    enum class Action { Report, Help, Version, UsageError };
    Action action = Action::UsageError;
    ReportOptions options;
    // The help text, or what is wrong with the command line.
    std::string text;
};

// Reads `arguments`, the program's name first, each as the bytes it was
// given (as POSIX gives them): names keep their bytes, texts are read in the
// locale's encoding. Needs a QCoreApplication.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
// The same for arguments given as text, as Windows' wide command line holds
// them (its narrow arguments have lost, as "?", each character that the
// ANSI code page has not).
ParsedCommandLine parseCommandLine(const QStringList& arguments);

// "Usage: varnolo-report [options] LEVEL-FILE" and where to find more.
std::string usageLine();

} // namespace varnolo
