// Names that are not valid UTF-8 (an old code page's "\xE9t\xE9.lvl", a
// bare "\xFF"), and on Windows names beyond its ANSI code page ("łąka"
// beside "laka"), open the very file or folder the lists show, and the
// report and its suggested name carry them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapters/name_text.h"
#include "app/qt_platform.h"
#include "find_control.h"
#include "qt_printers.h"
#include "support/current_folder.h"
#include "support/game_records.h"
#include "support/temp_folder.h"
#include "windows/file_list.h"
#include "windows/folder_listing.h"
#include "windows/ghsload.h"
#include "windows/ghssave.h"

namespace varnolo {
namespace {

namespace fs = std::filesystem;
using testing::control;
using testing::CurrentFolder;
using testing::TempDir;

// The real clipboard road of the desktop, without message boxes or an end
// of the program.
class ClipboardPlatform : public QtPlatform {
public:
    std::vector<std::string> errors;
    std::optional<int> endStatus;

    std::string dateTimeText() override { return "1/2/2004 3:04:05 PM"; }
    void showError(const std::string& message) override { errors.push_back(message); }
    void endProgram(int status) override { endStatus = status; }
};

// Every file under `folder` with its bytes, by its path from there.
std::map<std::string, std::string> contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = testing::readFile(entry.path());
    return files;
}

void click(const QWidget& window, const char* button)
{
    QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
}

// Answers the run's dialogs as a user taking the defaults: OK in the
// filter dialog; the suggestion, then Save in the output-file dialog. A
// dialog that stays up after its answer is closed by its close box.
void answerDialogs(QTimer& timer)
{
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [answered = QList<QPointer<QWidget>>()]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isActiveWindow())
            return;
        if (answered.contains(QPointer<QWidget>(dialog))) {
            dialog->windowHandle()->close();
            return;
        }
        answered.append(dialog);
        if (dialog->objectName() == "GHSFilter") {
            click(*dialog, "cmdOK1");
        } else if (dialog->objectName() == "GHSSave") {
            click(*dialog, "cmdSuggest");
            click(*dialog, "cmdSave");
        }
    });
    timer.start();
}

