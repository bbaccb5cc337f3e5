#include <gtest/gtest.h>

#include "engine/report/records.h"
#include "support/game_records.h"
#include "support/row_name.h"

namespace varnolo {
namespace {

using testing::levelBytes;
using testing::PrintTo;
using testing::scoreBytes;

// Records view their bytes: `bytes` must outlive them.
LevelRecord levelOf(const std::string& bytes)
{
    return LevelRecord(testing::recordBytes<LevelRecord::size>(bytes));
}

ScoreRecord scoreOf(const std::string& bytes)
{
    return ScoreRecord(testing::recordBytes<ScoreRecord::size>(bytes));
}

struct TextCase {
    const char* name;
    std::string field; // the raw bytes of a 29-byte title field
    std::string expected;
};

class TitleField : public ::testing::TestWithParam<TextCase> {};

TEST_P(TitleField, IsCutAtNulAndPadded)
{
    std::string bytes = levelBytes({});
    bytes.replace(256, 29, GetParam().field);
    EXPECT_EQ(levelOf(bytes).title().padded(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleField,
    ::testing::Values(
        TextCase{"NoNulKeepsAll29", "The Long Corridor of Doom 123", "The Long Corridor of Doom 123"},
        TextCase{"FirstByteNul", std::string(1, '\0') + std::string(28, 'Z'), std::string(29, ' ')},
        TextCase{"BytesAfterNulIgnored", std::string("Boot\0Camp", 9) + std::string(20, '\0'),
                 "Boot" + std::string(25, ' ')},
        TextCase{"ControlAndHighBytesKept", std::string("a\nb\rc\xF6\x9A") + std::string(22, '\0'),
                 std::string("a\nb\rc\xF6\x9A") + std::string(22, ' ')}),
    [](const auto& info) { return info.param.name; });

// A field put at a narrower width writes that many characters and not one
// byte more, whatever the field holds.
TEST(TextField, PutWritesExactlyItsWidth)
{
    for (const std::string& title : {std::string(29, 'T'), std::string("Short"), std::string()}) {
        const std::string bytes = levelBytes({.title = title});
        for (const std::size_t width : {std::size_t{29}, std::size_t{28}, std::size_t{3}, std::size_t{0}}) {
            std::string out(40, '#');
            const char* end = levelOf(bytes).title().put(out.data(), width);
            EXPECT_EQ(end, out.data() + width);
            const std::string padded = (title + std::string(29, ' ')).substr(0, 29);
            EXPECT_EQ(out, padded.substr(0, width) + std::string(40 - width, '#'))
                << "title \"" << title << "\", width " << width;
        }
    }
}

TEST(LevelRecord, ReadsAuthorAndOnlyTheDifficultyByte)
{
    std::string bytes = levelBytes({.title = "T", .author = "Jim Kindley"});
    bytes[574] = 0x10;
    bytes[575] = 0x01;
    const LevelRecord level = levelOf(bytes);
    EXPECT_EQ(level.author().padded(), "Jim Kindley" + std::string(18, ' '));
    EXPECT_EQ(level.difficulty(), 16);
    EXPECT_EQ(difficultyLetter(level.difficulty()), 'D');
}

TEST(ScoreRecord, ReadsLittleEndianCountsAndInitials)
{
    const std::string bytes("\xFF\xFF\x01\x00"
                            "AB\0C"
                            "zz",
                            10);
    const ScoreRecord score = scoreOf(bytes);
    EXPECT_EQ(score.m(), 65535);
    EXPECT_EQ(score.s(), 1);
    EXPECT_EQ(score.sum(), 65536u);
    EXPECT_EQ(score.initials().padded(), "AB  ");
}

TEST(ScoreRecord, InitialsStartingWithNulAreBlank)
{
    const std::string bytes = scoreBytes({.m = 3, .s = 4, .initials = ""});
    EXPECT_EQ(scoreOf(bytes).initials().padded(), "    ");
}

TEST(Difficulty, LettersOfTheKnownCodes)
{
    const std::string letters = {difficultyLetter(0), difficultyLetter(1), difficultyLetter(2),
                                 difficultyLetter(4), difficultyLetter(8), difficultyLetter(16)};
    EXPECT_EQ(letters, "NKEMHD");
}

TEST(LevelCount, CountsWholeRecordsOfAnyLength)
{
    EXPECT_EQ(levelCount(0), 0u);
    EXPECT_EQ(levelCount(575), 0u);
    EXPECT_EQ(levelCount(1000), 1u);
    EXPECT_EQ(levelCount(576 * 3 + 100), 3u);
    // Beyond 4 GiB the count still holds.
    EXPECT_EQ(levelCount(576ULL * 10'000'000ULL), 10'000'000u);
}

TEST(FixedWidth, CutsAndPads)
{
    EXPECT_EQ(fixedWidth("", 4), "    ");
    EXPECT_EQ(fixedWidth("AB", 4), "AB  ");
    EXPECT_EQ(fixedWidth("ABCDEF", 4), "ABCD");
}

} // namespace
} // namespace varnolo
