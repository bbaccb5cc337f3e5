#include "engine/text/unicode.h"

#include <algorithm>

#include "engine/text/unicode_tables.h"

namespace varnolo::unicode {

char32_t foldCase(char32_t c)
{
    const CaseRange* const end = caseRanges + caseRangeCount;
    const CaseRange* after = std::upper_bound(
        caseRanges, end, c, [](char32_t code, const CaseRange& range) { return code < range.first; });
    if (after == caseRanges)
        return c;
    const CaseRange& range = *(after - 1);
    const char32_t offset = c - range.first;
    if (offset % range.stride != 0 || offset / range.stride >= range.count)
        return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + range.difference);
}

std::optional<int> digitValue(char32_t c)
{
    const char32_t* const end = digitZeros + digitZeroCount;
    const char32_t* after = std::upper_bound(digitZeros, end, c);
    if (after == digitZeros || c - *(after - 1) >= 10)
        return std::nullopt;
    return static_cast<int>(c - *(after - 1));
}

} // namespace varnolo::unicode
