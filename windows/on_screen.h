// A window whose designed place does not fit the screen is moved onto it.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace varnolo {

// Where the top-left corner of a window with the frame `frame` goes on a
// screen whose free area is `available`: where it is if the whole window is
// on the screen; else as near as the whole window fits; where it cannot
// fit, at the free area's top or left edge, so that the title bar and the
// top-left corner stay on the screen.
QPoint placeOnScreen(const QRect& frame, const QRect& available);

// Moves `window` by placeOnScreen() on its screen: call it as it is shown.
void keepOnScreen(QWidget& window);

} // namespace varnolo
