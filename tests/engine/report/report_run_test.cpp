#include <array>
#include <iomanip>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "engine/os/names.h"
#include "engine/report/report_layout.h"
#include "engine/report/report_run.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/file_size_limit.h"
#include "support/game_records.h"
#include "support/row_name.h"
#include "support/system_words.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::FakeDesktop;
using testing::Level;
using testing::PrintTo;
using testing::Score;
using testing::TempDir;

const std::string footerTime = "  Printing Date & Time: 1/2/2004 3:04:05 PM.\r\n";

class ReportRunTest : public ::testing::Test {
protected:
    // Runs a report on LEVELS.LVL in the temporary folder, as the current
    // folder; returns the report's text, or "" when there is none.
    std::string report()
    {
        problem = testing::runReport(dir.path(), desktop, levelName);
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
            FilterDialogValues values = initialFilterValues();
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
    const std::string level(LevelRecord::size, '\0');
    const std::string score(ScoreRecord::size, '\0');
    std::array<char, longEntryMax> line;
    const char* end =
        putLongEntry(line.data(), 100000, LevelRecord(testing::recordBytes<LevelRecord::size>(level)),
                     ScoreRecord(testing::recordBytes<ScoreRecord::size>(score)));
    EXPECT_EQ(std::string(static_cast<const char*>(line.data()), end),
              "100000 " + std::string(57, ' ') + "N    0    0     \r\n");

    std::array<char, 2 * ShortLayout::entryMax> entries;
    ShortLayout layout;
    end = layout.putEntry(layout.putEntry(entries.data(), 999999, false), 1000000, true);
    EXPECT_EQ(std::string(static_cast<const char*>(entries.data()), end), "999999,1000000.\r\n");
}

// Short layouts: `count` levels, those in `unrated` of a difficulty no
// filter selects, and `tail` bytes of a partial record at the end.
struct ShortCase {
    const char* name;
    int count;
    std::vector<int> unrated;
    std::size_t tail;
    std::string list; // between the header's empty line and the footer
    std::string footer;
};

class ShortReport : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortReport, ListsTenToALine)
{
    const ShortCase& c = GetParam();
    TempDir dir;
    std::vector<Level> levels(c.count, Level{.title = "t", .author = "a", .difficulty = 2});
    for (int n : c.unrated)
        levels[n - 1].difficulty = 3;
    dir.write("LEVELS.LVL", testing::levelFile(levels) + std::string(c.tail, 'z'));
    FakeDesktop desktop;
    desktop.filter = [](Module1& module) {
        FilterDialogValues values = initialFilterValues();
        values.optLong = false;
        module.commit(values);
        return FilterAnswer::Continue;
    };
    EXPECT_FALSE(testing::runReport(dir.path(), desktop, "LEVELS.LVL"));
    EXPECT_EQ(dir.read("report.txt"),
              "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n\r\n" + c.list + c.footer + footerTime);
}

