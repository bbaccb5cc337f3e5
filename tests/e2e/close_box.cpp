/*
 * Sends a hand-built WM_PROTOCOLS client message over a display connection that lives only for the
 * call.
 */
#include "close_box.h"

// Kept apart from the tests: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace varnolo::testing {

bool pressCloseBox(unsigned long windowId)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowId;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib read the data as the longs in `l`.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, windowId, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

} // namespace varnolo::testing
