// The output-file dialog: the user names the report file.
#pragma once

#include <QDialog>

#include "engine/report_run.h"

namespace varnolo {

class GHSSave : public QDialog {
    Q_OBJECT

public:
    GHSSave(ReportFile& report, Platform& platform, QWidget* parent = nullptr);

    // Shows the dialog modally until it closes; Save leaves the report open.
    void ask();

private:
    ReportFile& report_;
    Platform& platform_;
};

} // namespace varnolo
