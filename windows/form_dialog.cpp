#include "windows/form_dialog.h"

#include <QKeyEvent>

#include "windows/accessible_windows.h"
#include "windows/on_screen.h"
#include "windows/to_front.h"

namespace varnolo {

FormDialog::FormDialog(const QString& caption, const Twips& client, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    installAccessibility();
    setWindowTitle(caption);
    setGeometry(client.pixels());
    setSizeGripEnabled(false);
}

// The first focus shows its mark at once, not only after the first key;
// on a small screen the dialog is moved onto it. It comes to the front, in
// place of the window that the run hid.
void FormDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
    keepOnScreen(*this);
    bringToFront(*this);
}

void FormDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->ignore(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace varnolo
