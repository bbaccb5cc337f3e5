// The windows a report run works with on the desktop: the main window,
// which it hides, and the filter and output-file dialogs it asks through.
#pragma once

#include "engine/report/report_run.h"

class QWidget;

namespace varnolo {

class DesktopRunWindows : public RunWindows {
public:
    DesktopRunWindows(QWidget& mainWindow, Platform& platform);

    void hideMainWindow() override;
    FilterAnswer askFilter(Module1& module) override;
    void askReportFile(ReportFile& report) override;

private:
    QWidget& mainWindow_;
    Platform& platform_;
};

} // namespace varnolo
