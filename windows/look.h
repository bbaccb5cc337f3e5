// How a control looks: its font and colours, as the windows' tables give
// them.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace varnolo {

namespace colors {
inline const QColor blue(0, 0, 255);
inline const QColor red(255, 0, 0);
inline const QColor darkBlue(0, 0, 128);
inline const QColor grey(128, 128, 128);
inline const QColor lightGrey(192, 192, 192);
} // namespace colors

struct Look {
    qreal points = 8.25;
    bool bold = false;
    bool underline = false;
    QColor text;       // the platform's text colour when invalid
    QColor background; // the platform's background when invalid
};

// The looks the windows share.
namespace looks {
inline const Look bold{.bold = true};
inline const Look largeBold{.points = 12, .bold = true};
inline const Look blueHeading{.points = 12, .bold = true, .text = colors::blue};
inline const Look signature{.text = colors::grey}; // the maker's name in a corner
} // namespace looks

// The windows' sans serif face at `look`'s size: MS Sans Serif where the
// system has it, else Liberation Sans (metric twin of the usual Windows sans
// serif), else the desktop's own sans serif.
QFont designFont(const Look& look);

// Gives `widget` the look's font and colours.
void applyLook(QWidget* widget, const Look& look);

} // namespace varnolo
