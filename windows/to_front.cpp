#include "windows/to_front.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace varnolo {

// Once the show event is handled the window is on the screen, in a modal
// dialog's own event loop too.
void bringToFront(QWidget& window)
{
    QTimer::singleShot(0, &window, [shown = QPointer<QWidget>(&window)] {
        if (!shown || !shown->isVisible())
            return;
        shown->raise();
        shown->activateWindow();
        takeForeground(*shown);
    });
}

} // namespace varnolo
