// varnolo-report's command line read without Qt, for the program's start:
// the options and the level file as parseCommandLine() (report_options.h)
// reads them, for the command lines of the usual kinds. Help, a mistake and
// whatever else it is not sure of are left to parseCommandLine(), which
// words them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/report_request.h"

namespace varnolo {

struct QuickCommand {
    enum class Action { Report, Version };
    Action action = Action::Report;
    ReportOptions options; // for a report
};

// Reads `arguments`, the program's name first, each as the bytes it was
// given; nothing where parseCommandLine() has to.
std::optional<QuickCommand> readCommandLineQuickly(const std::vector<std::string>& arguments);

} // namespace varnolo
