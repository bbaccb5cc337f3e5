#include "windows/run_windows.h"

#include <QWidget>

#include "windows/ghsfilter.h"
#include "windows/ghssave.h"

namespace varnolo {

DesktopRunWindows::DesktopRunWindows(QWidget& mainWindow, Platform& platform)
    : mainWindow_(mainWindow)
    , platform_(platform)
{}

void DesktopRunWindows::hideMainWindow()
{
    mainWindow_.hide();
}

FilterAnswer DesktopRunWindows::askFilter(Module1& module)
{
    GHSFilter dialog(module);
    return dialog.ask();
}

void DesktopRunWindows::askReportFile(ReportFile& report)
{
    GHSSave dialog(report, platform_);
    dialog.exec();
}

} // namespace varnolo
