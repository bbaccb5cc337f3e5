#include <gtest/gtest.h>

#include <iterator>

#include "support/temp_folder.h"
#include "windows/drives.h"
#include "windows/file_list.h"
#include "windows/folder_listing.h"

namespace varnolo {
namespace {

QStringList texts(const QList<ListedName>& names)
{
    QStringList result;
    for (const ListedName& name : names)
        result.append(name.text);
    return result;
}

struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const PatternCase& row, std::ostream* out)
{
    *out << '"' << row.pattern << "\" on \"" << row.name << '"';
}

class Pattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, MatchesAsOnWindows)
{
    EXPECT_EQ(FilePattern(QString::fromUtf8(GetParam().pattern)).matches(QString::fromUtf8(GetParam().name)),
              GetParam().matches)
        << GetParam().pattern << " " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pattern,
    ::testing::Values(PatternCase{"*.lvl", "LEVELS.LVL", true}, PatternCase{"*.lvl", "LaserTank.lvl", true},
                      PatternCase{"*.lvl", "LaserTank.ghs", false}, PatternCase{"*.lvl", "lvl", false},
                      PatternCase{"*.*", "README", true}, PatternCase{"*.*", "a.b.c", true},
                      PatternCase{"*", "README", true}, PatternCase{"*.lvl; *.*", "notes", true},
                      PatternCase{"*.", "README", true}, PatternCase{"*.", "notes.txt", false},
                      PatternCase{"*.txt", "LEVELS_GHS.TXT", true}, PatternCase{"tour?.lv", "tour1.lv", true},
                      PatternCase{"tour?.lv", "tour.lv", false}, PatternCase{"*.lvl;*.ghs", "x.GHS", true},
                      PatternCase{"*.ÉTÉ", "hiver.été", true}));

