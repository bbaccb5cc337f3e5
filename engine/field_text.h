// Writing a game file's text field at its width: the bytes before its first
// NUL, then spaces. A plain version, and one that does the same 16 bytes at
// a time for the wide fields, titles and authors, which every long entry
// writes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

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
    const int firstNul = std::countr_zero(lowNuls | highNuls << second | std::uint64_t{1} << width);

    // A byte becomes a space when its place is at or past the first NUL.
    const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i lastKept = _mm_set1_epi8(static_cast<char>(firstNul - 1));
    const __m128i lowBlank = _mm_cmpgt_epi8(place, lastKept);
    const __m128i highBlank =
        _mm_cmpgt_epi8(_mm_add_epi8(place, _mm_set1_epi8(static_cast<char>(second))), lastKept);
    const __m128i spaces = _mm_set1_epi8(' ');
    const auto blanked = [&](__m128i bytes, __m128i blank) {
        return _mm_or_si128(_mm_and_si128(blank, spaces), _mm_andnot_si128(blank, bytes));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), blanked(low, lowBlank));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + second), blanked(high, highBlank));
    return at + width;
}
#endif

inline char* putField(char* at, const std::uint8_t* field, std::size_t width)
{
#if defined(__SSE2__)
    if (width >= 16 && width <= 32)
        return putFieldSse2(at, field, width);
#endif
    return putFieldPlain(at, field, width);
}

} // namespace varnolo
