// Each window's face against its design table: every control's name,
// caption, place in twips (15 to a pixel, rounded), font and colours, and
// the window's title, client rectangle and border.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/report/report_file.h"
#include "qt_printers.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "windows/ghsfilter.h"
#include "windows/ghsintro.h"
#include "windows/ghsload.h"
#include "windows/ghssave.h"

namespace varnolo {
namespace {

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor darkBlue(0, 0, 128);
const QColor grey(128, 128, 128);
const QColor lightGrey(192, 192, 192);

int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

struct Font {
    qreal points = 8.25;
    bool bold = false;
    bool underline = false;
};

const Font regular{};
const Font bold{.bold = true};

// One line of a window's table. Positions are within the window's client
// area or, for a control inside a frame, within that frame. A label's size
// follows its text, so only its place is checked.
struct Face {
    const char* name;
    const char* frame; // nullptr: the window itself
    std::optional<QString> caption;
    int left, top, width, height;
    Font font;
    QColor text;
    QColor background = {}; // left unchecked when invalid
};

struct WindowFace {
    QString title;
    int left, top, width, height;
    bool sizable;
    bool ownIcon;
};

// A caption as buttons and frames show it: "&&" is an "&", a single "&"
// marks the access key and is not shown.
QString shown(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        text += caption[i];
    }
    return text;
}

std::optional<QString> captionOf(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return shown(button->text());
    if (auto* box = qobject_cast<const QLineEdit*>(&widget))
        return box->text();
    if (auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->currentText();
    if (auto* frame = qobject_cast<const QGroupBox*>(&widget))
        return shown(frame->title());
    return std::nullopt;
}

void expectFace(const QWidget& window, const Face& face)
{
    SCOPED_TRACE(face.name);
    const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(face.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(),
              face.frame ? QString::fromLatin1(face.frame) : window.objectName());
    if (face.caption) {
        EXPECT_EQ(captionOf(*widget), face.caption);
    }
    const QPoint place(pixels(face.left), pixels(face.top));
    if (qobject_cast<const QLabel*>(widget)) {
        EXPECT_EQ(widget->pos(), place);
    } else {
        EXPECT_EQ(widget->geometry(), QRect(place, QSize(pixels(face.width), pixels(face.height))));
    }
    EXPECT_EQ(widget->font().pointSizeF(), face.font.points);
    EXPECT_EQ(widget->font().bold(), face.font.bold);
    EXPECT_EQ(widget->font().underline(), face.font.underline);
    EXPECT_EQ(widget->palette().color(widget->foregroundRole()), face.text);
    if (face.background.isValid()) {
        EXPECT_EQ(widget->palette().color(widget->backgroundRole()), face.background);
        if (widget->backgroundRole() == QPalette::Window) {
            EXPECT_TRUE(widget->autoFillBackground());
        }
    }
}

void expectWindow(const QWidget& window, const WindowFace& face)
{
    EXPECT_EQ(window.windowTitle(), face.title);
    const QRect client(pixels(face.left), pixels(face.top), pixels(face.width), pixels(face.height));
    EXPECT_EQ(window.geometry(), client);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), face.sizable);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), face.sizable);
    if (face.sizable) {
        EXPECT_EQ(window.minimumSize(), QSize(0, 0));
        EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        EXPECT_EQ(window.minimumSize(), client.size());
        EXPECT_EQ(window.maximumSize(), client.size());
    }
    EXPECT_EQ(window.testAttribute(Qt::WA_SetWindowIcon), face.ownIcon);
}

TEST(Faces, GHSLoad)
{
    testing::TempDir dir;
    testing::CurrentFolder here(dir.path());
    testing::FakeDesktop platform;
    const GHSLoad window(platform, {QString::fromStdString(dir.path().string())});
    expectWindow(window, {"LOAD", 2550, 1425, 6915, 6600, false, true});
    const Font button{.points = 9.75, .bold = true};
    const Face faces[] = {
        {"lblHeader1",
         nullptr,
         "Select the .LVL (level) file to be retrieved and read.",
         120,
         120,
         6135,
         300,
         {.points = 12, .bold = true},
         blue},
        {"lblFilName", nullptr, "File Name:", 120, 600, 915, 195, bold, black},
        {"txtFilName", nullptr, "(Select file below)", 120, 840, 2500, 285, regular, black, white},
        {"filList", nullptr, std::nullopt, 120, 1200, 2500, 4380, regular, black},
        {"lblType", nullptr, "List Files of Type:", 120, 5865, 1530, 195, bold, black},
        {"cboPattern", nullptr, "*.*", 120, 6100, 2500, 315, regular, black},
        {"lblDirsLabel", nullptr, "Directories:", 2800, 600, 990, 195, bold, black},
        {"lblDirs", nullptr, "", 2805, 885, 285, 195, bold, black},
        {"dirList", nullptr, std::nullopt, 2800, 1200, 2500, 4365, regular, black},
        {"Label5", nullptr, "Drives:", 2805, 5865, 615, 195, bold, black},
        {"drvList", nullptr, std::nullopt, 2800, 6100, 2500, 315, regular, black},
        {"cmdNext", nullptr, "Next", 5500, 1200, 1200, 400, button, black},
        {"cmdCancel", nullptr, "Cancel", 5520, 1900, 1200, 400, button, black},
        {"cmdIntro", nullptr, "Intro", 5500, 2600, 1215, 400, button, black},
        {"lblAuthor", nullptr, "Olvanek", 5700, 6150, 840, 195, regular, grey, lightGrey},
    };
    for (const Face& face : faces)
        expectFace(window, face);
    const auto* patterns = window.findChild<QComboBox*>(QStringLiteral("cboPattern"));
    ASSERT_NE(patterns, nullptr);
    QStringList items;
    for (int i = 0; i < patterns->count(); ++i)
        items.append(patterns->itemText(i));
    EXPECT_EQ(items, (QStringList{"*.*", "*.lvl", "*.ghs", "*.prt", "*.txt", "*."}));
}

