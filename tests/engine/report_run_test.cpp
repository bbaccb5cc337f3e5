#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/report_layout.h"
#include "engine/report_run.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/filter_values.h"
#include "support/game_records.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::FakeDesktop;
using testing::Level;
using testing::Score;
using testing::TempDir;

const std::string footerTime = "  Printing Date & Time: 1/2/2004 3:04:05 PM.\r\n";

class ReportRunTest : public ::testing::Test {
protected:
    // Runs a report on LEVELS.LVL in the temporary folder, as the current
    // folder; returns the report's text, or "" when there is none.
    std::string report()
    {
        testing::CurrentFolder here(dir.path());
        ReportRun run(desktop, desktop);
        problem = run.run(levelName);
        return desktop.reportName && std::filesystem::exists(dir / *desktop.reportName)
                   ? dir.read(*desktop.reportName)
                   : std::string();
    }

    void writeGame(const std::vector<Level>& levels, const std::vector<Score>& scores)
    {
        dir.write("LEVELS.LVL", testing::levelFile(levels));
        dir.write("LEVELS.GHS", testing::scoreFile(scores));
    }

    void filter(std::function<void(FilterDialogValues&)> change)
    {
        desktop.filter = [change](Module1& module) {
            FilterDialogValues values = testing::initialFilter();
            change(values);
            module.commit(values);
            return FilterAnswer::Continue;
        };
    }

    TempDir dir;
    FakeDesktop desktop;
    std::string levelName = "LEVELS.LVL";
    std::optional<std::string> problem;
};

// Sixteen levels of which 1, 4 and 9 have a known difficulty.
void writeSixteen(const TempDir& dir)
{
    std::vector<Level> levels(16, Level{.title = "Unrated", .author = "X", .difficulty = 3});
    std::vector<Score> scores(16);
    levels[0] = {"First Steps", "A. Builder", 1};
    scores[0] = {12, 3, "ABC"};
    levels[3] = {"Mirror Maze", "A. Builder", 8};
    scores[3] = {250, 41, "XYZ"};
    levels[8] = {"The Long Corridor of Doom", "Someone With A Long Name Here", 16};
    scores[8] = {1034, 127, "QRST"};
    dir.write("LEVELS.LVL", testing::levelFile(levels));
    dir.write("LEVELS.GHS", testing::scoreFile(scores));
}

TEST_F(ReportRunTest, LongReport)
{
    writeSixteen(dir);
    EXPECT_EQ(report(), "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                        "\r\n"
                        "    1 First Steps                  A. Builder                  K   12    3 ABC \r\n"
                        "    4 Mirror Maze                  A. Builder                  H  250   41 XYZ \r\n"
                        "    9 The Long Corridor of Doom    Someone With A Long Name HerD 1034  127 QRST\r\n"
                        "\r\n"
                        "Number of levels: 3 of 16." +
                            footerTime);
    EXPECT_FALSE(problem);
    EXPECT_EQ(desktop.calls,
              (std::vector<std::string>{"hide", "filter", "clipboard", "report file", "end 0"}));
    EXPECT_EQ(desktop.clipboard, "LEVELS_GHS.TXT");
}

TEST_F(ReportRunTest, LongEntryColumns)
{
    writeGame({{"Twenty-nine characters long!!", "An author of 29 characters!!!", 8}},
              {{65535, 65535, "WXYZ"}});
    const std::string text = report();
    EXPECT_NE(
        text.find("    1 Twenty-nine characters long!!An author of 29 characters!!H6553565535 WXYZ\r\n"),
        std::string::npos)
        << text;
}

TEST(ReportLayout, WideNumbersWidenTheirEntry)
{
    std::string text;
    const std::string level(LevelRecord::size, '\0');
    const std::string score(ScoreRecord::size, '\0');
    appendLongEntry(text, 100000, LevelRecord(testing::recordBytes<LevelRecord::size>(level)),
                    ScoreRecord(testing::recordBytes<ScoreRecord::size>(score)));
    EXPECT_EQ(text, "100000 " + std::string(57, ' ') + "N    0    0     \r\n");

    text.clear();
    ShortLayout layout;
    layout.appendEntry(text, 999999, false);
    layout.appendEntry(text, 1000000, true);
    EXPECT_EQ(text, "999999,1000000.\r\n");
}

