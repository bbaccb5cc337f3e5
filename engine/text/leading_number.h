// Conversion of the number a typed text begins with, the same in every
// locale.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnolo {

// The number `text` begins with: blanks are skipped, then an optional sign,
// digits with an optional "." and fraction, and an optional exponent. A text
// that begins with no such number gives 0; a number beyond a double's range
// gives the largest double of its sign.
double leadingNumber(std::string_view text);

// `value` rounded down to a whole number and held within the 32-bit range.
std::int32_t floorToInt32(double value);

} // namespace varnolo
