#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/report/field_text.h"

namespace varnolo {
namespace {

using FieldWriter = char* (*)(char*, const std::uint8_t*, std::size_t);

// A field writer against the plain one: every width from `minWidth` to 32,
// the first NUL at every place or nowhere, bytes of every kind before it and
// bytes that are not NUL after it. Both must write the same `width` bytes,
// spaces from the NUL on, and nothing around them.
void expectSameAsPlain(FieldWriter writer, std::size_t minWidth)
{
    const std::array<std::uint8_t, 4> fillers{'A', 0x80, 0xFF, '\r'};
    for (std::size_t width = minWidth; width <= 32; ++width) {
        for (std::size_t nul = 0; nul <= width; ++nul) {
            for (const std::uint8_t filler : fillers) {
                std::array<std::uint8_t, 32> field;
                for (std::size_t i = 0; i < field.size(); ++i)
                    field[i] = static_cast<std::uint8_t>(filler + i);
                for (std::uint8_t& byte : field)
                    byte = byte == 0 ? 1 : byte;
                if (nul < width)
                    field[nul] = 0;

                std::string plain(40, '#');
                std::string other(40, '#');
                EXPECT_EQ(putFieldPlain(plain.data() + 4, field.data(), width), plain.data() + 4 + width);
                EXPECT_EQ(writer(other.data() + 4, field.data(), width), other.data() + 4 + width);
                ASSERT_EQ(other, plain) << "width " << width << ", NUL at " << nul << ", filler " << int{filler};
                EXPECT_EQ(plain.substr(4 + nul, width - nul), std::string(width - nul, ' '));
                EXPECT_EQ(plain.find_first_not_of('#', 4 + width), std::string::npos);
            }
        }
    }
}

TEST(FieldText, FastAndPlainWritersAgree)
{
#if !defined(__SSE2__)
    GTEST_SKIP() << "no fast writer on this machine";
#else
    expectSameAsPlain(putFieldSse2, 16);
#endif
}

// The writer that works a word at a time, which systems without SSE2 use.
TEST(FieldText, WordAndPlainWritersAgree)
{
    expectSameAsPlain(putFieldWords, 8);
}

} // namespace
} // namespace varnolo
