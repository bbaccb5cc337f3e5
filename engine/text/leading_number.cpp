#include "engine/text/leading_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#ifndef __cpp_lib_to_chars
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace varnolo {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of digits from `pos`; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos - start;
}

// The decimal number at the start of `text` (no blanks, no sign), or an empty
// view when `text` does not begin with one.
std::string_view numberPrefix(std::string_view text)
{
    std::size_t pos = 0;
    std::size_t digits = skipDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += skipDigits(text, pos);
    }
    if (digits == 0)
        return {};
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (skipDigits(text, exponent) > 0)
            pos = exponent;
    }
    return text.substr(0, pos);
}

// Whether a decimal number too large or too small for a double is large:
// its order of magnitude, from the position of its first significant digit
// and its exponent, is positive.
bool isHuge(std::string_view number)
{
    long long magnitude = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    std::size_t pos = 0;
    for (; pos < number.size() && number[pos] != 'e' && number[pos] != 'E'; ++pos) {
        const char c = number[pos];
        if (c == '.') {
            seenPoint = true;
        } else if (c != '0' || seenDigit) {
            seenDigit = true;
            if (!seenPoint)
                ++magnitude;
        } else if (seenPoint) {
            --magnitude;
        }
    }
    if (pos < number.size()) {
        // The exponent alone decides when it is this large.
        const std::string_view exponent = number.substr(pos + 1);
        const bool negative = exponent.front() == '-';
        const std::string_view digits = exponent.substr(exponent.front() == '+' || negative ? 1 : 0);
        long long value = 0;
        for (char c : digits) {
            value = value * 10 + (c - '0');
            if (value > 1'000'000'000LL)
                return !negative;
        }
        magnitude += negative ? -value : value;
    }
    return magnitude > 0;
}

// Converts the decimal number `number`, as numberPrefix() found it. A value
// too large for a double, or too small for its smallest subnormal, is out of
// range.
std::errc decimalToDouble(std::string_view number, double& value)
{
#ifdef __cpp_lib_to_chars
    return std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general)
        .ec;
#else
    // A library without the floating-point from_chars (LLVM 14's libc++, in
    // the WebAssembly build): strtod, whose C library there always reads
    // "." as the decimal point. It flags a subnormal result too, which
    // from_chars takes.
    const std::string text(number);
    errno = 0;
    value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (value == 0.0 || std::isinf(value)))
        return std::errc::result_out_of_range;
    return {};
#endif
}

} // namespace

double leadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view number = numberPrefix(text.substr(pos));
    if (number.empty())
        return 0.0;

    double value = 0.0;
    if (decimalToDouble(number, value) == std::errc::result_out_of_range)
        value = isHuge(number) ? std::numeric_limits<double>::max() : 0.0;
    return negative ? -value : value;
}

std::int32_t floorToInt32(double value)
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    const double down = std::floor(value);
    if (down <= lowest)
        return lowest;
    if (down >= highest)
        return highest;
    return static_cast<std::int32_t>(down);
}

} // namespace varnolo
