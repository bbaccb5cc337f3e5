// Eight or four bytes in memory as one number, the first byte lowest,
// whatever the processor's byte order: what the report's writers put text
// together in.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace varnolo {

// The eight bytes at `at` as a number, the first byte lowest.
inline std::uint64_t loadWord(const std::uint8_t* at)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, at, sizeof word);
    } else {
        for (int i = 0; i < 8; ++i)
            word |= std::uint64_t{at[i]} << (8 * i);
    }
    return word;
}

// The four bytes at `at` as a number, the first byte lowest.
inline std::uint32_t loadWord32(const std::uint8_t* at)
{
    std::uint32_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, at, sizeof word);
    } else {
        for (int i = 0; i < 4; ++i)
            word |= std::uint32_t{at[i]} << (8 * i);
    }
    return word;
}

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

} // namespace varnolo
