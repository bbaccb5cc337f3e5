#include "windows/ghsfilter.h"

namespace varnolo {

GHSFilter::GHSFilter(Module1& module, QWidget* parent)
    : QDialog(parent)
    , module_(module)
{}

FilterAnswer GHSFilter::ask()
{
    exec();
    return FilterAnswer::Continue;
}

} // namespace varnolo
