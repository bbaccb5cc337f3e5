// The focus mark of the file and directory lists: a dotted rectangle around
// the current entry while the list has the keyboard focus, as the classic
// lists draw it, so that a keyboard user sees which list has the focus.
#pragma once

#include <QStyledItemDelegate>

namespace varnolo {

class FocusMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace varnolo
