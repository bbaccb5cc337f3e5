// The filter dialog: which levels the report lists, and in which layout.
#pragma once

#include "engine/report_run.h"
#include "windows/form_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnolo {

class GHSFilter : public FormDialog {
    Q_OBJECT

public:
    explicit GHSFilter(Module1& module, QWidget* parent = nullptr);

    // Shows the dialog modally until it closes. OK commits into the module;
    // Cancel answers Cancel; the close box commits nothing and answers
    // Continue.
    FilterAnswer ask();

    // The handlers of the dialog's buttons.
    void cmdOK1_Click();
    void cmdCancel1_Click();

private:
    void createControls();
    void createAuthorFrame();
    void createEquationsFrame();
    void createRelationFrame();
    void createDifficultyFrame();
    void createFormatFrame();
    void chainControls();

    Module1& module_;
    FilterAnswer answer_ = FilterAnswer::Continue;

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QPushButton* cmdOK1 = nullptr;
    QPushButton* cmdCancel1 = nullptr;
    QLabel* Label10 = nullptr;

    // Frame1: author and initials.
    QCheckBox* chkAuthor = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chkInit = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* txtInit = nullptr;
    QLabel* Label11 = nullptr;

    // Frame2: the conditions on M, S and M+S.
    QCheckBox* chkMG = nullptr;
    QCheckBox* chkME = nullptr;
    QCheckBox* chkML = nullptr;
    QCheckBox* chkSG = nullptr;
    QCheckBox* chkSE = nullptr;
    QCheckBox* chkSL = nullptr;
    QCheckBox* chkMSG = nullptr;
    QCheckBox* chkMSE = nullptr;
    QCheckBox* chkMSL = nullptr;
    QLineEdit* txtMG = nullptr;
    QLineEdit* txtME = nullptr;
    QLineEdit* txtML = nullptr;
    QLineEdit* txtSG = nullptr;
    QLineEdit* txtSE = nullptr;
    QLineEdit* txtSL = nullptr;
    QLineEdit* txtMSG = nullptr;
    QLineEdit* txtMSE = nullptr;
    QLineEdit* txtMSL = nullptr;

    // Frame3: how the conditions combine.
    QRadioButton* optAND = nullptr;
    QRadioButton* optOR = nullptr;

    // Frame4: the difficulties.
    QCheckBox* chkNoRat = nullptr;
    QCheckBox* chkKids = nullptr;
    QCheckBox* chkEasy = nullptr;
    QCheckBox* chkMed = nullptr;
    QCheckBox* chkHard = nullptr;
    QCheckBox* chkDead = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;

    // Frame5: the report's layout.
    QRadioButton* optLong = nullptr;
    QRadioButton* optShort = nullptr;
};

} // namespace varnolo
