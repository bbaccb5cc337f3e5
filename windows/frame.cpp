#include "windows/frame.h"

#include <QPainter>

namespace varnolo {

namespace {

constexpr int captionLeft = 8;
constexpr int captionPadding = 2;

} // namespace

void Frame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QPalette& colors = palette();

    // The etched border: a dark line with a light one beside it.
    const int top = metrics.height() / 2;
    const QRect border(0, top, width() - 2, height() - top - 2);
    painter.setPen(colors.color(QPalette::Mid));
    painter.drawRect(border);
    painter.setPen(colors.color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));

    // The caption, on the window's colour where it crosses the border.
    const QString caption = QString(title()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    const QRect text(captionLeft, 0, metrics.horizontalAdvance(caption) + 2 * captionPadding,
                     metrics.height());
    painter.fillRect(text, colors.color(QPalette::Window));
    painter.setPen(colors.color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

} // namespace varnolo
