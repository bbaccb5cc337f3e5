// The windows' light face and style, whatever the desktop's theme: a dark
// palette changes nothing in them, and a style named on the command line is
// the only one that replaces Fusion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "qt_printers.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "windows/controls.h"
#include "windows/design_face.h"
#include "windows/ghsfilter.h"
#include "windows/ghsintro.h"
#include "windows/ghsload.h"
#include "windows/ghssave.h"

namespace varnolo {
namespace {

// A desktop's dark scheme, as a theme hands it to Qt.
QPalette darkPalette()
{
    const QColor window(35, 38, 41), text(239, 240, 241), base(27, 30, 32);
    QPalette dark(text, QColor(49, 54, 59), QColor(70, 75, 80), QColor(20, 20, 20), QColor(60, 60, 60), text,
                  Qt::white, base, window);
    dark.setColor(QPalette::ButtonText, text);
    return dark;
}

// Keeps the application's palette and style as the test found them.
class DesignFace : public ::testing::Test {
protected:
    void TearDown() override
    {
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
    }

    const QPalette palette = QApplication::palette();
    const QString style = QApplication::style()->name();
};

// The four windows and a message box, drawn, the main window in `dir`.
std::vector<QImage> drawnWindows(const testing::TempDir& dir)
{
    testing::CurrentFolder here(dir.path());
    testing::FakeDesktop platform;
    ReportFile report({});
    Module1 module;
    QWidget mainWindow;
    GHSLoad load(platform, {QString::fromStdString(dir.path().string())});
    GHSFilter filter(module);
    GHSSave save(report, platform);
    GHSIntro intro(mainWindow);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnolo"), QStringLiteral("Cannot open the file."),
                    QMessageBox::Ok);
    std::vector<QImage> images;
    for (QWidget* window : std::initializer_list<QWidget*>{&load, &filter, &save, &intro, &box})
        images.push_back(window->grab().toImage());
    return images;
}

TEST_F(DesignFace, TheWindowsLookTheSameOnADarkDesktop)
{
    testing::TempDir dir;
    dir.write("LEVELS.LVL", "x");
    useDesignFace(false);
    const std::vector<QImage> light = drawnWindows(dir);
    QApplication::setPalette(darkPalette());
    useDesignFace(false);
    const std::vector<QImage> dark = drawnWindows(dir);
    ASSERT_EQ(light.size(), dark.size());
    for (std::size_t i = 0; i < light.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(light[i], dark[i]);
    }
}

// The colour most of `widget` is drawn in.
QColor mostCommonColour(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

// The lists and the combo box one types into are white, as the text boxes
// are.
TEST_F(DesignFace, ListsAndTheEditableComboBoxAreWhiteOnADarkDesktop)
{
    testing::TempDir dir;
    dir.write("LEVELS.LVL", "x");
    QApplication::setPalette(darkPalette());
    useDesignFace(false);
    testing::CurrentFolder here(dir.path());
    testing::FakeDesktop platform;
    GHSLoad load(platform, {QString::fromStdString(dir.path().string())});
    for (const char* name : {"filList", "dirList", "cboPattern"}) {
        SCOPED_TRACE(name);
        auto* widget = load.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(mostCommonColour(*widget), QColor(Qt::white));
    }
}

// The design's text is black unless it says otherwise, on the white boxes
// too, whatever text colour the palette gives.
TEST_F(DesignFace, ATextBoxIsBlackOnWhiteUnderADarkPalette)
{
    QApplication::setPalette(darkPalette());
    QWidget window;
    const QLineEdit* box = makeTextBox(&window, {"txtBox", QStringLiteral("typed"), {0, 0, 1500, 285}});
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(DesignFace, FusionUnlessTheUserNamedAStyle)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    useDesignFace(false);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    useDesignFace(true);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(Qt::black));
}

struct Arguments {
    std::vector<const char*> arguments; // after the program's name
    bool namesStyle;
};

void PrintTo(const Arguments& row, std::ostream* out)
{
    *out << "varnolo";
    for (const char* argument : row.arguments)
        *out << ' ' << argument;
}

class StyleOption : public ::testing::TestWithParam<Arguments> {};

TEST_P(StyleOption, IsReadAsQtReadsIt)
{
    std::vector<const char*> argv{"varnolo"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    EXPECT_EQ(namesStyle(static_cast<int>(argv.size()), argv.data()), GetParam().namesStyle);
}

const Arguments styleOptions[] = {
    {{}, false},
    {{"-style", "windows"}, true},
    {{"-style=windows"}, true},
    {{"--style", "windows"}, true},
    {{"--style=windows"}, true},
    {{"-platform", "xcb", "-style", "adwaita"}, true},
    {{"-style"}, false}, // without a name Qt takes no style either
    {{"-stylesheet", "look.qss"}, false},
    {{"-stylewindows"}, false},
    {{"LEVELS.LVL"}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StyleOption, ::testing::ValuesIn(styleOptions));

} // namespace
} // namespace varnolo
