#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/os/file.h"
#include "engine/report/report_run.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/system_words.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::FakeDesktop;

namespace fs = std::filesystem;

#ifdef _WIN32
// A wide name with characters of the ANSI code page (Windows-1252 in the
// tests' US English: an e with an acute accent, the euro sign) and one it
// lacks: the header writes that one as "?", messages show it.
const fs::path stem(u8"Caf\u00E9 \u20AC\u0142");
const std::string headerStem = "Caf\xE9 \x80?";
const std::string shownStem = "Caf\xC3\xA9 \xE2\x82\xAC\xC5\x82";
#else
// A name's bytes, which need not be UTF-8: they are the name.
const fs::path stem("Caf\xE9 \x80");
const std::string headerStem = "Caf\xE9 \x80";
const std::string shownStem = headerStem;
#endif

fs::path withStem(const char* end)
{
    return fs::path(stem) += end;
}

TEST(NameBytes, ReachTheFileSystemUnchanged)
{
    testing::TempDir dir;
    dir.write(withStem(".lvl"), testing::levelFile({{"t", "a", 2}}));
    dir.write(withStem(".GHS"), testing::scoreFile({{12, 34, "Duck"}}));
    FakeDesktop desktop;
    desktop.reportName = withStem("_GHS.TXT");

    EXPECT_EQ(testing::runReport(dir.path(), desktop, withStem(".lvl")), std::nullopt);
    EXPECT_EQ(desktop.clipboard, withStem("_GHS.TXT"));
    EXPECT_EQ(desktop.reportProblem, std::nullopt);
    const std::string report = dir.read(withStem("_GHS.TXT"));
    EXPECT_EQ(report.substr(0, report.find("\r\n")),
              "File names:  " + headerStem + ".lvl  &  " + headerStem + ".GHS");
    EXPECT_NE(report.find("   12   34 Duck\r\n"), std::string::npos) << report;
    EXPECT_EQ(dir.names().size(), 3u);
}

TEST(NameBytes, AreQuotedUnchangedInMessages)
{
    testing::TempDir dir;
    testing::CurrentFolder here(dir.path());
    FakeDesktop desktop;
    EXPECT_EQ(testing::runReport(dir.path(), desktop, withStem(".lvl")),
              "Cannot open the level file \"" + shownStem +
                  ".lvl\": " + testing::systemWords(testing::SystemError::FileNotFound) + ".");

    ReportFile report({});
    EXPECT_EQ(report.open(withStem("/r.txt")),
              "Cannot create the report file \"" + shownStem + "/r.txt\": its folder does not exist.");
}

TEST(CreateNew, NeverOpensAFileThatIsThere)
{
    testing::TempDir dir;
    dir.write("there", "kept");
    os::Folder folder;
    ASSERT_TRUE(folder.open(dir.path()));
    errno = 0;
    os::File there = os::createNewIn(folder, "there");
    EXPECT_FALSE(there);
    EXPECT_EQ(errno, EEXIST);
    there.close();
    EXPECT_EQ(dir.read("there"), "kept");

    os::File file = os::createNewIn(folder, "new");
    ASSERT_TRUE(file);
    EXPECT_EQ(os::writeSome(file, "a\r\nb\n", 5), 5);
    file.close();
    EXPECT_EQ(dir.read("new"), "a\r\nb\n"); // binary: line ends as written
}

// A folder is held open without the right to list it; where it may be read,
// its names are synced all the same.
TEST(SyncFolder, SyncsAFolderHeldOpen)
{
    testing::TempDir dir;
    os::Folder folder;
    ASSERT_TRUE(folder.open(dir.path()));
    errno = 0;
    EXPECT_TRUE(os::syncFolder(folder)) << std::strerror(errno);
}

// Syncing a folder reaches its file system: one that cannot sync a folder
// (the Linux kernel's /proc, Z:\\proc under Wine) says so.
TEST(SyncFolder, ReachesTheFileSystem)
{
#ifdef _WIN32
    const fs::path proc = "Z:/proc";
#else
    const fs::path proc = "/proc";
#endif
    os::Folder folder;
    std::error_code error;
    if (!fs::is_directory(proc / "self", error) || !folder.open(proc))
        GTEST_SKIP() << "no /proc here";
    EXPECT_FALSE(os::syncFolder(folder));
}

} // namespace
} // namespace varnolo
