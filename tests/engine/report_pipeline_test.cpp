#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "engine/file_error.h"
#include "engine/records.h"
#include "engine/report_pipeline.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::TempDir;

// Each record carries its own number in its first four bytes.
std::string numberedRecords(std::size_t count, std::size_t size)
{
    std::string bytes(count * size, '\0');
    for (std::uint32_t n = 1; n <= count; ++n)
        std::memcpy(bytes.data() + (n - 1) * size, &n, sizeof n);
    return bytes;
}

std::uint32_t numberAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + offset, sizeof n);
    return n;
}

struct BlocksCase {
    const char* name;
    std::size_t levels;
    std::size_t scores; // records in the score file
};

class RecordBlocksTest : public ::testing::TestWithParam<BlocksCase> {};

// Level record n and score record n stand side by side, in order, across
// block boundaries and the score file's own larger reads; score records
// beyond the end of the score file read as zeros.
TEST_P(RecordBlocksTest, PairsEveryLevelWithItsScore)
{
    const BlocksCase& c = GetParam();
    TempDir dir;
    dir.write("L.LVL", numberedRecords(c.levels, LevelRecord::size));
    dir.write("L.GHS", numberedRecords(c.scores, ScoreRecord::size));
    RecordReader levels = RecordReader::open(dir / "L.LVL", LevelRecord::size, "level file");
    RecordReader scores = RecordReader::open(dir / "L.GHS", ScoreRecord::size, "score file");

    RecordBlocks blocks(levels, scores, c.levels);
    std::uint32_t n = 0;
    for (RecordBlocks::Block block; (block = blocks.next()).count > 0;) {
        ASSERT_LE(block.count, RecordBlocks::recordsPerBlock);
        ASSERT_EQ(block.levels.size(), block.count * LevelRecord::size);
        ASSERT_EQ(block.scores.size(), block.count * ScoreRecord::size);
        for (std::size_t i = 0; i < block.count; ++i) {
            ++n;
            ASSERT_EQ(numberAt(block.levels, i * LevelRecord::size), n);
            ASSERT_EQ(numberAt(block.scores, i * ScoreRecord::size), n <= c.scores ? n : 0) << "level " << n;
        }
    }
    EXPECT_EQ(n, c.levels);
}

constexpr std::size_t block = RecordBlocks::recordsPerBlock;

INSTANTIATE_TEST_SUITE_P(Cases, RecordBlocksTest,
                         ::testing::Values(BlocksCase{"NoLevels", 0, 3}, BlocksCase{"OneLevel", 1, 1},
                                           BlocksCase{"ExactlyOneBlock", block, block},
                                           BlocksCase{"ManyBlocksAndAPart", 9 * block + 5, 9 * block + 5},
                                           BlocksCase{"ShortScoreFile", 3 * block + 1, block + 7},
                                           BlocksCase{"NoScores", 2 * block + 3, 0}),
                         [](const auto& info) { return info.param.name; });

// A write that fails while later blocks are still being filled stops the
// text with the write's error, and nothing of the report is left.
TEST(ReportWriter, FailedWriteStopsTheText)
{
    TempDir dir;
    ReportFile report({});
    ASSERT_EQ(report.open((dir / "r.txt").string()), std::nullopt);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = ReportWriter::blockBytes + 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        ReportWriter out(report);
        const std::string line(80, 'x');
        for (std::size_t written = 0; written < 8 * ReportWriter::blockBytes; written += line.size()) {
            char* at = out.room(line.size());
            std::memcpy(at, line.data(), line.size());
            out.wrote(at + line.size());
        }
        out.finish();
    } catch (const FileError& error) {
        failed = true;
        EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos) << error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

} // namespace
} // namespace varnolo
