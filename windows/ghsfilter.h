// The filter dialog: which levels the report lists, and in which layout.
#pragma once

#include <string>
#include <vector>

#include "engine/report/report_run.h"
#include "windows/form_dialog.h"

class QAbstractButton;
class QGroupBox;
class QLineEdit;

namespace varnolo {

class GHSFilter : public FormDialog {
    Q_OBJECT

public:
    explicit GHSFilter(Module1& module, QWidget* parent = nullptr);

    // Shows the dialog modally until it closes. OK commits into the module;
    // Cancel answers Cancel; the close box commits nothing and answers
    // Continue.
    FilterAnswer ask();

private:
    // The handlers of the dialog's buttons.
    void cmdOK1_Click();
    void cmdCancel1_Click();

    void createControls();
    void createAuthorFrame(QGroupBox* frame);
    void createEquationsFrame(QGroupBox* frame);
    void createRelationFrame(QGroupBox* frame);
    void createDifficultyFrame(QGroupBox* frame);
    void createFormatFrame(QGroupBox* frame);

    // Sets the controls to `values`.
    void fill(const FilterDialogValues& values);

    // The controls that OK reads, and the values they give. `otherwise` is
    // the other button of an option group, selected when the value is off.
    struct Tick {
        QAbstractButton* control;
        bool FilterDialogValues::*value;
        QAbstractButton* otherwise = nullptr;
    };
    struct Text {
        QLineEdit* control;
        std::string FilterDialogValues::*value;
    };

    Module1& module_;
    FilterAnswer answer_ = FilterAnswer::Continue;
    std::vector<Tick> ticks_; // check boxes and options
    std::vector<Text> texts_; // text boxes
};

} // namespace varnolo