#ifdef _WIN32
// Windows' wide names are held as their UTF-8, a lone surrogate as its own
// three bytes; bytes that are no UTF-8 read in the ANSI code page
// (Windows-1252 in the tests' US English), as Windows' narrow calls read
// them.
TEST(ReadableName, ShowsTheWideNamesOfTheirUtf8)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xC3\xA9t\xC3\xA9.lvl", u"été.lvl"_qs},
        {"\xC5\x82\xC4\x85ka", u"łąka"_qs},
        {"\xE4\xB8\xAD.lvl", u"中.lvl"_qs},
        {"a\xED\xA0\x80.lvl", u"a"_qs + QChar(0xD800) + u".lvl"_qs},
        {"\xE9t\xE9.lvl", u"été.lvl"_qs},
        {"\x80 \x9C", u"€ œ"_qs},
        {"C:/j\xC3\xB6rg/\xE9t\xE9", u"C:/jörg/été"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableName(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
}
#else
TEST(ReadableName, ShowsUtf8AsSuchAndOtherBytesInTheGamesCodePage)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xE9t\xE9.lvl", u"été.lvl"_qs},
        {"\xFF.lvl", u"ÿ.lvl"_qs},
        {"\x80 \x9C", u"€ œ"_qs},
        {"\x80.lvl", u"€.lvl"_qs},
        {"\xC3\xA9t\xC3\xA9.lvl", u"été.lvl"_qs},
        {"\xEF\xBF\xBD.lvl", u"\uFFFD.lvl"_qs},
        {"\xEF\xBB\xBFx", u"\uFEFFx"_qs},
        // A name that ends where a UTF-8 sequence would begin is not UTF-8.
        {"caf\xE9", u"café"_qs},
        {"\xE9", u"é"_qs},
        {"\xE9/caf\xE9", u"é/café"_qs},
        // Each part of a path on its own.
        {"/home/j\xC3\xB6rg/\xE9t\xE9/\xC3\xA9", u"/home/jörg/été/é"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableName(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
}
#endif

TEST(ReadFolder, KeepsEachNamesBytesBesideItsText)
{
    TempDir dir;
    for (const char* name : {"\xE9t\xE9.lvl", "\xEF\xBF\xBD.lvl", "\xFF.lvl"})
        dir.write(pathOfName(name), "x");
    fs::create_directory(dir / pathOfName("\xE9t\xE9"));

    std::error_code error;
    const FolderListing listing = readFolder(QByteArray::fromStdString(dir.path().string()), error);
    ASSERT_FALSE(error);
    ASSERT_EQ(listing.folders.size(), 1);
    EXPECT_EQ(listing.folders[0].text, u"été"_qs);
    QList<QByteArray> bytes;
    QStringList texts;
    for (const ListedName& file : listing.files) {
        bytes.append(file.bytes);
        texts.append(file.text);
    }
#ifdef _WIN32 // the wide names' UTF-8
    EXPECT_EQ(listing.folders[0].bytes, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(bytes, (QList<QByteArray>{"\xC3\xA9t\xC3\xA9.lvl", "\xC3\xBF.lvl", "\xEF\xBF\xBD.lvl"}));
#else
    EXPECT_EQ(listing.folders[0].bytes, "\xE9t\xE9");
    EXPECT_EQ(bytes, (QList<QByteArray>{"\xE9t\xE9.lvl", "\xFF.lvl", "\xEF\xBF\xBD.lvl"}));
#endif
    EXPECT_EQ(texts, (QStringList{u"été.lvl"_qs, u"ÿ.lvl"_qs, u"\uFFFD.lvl"_qs}));
}

// The paths' bytes are the windows' (os::nameBytes): on Windows UTF-8 or,
// where they are no UTF-8, the ANSI code page's.
struct RoadCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    const char* start;                                      // the folder the program starts in
    const char* folder;                                     // opened first by its text, or ""
    const char* pick;                                       // the file entry clicked by its text, or ""
    const char* typed;                                      // then typed into the name box, or ""
    std::string report;                                     // the report's path from `start`
    std::string header;
    const char* title; // of the level the report lists
};

std::string oneLevel(const char* title)
{
    return testing::levelFile({{title, "Someone"}});
}

const RoadCase roadCases[] = {
    {"old code page",
     {{"\xE9t\xE9.lvl", oneLevel("Accented")}, {"\xE9t\xE9.ghs", testing::scoreFile({{7, 8, "EE"}})}},
     "",
     "",
     "été.lvl",
     "",
     "\xE9t\xE9_GHS.TXT",
     "File names:  \xE9t\xE9.lvl  &  \xE9t\xE9.GHS",
     "Accented"},
    {"invalid byte beside a real U+FFFD, the invalid one picked",
     {{"\xFF.lvl", oneLevel("Invalid byte")}, {"\xEF\xBF\xBD.lvl", oneLevel("Replacement")}},
     "",
     "",
     "ÿ.lvl",
     "",
     "\xFF_GHS.TXT",
     "File names:  \xFF.lvl  &  \xFF.GHS",
     "Invalid byte"},
    {"folder beyond the code page beside the name its best fit would give",
     {{"\xC5\x82\xC4\x85ka/L.LVL", oneLevel("Real")}, {"laka/L.LVL", oneLevel("Lookalike")}},
     "",
     "łąka",
     "L.LVL",
     "",
     "\xC5\x82\xC4\x85ka/L_GHS.TXT",
     "File names:  L.LVL  &  L.GHS",
     "Real"},
#ifndef _WIN32 // UTF-8 names beside the old code page's are Linux's; Windows' are all wide
    {"invalid byte beside a real U+FFFD, the real one picked",
     {{"\xFF.lvl", oneLevel("Invalid byte")}, {"\xEF\xBF\xBD.lvl", oneLevel("Replacement")}},
     "",
     "",
     "\xEF\xBF\xBD.lvl",
     "",
     "\xEF\xBF\xBD_GHS.TXT",
     "File names:  \xEF\xBF\xBD.lvl  &  \xEF\xBF\xBD.GHS",
     "Replacement"},
    {"folder in the old code page",
     {{"\xE9t\xE9/LEVELS.LVL", oneLevel("In the folder")}, {"LEVELS.LVL", oneLevel("Outside")}},
     "",
     "été",
     "",
     "",
     "\xE9t\xE9/LEVELS_GHS.TXT",
     "File names:  LEVELS.LVL  &  LEVELS.GHS",
     "In the folder"},
#endif
    {"typed over a picked name",
     {{"\xE9t\xE9.lvl", oneLevel("Accented")}, {"plain.lvl", oneLevel("Typed")}},
     "",
     "",
     "été.lvl",
     "plain.lvl",
     "plain_GHS.TXT",
     "File names:  plain.lvl  &  plain.GHS",
     "Typed"},
    {"started in a folder in the old code page",
     {{"\xE9t\xE9/LEVELS.LVL", oneLevel("In the folder")}},
     "\xE9t\xE9",
     "",
     "LEVELS.LVL",
     "",
     "LEVELS_GHS.TXT",
     "File names:  LEVELS.LVL  &  LEVELS.GHS",
     "In the folder"},
};

void PrintTo(const RoadCase& row, std::ostream* out)
{
    *out << row.what;
}

class NameRoad : public ::testing::TestWithParam<RoadCase> {};

// From the main window's lists through the filter and the suggestion to
// the report, with the desktop's own clipboard.
TEST_P(NameRoad, NextReadsThePickedFileAndTheReportCarriesItsName)
{
    const RoadCase& c = GetParam();
    TempDir dir;
    for (const auto& [path, bytes] : c.files) {
        fs::create_directories((dir / pathOfName(path.c_str())).parent_path());
        dir.write(pathOfName(path.c_str()), bytes);
    }
    const auto before = contents(dir.path());
    CurrentFolder here(dir / pathOfName(c.start));
    ClipboardPlatform platform;
    GHSLoad window(platform, {QString::fromStdString(dir.path().string())});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    if (*c.folder) {
        auto* folders = control<QListWidget>(window, "dirList");
        const auto items = folders->findItems(QString::fromUtf8(c.folder), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        folders->setCurrentItem(items[0]);
        emit folders->itemDoubleClicked(items[0]);
        EXPECT_EQ(fs::current_path(),
                  (dir / pathOfName(c.start) / pathOfName(c.report.c_str())).parent_path());
        EXPECT_EQ(control<QLabel>(window, "lblDirs")->accessibleName(),
                  QDir::toNativeSeparators(QString::fromStdString(dir.path().string()) + u'/' +
                                           QString::fromUtf8(c.folder)));
    }
    if (*c.pick) {
        auto* files = control<FileList>(window, "filList");
        const auto row = files->entries().indexOf(QString::fromUtf8(c.pick));
        ASSERT_GE(row, 0) << c.pick;
        const QModelIndex entry = files->model()->index(static_cast<int>(row), 0);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(entry).center());
    }
    if (*c.typed)
        control<QLineEdit>(window, "txtFilName")->setText(QString::fromUtf8(c.typed));

    QTimer answers;
    answerDialogs(answers);
    click(window, "cmdNext");
    answers.stop();

    EXPECT_EQ(platform.errors, std::vector<std::string>{});
    EXPECT_EQ(platform.endStatus, 0);
    auto after = contents(dir.path());
    const std::string reportPath = (pathOfName(c.start) / pathOfName(c.report.c_str())).generic_string();
    ASSERT_EQ(after.count(reportPath), 1u) << "no report " << reportPath;
    const std::string report = after[reportPath];
    after.erase(reportPath);
    EXPECT_EQ(after, before);
    EXPECT_EQ(report.substr(0, report.find("\r\n")), c.header);
    EXPECT_NE(report.find(c.title), std::string::npos) << report;
    EXPECT_NE(report.find("1 of 1"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Cases, NameRoad, ::testing::ValuesIn(roadCases));

// Shows `dialog` modally, runs `steps` once it is up, then closes it if the
// steps left it open.
void whileAsking(GHSSave& dialog, const std::function<void()>& steps)
{
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        steps();
        if (dialog.isVisible())
            dialog.windowHandle()->close();
    });
    dialog.exec();
}

TEST(SuggestedName, KeepsItsBytesUntilTheBoxOrTheClipboardSaysOtherwise)
{
#ifdef _WIN32
    // The wide names' bytes are their UTF-8 there: the readable text names
    // the same file.
    const std::string suggested = "\xC3\xA9t\xC3\xA9_GHS.TXT";
    const std::string byHand = suggested;
#else
    const std::string suggested = "\xE9t\xE9_GHS.TXT";
    const std::string byHand = "\xC3\xA9t\xC3\xA9_GHS.TXT";
#endif
    const struct {
        const char* what;
        const char* replacedBy; // text copied onto the clipboard after the run's suggestion
        const char* typed;      // typed into the box after the suggestion
        std::string created;
    } cases[] = {
        {"the suggestion as it came", "", "", suggested},
        {"the suggestion typed over", "", "mine.txt", "mine.txt"},
        {"its very text typed again", "", "été_GHS.TXT", suggested},
        {"other text copied", "other.txt", "", "other.txt"},
        {"its readable text copied by hand", "été_GHS.TXT", "", byHand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        CurrentFolder here(dir.path());
        ClipboardPlatform platform;
        platform.setClipboardName(pathOfName("\xE9t\xE9_GHS.TXT"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"été_GHS.TXT"_qs);
        if (*c.replacedBy)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.replacedBy));

        ReportFile report({});
        GHSSave dialog(report, platform);
        whileAsking(dialog, [&] {
            click(dialog, "cmdSuggest");
            if (*c.typed)
                control<QLineEdit>(dialog, "txtFilName2")->setText(QString::fromUtf8(c.typed));
            click(dialog, "cmdSave");
        });
        ASSERT_TRUE(report.isOpen());
        report.write("the report\n");
        report.commit();
        EXPECT_EQ(dir.names(), (std::vector<std::string>{c.created}));
        EXPECT_TRUE(platform.errors.empty());
    }
}

} // namespace
} // namespace varnolo