const ShortCase shortCases[] = {
    {"EndingWithTheLastRecord",
     16,
     {3, 4, 8, 14},
     0,
     "     1,     2,     5,     6,     7,     9,    10,    11,    12,    13,\r\n"
     "    15,    16.\r\n"
     "\r\n",
     "Number of levels: 12 of 16."},
    // Ten entries make one line; the eleventh starts the next one.
    {"EndingElsewhere",
     12,
     {12},
     0,
     "     1,     2,     3,     4,     5,     6,     7,     8,     9,    10,\r\n"
     "    11,\r\n",
     "Number of levels: 11 of 12."},
    {"ExactlyTen",
     10,
     {},
     0,
     "     1,     2,     3,     4,     5,     6,     7,     8,     9,    10.\r\n"
     "\r\n",
     "Number of levels: 10 of 10."},
    {"EleventhIsTheLast",
     11,
     {},
     0,
     "     1,     2,     3,     4,     5,     6,     7,     8,     9,    10,\r\n"
     "    11.\r\n"
     "\r\n",
     "Number of levels: 11 of 11."},
    // A trailing partial record is no level, so no entry gets the ".".
    {"TrailingPartialRecord", 3, {}, 100, "     1,     2,     3,\r\n", "Number of levels: 3 of 3."},
    {"NothingSelected", 3, {1, 2, 3}, 0, "\r\n", "Number of levels: 0 of 3."},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShortReport, ::testing::ValuesIn(shortCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// Which score file a level file reads: the derived name exactly, else a
// file of that name in another case. The header prints the derived name.
struct ScoreNameCase {
    const char* name;
    std::string levelFile;
    std::vector<std::pair<std::string, std::string>> scoreFiles; // name, initials
    std::string header;
    std::string entryEnd;
};

class ScoreFileName : public ::testing::TestWithParam<ScoreNameCase> {};

TEST_P(ScoreFileName, PicksTheScoreFile)
{
    const ScoreNameCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories((dir / c.levelFile).parent_path());
    dir.write(c.levelFile, testing::levelFile({{"t", "a", 2}}));
    for (const auto& [name, initials] : c.scoreFiles)
        dir.write(name, testing::scoreFile({{12, 34, initials}}));
    FakeDesktop desktop;
    EXPECT_FALSE(testing::runReport(dir.path(), desktop, c.levelFile));
    const std::string text = dir.read("report.txt");
    EXPECT_EQ(text.substr(0, text.find("\r\n")), c.header);
    EXPECT_NE(text.find(c.entryEnd), std::string::npos) << text;
}

const ScoreNameCase scoreNames[] = {
    {"OtherCase",
     "LaserTank.lvl",
     {{"LaserTank.ghs", "Duck"}},
     "File names:  LaserTank.lvl  &  LaserTank.GHS",
     "   12   34 Duck\r\n"},
#ifndef _WIN32 // on Windows names that differ in case only are one file
    // The exact name sorts after the others, so it wins by being exact.
    {"ExactNameWins",
     "levels.lvl",
     {{"LEVELS.GHS", "Up"}, {"Levels.ghs", "Mix"}, {"levels.GHS", "Real"}},
     "File names:  levels.lvl  &  levels.GHS",
     "   12   34 Real\r\n"},
    // Any letters of a name in UTF-8 ("\u03A9" and "\u03C9" are Greek
    // omegas).
    {"OtherCaseOfAnyLetters",
     "\u03A9x.lvl",
     {{"\u03C9x.ghs", "Omeg"}},
     "File names:  \u03A9x.lvl  &  \u03A9x.GHS",
     "   12   34 Omeg\r\n"},
    // Looked for in the level file's folder, not in the current one.
    {"InTheLevelFilesFolder",
     "games/Levels.lvl",
     {{"Levels.ghs", "Here"}, {"games/LEVELS.ghs", "Game"}},
     "File names:  games/Levels.lvl  &  games/Levels.GHS",
     "   12   34 Game\r\n"},
#endif
    {"NoneReadsAsZeros",
     "LEVELS.LVL",
     {{"OTHER.GHS", "No"}},
     "File names:  LEVELS.LVL  &  LEVELS.GHS",
     "    0    0     \r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScoreFileName, ::testing::ValuesIn(scoreNames),
                         [](const auto& info) { return std::string(info.param.name); });

// A level file whose records fill many read blocks and a score file that
// ends part way into a record, far before the level file does. The tail of
// the level file is sparse: empty levels of no rating, which the filter
// would list if their scores were not zero.
TEST_F(ReportRunTest, ReadsEveryBlockAndZerosBeyondTheScoreFile)
{
    constexpr int withScores = 2000;
    constexpr int levelsWritten = 3000;
    constexpr std::uintmax_t levelCount = 120'000; // beyond a 1 MiB block of scores
    const std::uint8_t codes[] = {0, 1, 2, 4, 8, 16};
    const char letters[] = "NKEMHD";
    std::vector<Level> levels;
    std::vector<Score> scores;
    for (int n = 1; n <= levelsWritten; ++n) {
        levels.push_back({.title = "Level " + std::to_string(n) + " of the big set",
                          .author = n % 3 ? "Author " + std::to_string(n % 97) : "A. Builder",
                          .difficulty = codes[n % 6]});
        scores.push_back({.m = static_cast<std::uint16_t>(n),
                          .s = static_cast<std::uint16_t>(n * 7 % 1000 + 1),
                          .initials = std::string(1 + n % 4, static_cast<char>('A' + n % 26))});
    }
    dir.write("LEVELS.LVL", testing::levelFile(levels));
    std::filesystem::resize_file(dir / "LEVELS.LVL", levelCount * LevelRecord::size);
    const std::string scoreBytes = testing::scoreFile(scores);
    // Record 2001 only up to its counts and two initials.
    dir.write("LEVELS.GHS", scoreBytes.substr(0, withScores * ScoreRecord::size + 6));
    filter([](FilterDialogValues& v) {
        v = FilterDialogValues{.chkMSG = true,
                               .chkNoRat = true,
                               .chkKids = true,
                               .chkEasy = true,
                               .chkMed = true,
                               .chkHard = true,
                               .chkDead = true,
                               .optLong = true,
                               .txtMSG = "1"};
    });

    std::string expected = "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n\r\n";
    for (int n = 1; n <= withScores + 1; ++n) {
        const Level& level = levels[n - 1];
        const Score& score = scores[n - 1];
        std::ostringstream line;
        line << std::setw(5) << n << ' ' << std::left << std::setw(29) << level.title << std::setw(28)
             << level.author << letters[n % 6] << std::right << std::setw(5) << score.m << std::setw(5)
             << score.s << ' ' << std::left << std::setw(4)
             << (n > withScores ? score.initials.substr(0, 2) : score.initials) << "\r\n";
        expected += line.str();
    }
    expected += "\r\nNumber of levels: 2001 of 120000." + footerTime;
    EXPECT_EQ(report(), expected);
}

struct UnreadableCase {
    const char* name;
    std::function<void(const TempDir&)> make;
    std::string expected;
    std::string levelFile = "LEVELS.LVL";
};

class UnreadableGameFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableGameFile, IsReportedBeforeAnythingHappens)
{
    TempDir dir;
    GetParam().make(dir);
    const auto before = dir.names();
    FakeDesktop desktop;
    EXPECT_EQ(testing::runReport(dir.path(), desktop, GetParam().levelFile), GetParam().expected);
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(dir.names(), before);
}

const UnreadableCase unreadableCases[] = {
    {"MissingLevelFile", [](const TempDir&) {},
     "Cannot open the level file \"LEVELS.LVL\": " +
         testing::systemWords(testing::SystemError::FileNotFound) + "."},
    {"LevelFileIsAFolder", [](const TempDir& dir) { std::filesystem::create_directory(dir / "LEVELS.LVL"); },
     "Cannot open the level file \"LEVELS.LVL\": it is a folder."},
#ifndef _WIN32 // pipes and symbolic links of the POSIX kind
    {"LevelFileIsAPipe", [](const TempDir& dir) { ::mkfifo((dir / "LEVELS.LVL").c_str(), 0600); },
     "Cannot open the level file \"LEVELS.LVL\": it is not a regular file."},
    {"ScoreFileIsADanglingLink",
     [](const TempDir& dir) {
         dir.write("LEVELS.LVL", "");
         std::filesystem::create_symlink("gone", dir / "LEVELS.GHS");
     },
     "Cannot open the score file \"LEVELS.GHS\": No such file or directory."},
#endif
    {"ScoreFileIsAFolder",
     [](const TempDir& dir) {
         dir.write("LEVELS.LVL", "");
         std::filesystem::create_directory(dir / "LEVELS.GHS");
     },
     "Cannot open the score file \"LEVELS.GHS\": it is a folder."},
    // A level file that is its own score file, by whatever name: the file is
    // read as one only.
    {"ScoreFileGivenAsTheLevelFile",
     [](const TempDir& dir) {
         dir.write("LaserTank.ghs", testing::scoreFile({{1, 2, "AB"}}));
     },
     "Cannot open the level file \"LaserTank.ghs\": it is its own score file.", "LaserTank.ghs"},
    {"ScoreFileIsAHardLinkOfTheLevelFile",
     [](const TempDir& dir) {
         dir.write("LEVELS.LVL", testing::levelFile({{"t", "a", 2}}));
         std::filesystem::create_hard_link(dir / "LEVELS.LVL", dir / "LEVELS.GHS");
     },
     "Cannot open the level file \"LEVELS.LVL\": it is its own score file."},
#ifndef _WIN32
    {"ScoreFileIsALinkToTheLevelFile",
     [](const TempDir& dir) {
         dir.write("LEVELS.LVL", testing::levelFile({{"t", "a", 2}}));
         std::filesystem::create_symlink("LEVELS.LVL", dir / "LEVELS.GHS");
     },
     "Cannot open the level file \"LEVELS.LVL\": it is its own score file."},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableGameFile, ::testing::ValuesIn(unreadableCases),
                         [](const auto& info) { return info.param.name; });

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

TEST_F(ReportRunTest, ReportReplacesAnEarlierOneAndKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    writeSixteen(dir);
    dir.write("report.txt", std::string(5000, 'o'));
    const fs::perms ownerAndGroupRead =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "report.txt", ownerAndGroupRead);
    EXPECT_EQ(report().substr(0, 12), "File names: ");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
#ifndef _WIN32 // Windows keeps a read-only flag only
    EXPECT_EQ(fs::status(dir / "report.txt").permissions(), ownerAndGroupRead);
#endif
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
    std::filesystem::create_hard_link(dir / "LEVELS.LVL", dir / "hard.txt");
    std::vector<std::string> names{"LEVELS.LVL", "./LEVELS.GHS", "hard.txt"};
#ifdef _WIN32
    // Names are not case-sensitive, and "\\" separates folders as "/" does.
    names.insert(names.end(), {"levels.lvl", ".\\Levels.Ghs", (dir.path() / "LEVELS.LVL").string()});
#else
    std::filesystem::create_symlink("LEVELS.GHS", dir / "link.txt");
    names.push_back("link.txt");
#endif
    const std::string level = dir.read("LEVELS.LVL");
    const std::string score = dir.read("LEVELS.GHS");
    for (const std::string& name : names) {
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

// A report may take no name under which a later run's look-up would find
// it as the score file: in the score file's folder, no spelling of its name
// that differs in the case of the code page's letters only, whether a score
// file is there or not.
struct ScoreSpellingCase {
    const char* name;
    std::string levelFile;
    std::vector<std::string> scoreFiles; // there before the run
    std::string reportName;
    std::string reason;                                          // why the name is refused; "" when it is not
    std::vector<std::pair<std::string, std::string>> links = {}; // symbolic links made: name, text
};

class ScoreFileSpelling : public ::testing::TestWithParam<ScoreSpellingCase> {};

TEST_P(ScoreFileSpelling, IsNoReportName)
{
    const ScoreSpellingCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    dir.write(c.levelFile, testing::levelFile({{"t", "a", 2}}));
    for (const std::string& name : c.scoreFiles)
        dir.write(name, testing::scoreFile({{12, 34, "Duck"}}));
    for (const auto& [name, text] : c.links)
        std::filesystem::create_symlink(text, dir / name);
    const auto before = dir.names();
    FakeDesktop desktop;
    desktop.reportName = c.reportName;
    EXPECT_FALSE(testing::runReport(dir.path(), desktop, c.levelFile));
    if (c.reason.empty()) {
        EXPECT_EQ(desktop.reportProblem, std::nullopt);
        EXPECT_TRUE(dir.read(c.reportName).starts_with("File names:  " + c.levelFile));
        return;
    }
    // The message quotes the name in the messages' encoding: on Windows the
    // UTF-8 of the name that these bytes in the ANSI code page stand for.
    EXPECT_EQ(desktop.reportProblem, "Cannot create the report file \"" +
                                         os::nameBytes(std::filesystem::path(c.reportName)) + "\": " + c.reason +
                                         ".");
    EXPECT_EQ(dir.names(), before);
    for (const std::string& name : c.scoreFiles)
        EXPECT_EQ(dir.read(name), testing::scoreFile({{12, 34, "Duck"}}));
}

const std::string scoreNameReason = "it is the name of the level file's score file";
#ifdef _WIN32 // the other spelling names the score file itself
const std::string otherSpellingReason = "it is one of the game files being read";
#else
const std::string otherSpellingReason = scoreNameReason;
#endif

const ScoreSpellingCase scoreSpellings[] = {
    {"ExactWithoutScoreFile", "L.LVL", {}, "L.GHS", scoreNameReason},
    {"OtherCaseWithoutScoreFile", "L.LVL", {}, "l.ghs", scoreNameReason},
    {"OtherCaseBesideTheScoreFile", "L.LVL", {"L.GHS"}, "l.Ghs", otherSpellingReason},
    {"OtherCaseBesideAScoreFileInOtherCase", "L.LVL", {"l.ghs"}, "L.ghs", otherSpellingReason},
    // "\xC9" and "\xE9" are "É" and "é" in Windows-1252.
    {"LetterOfTheCodePage", "\xC9.LVL", {}, "\xE9.ghs", scoreNameReason},
    {"ThroughAFolderName", "L.LVL", {}, "sub/../l.ghs", scoreNameReason},
    {"InAnotherFolder", "L.LVL", {}, "sub/l.ghs", ""},
    {"AnotherLetter", "L.LVL", {}, "L.GHT", ""},
    {"TheSuggestedName", "L.LVL", {}, "L_GHS.TXT", ""},
#ifndef _WIN32 // UTF-8 names and symbolic links of the POSIX kind
    // Any letters of a name in UTF-8: "\u03A9" and "\u03C9" are Greek omegas.
    {"OtherCaseOfAnyLetters", "\u03A9x.LVL", {}, "\u03C9x.ghs", scoreNameReason},
    {"OtherCaseOfAnyLettersBesideTheScoreFile",
     "\u03A9x.lvl",
     {"\u03C9x.ghs"},
     "\u03A9X.GHS",
     scoreNameReason},
    {"TheScoreFileInOtherCaseOfAnyLetters",
     "\u03A9x.lvl",
     {"\u03C9x.ghs"},
     "\u03C9x.ghs",
     "it is one of the game files being read"},
    // No name on the way to the report may be the score file's: the file a
    // link of that name leads to would be the next run's score file.
    {"ALinkOfTheScoreFilesName", "L.LVL", {}, "l.ghs", scoreNameReason, {{"l.ghs", "nowhere.txt"}}},
    {"ALinkOfTheScoreFilesNameOnTheWay",
     "L.LVL",
     {},
     "r.txt",
     scoreNameReason,
     {{"r.txt", "sub/../l.ghs"}, {"l.ghs", "sub/nowhere.txt"}}},
    {"ALinkToTheScoreFilesName", "L.LVL", {}, "r.txt", scoreNameReason, {{"r.txt", "sub/../l.ghs"}}},
    {"ALinkOfAnotherName", "L.LVL", {}, "r.txt", "", {{"r.txt", "sub/new.txt"}}},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, ScoreFileSpelling, ::testing::ValuesIn(scoreSpellings),
                         [](const auto& info) { return info.param.name; });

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
#ifndef _WIN32
    std::filesystem::create_symlink("loop", dir / "loop");
#endif
    testing::CurrentFolder here(dir.path());
    const auto before = dir.names();
    ReportFile report({});
    EXPECT_EQ(report.open(GetParam().reportName), GetParam().expected);
    EXPECT_FALSE(report.isOpen());
    EXPECT_EQ(dir.names(), before);
}

const BadNameCase badNames[] = {
    {"Empty", "", "Please give the report file a name."},
    {"Folder", "folder", "Cannot create the report file \"folder\": it is a folder."},
    {"MissingFolder", "nowhere/r.txt",
     "Cannot create the report file \"nowhere/r.txt\": its folder does not exist."},
    {"InsideAFile", "plain/r.txt",
     "Cannot create the report file \"plain/r.txt\": the folder it names is a file."},
#ifndef _WIN32 // Windows resolves ".." by text, and has no /dev/null
    {"UpFromAMissingFolder", "nowhere/../r.txt",
     "Cannot create the report file \"nowhere/../r.txt\": its folder does not exist."},
    {"UpFromAFile", "plain/../r.txt",
     "Cannot create the report file \"plain/../r.txt\": the folder it names is a file."},
    {"Device", "/dev/null", "Cannot create the report file \"/dev/null\": it is not a regular file."},
    // A name in the root folder is not one in the current folder.
    {"FolderAtTheRoot", "/proc", "Cannot create the report file \"/proc\": it is a folder."},
    {"LinkToItself", "loop", "Cannot create the report file \"loop\": Too many levels of symbolic links."},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, BadReportName, ::testing::ValuesIn(badNames),
                         [](const auto& info) { return info.param.name; });

#ifndef _WIN32 // a file-size limit of the POSIX kind
TEST_F(ReportRunTest, WriteFailureKeepsTheEarlierReport)
{
    // Two hundred long entries make a report of some 16 KB; the file size
    // limit stops it after 4 KB, as a full disk would.
    writeGame(std::vector<Level>(200, Level{.title = "t", .author = "a", .difficulty = 2}), {});
    dir.write("report.txt", "earlier report");
    const std::string text = [&] {
        const testing::FileSizeLimit limit(4096);
        return report();
    }();

    EXPECT_EQ(text, "earlier report");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Cannot write the report file \"report.txt\": File too large.");
    EXPECT_EQ(desktop.endStatus, 1);
}
#endif

} // namespace
} // namespace varnolo