TEST(Faces, GHSFilter)
{
    Module1 module;
    const GHSFilter dialog(module);
    expectWindow(dialog, {"Filter", 2085, 390, 8130, 8100, true, false});
    const Font option{.bold = true};
    const Face faces[] = {
        {"Label1",
         nullptr,
         "Filter   =   Author   AND   Initial   AND   M&S_Equations   AND   Difficulty",
         360,
         120,
         7275,
         240,
         {.points = 9.75, .bold = true},
         blue},
        {"Frame1", nullptr, "Author AND Initial", 360, 840, 7695, 1815, bold, black},
        {"Frame2", nullptr, "M&S_Equations", 360, 2760, 2895, 3615, bold, black},
        {"Frame3", nullptr, "Relation (among M&S_Equations only)", 3600, 2880, 3015, 1095, regular, darkBlue},
        {"Label4", nullptr, "AND", 5520, 4320, 405, 195, bold, black},
        {"Frame4", nullptr, "Difficulty", 3600, 4560, 4095, 1815, bold, black},
        {"Frame5", nullptr, "Output format", 360, 6720, 3735, 1215, {.points = 9.75, .bold = true}, red},
        {"cmdOK1", nullptr, "OK", 4800, 7080, 1095, 495, {.points = 13.5, .bold = true}, black},
        {"cmdCancel1", nullptr, "Cancel", 6480, 7080, 1095, 495, {.points = 12, .bold = true}, black},
        {"Label10", nullptr, "Olvanek", 7080, 7800, 840, 195, regular, grey},

        {"chkAuthor", "Frame1", "Author (of the level)", 600, 480, 1815, 375, regular, black, lightGrey},
        {"Label2", "Frame1", "AND", 1320, 840, 405, 195, bold, black},
        {"chkInit", "Frame1", "Initial (GHS winner)", 600, 1080, 1815, 375, regular, black},
        {"Label3", "Frame1", "AND", 1320, 1440, 405, 195, bold, black},
        {"Label12", "Frame1", "Author's name, up to 29 characters:", 2520, 240, 2520, 195, regular, black},
        {"txtAuthor", "Frame1", "", 2520, 480, 5055, 285, regular, black, white},
        {"Label13", "Frame1", "Initial, up to 4 characters:", 2520, 840, 1785, 195, regular, black},
        {"txtInit", "Frame1", "", 2520, 1080, 1575, 285, regular, black, white},
        {"Label11", "Frame1", "Capitalization, spacing, etc. are crucial.", 4560, 1080, 2760, 195, regular,
         black},

        {"chkMG", "Frame2", "M >=", 600, 360, 1000, 255, regular, black},
        {"txtMG", "Frame2", "0", 1800, 360, 645, 285, regular, black, white},
        {"chkME", "Frame2", "M =", 600, 720, 1000, 255, regular, black},
        {"txtME", "Frame2", "", 1800, 720, 650, 285, regular, black, white},
        {"chkML", "Frame2", "M <=", 600, 1080, 1000, 255, regular, black},
        {"txtML", "Frame2", "", 1800, 1080, 650, 285, regular, black, white},
        {"chkSG", "Frame2", "S >=", 600, 1440, 1000, 255, regular, black},
        {"txtSG", "Frame2", "0", 1800, 1440, 650, 285, regular, black, white},
        {"chkSE", "Frame2", "S =", 600, 1800, 1000, 255, regular, black},
        {"txtSE", "Frame2", "", 1800, 1800, 650, 285, regular, black, white},
        {"chkSL", "Frame2", "S <=", 600, 2160, 1000, 255, regular, black},
        {"txtSL", "Frame2", "", 1800, 2160, 650, 285, regular, black, white},
        {"chkMSG", "Frame2", "M+S >=", 600, 2520, 1000, 255, regular, black},
        {"txtMSG", "Frame2", "", 1800, 2520, 650, 285, regular, black, white},
        {"chkMSE", "Frame2", "M+S =", 600, 2880, 1000, 255, regular, black},
        {"txtMSE", "Frame2", "", 1800, 2880, 650, 285, regular, black, white},
        {"chkMSL", "Frame2", "M+S <=", 600, 3240, 1000, 225, regular, black},
        {"txtMSL", "Frame2", "", 1800, 3240, 650, 285, regular, black, white},

        {"optAND", "Frame3", "AND", 480, 240, 1095, 375, regular, darkBlue},
        {"optOR", "Frame3", "OR", 480, 600, 1095, 375, regular, darkBlue},

        {"chkNoRat", "Frame4", "No Rating", 480, 360, 870, 368, regular, black},
        {"Label5", "Frame4", "OR", 1440, 360, 240, 195, regular, darkBlue},
        {"chkKids", "Frame4", "Kids", 480, 840, 870, 255, regular, black},
        {"Label6", "Frame4", "OR", 1440, 840, 240, 195, regular, darkBlue},
        {"chkEasy", "Frame4", "Easy", 480, 1320, 870, 255, regular, black},
        {"Label7", "Frame4", "OR", 1440, 1320, 240, 195, regular, darkBlue},
        {"chkMed", "Frame4", "Medium", 2480, 360, 870, 255, regular, black},
        {"Label8", "Frame4", "OR", 3400, 360, 240, 195, regular, darkBlue},
        {"chkHard", "Frame4", "Hard", 2480, 840, 870, 255, regular, black},
        {"Label9", "Frame4", "OR", 3400, 840, 240, 195, regular, darkBlue},
        {"chkDead", "Frame4", "Deadly", 2480, 1320, 870, 255, regular, black},

        {"optLong", "Frame5", "Long and complete information", 600, 360, 3015, 255, option, red},
        {"optShort", "Frame5", "Short (Level numbers only)", 600, 720, 3015, 255, option, red},
    };
    for (const Face& face : faces)
        expectFace(dialog, face);
}

