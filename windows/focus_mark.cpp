/*
 * Paints a list item in the standard way, then draws a dotted outline over it if its state has the
 * focus.
 */
#include "windows/focus_mark.h"

#include <QPainter>

namespace varnolo {

void FocusMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!option.state.testFlag(QStyle::State_HasFocus))
        return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                         Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // Half a pixel in on each side, the one-pixel line falls wholly inside the item's rectangle.
    painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

} // namespace varnolo
