// The output-file dialog: the user names the report file, helped by the
// suggested name that the run has put on the clipboard.
#pragma once

#include "engine/report_run.h"
#include "windows/folder_listing.h"
#include "windows/form_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace varnolo {

class GHSSave : public FormDialog {
    Q_OBJECT

public:
    GHSSave(ReportFile& report, Platform& platform, QWidget* parent = nullptr);

    // Shows the dialog modally until it closes; Save leaves the report open,
    // the close box leaves it closed.
    void ask();

    // The handlers of the window's controls.
    void cmdsuggest_Click();
    void cmdSave_Click();

private:
    void createControls();

    ReportFile& report_;
    Platform& platform_;
    ListedName suggested_; // the name last taken from the clipboard

    QLabel* lblHeader2 = nullptr;
    QLabel* lblFilName2 = nullptr;
    QLineEdit* txtFilName2 = nullptr;
    QPushButton* cmdSuggest = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* lblAuthor2 = nullptr;
};

} // namespace varnolo
