// A frame as the classic Windows forms draw it: an etched border whose top
// line runs through the middle of the caption, the caption at its top left.
// Controls inside keep their places relative to the frame's corner.
#pragma once

#include <QGroupBox>

namespace varnolo {

class Frame : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varnolo
