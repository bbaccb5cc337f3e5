#include "windows/on_screen.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace varnolo {

namespace {

// One axis: the start of a span of `length` at `start` within `from`..`to`.
int placeSpan(int start, int length, int from, int to)
{
    if (length > to - from)
        return from;
    return std::clamp(start, from, to - length);
}

} // namespace

QPoint placeOnScreen(const QRect& frame, const QRect& available)
{
    return {placeSpan(frame.left(), frame.width(), available.left(), available.left() + available.width()),
            placeSpan(frame.top(), frame.height(), available.top(), available.top() + available.height())};
}

void keepOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    const QPoint place = placeOnScreen(frame, screen->availableGeometry());
    if (place != frame.topLeft())
        window.move(place);
}

} // namespace varnolo
