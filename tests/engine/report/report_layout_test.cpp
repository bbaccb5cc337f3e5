// The entries of both layouts where their table-driven writers have edges:
// a level number counted up across a digit width, M and S at the bounds of
// their tables, initials cut at every place, and nothing written past an
// entry.
#include <array>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/report/report_layout.h"
#include "support/game_records.h"
#include "support/row_name.h"

namespace varnolo {
namespace {

using testing::PrintTo;

constexpr char untouched = '#';

std::string rightAligned(std::uint64_t value, int width)
{
    std::ostringstream text;
    text << std::setw(width) << value;
    return text.str();
}

struct CountCase {
    const char* name;
    std::uint64_t first;
};

class CountedNumbers : public ::testing::TestWithParam<CountCase> {};

constexpr int counted = 12;

// The long entry of a blank level: its number, blanks, the letter N and
// counts of 0.
TEST_P(CountedNumbers, WidenTheLongEntryPastFiveDigits)
{
    const std::string level(LevelRecord::size, '\0');
    const std::string score(ScoreRecord::size, '\0');
    const LevelRecord levelRecord(testing::recordBytes<LevelRecord::size>(level));
    const ScoreRecord scoreRecord(testing::recordBytes<ScoreRecord::size>(score));
    LevelNumber number(GetParam().first);
    for (int i = 0; i < counted; ++i, number.next()) {
        const std::uint64_t n = GetParam().first + i;
        ASSERT_EQ(number.value(), n);
        std::string line(longEntryMax + 8, untouched);
        const char* end = putLongEntry(line.data(), number, levelRecord, scoreRecord);
        const auto written = static_cast<std::size_t>(end - line.data());
        const std::string expected = rightAligned(n, 5) + " " + std::string(57, ' ') + "N    0    0     \r\n";
        EXPECT_EQ(line.substr(0, written), expected) << n;
        EXPECT_EQ(line.substr(written), std::string(line.size() - written, untouched)) << n;
    }
}

// Ten entries to a line, numbers right-aligned in six columns or wider.
TEST_P(CountedNumbers, WidenTheShortEntryPastSixDigits)
{
    std::string entries(counted * ShortLayout::entryMax + 8, untouched);
    ShortLayout layout;
    LevelNumber number(GetParam().first);
    char* at = entries.data();
    std::string expected;
    for (int i = 0; i < counted; ++i, number.next()) {
        const bool last = i + 1 == counted;
        at = layout.putEntry(at, number, last);
        expected += (i == 10 ? "\r\n" : "") + rightAligned(GetParam().first + i, 6) + (last ? ".\r\n" : ",");
    }
    const auto written = static_cast<std::size_t>(at - entries.data());
    EXPECT_EQ(entries.substr(0, written), expected);
    EXPECT_EQ(entries.substr(written), std::string(entries.size() - written, untouched));
}

INSTANTIATE_TEST_SUITE_P(Cases, CountedNumbers,
                         ::testing::Values(CountCase{"FromOne", 1}, CountCase{"ToTwoDigits", 5},
                                           CountCase{"ToThreeDigits", 95}, CountCase{"ToFiveDigits", 9995},
                                           CountCase{"ToSixDigits", 99995}, CountCase{"ToSevenDigits", 999995},
                                           CountCase{"ToNineDigits", 99999995},
                                           CountCase{"FarBeyond", 18446744073709551600u}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    std::uint8_t difficulty;
    std::uint16_t m;
    std::uint16_t s;
    std::string initials; // the record's 4 bytes
    std::string end;      // of the line, from the letter on
};

class LongEntryEnd : public ::testing::TestWithParam<FieldCase> {};

TEST_P(LongEntryEnd, PutsLetterCountsAndInitials)
{
    const FieldCase& c = GetParam();
    const std::string level = testing::levelBytes({.title = "T", .author = "A", .difficulty = c.difficulty});
    std::string score = testing::scoreBytes({.m = c.m, .s = c.s});
    score.replace(ScoreRecord::initialsOffset, ScoreRecord::initialsWidth, c.initials);
    std::string line(longEntryMax + 8, untouched);
    const char* end = putLongEntry(line.data(), 1, LevelRecord(testing::recordBytes<LevelRecord::size>(level)),
                                   ScoreRecord(testing::recordBytes<ScoreRecord::size>(score)));
    const auto written = static_cast<std::size_t>(end - line.data());
    EXPECT_EQ(line.substr(0, written),
              "    1 T" + std::string(28, ' ') + "A" + std::string(27, ' ') + c.end + "\r\n");
    EXPECT_EQ(line.substr(written), std::string(line.size() - written, untouched));
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, LongEntryEnd,
    ::testing::Values(FieldCase{"Zeros", 0, 0, 0, "\0\0\0\0"s, "N    0    0     "},
                      FieldCase{"OneDigit", 1, 9, 1, "ABCD", "K    9    1 ABCD"},
                      FieldCase{"LastOfTheTable", 2, 9999, 9998, "AB\0C"s, "E 9999 9998 AB  "},
                      FieldCase{"FiveDigits", 4, 10000, 10001, "\0XYZ"s, "M1000010001     "},
                      FieldCase{"Largest", 8, 65535, 65535, "A\0\x01\x01"s, "H6553565535 A   "},
                      FieldCase{"EveryByteKept", 16, 123, 45, "\xFF\x80\x01\x0D", "D  123   45 \xFF\x80\x01\x0D"},
                      FieldCase{"NulLast", 255, 65535, 0, "ab\x01\0"s, "?65535    0 ab\x01 "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varnolo
