/*
 * Renders the XPM picture at each listed size and collects the results into one icon.
 */
#include "windows/app_icon.h"

#include <QPixmap>

#include "windows/varnolo.xpm"

namespace varnolo {

QImage appIconImage(int size)
{
    const QImage picture = QImage(varnolo_xpm).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rounds up to a multiple of the width: for 32, size 48 gives 64 and size 32 stays 32.
    const int blocks = (size + picture.width() - 1) / picture.width() * picture.width();
    QImage image = picture.scaled(blocks, blocks, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (blocks != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon appIcon()
{
    QIcon icon;
    for (const int size : appIconSizes)
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}

} // namespace varnolo
