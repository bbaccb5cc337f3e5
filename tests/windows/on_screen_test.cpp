// Where a window goes whose designed place does not fit the screen.
#include <gtest/gtest.h>

#include <QScreen>

#include "qt_printers.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "windows/ghsfilter.h"
#include "windows/ghsintro.h"
#include "windows/ghsload.h"
#include "windows/ghssave.h"
#include "windows/on_screen.h"

namespace varnolo {
namespace {

struct Placing {
    const char* what;
    QRect frame;
    QPoint placed;
};

void PrintTo(const Placing& placing, std::ostream* out)
{
    *out << placing.what;
}

class PlaceOnScreen : public ::testing::TestWithParam<Placing> {};

// A 640 × 512 free area below a 20-pixel panel: a 1280 × 1024 screen at
// scale 2.
TEST_P(PlaceOnScreen, KeepsTheWholeWindowOrItsTitleBarOnTheScreen)
{
    const QRect available(0, 20, 640, 492);
    EXPECT_EQ(placeOnScreen(GetParam().frame, available), GetParam().placed) << GetParam().what;
}

const Placing placings[] = {
    {"fits where it is", {170, 95, 461, 300}, {170, 95}},
    {"runs off the bottom", {170, 95, 461, 440}, {170, 72}},
    {"runs off the right", {300, 95, 461, 300}, {179, 95}},
    {"lies above the free area", {170, 0, 461, 300}, {170, 20}},
    {"lies left of the screen", {-50, 95, 461, 300}, {0, 95}},
    {"taller than the free area", {139, 26, 542, 560}, {98, 20}},
    {"wider and taller than the screen", {100, 100, 700, 600}, {0, 20}},
    {"exactly as big as the free area", {10, 30, 640, 492}, {0, 20}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlaceOnScreen, ::testing::ValuesIn(placings));

// Each window, placed where it runs off the screen, as its designed place
// does on a small screen, is on the screen once it is shown.
TEST(EachWindow, IsMovedOntoTheScreenAsItIsShown)
{
    testing::TempDir dir;
    testing::CurrentFolder here(dir.path());
    testing::FakeDesktop platform;
    ReportFile report({});
    Module1 module;
    GHSLoad load(platform, {QString::fromStdString(dir.path().string())});
    GHSFilter filter(module);
    GHSSave save(report, platform);
    GHSIntro intro(load);
    for (QWidget* window : std::initializer_list<QWidget*>{&load, &filter, &save, &intro}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QRect screen = window->screen()->availableGeometry();
        window->move(screen.right() - 50, screen.bottom() - 50);
        window->show();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << ::testing::PrintToString(window->frameGeometry());
        window->hide();
    }
}

} // namespace
} // namespace varnolo
