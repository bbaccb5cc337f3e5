#include "windows/ghssave.h"

namespace varnolo {

GHSSave::GHSSave(ReportFile& report, Platform& platform, QWidget* parent)
    : QDialog(parent)
    , report_(report)
    , platform_(platform)
{}

void GHSSave::ask()
{
    exec();
}

} // namespace varnolo
