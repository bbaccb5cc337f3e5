#include "engine/report_layout.h"

#include <array>
#include <cstring>

namespace varnolo {

namespace {

constexpr int entriesPerLine = 10;

constexpr std::size_t longNumberWidth = 5;
constexpr std::size_t shortNumberWidth = 6;
constexpr std::size_t countWidth = 5; // M and S

constexpr std::uint64_t powerOfTen(std::size_t exponent)
{
    return exponent == 0 ? 1 : 10 * powerOfTen(exponent - 1);
}

// Writes `value`'s decimal digits so that they end at `end`; returns where
// they start.
char* putDigitsBefore(char* end, std::uint64_t value)
{
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// Writes `value` in decimal digits right-aligned in `Width` columns at `at`;
// a value with more digits takes as many columns as it needs. Returns the
// end of what it wrote. A value that fits, as every count and nearly every
// level number does, goes straight into its columns.
template <std::size_t Width>
char* putNumber(char* at, std::uint64_t value)
{
    if (Width > 0 && value < powerOfTen(Width)) {
        std::memset(at, ' ', Width);
        putDigitsBefore(at + Width, value);
        return at + Width;
    }
    std::array<char, maxDigits> digits;
    const char* first = putDigitsBefore(digits.data() + digits.size(), value);
    const auto count = static_cast<std::size_t>(digits.data() + digits.size() - first);
    std::memcpy(at, first, count);
    return at + count;
}

char* put(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

void appendNumber(std::string& out, std::uint64_t value)
{
    std::array<char, maxDigits> digits;
    out.append(digits.data(), putNumber<0>(digits.data(), value));
}

} // namespace

void appendHeader(std::string& out, std::string_view levelFile, std::string_view scoreFile)
{
    out.append("File names:  ").append(levelFile).append("  &  ").append(scoreFile);
    out.append(lineEnd).append(lineEnd);
}

char* putLongEntry(char* at, std::uint64_t number, const LevelRecord& level, const ScoreRecord& score)
{
    at = putNumber<longNumberWidth>(at, number);
    *at++ = ' ';
    at = level.title().put(at);
    at = level.author().put(at, LevelRecord::nameWidth - 1);
    *at++ = difficultyLetter(level.difficulty());
    at = putNumber<countWidth>(at, score.m());
    at = putNumber<countWidth>(at, score.s());
    *at++ = ' ';
    at = score.initials().put(at);
    return put(at, lineEnd);
}

char* ShortLayout::putEntry(char* at, std::uint64_t number, bool isLastRecord)
{
    if (++onLine_ > entriesPerLine) {
        at = put(at, lineEnd);
        onLine_ = 1;
    }
    at = putNumber<shortNumberWidth>(at, number);
    if (!isLastRecord)
        return put(at, ",");
    return put(put(at, "."), lineEnd);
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
