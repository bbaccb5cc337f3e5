#include "windows/to_front.h"

#include <QWidget>

#include <windows.h>

namespace varnolo {

// Windows lets the program that had the user's last input (the click on
// Next or OK that hid the window before) take the foreground.
void takeForeground(QWidget& window)
{
    const auto handle = reinterpret_cast<HWND>(window.winId());
    if (::GetForegroundWindow() != handle)
        ::SetForegroundWindow(handle);
}

} // namespace varnolo
