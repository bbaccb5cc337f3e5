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
