// The introduction window: what the program reads and writes.
#pragma once

#include <QDialog>

namespace varnolo {

class GHSIntro : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is shown again when the window closes.
    explicit GHSIntro(QWidget& mainWindow);

private:
    QWidget& mainWindow_;
};

} // namespace varnolo
