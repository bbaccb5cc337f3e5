#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/field_text.h"

namespace varnolo {
namespace {

// The fast field writer against the plain one: every width it takes, the
// first NUL at every place or nowhere, bytes of every kind before it and
// bytes that are not NUL after it. Both must write the same `width` bytes
// and nothing around them.
TEST(FieldText, FastAndPlainWritersAgree)
{
#if !defined(__SSE2__)
    GTEST_SKIP() << "no fast writer on this machine";
#else
    const std::array<std::uint8_t, 4> fillers{'A', 0x80, 0xFF, '\r'};
    for (std::size_t width = 16; width <= 32; ++width) {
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
                std::string fast(40, '#');
                EXPECT_EQ(putFieldPlain(plain.data() + 4, field.data(), width), plain.data() + 4 + width);
                EXPECT_EQ(putFieldSse2(fast.data() + 4, field.data(), width), fast.data() + 4 + width);
                ASSERT_EQ(fast, plain)
                    << "width " << width << ", NUL at " << nul << ", filler " << int{filler};
                EXPECT_EQ(plain.substr(4 + nul, width - nul), std::string(width - nul, ' '));
                EXPECT_EQ(plain.find_first_not_of('#', 4 + width), std::string::npos);
            }
        }
    }
#endif
}

// The same for the writer that works a word at a time, which systems
// without SSE2 use, over every width it takes.
TEST(FieldText, WordAndPlainWritersAgree)
{
    const std::array<std::uint8_t, 4> fillers{'A', 0x80, 0xFF, '\r'};
    for (std::size_t width = 8; width <= 32; ++width) {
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
                std::string words(40, '#');
                EXPECT_EQ(putFieldPlain(plain.data() + 4, field.data(), width), plain.data() + 4 + width);
                EXPECT_EQ(putFieldWords(words.data() + 4, field.data(), width), words.data() + 4 + width);
                ASSERT_EQ(words, plain) << "width " << width << ", NUL at " << nul << ", filler " << int{filler};
            }
        }
    }
}

} // namespace
} // namespace varnolo
