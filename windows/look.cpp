#include "windows/look.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace varnolo {

QFont designFont(const Look& look)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    // Windows' own font engine, behind Qt's "windows" platform, draws the
    // captions' capital I only where fonts are hinted vertically alone.
    if (QGuiApplication::platformName() == u"windows")
        font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    font.setUnderline(look.underline);
    return font;
}

void applyLook(QWidget* widget, const Look& look)
{
    widget->setFont(designFont(look));
    // Colours are the control's own, not its frame's.
    QPalette palette = QApplication::palette(widget);
    if (look.text.isValid()) {
        palette.setColor(QPalette::WindowText, look.text);
        palette.setColor(QPalette::ButtonText, look.text);
        palette.setColor(QPalette::Text, look.text);
    }
    if (look.background.isValid()) {
        palette.setColor(QPalette::Window, look.background);
        palette.setColor(QPalette::Button, look.background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

} // namespace varnolo
