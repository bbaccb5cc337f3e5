// The introduction window: what the program reads and writes.
#pragma once

#include "windows/form_dialog.h"

namespace varnolo {

class GHSIntro : public FormDialog {
    Q_OBJECT

public:
    // `mainWindow` is shown again when the window closes.
    explicit GHSIntro(QWidget& mainWindow);

    // Closes the window, by OK or by the close box, and brings the main
    // window back: the program never runs on without a visible window.
    void done(int result) override;

private:
    // The handler of the OK button.
    void cmdOK2_Click();

    void createControls();

    QWidget& mainWindow_;
};

} // namespace varnolo
