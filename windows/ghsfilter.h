// The filter dialog: which levels the report lists, and in which layout.
#pragma once

#include <QDialog>

#include "engine/report_run.h"

namespace varnolo {

class GHSFilter : public QDialog {
    Q_OBJECT

public:
    explicit GHSFilter(Module1& module, QWidget* parent = nullptr);

    // Shows the dialog modally until it closes: OK commits into the module.
    FilterAnswer ask();

private:
    Module1& module_;
};

} // namespace varnolo
