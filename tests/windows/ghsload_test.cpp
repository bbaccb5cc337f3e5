#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "engine/report/file_error.h"
#include "find_control.h"
#include "qt_printers.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/system_words.h"
#include "support/temp_folder.h"
#include "windows/file_list.h"
#include "windows/ghsload.h"

namespace varnolo {
namespace {

using testing::CurrentFolder;
using testing::FakeDesktop;
using testing::TempDir;

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A main window on a small folder tree, which stands for a drive:
//   LEVELS.LVL  LaserTank.lvl  notes.txt  README  .hidden
//   empty/notes.txt   sub/b.txt  sub/A.ghs  sub/deeper/
class GHSLoadTest : public ::testing::Test {
protected:
    GHSLoadTest()
        : here(dir.path())
    {
        for (const char* name : {"LEVELS.LVL", "LaserTank.lvl", "notes.txt", "README", ".hidden"})
            dir.write(name, "x");
        testing::hide(dir / ".hidden");
        std::filesystem::create_directories(dir / "sub" / "deeper");
        std::filesystem::create_directory(dir / "empty");
        dir.write("sub/b.txt", "x");
        dir.write("sub/A.ghs", "x");
        dir.write("empty/notes.txt", "x");
    }

    void open(QStringList drives = {})
    {
        if (drives.isEmpty())
            drives = {root()};
        window = std::make_unique<GHSLoad>(platform, drives);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QString root() const { return qpath(dir.path()); }

    template <typename T>
    T* control(const char* name) const
    {
        return testing::control<T>(*window, name);
    }

    QStringList files() const { return control<FileList>("filList")->entries(); }
    QString name() const { return control<QLineEdit>("txtFilName")->text(); }
    // The path lblDirs stands for: its accessible name holds the whole path,
    // which the label shows whole where it fits and else without its middle,
    // as a long temporary folder is shown.
    QString label() const
    {
        const auto* lblDirs = control<QLabel>("lblDirs");
        const QString path = lblDirs->accessibleName();
        const QString shown = lblDirs->text();
        const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
        if (ellipsis < 0) {
            EXPECT_EQ(shown, path);
        } else {
            EXPECT_TRUE(path.startsWith(shown.left(ellipsis)) &&
                        path.endsWith(shown.mid(ellipsis + 1)))
                << shown.toStdString() << " does not stand for " << path.toStdString();
        }
        return path;
    }

    QStringList folders() const
    {
        QStringList entries;
        auto* list = control<QListWidget>("dirList");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->item(i)->text());
        return entries;
    }

    QListWidgetItem* folderEntry(const QString& text) const
    {
        const auto items = control<QListWidget>("dirList")->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1) << text.toStdString();
        return items.value(0);
    }

    // A double-click as the list reports it (QTest's own double-clicks
    // are not always seen as such by item views).
    void doubleClickFolder(const QString& text)
    {
        auto* list = control<QListWidget>("dirList");
        QListWidgetItem* item = folderEntry(text);
        list->setCurrentItem(item);
        emit list->itemDoubleClicked(item);
    }

    void pickPattern(const QString& pattern)
    {
        auto* combo = control<QComboBox>("cboPattern");
        const int index = combo->findText(pattern);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    void pickDrive(int index)
    {
        auto* drives = control<QComboBox>("drvList");
        drives->setCurrentIndex(index);
        emit drives->activated(index);
    }

    TempDir dir;
    CurrentFolder here;
    FakeDesktop platform;
    std::unique_ptr<GHSLoad> window;
};

TEST_F(GHSLoadTest, StartShowsTheCurrentFolderAndRunsNoHandler)
{
    open();
    EXPECT_EQ(files(), (QStringList{"LaserTank.lvl", "LEVELS.LVL", "notes.txt", "README"}));
    EXPECT_EQ(folders(), (QStringList{root(), "empty", "sub"}));
    EXPECT_EQ(control<QComboBox>("cboPattern")->currentText(), "*.*");
    EXPECT_EQ(name(), "(Select file below)");
    EXPECT_EQ(label(), "");
    EXPECT_TRUE(control<FileList>("filList")->selected().bytes.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("txtFilName"));
}

TEST_F(GHSLoadTest, OpeningAFolderMovesTheListsTheLabelAndTheCurrentFolder)
{
    open();
    doubleClickFolder("sub");
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));
    EXPECT_EQ(files(), (QStringList{"A.ghs", "b.txt"}));
    EXPECT_EQ(name(), "A.ghs");
    EXPECT_EQ(label(), qpath(dir / "sub"));
    EXPECT_EQ(std::filesystem::current_path(), dir / "sub");

