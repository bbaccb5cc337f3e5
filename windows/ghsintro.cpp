#include "windows/ghsintro.h"

namespace varnolo {

GHSIntro::GHSIntro(QWidget& mainWindow)
    : mainWindow_(mainWindow)
{}

} // namespace varnolo