TEST_F(ReportRunTest, ShortReportEndingWithTheLastRecord)
{
    std::vector<Level> levels(16, Level{.title = "t", .author = "a", .difficulty = 2});
    for (int n : {3, 4, 8, 14})
        levels[n - 1].difficulty = 3;
    writeGame(levels, {});
    filter([](FilterDialogValues& v) { v.optLong = false; });
    EXPECT_EQ(report(), "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                        "\r\n"
                        "     1,     2,     5,     6,     7,     9,    10,    11,    12,    13,\r\n"
                        "    15,    16.\r\n"
                        "\r\n"
                        "Number of levels: 12 of 16." +
                            footerTime);
}

TEST_F(ReportRunTest, ShortReportEndingElsewhere)
{
    std::vector<Level> levels(12, Level{.title = "t", .author = "a", .difficulty = 2});
    levels[11].difficulty = 3;
    writeGame(levels, {});
    filter([](FilterDialogValues& v) { v.optLong = false; });
    // Ten entries make one line; the eleventh starts the next one.
    EXPECT_EQ(report(), "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                        "\r\n"
                        "     1,     2,     3,     4,     5,     6,     7,     8,     9,    10,\r\n"
                        "    11,\r\n"
                        "Number of levels: 11 of 12." +
                            footerTime);
}

TEST_F(ReportRunTest, ShortReportOfExactlyTen)
{
    writeGame(std::vector<Level>(10, Level{.title = "t", .author = "a", .difficulty = 2}), {});
    filter([](FilterDialogValues& v) { v.optLong = false; });
    EXPECT_EQ(report(), "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                        "\r\n"
                        "     1,     2,     3,     4,     5,     6,     7,     8,     9,    10.\r\n"
                        "\r\n"
                        "Number of levels: 10 of 10." +
                            footerTime);
}

TEST_F(ReportRunTest, TrailingPartialRecordIsNotALevel)
{
    dir.write("LEVELS.LVL", testing::levelFile(std::vector<Level>(3, Level{.title = "t", .author = "a"})) +
                                std::string(100, 'z'));
    filter([](FilterDialogValues& v) { v.optLong = false; });
    EXPECT_EQ(report(), "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                        "\r\n"
                        "     1,     2,     3,\r\n"
                        "Number of levels: 3 of 3." +
                            footerTime);
}

TEST_F(ReportRunTest, NoLevelSelectedLeavesTwoEmptyLines)
{
    writeSixteen(dir);
    desktop.filter = [](Module1&) { return FilterAnswer::Continue; }; // closed without OK
    EXPECT_EQ(report(), "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                        "\r\n"
                        "\r\n"
                        "Number of levels: 0 of 16." +
                            footerTime);
}

TEST_F(ReportRunTest, EmptyLevelFile)
{
    dir.write("LEVELS.LVL", "");
    EXPECT_EQ(report(),
              "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n\r\n\r\nNumber of levels: 0 of 0." + footerTime);
}

TEST_F(ReportRunTest, MissingScoreFileReadsAsZerosAndIsNotCreated)
{
    dir.write("LEVELS.LVL", testing::levelFile({{"Boot Camp", "Jim Kindley", 2}}));
    EXPECT_NE(
        report().find("    1 Boot Camp                    Jim Kindley                 E    0    0     \r\n"),
        std::string::npos);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.LVL", "report.txt"}));
}