TEST(Faces, GHSSave)
{
    ReportFile report({});
    testing::FakeDesktop platform;
    const GHSSave dialog(report, platform);
    expectWindow(dialog, {"Output file", 2565, 1440, 6885, 2100, true, false});
    EXPECT_FALSE(dialog.isVisible());
    const Face faces[] = {
        {"lblHeader2",
         nullptr,
         "Save the output file at the same directory",
         120,
         120,
         4980,
         300,
         {.points = 12, .bold = true},
         blue},
        {"lblFilName2", nullptr, "File Name (without path):", 120, 600, 2145, 195, bold, black},
        {"txtFilName2", nullptr, "", 120, 840, 6640, 285, regular, black, white},
        {"cmdSuggest", nullptr, "File Name Suggestion?", 1500, 1400, 1215, 495, regular, black},
        {"cmdSave", nullptr, "Save", 4200, 1400, 1215, 495, {.points = 12, .bold = true}, black},
        {"lblAuthor2", nullptr, "Olvanek", 5875, 1725, 840, 195, regular, grey},
    };
    for (const Face& face : faces)
        expectFace(dialog, face);
}

TEST(Faces, GHSIntro)
{
    QWidget mainWindow;
    const GHSIntro intro(mainWindow);
    expectWindow(intro, {"Introduction", 2565, 1440, 5220, 3210, true, false});
    const Font heading{.points = 12, .bold = true, .underline = true};
    const Font statement{.points = 12, .bold = true};
    const Face faces[] = {
        {"Label1A", nullptr, "Program Name:", 120, 120, 1860, 300, heading, black},
        {"Label1B", nullptr, "Varnolo.EXE.", 2040, 120, 1935, 300, statement, blue},
        {"Label2A", nullptr, "Input:", 120, 480, 720, 300, heading, black},
        {"Label2B", nullptr, "LaserTank's .LVL and .GHS Files.", 930, 480, 4080, 300, statement, blue},
        {"Label3A", nullptr, "Output:", 120, 840, 915, 300, heading, black},
        {"Label3B", nullptr, "A readable plain text file.", 1075, 840, 3000, 300, statement, blue},
        {"Label4", nullptr, "Two possible outputs:", 120, 1275, 2625, 300, heading, black},
        {"Label5", nullptr, "1) Long and complete information.", 480, 1635, 4125, 300, statement, blue},
        {"Label6B", nullptr, "2) Short (Level numbers only).", 480, 1995, 3615, 300, statement, blue},
        {"cmdOK2", nullptr, "OK", 2040, 2520, 1215, 495, {.points = 9.75, .bold = true}, black},
        {"Label8", nullptr, "Olvanek", 4200, 2880, 840, 195, regular, grey},
    };
    for (const Face& face : faces)
        expectFace(intro, face);
}

} // namespace
} // namespace varnolo
