// The face the windows were drawn for: black text on a light window and
// white text boxes, in the Fusion style, whatever theme the desktop has. The
// windows' fixed colours keep their contrast only on that face, and their
// fixed geometry holds in a compact style.
#pragma once

#include <QPalette>

namespace varnolo {

// Whether the command line names a Qt style ("-style name", "-style=name",
// and the same with "--"), as QApplication reads it. Ask before the
// QApplication is made: it takes the option out of the arguments.
bool namesStyle(int argc, const char* const* argv);

// The light face: window and buttons light grey, text boxes white, all
// text black.
QPalette designPalette();

// Gives the application the light face and, unless `keepStyle` (the user
// chose a style on the command line), the Fusion style. Message boxes and
// every window made afterwards take both.
void useDesignFace(bool keepStyle);

} // namespace varnolo