TEST(FolderListing, ReadsFoldersAndFilesSortedIgnoringCaseWithoutHiddenOnes)
{
    testing::TempDir dir;
    for (const char* name : {"b.txt", "A.LVL", "c", ".hidden", "Zeta.ghs"})
        dir.write(name, "x");
    for (const char* name : {"sub", "Alpha", ".git"})
        std::filesystem::create_directory(dir / name);
    testing::hide(dir / ".hidden");
    testing::hide(dir / ".git");
#ifndef _WIN32 // Windows programs make no symbolic links without special rights
    std::filesystem::create_symlink("b.txt", dir / "link.txt");
    std::filesystem::create_symlink("gone", dir / "dangling");
#endif

    std::error_code error;
    const FolderListing listing = readFolder(QByteArray::fromStdString(dir.path().string()), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(texts(listing.folders), (QStringList{"Alpha", "sub"}));
#ifdef _WIN32
    EXPECT_EQ(texts(listing.files), (QStringList{"A.LVL", "b.txt", "c", "Zeta.ghs"}));
#else
    EXPECT_EQ(texts(listing.files), (QStringList{"A.LVL", "b.txt", "c", "link.txt", "Zeta.ghs"}));
#endif
}

// Names sort by their case-folded text, then by their text, then by their
// bytes: a folded "_" (0x5F) comes before letters, accented letters after
// plain ones, and two names that read alike keep a fixed order.
TEST(FolderListing, SortsByFoldedTextThenTextThenBytes)
{
    // Each name's text as readableName gives it; "\xE9" is "é" in the game's
    // code page, like the UTF-8 "\xC3\xA9".
    const auto named = [](const char* bytes, const char* text) {
        return ListedName{bytes, QString::fromUtf8(text)};
    };
    QList<ListedName> names{
        named("Zeta", "Zeta"), named("ab", "ab"),      named("A_", "A_"),   named("abc", "abc"),
        named("ABC", "ABC"),   named("f", "f"),        named("ete", "ete"), named("\xC3\x89t\xC3\xA9", "Été"),
        named("\xE9", "é"),    named("\xC3\xA9", "é"), named("a", "a"),     named("a.b", "a.b")};
    sortIgnoringCase(names);
    QList<QByteArray> bytes;
    for (const ListedName& name : names)
        bytes.append(name.bytes);
    EXPECT_EQ(bytes, (QList<QByteArray>{"a", "a.b", "A_", "ab", "ABC", "abc", "ete", "f", "Zeta", "\xC3\xA9",
                                        "\xE9", "\xC3\x89t\xC3\xA9"}));
}

TEST(FolderListing, MissingFolderIsAnError)
{
    std::error_code error;
    readFolder("/no/such/folder", error);
    EXPECT_TRUE(error);
}

#ifdef __linux__
std::size_t openDescriptors()
{
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

// Every read gives its folder's descriptor back, whether it could read the
// folder or not.
TEST(FolderListing, GivesEveryDescriptorBack)
{
    testing::TempDir dir;
    dir.write("a.lvl", "x");
    std::filesystem::create_directory(dir / "sub");
    const QByteArray folder = QByteArray::fromStdString(dir.path().string());
    const std::size_t before = openDescriptors();
    for (int i = 0; i < 100; ++i) {
        for (const QByteArray& name : {folder, folder + "/a.lvl", folder + "/missing"}) {
            std::error_code error;
            readFolder(name, error);
        }
    }
    EXPECT_EQ(openDescriptors(), before);
}
#endif

#ifdef _WIN32
// Windows' drives by letter, each named as Windows names it, and Wine's
// C: and Z: among them.
TEST(Drives, TheDriveLettersWithWindowsOwnNames)
{
    const QStringList roots = driveRoots();
    EXPECT_TRUE(roots.contains("C:/")) << roots.join(u' ').toStdString();
    EXPECT_TRUE(roots.contains("Z:/")) << roots.join(u' ').toStdString();
    for (const QString& root : roots)
        EXPECT_TRUE(driveName(root).contains(root.left(2))) << driveName(root).toStdString();
}

// Each drive keeps its own current directory, as Windows does: entering a
// folder on Z: leaves C:'s where the lists left it.
TEST(Drives, EachDriveOpensAtItsOwnCurrentDirectory)
{
    testing::TempDir dir; // on C:
    std::error_code error;
    const QByteArray onC = QString::fromStdWString(dir.path().generic_wstring()).toLocal8Bit();
    enterFolder(onC, error);
    ASSERT_FALSE(error);
    enterFolder("Z:/tmp", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(driveCurrentFolder("Z:/"), "Z:/tmp");
    EXPECT_EQ(driveCurrentFolder("C:/").toLower(), onC.toLower());
    enterFolder(onC, error);
}
#else // mount points of the POSIX kind
TEST(Drives, MountedVolumesWithoutPseudoFileSystemsEachOnce)
{
    const QList<Volume> volumes = {
        {"/proc", "proc"},
        {"/sys", "sysfs"},
        {"/", "ext4"},
        {"/run", "tmpfs"},
        {"/media/me/USB STICK", "vfat"},
        {"/boot/efi", "vfat"},
        {"/dev/pts", "devpts"},
        {"/sys/fs/cgroup", "cgroup2"},
        {"/snap/core/1", "squashfs"},
        {"/home", "nfs4"},
        {"/home", "nfs4"},
        {"/", "overlay"},
    };
    EXPECT_EQ(browsableRoots(volumes), (QStringList{"/", "/boot/efi", "/home", "/media/me/USB STICK"}));
}

TEST(Drives, TheMachinesRootIsADrive)
{
    EXPECT_EQ(driveRoots().value(0), "/");
}
#endif

TEST(Drives, TheDriveOfAFolderIsTheLongestRootItLiesIn)
{
    const QStringList roots{"/", "/home", "/home/me/mnt"};
    EXPECT_EQ(driveOf("/home/me/games", roots), "/home");
    EXPECT_EQ(driveOf("/home/me/mnt/x", roots), "/home/me/mnt");
    EXPECT_EQ(driveOf("/homework", roots), "/");
    EXPECT_EQ(driveOf("/", roots), "/");
    // A root that ends in a slash, as drive letters do.
    EXPECT_EQ(driveOf("C:/Games", {"D:/", "C:/"}), "C:/");
}

TEST(Drives, ChainFromTheRootDown)
{
    using Chain = QList<QByteArray>;
    EXPECT_EQ(folderChain("/", "/home/me"), (Chain{"/", "/home", "/home/me"}));
    EXPECT_EQ(folderChain("/home", "/home/me/games"), (Chain{"/home", "/home/me", "/home/me/games"}));
    EXPECT_EQ(folderChain("/", "/"), (Chain{"/"}));
    EXPECT_EQ(folderChain("/", "/\xE9t\xE9/x"), (Chain{"/", "/\xE9t\xE9", "/\xE9t\xE9/x"}));
}

} // namespace
} // namespace varnolo
