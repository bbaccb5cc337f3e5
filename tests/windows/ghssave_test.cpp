#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

#include "engine/report/derived_names.h"
#include "engine/report/file_error.h"
#include "engine/report/record_reader.h"
#include "find_control.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/temp_folder.h"
#include "windows/ghssave.h"

namespace varnolo {
namespace {

namespace fs = std::filesystem;
using testing::CurrentFolder;
using testing::FakeDesktop;
using testing::TempDir;

using testing::control;

QLineEdit* nameBox(const GHSSave& dialog)
{
    return control<QLineEdit>(dialog, "txtFilName2");
}

// Types `name` into the box key by key, letters beyond ASCII too.
void typeName(const GHSSave& dialog, const QString& name)
{
    QLineEdit* box = nameBox(dialog);
    box->clear();
    for (const QChar letter : name)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

void click(const GHSSave& dialog, const char* button)
{
    QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
}

// Asks as the run does and, once the dialog is up, runs `steps`. A dialog
// the steps leave open is then closed by its close box. Returns whether
// the steps left it open.
bool whileAsking(GHSSave& dialog, const std::function<void()>& steps)
{
    bool leftOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        steps();
        leftOpen = dialog.isVisible();
        if (leftOpen)
            dialog.windowHandle()->close();
    });
    dialog.exec();
    return leftOpen;
}

QString qname(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A folder, also the current one, that holds the game files being read.
class GHSSaveTest : public ::testing::Test {
protected:
    GHSSaveTest()
        : here(dir.path())
    {
        dir.write("LEVELS.LVL", testing::levelFile({{"First", "Someone"}, {"Second", "Else"}}));
        dir.write("LEVELS.GHS", testing::scoreFile({{12, 345, "AB"}, {0, 0, ""}}));
        levelBytes = dir.read("LEVELS.LVL");
        scoreBytes = dir.read("LEVELS.GHS");
    }

    ReadFiles gameFiles() const
    {
        return {{RecordReader::open(dir / "LEVELS.LVL", "level file").id(),
                 RecordReader::open(dir / "LEVELS.GHS", "score file").id()},
                dir / "LEVELS.GHS"};
    }

    TempDir dir;
    CurrentFolder here;
    std::string levelBytes;
    std::string scoreBytes;
    FakeDesktop platform;
};

TEST_F(GHSSaveTest, SuggestionButtonPutsTheClipboardsTextInTheBox)
{
    const struct {
        const char* what;
        std::optional<QString> clipboard;
        QString box;
    } cases[] = {
        {"the run's suggestion", QString::fromStdString(deriveNames("LEVELS.LVL").reportFile.string()),
         "LEVELS_GHS.TXT"},
        {"other text", "../Other folder/my list.txt", "../Other folder/my list.txt"},
        {"no text", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.clipboard)
            QGuiApplication::clipboard()->setText(*c.clipboard);
        else
            QGuiApplication::clipboard()->clear();
        ReportFile report(gameFiles());
        GHSSave dialog(report, platform);
        const bool open = whileAsking(dialog, [&] {
            typeName(dialog, "typed.txt");
            click(dialog, "cmdSuggest");
            EXPECT_EQ(nameBox(dialog)->text(), c.box);
        });
        EXPECT_TRUE(open);
        EXPECT_FALSE(report.isOpen());
    }
}

TEST_F(GHSSaveTest, SaveOpensTheReportUnderTheTypedNameAndCloses)
{
    fs::create_directory(dir / "elsewhere");
    const struct {
        QString typed;
        fs::path lands;
    } cases[] = {
        {"LEVELS_GHS.TXT", dir / "LEVELS_GHS.TXT"},
        {"Liste à lire.txt", dir.path() / u8"Liste à lire.txt"},
        {"elsewhere/relative.txt", dir / "elsewhere" / "relative.txt"},
        {qname(dir / "elsewhere" / "absolute.txt"), dir / "elsewhere" / "absolute.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ReportFile report(gameFiles());
        GHSSave dialog(report, platform);
        const bool open = whileAsking(dialog, [&] {
            typeName(dialog, c.typed);
            click(dialog, "cmdSave");
        });
        EXPECT_FALSE(open);
        ASSERT_TRUE(report.isOpen());
        report.write("the report\n");
        report.commit();
        EXPECT_EQ(testing::readFile(c.lands), "the report\n");
    }
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(GHSSaveTest, RefusedNameIsExplainedAndTheDialogWaitsForAnother)
{
#ifndef _WIN32 // Windows programs make no symbolic links without special rights
    fs::create_symlink("LEVELS.LVL", dir / "levels.lnk");
#endif
    fs::create_directory(dir / "sub");
    const QString refused[] = {
        "",
        ".",
        qname(dir / "sub"),
        "missing/report.txt",
        "./LEVELS.LVL",
        "sub/../LEVELS.GHS",
        qname(dir / "LEVELS.GHS"),
#ifndef _WIN32
        "levels.lnk",
#endif
    };
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        platform.errors.clear();
        {
            ReportFile report(gameFiles());
            GHSSave dialog(report, platform);
            const bool open = whileAsking(dialog, [&] {
                typeName(dialog, name);
                click(dialog, "cmdSave");
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_FALSE(report.isOpen());
                ASSERT_EQ(platform.errors.size(), 1u);
                EXPECT_NE(platform.errors[0].find(shownName(name.toStdString())), std::string::npos)
                    << platform.errors[0];

                typeName(dialog, "good.txt");
                click(dialog, "cmdSave");
            });
            EXPECT_FALSE(open);
            EXPECT_TRUE(report.isOpen());
        }
        EXPECT_EQ(dir.read("LEVELS.LVL"), levelBytes);
        EXPECT_EQ(dir.read("LEVELS.GHS"), scoreBytes);
#ifdef _WIN32
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "sub"}));
#else
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "levels.lnk", "sub"}));
#endif
    }
}

