// A window that the program shows in place of the one the user worked in
// comes to the front with the keyboard.
#pragma once

class QWidget;

namespace varnolo {

// Raises `window` and makes it the active window once it is on the screen:
// call it as it is shown. Each window of the program follows one that it
// hid (the Filter after the LOAD window, the LOAD window after the
// Introduction), while the desktop may have made another program's window
// the active one meanwhile; the systems let a program take the front back
// that had the user's last input.
void bringToFront(QWidget& window);

// The system's part of it, for a window on the screen: on Windows, the
// foreground window, which Qt's activateWindow() does not ask for where Qt
// takes the window for the active one already (to_front_win32.cpp); on
// other systems nothing more (to_front_qt.cpp).
void takeForeground(QWidget& window);

} // namespace varnolo
