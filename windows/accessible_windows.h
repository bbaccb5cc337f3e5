// What screen readers are told beyond Qt's own: the main window is a frame
// (Qt would call a plain top-level widget a filler), a dialog shown modally
// says that it is modal, and a combo box is named by its label (Qt on Linux
// names it by its current text).
#pragma once

namespace varnolo {

// Installs the program's accessibility factory; later calls do nothing.
void installAccessibility();

} // namespace varnolo
