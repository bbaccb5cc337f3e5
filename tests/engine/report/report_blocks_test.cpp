// The report run reads and lists its records a block at a time, the score
// records of several blocks at once: every record is listed once, in order,
// level record n beside score record n, whatever the block boundaries, and
// a write that fails after earlier blocks were written leaves nothing
// behind.
#include <iomanip>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/report/records.h"
#include "engine/report/report_run.h"
#include "support/fake_desktop.h"
#include "support/file_size_limit.h"
#include "support/game_records.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::PrintTo;
using testing::TempDir;

constexpr std::size_t block = ReportRun::recordsPerBlock;
constexpr std::size_t scoreRead = ReportRun::scoresPerRead;
constexpr std::size_t noScoreFile = SIZE_MAX;

// Level records that carry their number as their title, and score records
// that carry it in M.
std::string numberedLevels(std::size_t count)
{
    std::string bytes;
    bytes.reserve(count * LevelRecord::size);
    for (std::size_t n = 1; n <= count; ++n)
        bytes += testing::levelBytes({.title = std::to_string(n), .author = "A"});
    return bytes;
}

std::string numberedScores(std::size_t count)
{
    std::string bytes;
    bytes.reserve(count * ScoreRecord::size);
    for (std::size_t n = 1; n <= count; ++n)
        bytes += testing::scoreBytes({.m = static_cast<std::uint16_t>(n), .initials = "I"});
    return bytes;
}

struct BlockCase {
    const char* name;
    std::size_t levels;
    std::size_t scores;     // records in the score file, or noScoreFile
    std::size_t extraBytes; // of a partial level record at the end
};

class ReportBlocks : public ::testing::TestWithParam<BlockCase> {
protected:
    // The report of every level of the case's files, in the long or the
    // short layout.
    std::string report(bool longLayout)
    {
        const BlockCase& c = GetParam();
        dir.write("L.LVL", numberedLevels(c.levels) + std::string(c.extraBytes, 'x'));
        if (c.scores != noScoreFile)
            dir.write("L.GHS", numberedScores(c.scores));
        desktop.filter = [longLayout](Module1& module) {
            FilterDialogValues values = initialFilterValues();
            values.optLong = longLayout;
            module.commit(values);
            return FilterAnswer::Continue;
        };
        EXPECT_EQ(testing::runReport(dir.path(), desktop, "L.LVL"), std::nullopt);
        EXPECT_TRUE(desktop.errors.empty()) << desktop.errors.front();
        return dir.read("report.txt");
    }

    std::string header() const
    {
        return "File names:  L.LVL  &  L.GHS\r\n\r\n";
    }
    std::string footer() const
    {
        const std::string count = std::to_string(GetParam().levels);
        return "\r\nNumber of levels: " + count + " of " + count + ".  Printing Date & Time: " +
               desktop.dateTime + ".\r\n";
    }

    TempDir dir;
    testing::FakeDesktop desktop;
};

// Score records beyond the end of the score file read as zeros.
TEST_P(ReportBlocks, LongLayoutPairsEveryLevelWithItsScore)
{
    const BlockCase& c = GetParam();
    std::string expected = header();
    for (std::size_t n = 1; n <= c.levels; ++n) {
        const bool scored = c.scores != noScoreFile && n <= c.scores;
        std::ostringstream line;
        line << std::setw(5) << n << ' ' << std::left << std::setw(29) << n << std::setw(28) << "A" << 'E'
             << std::right << std::setw(5) << (scored ? n : 0) << std::setw(5) << 0 << ' ' << std::left
             << std::setw(4) << (scored ? "I" : "") << "\r\n";
        expected += line.str();
    }
    expected += footer();
    EXPECT_EQ(report(true), expected);
}

// Ten entries to a line, also where a line spans two blocks; the file's
// last record gets the "." only when the file holds whole records.
TEST_P(ReportBlocks, ShortLayoutRunsOnAcrossBlocks)
{
    const BlockCase& c = GetParam();
    std::string expected = header();
    for (std::size_t n = 1; n <= c.levels; ++n) {
        if (n > 1 && n % 10 == 1)
            expected += "\r\n";
        std::ostringstream entry;
        entry << std::setw(6) << n << (n == c.levels && c.extraBytes == 0 ? ".\r\n" : ",");
        expected += entry.str();
    }
    expected += footer();
    EXPECT_EQ(report(false), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBlocks,
    ::testing::Values(BlockCase{"NoLevels", 0, 3, 0}, BlockCase{"OneLevel", 1, 1, 0},
                      BlockCase{"OneLevelShort", block - 1, block - 1, 0},
                      BlockCase{"ExactlyOneBlock", block, block, 0},
                      BlockCase{"BlocksOverAndAPart", 3 * block + 5, 3 * block + 5, 100},
                      BlockCase{"ShortScoreFile", 2 * block + 1, block + 7, 0},
                      BlockCase{"ScoresEndAtABlock", 2 * block + 3, block, 0},
                      BlockCase{"NoScoreFile", block + 3, noScoreFile, 0},
                      BlockCase{"ScoresOverTwoReads", scoreRead + block + 3, scoreRead + 7, 0}),
    [](const auto& info) { return info.param.name; });

#ifndef _WIN32 // a file-size limit of the POSIX kind
// The limit falls inside the second block's entries: the report is written
// in part, and then the write fails.
TEST(ReportBlocksWrite, FailingPartWayEndsTheRunAndKeepsTheEarlierReport)
{
    TempDir dir;
    dir.write("LEVELS.LVL",
              testing::levelFile(std::vector<testing::Level>(3 * block, {.title = "t", .author = "a"})));
    dir.write("report.txt", "earlier report");
    testing::FakeDesktop desktop;
    constexpr std::size_t longLine = 81;
    {
        const testing::FileSizeLimit limit(block * longLine + block * longLine / 2);
        testing::runReport(dir.path(), desktop, "LEVELS.LVL");
    }

    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Cannot write the report file \"report.txt\": File too large.");
    EXPECT_EQ(desktop.endStatus, 1);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.LVL", "report.txt"}));
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}
#endif

} // namespace
} // namespace varnolo
