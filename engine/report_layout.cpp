#include "engine/report_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace varnolo {

namespace {

constexpr int entriesPerLine = 10;

constexpr std::size_t longNumberWidth = 5;
constexpr std::size_t shortNumberWidth = 6;
constexpr std::size_t countWidth = 5; // M and S
constexpr std::size_t maxDigits = std::numeric_limits<std::uint64_t>::digits10 + 1;

// The longest long line: 79 characters, widened by a level number of the
// most digits, and the line end.
constexpr std::size_t longLineMax = 79 - longNumberWidth + maxDigits + lineEnd.size();

// Writes `value` in decimal digits right-aligned in `Width` columns at `at`;
// a value with more digits takes as many columns as it needs. Returns the
// end of what it wrote.
template <std::size_t Width>
char* putNumber(char* at, std::uint64_t value)
{
    // The digits follow a run of spaces, so the `Width` characters that end
    // with them are the padded number.
    std::array<char, Width + maxDigits> text;
    std::memset(text.data(), ' ', Width);
    char* const digits = text.data() + Width;
    const char* end = std::to_chars(digits, text.data() + text.size(), value).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    if (count > Width) {
        std::memcpy(at, digits, count);
        return at + count;
    }
    std::memcpy(at, end - Width, Width);
    return at + Width;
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

void appendLongEntry(std::string& out, std::uint64_t number, const LevelRecord& level,
                     const ScoreRecord& score)
{
    std::array<char, longLineMax> line;
    char* at = putNumber<longNumberWidth>(line.data(), number);
    *at++ = ' ';
    at = level.title().put(at);
    at = level.author().put(at, LevelRecord::nameWidth - 1);
    *at++ = difficultyLetter(level.difficulty());
    at = putNumber<countWidth>(at, score.m());
    at = putNumber<countWidth>(at, score.s());
    *at++ = ' ';
    at = score.initials().put(at);
    at = put(at, lineEnd);
    out.append(line.data(), at);
}

void ShortLayout::appendEntry(std::string& out, std::uint64_t number, bool isLastRecord)
{
    if (++onLine_ > entriesPerLine) {
        out.append(lineEnd);
        onLine_ = 1;
    }
    std::array<char, maxDigits> digits;
    out.append(digits.data(), putNumber<shortNumberWidth>(digits.data(), number));
    if (isLastRecord)
        out.append(".").append(lineEnd);
    else
        out.push_back(',');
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
