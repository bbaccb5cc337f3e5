/*
 * Looks for a style option on the command line and gives the application a fixed light palette,
 * with the Fusion style unless told to keep another. namesStyle reads the raw arguments, and its
 * answer is what useDesignFace needs as `keepStyle`.
 */
#include "windows/design_face.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstring>

namespace varnolo {

bool namesStyle(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Dropping one dash lets "--style=x" pass the same tests as "-style=x".
        if (std::strncmp(argument, "--", 2) == 0)
            ++argument;
        if (std::strncmp(argument, "-style=", 7) == 0)
            return true;
        // A bare "-style" counts only when a further argument follows to be its value.
        if (std::strcmp(argument, "-style") == 0 && i + 1 < argc)
            return true;
    }
    return false;
}

QPalette designPalette()
{
    const QColor face(240, 240, 240);
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor light(255, 255, 255);
    const QColor midlight(227, 227, 227);
    const QColor mid(160, 160, 160);
    const QColor dark(105, 105, 105);
    const QColor shadow(64, 64, 64);
    // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
    // and window.
    QPalette palette(black, face, light, dark, mid, black, white, white, face);
    palette.setColor(QPalette::ButtonText, black);
    palette.setColor(QPalette::Midlight, midlight);
    palette.setColor(QPalette::Shadow, shadow);
    palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::ToolTipText, black);
    palette.setColor(QPalette::PlaceholderText, mid);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    // Greyed-out controls, as a light face shows them.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, mid);
    // A disabled text box takes the window's grey instead of white.
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

void useDesignFace(bool keepStyle)
{
    if (!keepStyle)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(designPalette());
}

} // namespace varnolo
