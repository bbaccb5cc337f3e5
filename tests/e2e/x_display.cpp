#include "x_display.h"

#include <algorithm>

// Kept apart from Qt's headers: Xlib's macros clash with them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace varnolo::testing {

namespace {

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window gone while it was read: its calls fail and it is passed over
}

// A window's property of `type` (any type for AnyPropertyType), or nothing.
std::vector<unsigned char> property(Display* display, Window window, Atom name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && actualType != None && (type == AnyPropertyType || actualType == type))
        bytes.assign(data, data + count * (format == 32 ? sizeof(long) : format / 8));
    if (data)
        XFree(data);
    return bytes;
}

std::string caption(Display* display, Window window)
{
    std::vector<unsigned char> name = property(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                               XInternAtom(display, "UTF8_STRING", False));
    if (name.empty())
        name = property(display, window, XA_WM_NAME, AnyPropertyType);
    return {name.begin(), name.end()};
}

// One connection for every look, kept open: a program that starts while
// the server, on a busy machine, is still closing connections made and
// dropped many times a second may find its own connection refused.
Display* connection()
{
    static Display* display = nullptr;
    if (!display) {
        display = XOpenDisplay(nullptr);
        XSetErrorHandler(ignoreErrors);
    }
    return display;
}

// The visible windows anywhere below the root that `wanted` picks.
std::vector<WindowId> visible(const std::function<bool(Display*, Window)>& wanted)
{
    std::vector<WindowId> found;
    Display* display = connection();
    if (!display)
        return found;
    std::vector<Window> left{DefaultRootWindow(display)};
    while (!left.empty()) {
        const Window window = left.front();
        left.erase(left.begin());
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
            left.insert(left.end(), children, children + count);
            XFree(children);
        }
        XWindowAttributes attributes{};
        if (window != DefaultRootWindow(display) && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable && wanted(display, window))
            found.push_back(window);
    }
    return found;
}

} // namespace

std::vector<WindowId> visibleWindows(const std::string& wanted)
{
    return visible([&](Display* display, Window window) { return caption(display, window) == wanted; });
}

std::vector<WindowId> visibleWindowsOf(const std::function<bool(int pid)>& owner)
{
    return visible([&](Display* display, Window window) {
        const std::vector<unsigned char> pid =
            property(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL);
        if (pid.size() < sizeof(long))
            return false;
        long value = 0;
        std::copy_n(pid.begin(), sizeof(long), reinterpret_cast<unsigned char*>(&value));
        return owner(static_cast<int>(value));
    });
}

} // namespace varnolo::testing
