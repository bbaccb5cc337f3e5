// The code page of the game's texts: each byte and its character, both ways,
// as Windows converts them.
#include <gtest/gtest.h>

#include "engine/text/code_page.h"
#include "support/row_name.h"

namespace varnolo {
namespace {

using testing::PrintTo;

struct CodePageCase {
    const char* name;
    char byte;
    char16_t character;
};

class CodePageCharacter : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageCharacter, GoesBothWays)
{
    const std::string bytes(1, GetParam().byte);
    const std::u16string text(1, GetParam().character);
    EXPECT_EQ(fromCodePage(bytes), text);
    EXPECT_EQ(toCodePage(text), bytes);
    EXPECT_EQ(codePageByte(GetParam().character), GetParam().byte);
}

// The five bytes that Windows-1252 leaves without a character stand for the
// character of their number, both ways, as in Windows' own conversion.
INSTANTIATE_TEST_SUITE_P(Cases, CodePageCharacter,
                         ::testing::Values(CodePageCase{"Letter", 'A', u'A'},
                                           CodePageCase{"Euro", '\x80', u'\u20AC'},
                                           CodePageCase{"Undefined81", '\x81', u'\u0081'},
                                           CodePageCase{"Undefined8D", '\x8D', u'\u008D'},
                                           CodePageCase{"Undefined8F", '\x8F', u'\u008F'},
                                           CodePageCase{"Undefined90", '\x90', u'\u0090'},
                                           CodePageCase{"Undefined9D", '\x9D', u'\u009D'},
                                           CodePageCase{"SmallYWithDiaeresis", '\xFF', u'\u00FF'}),
                         [](const auto& info) { return info.param.name; });

// The other characters of 0x80 to 0x9F, where Windows-1252 differs from
// Latin-1, each a row: punctuation and letters that a swap of two would
// put in each other's place (the en and em dashes, the quotation marks).
INSTANTIATE_TEST_SUITE_P(
    Range80To9F, CodePageCharacter,
    ::testing::Values(
        CodePageCase{"LowSingleQuote", '\x82', u'\u201A'}, CodePageCase{"SmallF", '\x83', u'\u0192'},
        CodePageCase{"LowDoubleQuote", '\x84', u'\u201E'}, CodePageCase{"Ellipsis", '\x85', u'\u2026'},
        CodePageCase{"Dagger", '\x86', u'\u2020'}, CodePageCase{"DoubleDagger", '\x87', u'\u2021'},
        CodePageCase{"Circumflex", '\x88', u'\u02C6'}, CodePageCase{"PerMille", '\x89', u'\u2030'},
        CodePageCase{"CapitalSCaron", '\x8A', u'\u0160'}, CodePageCase{"LeftAngle", '\x8B', u'\u2039'},
        CodePageCase{"CapitalOE", '\x8C', u'\u0152'}, CodePageCase{"CapitalZCaron", '\x8E', u'\u017D'},
        CodePageCase{"LeftSingleQuote", '\x91', u'\u2018'},
        CodePageCase{"RightSingleQuote", '\x92', u'\u2019'},
        CodePageCase{"LeftDoubleQuote", '\x93', u'\u201C'},
        CodePageCase{"RightDoubleQuote", '\x94', u'\u201D'}, CodePageCase{"Bullet", '\x95', u'\u2022'},
        CodePageCase{"EnDash", '\x96', u'\u2013'}, CodePageCase{"EmDash", '\x97', u'\u2014'},
        CodePageCase{"SmallTilde", '\x98', u'\u02DC'}, CodePageCase{"TradeMark", '\x99', u'\u2122'},
        CodePageCase{"SmallSCaron", '\x9A', u'\u0161'}, CodePageCase{"RightAngle", '\x9B', u'\u203A'},
        CodePageCase{"SmallOE", '\x9C', u'\u0153'}, CodePageCase{"SmallZCaron", '\x9E', u'\u017E'},
        CodePageCase{"CapitalYDiaeresis", '\x9F', u'\u0178'}),
    [](const auto& info) { return info.param.name; });

TEST(CodePage, CharacterItCannotHoldIsAQuestionMark)
{
    EXPECT_EQ(toCodePage(u"a\u4E2Db\U0001F600"), "a?b??");
    EXPECT_EQ(codePageByte(U'\u4E2D'), std::nullopt);
    EXPECT_EQ(codePageByte(U'\u0080'), std::nullopt); // the euro sign's byte is not its number
}

// A character beyond the first 65536 is checked whole, from its two units;
// a surrogate that is not one of a pair is no character the code page has.
TEST(CodePage, FirstUnwritableCharacter)
{
    EXPECT_EQ(firstUnwritable(u"Caf\u00E9 \u20AC"), std::nullopt);
    EXPECT_EQ(firstUnwritable(u"a\u4E2Db\U0001F600"), U'\u4E2D');
    EXPECT_EQ(firstUnwritable(u"ab\U0001F600\u4E2D"), U'\U0001F600');
    EXPECT_EQ(firstUnwritable(std::u16string{u'a', 0xD83D, u'b'}), char32_t{0xD83D});
}

} // namespace
} // namespace varnolo
