#include "engine/report_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace varnolo {

namespace {

constexpr int entriesPerLine = 10;

template <typename Unsigned>
std::size_t digitCount(Unsigned value)
{
    std::size_t count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

// Writes `value` in decimal digits at `at`, after enough spaces to fill
// `width` columns; returns the end of what it wrote.
template <typename Unsigned>
char* putDigits(char* at, Unsigned value, std::size_t width)
{
    char* const end = at + std::max(width, digitCount(value));
    char* digit = end;
    do {
        *--digit = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (digit != at)
        *--digit = ' ';
    return end;
}

// "00" to "99", two characters each.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void putPair(char* at, std::uint32_t pair)
{
    at[0] = digitPairs[2 * pair];
    at[1] = digitPairs[2 * pair + 1];
}

// The same for a value of at most `Width` digits, two digits at a step.
template <std::size_t Width>
char* putColumns(char* at, std::uint32_t value)
{
    std::memset(at, ' ', Width);
    char* digit = at + Width;
    for (; value >= 100; value /= 100) {
        digit -= 2;
        putPair(digit, value % 100);
    }
    if (value >= 10)
        putPair(digit - 2, value);
    else
        digit[-1] = static_cast<char>('0' + value);
    return at + Width;
}

char* putRightAligned(char* at, std::uint64_t value, std::size_t width)
{
    // The columns of the report, for the numbers that fit them.
    if (width == 5 && value < 100000)
        return putColumns<5>(at, static_cast<std::uint32_t>(value));
    if (width == 6 && value < 1000000)
        return putColumns<6>(at, static_cast<std::uint32_t>(value));
    return putDigits(at, value, width);
}

char* put(char* at, std::string_view text)
{
    for (char c : text)
        *at++ = c;
    return at;
}

// Adds the characters from `begin` to `end` (by length: cheaper than the
// iterator-pair overload).
void appendRange(std::string& out, const char* begin, const char* end)
{
    out.append(begin, static_cast<std::size_t>(end - begin));
}

void appendNumber(std::string& out, std::uint64_t value)
{
    std::array<char, 20> digits;
    appendRange(out, digits.data(), putRightAligned(digits.data(), value, 0));
}

} // namespace

void appendHeader(std::string& out, std::string_view levelFile, std::string_view scoreFile)
{
    out.append("File names:  ").append(levelFile).append("  &  ").append(scoreFile);
    out.append(lineEnd).append(lineEnd);
}

void appendLongEntry(std::string& out, std::uint64_t number, const LevelRecord& level,
                     const ScoreRecord& score)
{
    // The line is put together in place: 79 characters, or more for a
    // number of more than five digits, and the line end. A text field
    // writes its whole width, so there is room to spare.
    std::array<char, 128> line;
    char* at = putRightAligned(line.data(), number, 5);
    *at++ = ' ';
    at = level.title().put(at);
    at = level.author().put(at, LevelRecord::nameWidth - 1);
    *at++ = difficultyLetter(level.difficulty());
    at = putRightAligned(at, score.m(), 5);
    at = putRightAligned(at, score.s(), 5);
    *at++ = ' ';
    at = score.initials().put(at);
    at = put(at, lineEnd);
    appendRange(out, line.data(), at);
}

void ShortLayout::appendEntry(std::string& out, std::uint64_t number, bool isLastRecord)
{
    std::array<char, 32> entry;
    char* at = entry.data();
    if (++onLine_ > entriesPerLine) {
        at = put(at, lineEnd);
        onLine_ = 1;
    }
    at = putRightAligned(at, number, 6);
    at = isLastRecord ? put(put(at, "."), lineEnd) : put(at, ",");
    appendRange(out, entry.data(), at);
}

void appendFooter(std::string& out, std::uint64_t selected, std::uint64_t total, std::string_view dateTime)
{
    out.append(lineEnd).append("Number of levels: ");
    appendNumber(out, selected);
    out.append(" of ");
    appendNumber(out, total);
    out.append(".  Printing Date & Time: ").append(dateTime).append(".").append(lineEnd);
}

} // namespace varnolo
