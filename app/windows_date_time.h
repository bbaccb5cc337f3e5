// The current local date and time as Windows renders them in the user's own
// formats: the short date, a blank, the long time ("1/2/2004 3:04:05 PM"
// in US English), in the ANSI code page.
#pragma once

#include <string>

namespace varnolo {

std::string windowsDateTimeNow();

} // namespace varnolo
