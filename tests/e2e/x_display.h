// The windows on the X display ($DISPLAY) as the end-to-end tests look for
// them. Each look reads the windows afresh from the server; a window that
// vanishes while it is read counts as not there, never as an error.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace varnolo::testing {

using WindowId = unsigned long;

// The visible windows whose caption is `caption`, in the server's order;
// none when the display cannot be opened.
std::vector<WindowId> visibleWindows(const std::string& caption);

// The visible windows whose process (by the process id they carry) `owner`
// picks.
std::vector<WindowId> visibleWindowsOf(const std::function<bool(int pid)>& owner);

} // namespace varnolo::testing
