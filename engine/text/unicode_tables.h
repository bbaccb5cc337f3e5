// The tables behind unicode.h, which unicode_tables.py writes into
// unicode_tables.cpp from Unicode's character data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnolo::unicode {

// Code points `first`, `first + stride`, … (`count` of them) fold to
// themselves plus `difference`. Sorted by `first`; a code point belongs to
// the last range that begins at or before it, if to any.
struct CaseRange {
    char32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t difference;
};

extern const CaseRange caseRanges[];
extern const std::size_t caseRangeCount;

// The zero of each run of ten decimal digits, sorted.
extern const char32_t digitZeros[];
extern const std::size_t digitZeroCount;

} // namespace varnolo::unicode
