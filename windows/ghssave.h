// The output-file dialog: the user names the report file, helped by the
// suggested name that the run has put on the clipboard.
#pragma once

#include "adapters/name_text.h"
#include "engine/report/report_run.h"
#include "windows/form_dialog.h"

class QLineEdit;

namespace varnolo {

class GHSSave : public FormDialog {
    Q_OBJECT

public:
    // Shown modally by exec(): Save leaves the report open, the close box
    // leaves it closed.
    GHSSave(ReportFile& report, Platform& platform, QWidget* parent = nullptr);

private:
    // The handlers of the window's controls.
    void cmdsuggest_Click();
    void cmdSave_Click();

    void createControls();

    ReportFile& report_;
    Platform& platform_;
    ListedName suggested_; // the name last taken from the clipboard

    QLineEdit* txtFilName2 = nullptr;
};

} // namespace varnolo