TEST_F(ReportRunTest, ShortScoreFileUsesTheBytesPresent)
{
    dir.write("LEVELS.LVL", testing::levelFile(std::vector<Level>(3, Level{.title = "t", .author = "a"})));
    // Record 1 whole; of record 2 only its counts and first initial.
    dir.write("LEVELS.GHS",
              testing::scoreBytes({7, 8, "ABCD"}) + testing::scoreBytes({9, 10, "E"}).substr(0, 5));
    const std::string text = report();
    EXPECT_NE(text.find("    7    8 ABCD\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    9   10 E   \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    0    0     \r\n"), std::string::npos) << text;
}

TEST_F(ReportRunTest, ScoreFileFoundIgnoringCase)
{
    levelName = "LaserTank.lvl";
    dir.write("LaserTank.lvl", testing::levelFile({{"t", "a", 2}}));
    dir.write("LaserTank.ghs", testing::scoreFile({{12, 34, "Duck"}}));
    const std::string text = report();
    EXPECT_EQ(text.substr(0, 44), "File names:  LaserTank.lvl  &  LaserTank.GHS");
    EXPECT_NE(text.find("   12   34 Duck\r\n"), std::string::npos) << text;
}

TEST_F(ReportRunTest, ExactScoreFileNameWins)
{
    dir.write("LEVELS.LVL", testing::levelFile({{"t", "a", 2}}));
    dir.write("LEVELS.GHS", testing::scoreFile({{1, 2, "Real"}}));
    dir.write("levels.ghs", testing::scoreFile({{3, 4, "Fake"}}));
    EXPECT_NE(report().find("    1    2 Real\r\n"), std::string::npos);
}

struct UnreadableCase {
    const char* name;
    std::function<void(const TempDir&)> make;
    std::string expected;
};

class UnreadableGameFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableGameFile, IsReportedBeforeAnythingHappens)
{
    TempDir dir;
    GetParam().make(dir);
    const auto before = dir.names();
    FakeDesktop desktop;
    testing::CurrentFolder here(dir.path());
    ReportRun run(desktop, desktop);
    EXPECT_EQ(run.run("LEVELS.LVL"), GetParam().expected);
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableGameFile,
    ::testing::Values(
        UnreadableCase{"MissingLevelFile", [](const TempDir&) {},
                       "Cannot open the level file \"LEVELS.LVL\": No such file or directory."},
        UnreadableCase{"LevelFileIsAFolder",
                       [](const TempDir& dir) { std::filesystem::create_directory(dir / "LEVELS.LVL"); },
                       "Cannot open the level file \"LEVELS.LVL\": it is a folder."},
        UnreadableCase{"LevelFileIsAPipe",
                       [](const TempDir& dir) { ::mkfifo((dir / "LEVELS.LVL").c_str(), 0600); },
                       "Cannot open the level file \"LEVELS.LVL\": it is not a regular file."},
        UnreadableCase{"ScoreFileIsAFolder",
                       [](const TempDir& dir) {
                           dir.write("LEVELS.LVL", "");
                           std::filesystem::create_directory(dir / "LEVELS.GHS");
                       },
                       "Cannot open the score file \"LEVELS.GHS\": it is a folder."},
        UnreadableCase{"ScoreFileIsADanglingLink",
                       [](const TempDir& dir) {
                           dir.write("LEVELS.LVL", "");
                           std::filesystem::create_symlink("gone", dir / "LEVELS.GHS");
                       },
                       "Cannot open the score file \"LEVELS.GHS\": No such file or directory."}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReportRunTest, UnreadableLevelFileWithoutAccess)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "access rights do not stop root";
    dir.write("LEVELS.LVL", "");
    std::filesystem::permissions(dir / "LEVELS.LVL", std::filesystem::perms::none);
    report();
    EXPECT_EQ(problem, "Cannot open the level file \"LEVELS.LVL\": Permission denied.");
}

TEST_F(ReportRunTest, CancelInTheFilterEndsWithoutAnything)
{
    writeSixteen(dir);
    desktop.filter = [](Module1&) { return FilterAnswer::Cancel; };
    report();
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"hide", "filter", "end 0"}));
    EXPECT_FALSE(desktop.clipboard);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

