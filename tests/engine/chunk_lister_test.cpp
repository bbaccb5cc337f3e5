#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/chunk_lister.h"
#include "engine/file_error.h"
#include "engine/records.h"
#include "engine/report_run.h"
#include "support/fake_desktop.h"
#include "support/file_size_limit.h"
#include "support/game_records.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::PrintTo;
using testing::TempDir;

constexpr std::size_t chunk = ChunkLister::recordsPerChunk;

// Level records that carry their number as their title, and score records
// that carry it in M (its low 16 bits) and S.
std::string numberedLevels(std::size_t count)
{
    std::string bytes;
    bytes.reserve(count * LevelRecord::size);
    for (std::size_t n = 1; n <= count; ++n)
        bytes += testing::levelBytes({.title = std::to_string(n)});
    return bytes;
}

std::string numberedScores(std::size_t count)
{
    std::string bytes;
    bytes.reserve(count * ScoreRecord::size);
    for (std::size_t n = 1; n <= count; ++n)
        bytes += testing::scoreBytes(
            {static_cast<std::uint16_t>(n & 0xFFFF), static_cast<std::uint16_t>(n >> 16)});
    return bytes;
}

// Notes, for each record, its number and the numbers its two records carry.
void noteRecords(ChunkLister::Chunk& chunk, const LevelRecord& level, const ScoreRecord& score,
                 std::uint64_t n)
{
    chunk.numbers.push_back(n);
    chunk.numbers.push_back(std::stoull(std::string(level.title().text())));
    chunk.numbers.push_back(score.m() + (std::uint64_t{score.s()} << 16));
}

struct ListerCase {
    const char* name;
    std::size_t levels;
    std::size_t scores; // records in the score file
};

class ChunkListerTest : public ::testing::TestWithParam<ListerCase> {};

// Every record is listed once, in order, with level record n beside score
// record n, across blocks, chunks and reused chunks; score records beyond
// the end of the score file read as zeros.
TEST_P(ChunkListerTest, ListsEveryRecordInOrder)
{
    const ListerCase& c = GetParam();
    TempDir dir;
    dir.write("L.LVL", numberedLevels(c.levels));
    dir.write("L.GHS", numberedScores(c.scores));
    const RecordReader levels = RecordReader::open(dir / "L.LVL", "level file");
    const RecordReader scores = RecordReader::open(dir / "L.GHS", "score file");

    ChunkLister lister(levels, scores, c.levels, noteRecords);
    std::uint64_t n = 0;
    while (const ChunkLister::Chunk* listed = lister.next()) {
        ASSERT_EQ(listed->numbers.size() % 3, 0u);
        for (std::size_t i = 0; i < listed->numbers.size(); i += 3) {
            ++n;
            ASSERT_EQ(listed->numbers[i], n);
            ASSERT_EQ(listed->numbers[i + 1], n) << "level record of " << n;
            ASSERT_EQ(listed->numbers[i + 2], n <= c.scores ? n : 0) << "score record of " << n;
        }
    }
    EXPECT_EQ(n, c.levels);
    EXPECT_EQ(lister.next(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkListerTest,
                         ::testing::Values(ListerCase{"NoLevels", 0, 3}, ListerCase{"OneLevel", 1, 1},
                                           ListerCase{"ExactlyOneChunk", chunk, chunk},
                                           ListerCase{"ChunksOverAndOverAndAPart", 5 * chunk + 5,
                                                      5 * chunk + 5},
                                           ListerCase{"ShortScoreFile", 2 * chunk + 1, chunk + 7},
                                           ListerCase{"NoScores", chunk + 3, 0}),
                         [](const auto& info) { return info.param.name; });

// A lister given up after its first chunk stops its workers.
TEST(ChunkLister, StopsWhenGivenUpEarly)
{
    TempDir dir;
    dir.write("L.LVL", numberedLevels(6 * chunk));
    const RecordReader levels = RecordReader::open(dir / "L.LVL", "level file");
    const RecordReader scores = RecordReader::absent();
    ChunkLister lister(levels, scores, 6 * chunk, noteRecords);
    ASSERT_NE(lister.next(), nullptr);
}

#ifndef _WIN32 // a file-size limit of the POSIX kind
// A write that fails while later chunks are being listed ends the run with
// the write's error, and nothing of the report is left.
TEST(ChunkLister, FailedWriteEndsTheRun)
{
    TempDir dir;
    dir.write("LEVELS.LVL",
              testing::levelFile(std::vector<testing::Level>(3 * chunk, {.title = "t", .author = "a"})));
    testing::FakeDesktop desktop;
    {
        const testing::FileSizeLimit limit(1 << 20);
        testing::runReport(dir.path(), desktop, "LEVELS.LVL");
    }

    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_NE(desktop.errors[0].find("File too large"), std::string::npos) << desktop.errors[0];
    EXPECT_EQ(desktop.endStatus, 1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"LEVELS.LVL"});
}
#endif

} // namespace
} // namespace varnolo
