#include "windows/list_frame.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace varnolo {

namespace {

// The colours of the style's frame at scale 1: left, top, right, bottom.
struct EdgeColors {
    QColor left, top, right, bottom;
};

EdgeColors styleFrameColors(QAbstractScrollArea& list, const QStyleOptionFrame& frame)
{
    constexpr int size = 8;
    QImage sample(size, size, QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    QStyleOptionFrame option = frame;
    option.rect = sample.rect();
    {
        QPainter painter(&sample);
        list.style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, &list);
    }
    constexpr int middle = size / 2;
    return {sample.pixelColor(0, middle), sample.pixelColor(middle, 0), sample.pixelColor(size - 1, middle),
            sample.pixelColor(middle, size - 1)};
}

} // namespace

void paintWholeFrame(QAbstractScrollArea& list, const QStyleOptionFrame& frame)
{
    const qreal scale = list.devicePixelRatioF();
    if (scale == 1 || list.frameWidth() != 1)
        return; // at 100 %, and frames of other widths, the style's own frame is whole
    QPainter painter(&list);
    // Device pixels from here on, the list's own ones as Qt rounds its edges.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF exact = toDevice.mapRect(QRectF(list.rect()));
    const QRect device(QPoint(std::lround(exact.left()), std::lround(exact.top())),
                       QPoint(std::lround(exact.right()) - 1, std::lround(exact.bottom()) - 1));
    painter.setWorldTransform(toDevice.inverted(), true);

    // As many device pixels wide as one pixel is at least, which the
    // contents always leave free.
    const int line = std::max(1, static_cast<int>(scale));
    const EdgeColors colors = styleFrameColors(list, frame);
    painter.fillRect(device.adjusted(line, line, -line, -line), list.palette().color(QPalette::Base));
    painter.fillRect(QRect(device.left(), device.top(), line, device.height()), colors.left);
    painter.fillRect(QRect(device.left(), device.top(), device.width(), line), colors.top);
    painter.fillRect(QRect(device.right() + 1 - line, device.top(), line, device.height()), colors.right);
    painter.fillRect(QRect(device.left(), device.bottom() + 1 - line, device.width(), line), colors.bottom);
}

} // namespace varnolo
