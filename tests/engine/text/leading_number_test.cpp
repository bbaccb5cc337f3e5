#include <limits>

#include <gtest/gtest.h>

#include "engine/text/leading_number.h"

namespace varnolo {
namespace {

constexpr double largest = std::numeric_limits<double>::max();

struct NumberCase {
    const char* text;
    double expected;
};

void PrintTo(const NumberCase& row, std::ostream* out)
{
    *out << '"' << row.text << '"';
}

class LeadingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, Converts)
{
    EXPECT_EQ(leadingNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumber,
    ::testing::Values(NumberCase{"0", 0}, NumberCase{"42", 42}, NumberCase{"  \t 17", 17},
                      NumberCase{"+5", 5}, NumberCase{"-3.25", -3.25}, NumberCase{"10.5", 10.5},
                      NumberCase{".5", 0.5}, NumberCase{"7.", 7}, NumberCase{"12abc", 12},
                      NumberCase{"1e3", 1000}, NumberCase{"2.5E-1", 0.25}, NumberCase{"1e", 1},
                      NumberCase{"1e+", 1}, NumberCase{"3 4", 3}, NumberCase{"1,5", 1}, NumberCase{"", 0},
                      NumberCase{"abc", 0}, NumberCase{"nan", 0}, NumberCase{"inf", 0},
                      NumberCase{"-infinity", 0}, NumberCase{"0x1A", 0}, NumberCase{"&H1A", 0},
                      NumberCase{".", 0}, NumberCase{"-", 0}, NumberCase{"- 5", 0},
                      NumberCase{"1e999", largest}, NumberCase{"-1e999", -largest}, NumberCase{"1e-999", 0},
                      NumberCase{"1e99999999999", largest}, NumberCase{"-1e-99999999999", 0},
                      NumberCase{"0.0000001e-400", 0}, NumberCase{"99999999999", 99999999999.0}));

struct FloorCase {
    double value;
    std::int32_t expected;
};

void PrintTo(const FloorCase& row, std::ostream* out)
{
    *out << row.value;
}

class FloorToInt32 : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FloorToInt32, RoundsDownAndSaturates)
{
    EXPECT_EQ(floorToInt32(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorToInt32,
                         ::testing::Values(FloorCase{11.5, 11}, FloorCase{10.5, 10}, FloorCase{12, 12},
                                           FloorCase{-0.5, -1}, FloorCase{2147483647.9, 2147483647},
                                           FloorCase{99999999999.0, 2147483647},
                                           FloorCase{-99999999999.0, -2147483647 - 1},
                                           FloorCase{largest, 2147483647},
                                           FloorCase{-largest, -2147483647 - 1}));

} // namespace
} // namespace varnolo
