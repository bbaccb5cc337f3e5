// Numbers and short texts put together eight characters at a time, in one
// 64-bit word, and stored with one write: what the report's entries use for
// their numbers, their initials and their line ends. Plain integer
// arithmetic, the same on every system.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace varnolo {

// Writes the eight bytes of `word` at `at`, its lowest byte first.
inline void storeWord(char* at, std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &word, sizeof word);
    } else {
        for (int i = 0; i < 8; ++i)
            at[i] = static_cast<char>(word >> (8 * i));
    }
}

// The four bytes at `at` as a number, the first byte lowest.
inline std::uint32_t loadWord32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// Numbers below this have at most eight digits and go through packedDigits.
inline constexpr std::uint64_t packedLimit = 100'000'000;

struct PackedDigits {
    // Eight characters, the first one lowest: the number right-aligned, with
    // spaces for its leading zeros (0 keeps its one "0").
    std::uint64_t text;
    int count; // of digits, at least 1
};

// The decimal digits of `value`, below packedLimit.
constexpr PackedDigits packedDigits(std::uint32_t value)
{
    // Two lanes of four digits, then four of two, then eight of one. Each
    // step divides every lane at once by 100 or by 10, by a multiplication
    // and a shift that are exact over the lane's range; the quotient stays
    // in the lane's low half, the remainder moves to its high half, so that
    // the first digit ends up in the lowest byte.
    std::uint64_t x = value / 10000 | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = (x * 10486 >> 20) & 0x0000007F0000007F;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = (x * 103 >> 10) & 0x000F000F000F000F;
    x = tens | (x - tens * 10) << 8;

    // The leading zeros are the bytes below the lowest one that is not 0;
    // the last digit always counts.
    const int leadingZeros = std::countr_zero(x | std::uint64_t{1} << 56) / 8;
    const std::uint64_t leading = (std::uint64_t{1} << (8 * leadingZeros)) - 1;
    // '0' is 0x30, a space 0x20.
    return {x + 0x3030303030303030 - (0x1010101010101010 & leading), 8 - leadingZeros};
}

// Writes `value`, below packedLimit, right-aligned in `Width` columns (at
// most 8), or in as many as it has digits; returns the end of what it wrote.
// It stores eight bytes at `at`: those past the end are for what follows to
// write over.
template <int Width>
inline char* putPacked(char* at, std::uint32_t value)
{
    static_assert(Width >= 1 && Width <= 8);
    const PackedDigits digits = packedDigits(value);
    const int columns = std::max(Width, digits.count);
    storeWord(at, digits.text >> (8 * (8 - columns)));
    return at + columns;
}

// A text field of 4 bytes as 4 characters in the low half of a word: the
// bytes before its first NUL, then spaces.
inline std::uint64_t paddedField4(const std::uint8_t* field)
{
    const std::uint32_t bytes = loadWord32(field);
    // The lowest byte marked here is the first NUL: a byte is marked when it
    // is 0, or when it lies above a NUL and is 1 (the borrow of the
    // subtraction), never otherwise.
    const std::uint32_t nuls = (bytes - 0x01010101u) & ~bytes & 0x80808080u;
    const int firstNul = std::countr_zero(std::uint64_t{nuls} | std::uint64_t{1} << 32) / 8;
    const std::uint64_t blank = (std::uint64_t{0xFFFFFFFF} << (8 * firstNul)) & 0xFFFFFFFF;
    return (bytes & ~blank) | (0x20202020 & blank);
}

} // namespace varnolo
