// The windows on the X display ($DISPLAY) as the end-to-end tests look for
// them. Each look reads the windows afresh from the server; a window that
// vanishes while it is read counts as not there, never as an error.
#pragma once

#include <string>
#include <vector>

namespace varnolo::testing {

using WindowId = unsigned long;

// The visible windows whose caption is `caption`, in the server's order;
// none when the display cannot be opened.
std::vector<WindowId> visibleWindows(const std::string& caption);

// The visible windows that the processes `pids` made (by the process id
// their windows carry).
std::vector<WindowId> visibleWindowsOf(const std::vector<int>& pids);

} // namespace varnolo::testing
