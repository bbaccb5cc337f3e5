// The keys of the windows' buttons, the focus mark the user starts with and
// the lists' focus marks.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "find_control.h"
#include "windows_fixture.h"

namespace varnolo {
namespace {

using testing::control;

// One window of each kind, in an empty current folder.
class Windows : public testing::WindowsFixture {
protected:
    // Shows a window of `kind` and waits until it has the keyboard.
    std::unique_ptr<QWidget> show(const QString& kind)
    {
        std::unique_ptr<QWidget> window = make(kind);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
};

// Presses `key` on the focused button; returns whether that pressed it.
// A window the press opens (the introduction) is closed again.
bool presses(QPushButton* button, Qt::Key key)
{
    button->setFocus();
    EXPECT_TRUE(button->hasFocus());
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTimer::singleShot(0, [] {
        if (QWidget* opened = QApplication::activeModalWidget())
            opened->close();
    });
    QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCoreApplication::processEvents();
    return clicks == 1;
}

TEST_F(Windows, EnterAndSpacePressTheFocusedButtonExceptEnterInTheFilter)
{
    const struct {
        const char* window;
        const char* button;
        bool byEnter;
    } cases[] = {
        {"GHSLoad", "cmdNext", true},    {"GHSLoad", "cmdCancel", true},     {"GHSLoad", "cmdIntro", true},
        {"GHSSave", "cmdSuggest", true}, {"GHSSave", "cmdSave", true},       {"GHSIntro", "cmdOK2", true},
        {"GHSFilter", "cmdOK1", false},  {"GHSFilter", "cmdCancel1", false},
    };
    const struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Return", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
    for (const auto& c : cases) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(c.button) + " " + k.name);
            const std::unique_ptr<QWidget> window = show(c.window);
            const bool expected = k.key == Qt::Key_Space || c.byEnter;
            EXPECT_EQ(presses(control<QPushButton>(*window, c.button), k.key), expected);
        }
    }
}

// The control as drawn with the focus and without it.
std::pair<QImage, QImage> withAndWithoutFocus(QWidget* focused)
{
    const QImage with = focused->grab().toImage();
    focused->clearFocus();
    const QImage without = focused->grab().toImage();
    return {with, without};
}

TEST_F(Windows, TheFirstFocusShowsItsMarkBeforeAnyKey)
{
    const struct {
        const char* window;
        const char* first;
    } cases[] = {{"GHSFilter", "chkAuthor"}, {"GHSIntro", "cmdOK2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<QWidget> window = show(c.window);
        QWidget* first = control<QWidget>(*window, c.first);
        ASSERT_EQ(QApplication::focusWidget(), first);
        const auto [with, without] = withAndWithoutFocus(first);
        EXPECT_NE(with, without);
    }
}

// How much of the current entry's top edge is drawn in `color`, of 1.
double edgeIn(const QImage& list, const QRect& entry, const QColor& color)
{
    int drawn = 0;
    for (int x = entry.left(); x <= entry.right(); ++x)
        drawn += list.pixelColor(x, entry.top()) == color;
    return double(drawn) / entry.width();
}

// Each list marks its current entry while it has the focus: dotted, in the
// entry's text colour, on a selected entry too.
TEST_F(Windows, TheListWithTheFocusMarksItsCurrentEntry)
{
    dir.write("LEVELS.LVL", "x");
    dir.write("LEVELS.GHS", "x");
    const std::unique_ptr<QWidget> window = show("GHSLoad");
    for (const char* name : {"filList", "dirList"}) {
        SCOPED_TRACE(name);
        auto* list = control<QAbstractItemView>(*window, name);
        list->setFocus();
        ASSERT_TRUE(list->currentIndex().isValid());
        // Only the entry's part inside the list is drawn: a long path (Windows'
        // temporary folders) runs past the list's right edge.
        const QRect entry = list->visualRect(list->currentIndex()).translated(list->viewport()->pos()) &
                            list->viewport()->geometry();
        const bool selected = list->selectionModel()->isSelected(list->currentIndex());
        const QColor text = list->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
        const auto [with, without] = withAndWithoutFocus(list);
        EXPECT_GT(edgeIn(with, entry, text), 0.3);
        EXPECT_EQ(edgeIn(without, entry, text), 0.0);
    }
}

} // namespace
} // namespace varnolo