    // The chain leads back up.
    doubleClickFolder(root());
    EXPECT_EQ(folders(), (QStringList{root(), "empty", "sub"}));
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    EXPECT_EQ(name(), "LaserTank.lvl");
}

#ifndef _WIN32 // "/" is no drive there
// On the drive "/" a folder's path has one slash before its name.
TEST_F(GHSLoadTest, AFolderOfTheMachinesRootHasItsPlainPath)
{
    const std::filesystem::path top = "/" / *std::next(dir.path().begin());
    CurrentFolder atRoot("/");
    open({QStringLiteral("/")});
    doubleClickFolder(qpath(top.filename()));
    EXPECT_EQ(label(), qpath(top));
    EXPECT_EQ(std::filesystem::current_path(), top);
}
#endif

TEST_F(GHSLoadTest, ALongPathLosesItsMiddleInsideTheWindow)
{
    const std::string longName(60, 'x');
    std::filesystem::create_directories(dir / "sub" / longName);
    open();
    doubleClickFolder("sub");
    doubleClickFolder(QString::fromStdString(longName));
    const QString path = qpath(dir / "sub" / longName);
    auto* lblDirs = control<QLabel>("lblDirs");
    EXPECT_LE(lblDirs->geometry().right(), window->width() - 8);
    const QString shown = lblDirs->text();
    EXPECT_EQ(shown.left(5), path.left(5));
    EXPECT_EQ(shown.right(5), path.right(5));
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(lblDirs->toolTip(), path);
}

TEST_F(GHSLoadTest, EnterOpensAFolderAndASingleClickOnlySelectsIt)
{
    open();
    auto* list = control<QListWidget>("dirList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(folderEntry("sub")).center());
    EXPECT_EQ(folders(), (QStringList{root(), "empty", "sub"}));
    EXPECT_EQ(label(), "");

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));

    // The open folder is the current entry, so Enter, here the keypad's,
    // opens it once more; the down arrow then goes to its first subfolder.
    EXPECT_EQ(list->currentItem()->text(), "sub");
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));
    EXPECT_EQ(label(), qpath(dir / "sub" / "deeper"));
}

TEST_F(GHSLoadTest, AFolderWithoutMatchingFilesLeavesTheName)
{
    open();
    pickPattern("*.lvl");
    control<QLineEdit>("txtFilName")->setText("typed.lvl");
    doubleClickFolder("empty");
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(name(), "typed.lvl");
    EXPECT_EQ(label(), qpath(dir / "empty"));
}

TEST_F(GHSLoadTest, ClickingAFileNamesIt)
{
    open();
    auto* list = control<FileList>("filList");
    const QModelIndex notes = list->model()->index(2, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(notes).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(notes).center());
    EXPECT_EQ(name(), "notes.txt");
    EXPECT_EQ(platform.endStatus, std::nullopt);
}

// One entry of each list is selected at a time, whatever the keys held.
TEST_F(GHSLoadTest, EachListSelectsOneEntryAtATime)
{
    open();
    auto* files = control<FileList>("filList");
    const auto clickFile = [&](int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(files->viewport(), Qt::LeftButton, keys,
                          files->visualRect(files->model()->index(row, 0)).center());
    };
    clickFile(0);
    clickFile(2, Qt::ControlModifier);
    EXPECT_EQ(files->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(name(), "notes.txt");

    auto* list = control<QListWidget>("dirList");
    for (const char* folder : {"empty", "sub"})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(folderEntry(folder)).center());
    EXPECT_EQ(list->selectedItems().size(), 1);
}

// Clicking the selected file again names it again, over a typed name;
// taking its selection away with Ctrl names nothing.
TEST_F(GHSLoadTest, ASecondClickOnTheSelectedFileNamesItAgain)
{
    open();
    auto* list = control<FileList>("filList");
    const QPoint notes = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, notes);
    control<QLineEdit>("txtFilName")->setText("typed.lvl");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, notes);
    EXPECT_EQ(name(), "notes.txt");

    control<QLineEdit>("txtFilName")->setText("typed.lvl");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, notes);
    EXPECT_TRUE(list->selected().bytes.isEmpty());
    EXPECT_EQ(name(), "typed.lvl");
}

