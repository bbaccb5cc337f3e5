// The filter dialog: which levels the report lists, and in which layout.
#pragma once

#include <string_view>

#include "engine/report/report_run.h"
#include "windows/form_dialog.h"

class QGroupBox;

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

    // The control of that name (filter_controls.h names those OK reads).
    template <typename T>
    T* named(std::string_view name) const;

    // Sets the controls to `values`.
    void fill(const FilterDialogValues& values);

    Module1& module_;
    FilterAnswer answer_ = FilterAnswer::Continue;
};

} // namespace varnolo