TEST_F(GHSSaveTest, EnterInTheBoxDoesNotSave)
{
    ReportFile report(gameFiles());
    GHSSave dialog(report, platform);
    const bool open = whileAsking(dialog, [&] {
        typeName(dialog, "report.txt");
        QTest::keyClick(nameBox(dialog), Qt::Key_Return);
        QTest::keyClick(nameBox(dialog), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(report.isOpen());
}

TEST_F(GHSSaveTest, CloseBoxOpensNothingAndSaysNothing)
{
    ReportFile report(gameFiles());
    GHSSave dialog(report, platform);
    EXPECT_TRUE(whileAsking(dialog, [&] { typeName(dialog, "report.txt"); }));
    EXPECT_FALSE(report.isOpen());
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

TEST_F(GHSSaveTest, FocusStartsInTheBoxAndTabGoesToSaveThenSuggestion)
{
    ReportFile report(gameFiles());
    GHSSave dialog(report, platform);
    whileAsking(dialog, [&] {
        QWidget* const order[] = {nameBox(dialog), control<QPushButton>(dialog, "cmdSave"),
                                  control<QPushButton>(dialog, "cmdSuggest"), nameBox(dialog)};
        for (QWidget* expected : order) {
            EXPECT_EQ(QApplication::focusWidget(), expected);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    });
}

#ifndef _WIN32 // the offscreen platform on Windows finds no fonts: it measures every letter alike
// The rows and columns of `image` that hold caption ink: near-black pixels.
struct Ink {
    std::vector<int> rows;
    QRect bounds;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                any = true;
                ink.bounds |= QRect(x, y, 1, 1);
            }
        }
        if (any)
            ink.rows.push_back(y);
    }
    return ink;
}

// The number of runs of consecutive rows in `rows`.
int lines(const std::vector<int>& rows)
{
    int count = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        count += i == 0 || rows[i] != rows[i - 1] + 1;
    return count;
}

TEST_F(GHSSaveTest, SuggestionCaptionTakesTwoLinesInsideItsButton)
{
    ReportFile report(gameFiles());
    GHSSave dialog(report, platform);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* button = control<QPushButton>(dialog, "cmdSuggest");
    const Ink ink = inkOf(button->grab().toImage());
    EXPECT_EQ(lines(ink.rows), 2);
    // Clear of the button's border on every side.
    EXPECT_TRUE(button->rect().adjusted(2, 2, -2, -2).contains(ink.bounds))
        << ink.bounds.x() << "," << ink.bounds.y() << " " << ink.bounds.width() << "x" << ink.bounds.height();
}
#endif

} // namespace
} // namespace varnolo