struct PatternCase {
    const char* pattern;
    QStringList files;
};

void PrintTo(const PatternCase& row, std::ostream* out)
{
    *out << row.pattern;
}

class GHSLoadPattern : public GHSLoadTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(GHSLoadPattern, PickingAPatternFiltersTheFilesOnly)
{
    open();
    pickPattern(GetParam().pattern);
    EXPECT_EQ(files(), GetParam().files);
    EXPECT_EQ(name(), "(Select file below)");
    EXPECT_EQ(label(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GHSLoadPattern,
    ::testing::Values(PatternCase{"*.lvl", {"LaserTank.lvl", "LEVELS.LVL"}}, PatternCase{"*.", {"README"}},
                      PatternCase{"*.ghs", {}}, PatternCase{"*.txt", {"notes.txt"}},
                      PatternCase{"*.*", {"LaserTank.lvl", "LEVELS.LVL", "notes.txt", "README"}}));

TEST_F(GHSLoadTest, TypingAPatternChangesNothing)
{
    open();
    auto* combo = control<QComboBox>("cboPattern");
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "*.lvl");
    EXPECT_EQ(files().size(), 4);
    // Enter on a text that is none of the list's items picks nothing.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "*.md");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(files().size(), 4);
    EXPECT_EQ(combo->count(), 6);
}

TEST_F(GHSLoadTest, EachDriveKeepsItsOwnFolder)
{
    TempDir other;
    other.write("OTHER.LVL", "x");
    open({root(), qpath(other.path())});

    doubleClickFolder("sub");
    pickDrive(1);
    EXPECT_EQ(folders(), (QStringList{qpath(other.path())}));
    EXPECT_EQ(files(), (QStringList{"OTHER.LVL"}));
    EXPECT_EQ(name(), "OTHER.LVL");
    EXPECT_EQ(label(), qpath(other.path()));
    EXPECT_EQ(std::filesystem::current_path(), other.path());

    pickDrive(0);
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));
    EXPECT_EQ(std::filesystem::current_path(), dir / "sub");
    EXPECT_EQ(name(), "A.ghs");
}

// Picking the drive that is already current changes nothing: the typed
// name stays and no file is selected.
TEST_F(GHSLoadTest, RepickingTheCurrentDriveChangesNothing)
{
    TempDir other;
    open({root(), qpath(other.path())});
    control<QLineEdit>("txtFilName")->setText("typed.lvl");
    pickDrive(0);
    EXPECT_EQ(name(), "typed.lvl");
    EXPECT_TRUE(control<FileList>("filList")->selected().bytes.isEmpty());
    EXPECT_EQ(label(), "");
}

#ifndef _WIN32 // both folders are on drive C: there; Drives.EachDriveOpensAtItsOwnCurrentDirectory covers it
// The drive list starts on the drive that holds the current folder, and
// that folder is the one the drive comes back to.
TEST_F(GHSLoadTest, StartsOnTheDriveOfTheCurrentFolderAndComesBackToIt)
{
    TempDir other;
    CurrentFolder inSub(dir / "sub");
    open({qpath(other.path()), root()});
    EXPECT_EQ(control<QComboBox>("drvList")->currentIndex(), 1);
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));

    pickDrive(0);
    pickDrive(1);
    EXPECT_EQ(folders(), (QStringList{root(), "sub", "deeper"}));
    EXPECT_EQ(std::filesystem::current_path(), dir / "sub");
}
#endif

TEST_F(GHSLoadTest, AFolderThatCannotBeOpenedIsRefusedAndTheListsStay)
{
    open();
    std::filesystem::remove_all(dir / "sub");
    doubleClickFolder("sub");
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_EQ(platform.errors[0], "Cannot open the folder \"" + shownName((dir / "sub").string()) + "\": " +
                                      testing::systemWords(testing::SystemError::PathNotFound) + ".");
    EXPECT_EQ(folders(), (QStringList{root(), "empty", "sub"}));
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    EXPECT_EQ(label(), "");
    EXPECT_FALSE(platform.endStatus);
}

