// A modal window in the manner of the classic forms: sizable, with close,
// minimize and maximize buttons, its client area placed on the screen in
// twips. No key closes it or presses a default button: Enter and Esc do
// nothing of their own. The focus mark shows from the start, and a dialog
// too big for its place on the screen is moved onto it.
#pragma once

#include <QDialog>

#include "windows/twips.h"

namespace varnolo {

class FormDialog : public QDialog {
    Q_OBJECT

public:
    FormDialog(const QString& caption, const Twips& client, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace varnolo
