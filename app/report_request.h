// What varnolo-report is asked to make: which levels to list, in which
// layout, from which level file, into which report.
#pragma once

#include <filesystem>

#include "engine/report/module1.h"

namespace varnolo {

struct ReportOptions {
    // The filter dialog's values that the options stand for.
    FilterDialogValues filter;
    // As given on the command line: its bytes on POSIX, its wide text on
    // Windows.
    std::filesystem::path levelFile;
    // "-" for standard output.
    std::filesystem::path reportFile;
};

} // namespace varnolo