#ifndef _WIN32
// The rights of the user nobody for the life of the object, when this
// process runs as root (rights do not stop root).
class AsNobody {
public:
    AsNobody()
        : root_(::geteuid() == 0)
    {
        if (root_) {
            EXPECT_TRUE(::setegid(nobody) == 0 && ::seteuid(nobody) == 0);
        }
    }
    ~AsNobody()
    {
        if (root_) {
            EXPECT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool root_;
};

// A folder that can be listed but not entered is refused like one that
// cannot be read: were the lists to show it while the current folder stays
// behind, a bare name picked from them would open a file of the folder
// left.
TEST_F(GHSLoadTest, AFolderThatListsButCannotBeEnteredIsRefused)
{
    std::filesystem::create_directory(dir / "locked");
    dir.write("locked/LEVELS.LVL", "x");
    using std::filesystem::perms;
    std::filesystem::permissions(dir / "locked", perms::owner_read | perms::group_read | perms::others_read);
    open();
    {
        AsNobody nobody;
        doubleClickFolder("locked");
    }
    std::filesystem::permissions(dir / "locked", perms::owner_all);
    EXPECT_EQ(platform.errors,
              (std::vector<std::string>{"Cannot open the folder \"" + shownName((dir / "locked").string()) +
                                        "\": Permission denied."}));
    EXPECT_EQ(folders(), (QStringList{root(), "empty", "locked", "sub"}));
    EXPECT_EQ(files(), (QStringList{"LaserTank.lvl", "LEVELS.LVL", "notes.txt", "README"}));
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    EXPECT_EQ(name(), "(Select file below)");
    EXPECT_EQ(label(), "");
}
#endif

TEST_F(GHSLoadTest, ADriveThatCannotBeOpenedIsRefusedAndTheListsStay)
{
    open({root(), QStringLiteral("/no/such/drive")});
    pickDrive(1);
    EXPECT_EQ(platform.errors.size(), 1u);
    EXPECT_EQ(control<QComboBox>("drvList")->currentIndex(), 0);
    EXPECT_EQ(folders(), (QStringList{root(), "empty", "sub"}));
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
}

struct RefusedName {
    const char* typed;
    std::string message;
};

void PrintTo(const RefusedName& row, std::ostream* out)
{
    *out << '"' << row.typed << '"';
}

class GHSLoadNext : public GHSLoadTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(GHSLoadNext, ANameThatIsNoLevelFileIsRefused)
{
    open();
    if (std::string_view(GetParam().typed) != "(Select file below)")
        control<QLineEdit>("txtFilName")->setText(GetParam().typed);
    const auto before = dir.names();
    QTest::mouseClick(control<QPushButton>("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(platform.errors, (std::vector<std::string>{GetParam().message}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dir.names(), before);
    EXPECT_FALSE(platform.endStatus);
    EXPECT_FALSE(platform.clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GHSLoadNext,
    ::testing::Values(RefusedName{"(Select file below)",
                                  "Cannot open the level file \"(Select file below)\": " +
                                      testing::systemWords(testing::SystemError::FileNotFound) + "."},
                      RefusedName{"sub", "Cannot open the level file \"sub\": it is a folder."},
                      RefusedName{"missing.lvl",
                                  "Cannot open the level file \"missing.lvl\": " +
                                      testing::systemWords(testing::SystemError::FileNotFound) + "."}));

TEST_F(GHSLoadTest, CancelAndTheCloseBoxEndTheProgram)
{
    open();
    QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(platform.endStatus, 0);
    EXPECT_FALSE(window->isVisible());

    platform.endStatus.reset();
    open();
    window->close();
    EXPECT_EQ(platform.endStatus, 0);
}

TEST_F(GHSLoadTest, TabFollowsTheWindowsOrder)
{
    open();
    QStringList order;
    QWidget* widget = control<QLineEdit>("txtFilName");
    widget->setFocus();
    for (int i = 0; i < 8; ++i) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"txtFilName", "filList", "dirList", "drvList", "cmdNext", "cmdCancel",
                                  "cboPattern", "cmdIntro"}));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtFilName");
}

// No button is the window's default or cancel button: Enter and Esc in the
// name box neither start a run with its text nor close the window.
TEST_F(GHSLoadTest, EnterAndEscInTheNameBoxDoNothing)
{
    open();
    auto* box = control<QLineEdit>("txtFilName");
    box->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(box, key);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_FALSE(platform.endStatus);
    EXPECT_EQ(name(), "(Select file below)");
}

} // namespace
} // namespace varnolo
