// UTF-16's surrogates: which units make one character, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/utf16.h"
#include "support/row_name.h"

namespace varnolo {
namespace {

using testing::PrintTo;

struct CharactersCase {
    const char* name;
    std::u16string text;
    std::vector<char32_t> characters;
};

class Utf16Characters : public ::testing::TestWithParam<CharactersCase> {};

// Each character is read where the last one ended, and written back gives
// the very units it was read from.
TEST_P(Utf16Characters, ReadAndWrittenBack)
{
    const std::u16string& text = GetParam().text;
    std::vector<char32_t> read;
    std::u16string written;
    for (std::size_t at = 0; at < text.size();) {
        const utf16::Character c = utf16::characterAt(text, at);
        read.push_back(c.code);
        utf16::append(written, c.code);
        at += c.units;
    }
    EXPECT_EQ(read, GetParam().characters);
    EXPECT_EQ(written, text);
}

// A surrogate that is not one of a pair stands for itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Characters,
    ::testing::Values(
        CharactersCase{"OneUnitEach", u"a\u00E9\uD7FF\uE000\uFFFF", {U'a', 0xE9, 0xD7FF, 0xE000, 0xFFFF}},
        CharactersCase{"FirstPair", u"\U00010000", {0x10000}},
        CharactersCase{"LastPair", u"\U0010FFFF", {0x10FFFF}},
        CharactersCase{"PairAmongUnits", u"x\U0001F600y", {U'x', 0x1F600, U'y'}},
        CharactersCase{"HighSurrogateAtTheEnd", {u'x', 0xD83D}, {U'x', 0xD83D}},
        CharactersCase{"HighSurrogateBeforeAPair", {0xD83D, 0xD83D, 0xDE00}, {0xD83D, 0x1F600}},
        CharactersCase{"LowSurrogateFirst", {0xDE00, 0xD83D}, {0xDE00, 0xD83D}},
        CharactersCase{"HighSurrogateBeforeAnotherUnit", {0xDBFF, u'x'}, {0xDBFF, U'x'}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace varnolo
