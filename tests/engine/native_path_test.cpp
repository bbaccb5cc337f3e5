#include <cerrno>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/os_file.h"
#include "engine/report_run.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::FakeDesktop;

// Files made and read through the C library's narrow calls.
void writeNarrow(const std::string& name, const std::string& bytes)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_TRUE(file) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string readNarrow(const std::string& name)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
        char block[4096];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

// A name with bytes beyond ASCII. On Windows they are characters of the
// system's ANSI code page, as the C library's narrow calls take them: in
// Windows-1252 an e with an acute accent and the euro sign. Elsewhere they are
// the name's bytes.
const std::string stem = "Caf\xe9 \x80";

TEST(NameBytes, ReachTheFileSystemUnchanged)
{
    testing::TempDir dir;
    testing::CurrentFolder here(dir.path());
    writeNarrow(stem + ".lvl", testing::levelFile({{"t", "a", 2}}));
    writeNarrow(stem + ".GHS", testing::scoreFile({{12, 34, "Duck"}}));
    FakeDesktop desktop;
    desktop.reportName = stem + "_GHS.TXT";

    EXPECT_EQ(testing::runReport(dir.path(), desktop, stem + ".lvl"), std::nullopt);
    EXPECT_EQ(desktop.clipboard, stem + "_GHS.TXT");
    EXPECT_EQ(desktop.reportProblem, std::nullopt);
    const std::string report = readNarrow(stem + "_GHS.TXT");
    EXPECT_EQ(report.substr(0, report.find("\r\n")), "File names:  " + stem + ".lvl  &  " + stem + ".GHS");
    EXPECT_NE(report.find("   12   34 Duck\r\n"), std::string::npos) << report;
    EXPECT_EQ(dir.names().size(), 3u);
}

TEST(NameBytes, AreQuotedUnchangedInMessages)
{
    testing::TempDir dir;
    testing::CurrentFolder here(dir.path());
    FakeDesktop desktop;
    EXPECT_EQ(testing::runReport(dir.path(), desktop, stem + ".lvl"),
              "Cannot open the level file \"" + stem + ".lvl\": No such file or directory.");

    ReportFile report({});
    EXPECT_EQ(report.open(stem + "/r.txt"),
              "Cannot create the report file \"" + stem + "/r.txt\": its folder does not exist.");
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

} // namespace
} // namespace varnolo
