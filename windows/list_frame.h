// The frame of the file and directory lists at a scale other than 100 %.
// A style draws a list's frame as a line one pixel wide centred on its
// edges, and the list's contents, rounded to whole device pixels, are drawn
// over the frame's inside. At 150 % the line falls across device pixels that
// the contents then cover, and the bottom or right edge goes missing; at
// 200 % the window's face shows between frame and contents. The lists call
// this after their own painting: it draws the outermost device pixels in the
// style's colours of the frame, and the contents' colour inside them.
#pragma once

class QAbstractScrollArea;
class QStyleOptionFrame;

namespace varnolo {

void paintWholeFrame(QAbstractScrollArea& list, const QStyleOptionFrame& frame);

} // namespace varnolo
