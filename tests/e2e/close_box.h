// Closes a top-level window as its close box does: the window manager's
// request to delete the window, which the program may answer as it likes.
#pragma once

namespace varnolo::testing {

// Sends WM_DELETE_WINDOW to the X window `windowId` on $DISPLAY; returns
// false when the display cannot be opened.
bool pressCloseBox(unsigned long windowId);

} // namespace varnolo::testing
