#include "windows/app_icon.h"

#include <QPixmap>

#include "windows/varnolo.xpm"

namespace varnolo {

QIcon appIcon()
{
    return QIcon(QPixmap(varnolo_xpm));
}

} // namespace varnolo
