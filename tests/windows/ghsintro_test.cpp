/*
 * Runs the introduction window modally and checks its focus, how it closes and that the main
 * window is unchanged afterwards. onceShown() has to queue the steps first, because exec() or the
 * click on Intro then blocks until those steps close the window. The steps look the window up
 * among the top-level widgets, since in the last test GHSLoad opens it itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "find_control.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "windows/directory_list.h"
#include "windows/file_list.h"
#include "windows/ghsintro.h"
#include "windows/ghsload.h"

namespace varnolo {
namespace {

using testing::CurrentFolder;
using testing::FakeDesktop;
using testing::TempDir;

using testing::control;

// The introduction window that is up, if any.
GHSIntro* shownIntro()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* intro = qobject_cast<GHSIntro*>(window); intro && intro->isVisible())
            return intro;
    return nullptr;
}

// Runs `steps` on the introduction window once it is up.
void onceShown(const std::function<void(GHSIntro&)>& steps)
{
    // The steps are captured by copy: the caller's temporary function object is gone by the time
    // the timer fires.
    QTimer::singleShot(0, [steps] {
        GHSIntro* intro = shownIntro();
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(intro));
        steps(*intro);
    });
}

void pressOK(GHSIntro& intro)
{
    QTest::mouseClick(control<QPushButton>(intro, "cmdOK2"), Qt::LeftButton);
}

void closeByCloseBox(GHSIntro& intro)
{
    // Closing through the native window handle takes the route of a close box, not that of a click
    // on OK.
    intro.windowHandle()->close();
}

TEST(GHSIntroTest, OpensWithTheFocusOnOK)
{
    QWidget mainWindow;
    GHSIntro intro(mainWindow);
    onceShown([](GHSIntro& shown) {
        EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(shown, "cmdOK2"));
        pressOK(shown);
    });
    intro.exec();
}

TEST(GHSIntroTest, ClosingBringsTheMainWindowBack)
{
    const struct {
        const char* how;
        void (*close)(GHSIntro&);
    } cases[] = {{"OK", pressOK}, {"close box", closeByCloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget mainWindow;
        GHSIntro intro(mainWindow);
        onceShown([&](GHSIntro& shown) { c.close(shown); });
        intro.exec();
        EXPECT_FALSE(intro.isVisible());
        // The main window was not shown before, so it can be visible only because closing the
        // introduction showed it.
        EXPECT_TRUE(mainWindow.isVisible());
    }
}

// What the main window shows: name box, pattern, lists and current folder.
QStringList shownState(const GHSLoad& window)
{
    const auto* dirList = control<DirectoryList>(window, "dirList");
    // The controls' texts, the file and folder entries and the process's current folder go into
    // one flat list, so one comparison notices a change in any of them.
    QStringList state{control<QLineEdit>(window, "txtFilName")->text(),
                      control<QComboBox>(window, "cboPattern")->currentText(),
                      control<FileList>(window, "filList")->selected().text,
                      QString::fromUtf8(dirList->path()),
                      QString::fromStdString(std::filesystem::current_path().string())};
    state += control<FileList>(window, "filList")->entries();
    for (int i = 0; i < dirList->count(); ++i)
        state += dirList->item(i)->text();
    return state;
}

TEST(GHSIntroTest, IntroTwiceLeavesTheMainWindowAsItWas)
{
    TempDir dir;
    for (const char* name : {"LEVELS.LVL", "LEVELS.GHS", "notes.txt"})
        dir.write(name, "x");
    std::filesystem::create_directory(dir / "sub");
    CurrentFolder here(dir.path());
    FakeDesktop platform;
    GHSLoad window(platform);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* pattern = control<QComboBox>(window, "cboPattern");
    pattern->setCurrentIndex(pattern->findText("*.lvl"));
    // setCurrentIndex does not emit activated, the signal of a pick by the user, so the test sends
    // it itself.
    emit pattern->activated(pattern->currentIndex());
    QTest::keyClicks(control<QLineEdit>(window, "txtFilName"), " typed");
    const QStringList before = shownState(window);

    for (int round = 0; round < 2; ++round) {
        onceShown([&](GHSIntro& intro) {
            EXPECT_FALSE(window.isVisible());
            pressOK(intro);
        });
        QTest::mouseClick(control<QPushButton>(window, "cmdIntro"), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        // The typed name and the picked pattern would be lost if the window were filled anew on
        // its return.
        EXPECT_EQ(shownState(window), before);
    }
    EXPECT_EQ(shownIntro(), nullptr);
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_FALSE(platform.endStatus);
}

} // namespace
} // namespace varnolo
