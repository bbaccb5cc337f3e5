// A number's decimal digits put together in one 64-bit word, eight at a
// time, to be stored with one write: what the report's entries use for
// their level numbers and counts. Plain integer arithmetic, the same on
// every system.
#pragma once

#include <bit>
#include <cstdint>

namespace varnolo {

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

} // namespace varnolo
