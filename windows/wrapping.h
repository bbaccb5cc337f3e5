// Buttons, check boxes and option buttons whose caption wraps onto further
// lines when it does not fit on one line in the control's width, as the
// captions of the classic Windows controls do.
#pragma once

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <cmath>

namespace varnolo {

namespace detail {

template <typename Base>
struct WrapTraits;

template <>
struct WrapTraits<QPushButton> {
    static constexpr auto element = QStyle::CE_PushButton;
    static constexpr auto contents = QStyle::SE_PushButtonContents;
    static constexpr int alignment = Qt::AlignCenter;
};

template <>
struct WrapTraits<QCheckBox> {
    static constexpr auto element = QStyle::CE_CheckBox;
    static constexpr auto contents = QStyle::SE_CheckBoxContents;
    static constexpr int alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

template <>
struct WrapTraits<QRadioButton> {
    static constexpr auto element = QStyle::CE_RadioButton;
    static constexpr auto contents = QStyle::SE_RadioButtonContents;
    static constexpr int alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace detail

template <typename Base>
class Wrapping : public Base {
public:
    using Base::Base;

    // Whether the caption needs more than one line.
    bool wraps() const
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QRect room = this->style()->subElementRect(detail::WrapTraits<Base>::contents, &option, this);
        return this->fontMetrics().horizontalAdvance(this->text()) > room.width();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!wraps()) {
            Base::paintEvent(event);
            return;
        }
        using Traits = detail::WrapTraits<Base>;
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QRect room = this->style()->subElementRect(Traits::contents, &option, this);
        option.text.clear();
        option.state &= ~QStyle::State_HasFocus;
        QStylePainter painter(this);
        painter.drawControl(Traits::element, option);

        const int flags = Traits::alignment | Qt::TextWordWrap;
        painter.setPen(option.palette.color(this->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                            QPalette::ButtonText));
        drawLines(painter, room, Traits::alignment & Qt::AlignHorizontal_Mask);
        if (this->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = this->fontMetrics().boundingRect(room, flags, this->text()).adjusted(-1, 0, 1, 0) &
                         this->rect();
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

    // The caption's lines in `room`, centred on it as a block. Lines that
    // would stand taller than the room close up instead, the first a pixel
    // below its top and the last a pixel above its bottom, so that none is
    // cut ("No Rating" in its 368-twip box).
    void drawLines(QPainter& painter, const QRect& room, int alignment) const
    {
        QTextLayout layout(this->text(), this->font());
        QTextOption option{Qt::Alignment(alignment)};
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            lines.append(line);
        }
        layout.endLayout();
        const QFontMetricsF metrics(this->font());
        const qsizetype count = lines.size();
        qreal step = metrics.lineSpacing();
        qreal top = (room.height() - (count - 1) * step - metrics.height()) / 2;
        if (top < 1 && count > 1) {
            step = (room.height() - 2 - metrics.height()) / (count - 1);
            top = 1;
        }
        for (qsizetype i = 0; i < count; ++i)
            lines[i].setPosition(QPointF(0, std::round(top + i * step)));
        layout.draw(&painter, room.topLeft());
    }

    // The whole control takes the click, second line of the caption too.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

using WrappingButton = Wrapping<QPushButton>;
using WrappingCheckBox = Wrapping<QCheckBox>;
using WrappingRadioButton = Wrapping<QRadioButton>;

} // namespace varnolo