TEST_F(ReportRunTest, NoReportFileGivenWritesNothing)
{
    writeSixteen(dir);
    desktop.reportName.reset();
    report();
    EXPECT_EQ(desktop.calls,
              (std::vector<std::string>{"hide", "filter", "clipboard", "report file", "end 0"}));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

TEST_F(ReportRunTest, ReportReplacesAnEarlierOne)
{
    writeSixteen(dir);
    dir.write("report.txt", std::string(5000, 'o'));
    EXPECT_EQ(report().substr(0, 12), "File names: ");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

TEST_F(ReportRunTest, ReportInAnotherFolder)
{
    writeSixteen(dir);
    std::filesystem::create_directory(dir / "out");
    desktop.reportName = "out/list.txt";
    report();
    EXPECT_EQ(dir.read("out/list.txt").substr(0, 12), "File names: ");
}

TEST_F(ReportRunTest, GameFilesAreNeverReportNames)
{
    writeSixteen(dir);
    std::filesystem::create_symlink("LEVELS.GHS", dir / "link.txt");
    std::filesystem::create_hard_link(dir / "LEVELS.LVL", dir / "hard.txt");
    const std::string level = dir.read("LEVELS.LVL");
    const std::string score = dir.read("LEVELS.GHS");
    for (const char* name : {"LEVELS.LVL", "./LEVELS.GHS", "link.txt", "hard.txt"}) {
        desktop.reportName = name;
        report();
        ASSERT_TRUE(desktop.reportProblem) << name;
        EXPECT_NE(desktop.reportProblem->find("it is one of the game files being read"), std::string::npos);
        EXPECT_EQ(desktop.endStatus, 0);
    }
    EXPECT_EQ(dir.read("LEVELS.LVL"), level);
    EXPECT_EQ(dir.read("LEVELS.GHS"), score);
}

TEST_F(ReportRunTest, MissingScoreFileNameIsNoReportName)
{
    dir.write("LEVELS.LVL", testing::levelFile({{"t", "a", 2}}));
    desktop.reportName = "LEVELS.GHS";
    report();
    ASSERT_TRUE(desktop.reportProblem);
    EXPECT_FALSE(std::filesystem::exists(dir / "LEVELS.GHS"));
}

struct BadNameCase {
    const char* name;
    std::string reportName;
    std::string expected;
};

class BadReportName : public ::testing::TestWithParam<BadNameCase> {};

TEST_P(BadReportName, IsRefusedWithItsReason)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    dir.write("plain", "x");
    testing::CurrentFolder here(dir.path());
    ReportFile report({});
    EXPECT_EQ(report.open(GetParam().reportName), GetParam().expected);
    EXPECT_FALSE(report.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReportName,
    ::testing::Values(
        BadNameCase{"Empty", "", "Please give the report file a name."},
        BadNameCase{"Folder", "folder", "Cannot create the report file \"folder\": it is a folder."},
        BadNameCase{"MissingFolder", "nowhere/r.txt",
                    "Cannot create the report file \"nowhere/r.txt\": its folder does not exist."},
        BadNameCase{"InsideAFile", "plain/r.txt",
                    "Cannot create the report file \"plain/r.txt\": the folder it names is a file."},
        BadNameCase{"Device", "/dev/null",
                    "Cannot create the report file \"/dev/null\": it is not a regular file."}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReportRunTest, WriteFailureKeepsTheEarlierReport)
{
    // Two hundred long entries make a report of some 16 KB; the file size
    // limit stops it after 4 KB, as a full disk would.
    writeGame(std::vector<Level>(200, Level{.title = "t", .author = "a", .difficulty = 2}), {});
    dir.write("report.txt", "earlier report");
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string text = report();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(text, "earlier report");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Cannot write the report file \"report.txt\": File too large.");
    EXPECT_EQ(desktop.endStatus, 1);
}

} // namespace
} // namespace varnolo
