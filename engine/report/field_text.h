// Writing a game file's text field at its width: the bytes before its first
// NUL, then spaces. A plain version, and two that do the same for the wide
// fields, titles and authors, which every long entry writes: 8 bytes at a
// time in integer arithmetic, and 16 at a time where the processor has SSE2;
// and the initials as one word.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/report/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnolo {

// Writes the first `width` bytes of `field`, up to its first NUL, at `at`,
// then spaces up to `width`; returns `at + width`.
inline char* putFieldPlain(char* at, const std::uint8_t* field, std::size_t width)
{
    std::size_t i = 0;
    for (; i < width && field[i] != 0; ++i)
        at[i] = static_cast<char>(field[i]);
    for (; i < width; ++i)
        at[i] = ' ';
    return at + width;
}

// 32 bytes of 0xFF, then 32 of 0: read from 32 - n on, the bytes that keep
// a field's first n bytes.
inline constexpr auto keptBytes = [] {
    std::array<std::uint8_t, 64> bytes{};
    for (std::size_t i = 0; i < 32; ++i)
        bytes[i] = 0xFF;
    return bytes;
}();

// The same for a `width` from 8 to 32. It reads and writes exactly `width`
// bytes, as four words of 8 that overlap where `width` is less than 32.
inline char* putFieldWords(char* at, const std::uint8_t* field, std::size_t width)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    const auto offset = [width](std::size_t word) { return std::min(8 * word, width - 8); };
    std::uint64_t words[4];
    std::size_t firstNul = width;
    for (std::size_t j = 0; j < 4; ++j) {
        words[j] = loadWord(field + offset(j));
        // The lowest byte marked is the word's first NUL: a byte is marked
        // when it is 0, or when it lies above a NUL and is 1 (the borrow of
        // the subtraction), never otherwise.
        const std::uint64_t nuls = (words[j] - ones) & ~words[j] & (ones << 7);
        const std::size_t nul = offset(j) + static_cast<std::size_t>(std::countr_zero(nuls)) / 8;
        firstNul = std::min(firstNul, nuls != 0 ? nul : width);
    }
    const std::uint64_t spaces = ones * ' ';
    for (std::size_t j = 0; j < 4; ++j) {
        const std::uint64_t kept = loadWord(keptBytes.data() + 32 - firstNul + offset(j));
        storeWord(at + offset(j), ((words[j] ^ spaces) & kept) ^ spaces);
    }
    return at + width;
}

#if defined(__SSE2__)
// The same for a `width` from 16 to 32. It reads and writes exactly `width`
// bytes, as two 16-byte halves that overlap in the middle.
inline char* putFieldSse2(char* at, const std::uint8_t* field, std::size_t width)
{
    const std::size_t second = width - 16; // where the second half starts
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + second));
    const __m128i zero = _mm_setzero_si128();
    const auto lowNuls = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, zero)));
    const auto highNuls = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero)));
    const auto firstNul =
        static_cast<std::size_t>(std::countr_zero(lowNuls | highNuls << second | std::uint64_t{1} << width));

    // Each byte from the first NUL on becomes a space.
    const std::uint8_t* kept = keptBytes.data() + 32 - firstNul;
    const __m128i spaces = _mm_set1_epi8(' ');
    const auto blanked = [&](__m128i bytes, const std::uint8_t* keep) {
        const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep));
        return _mm_xor_si128(_mm_and_si128(_mm_xor_si128(bytes, spaces), mask), spaces);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), blanked(low, kept));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + second), blanked(high, kept + second));
    return at + width;
}
#endif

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

inline char* putField(char* at, const std::uint8_t* field, std::size_t width)
{
#if defined(__SSE2__)
    if (width >= 16 && width <= 32)
        return putFieldSse2(at, field, width);
#endif
    if (width >= 8 && width <= 32)
        return putFieldWords(at, field, width);
    return putFieldPlain(at, field, width);
}

} // namespace varnolo
