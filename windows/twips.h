// Window geometry in twips: 1440 to the inch, 15 to a pixel at 96 dots per
// inch. Qt's high-DPI scaling takes the pixels on from there.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace varnolo {

constexpr int twipsPerPixel = 15;

constexpr int px(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

// Left, top, width and height in twips.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect pixels() const { return {px(left), px(top), px(width), px(height)}; }
};

} // namespace varnolo
