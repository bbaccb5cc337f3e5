#include "windows/to_front.h"

namespace varnolo {

// Qt's activateWindow() asks the window system for the focus itself.
void takeForeground(QWidget&)
{}

} // namespace varnolo
