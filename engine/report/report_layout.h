// The text of a report: its header, an entry for each listed level in the
// long or the short layout, and its footer. Every line ends with CR LF.
//
// The entries are written for every listed level, so they are put together
// a word at a time (packed_digits.h) and from tables, in the header, where
// the report's loop can take them in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/report/byte_words.h"
#include "engine/report/packed_digits.h"
#include "engine/report/records.h"

namespace varnolo {

inline constexpr std::string_view lineEnd = "\r\n";

// The most digits a level number can have.
inline constexpr std::size_t maxDigits = std::numeric_limits<std::uint64_t>::digits10 + 1;

// The bytes every report begins with.
inline constexpr std::string_view headerStart = "File names:  ";

// "File names:  LEVELS.LVL  &  LEVELS.GHS", then an empty line.
void appendHeader(std::string& out, std::string_view levelFile, std::string_view scoreFile);

// Writes `value`'s decimal digits, without padding, at `at`; returns their end.
char* putDigits(char* at, std::uint64_t value);

// A level number as the entries write it, counted up one level at a time:
// its text is kept, and counting up mostly changes its last digit.
class LevelNumber {
public:
    explicit LevelNumber(std::uint64_t value) { set(value); }

    std::uint64_t value() const { return value_; }

    void next()
    {
        constexpr std::uint64_t lastDigit = std::uint64_t{1} << 56;
        // (The text of a number past packedLimit is not used.)
        if (digits_.text < lastDigit * '9') {
            ++value_;
            digits_.text += lastDigit;
        } else {
            set(value_ + 1);
        }
    }

    // Writes the number right-aligned in `Width` columns (at most 8), or in
    // as many as it has digits; returns the end of what it wrote. Up to 8
    // bytes from `at` may be written: those past the end are for what
    // follows to write over.
    template <int Width>
    char* put(char* at) const
    {
        if (value_ >= packedLimit) [[unlikely]]
            return putDigits(at, value_);
        const int columns = std::max(Width, digits_.count);
        storeWord(at, digits_.text >> (8 * (8 - columns)));
        return at + columns;
    }

private:
    void set(std::uint64_t value)
    {
        value_ = value;
        if (value < packedLimit)
            digits_ = packedDigits(static_cast<std::uint32_t>(value));
    }

    std::uint64_t value_ = 0;
    PackedDigits digits_{};
};

namespace layout_tables {

// 0 to 9999 right-aligned in four characters, the first one lowest.
inline constexpr auto fourColumns = [] {
    std::array<std::uint32_t, 10000> texts{};
    for (std::uint32_t value = 0; value < texts.size(); ++value)
        texts[value] = static_cast<std::uint32_t>(packedDigits(value).text >> 32);
    return texts;
}();

// The letter of every difficulty byte.
inline constexpr auto difficultyLetters = [] {
    std::array<char, 256> letters{};
    for (std::size_t code = 0; code < letters.size(); ++code)
        letters[code] = difficultyLetter(static_cast<std::uint8_t>(code));
    return letters;
}();

// M or S right-aligned in five characters, the first one lowest.
inline std::uint64_t fiveColumns(std::uint16_t value)
{
    if (value < fourColumns.size()) [[likely]]
        return ' ' | std::uint64_t{fourColumns[value]} << 8;
    return packedDigits(value).text >> 24;
}

} // namespace layout_tables

// The most characters a long entry takes: 79, widened by a level number of
// the most digits, and the line end.
inline constexpr std::size_t longEntryMax = 79 - 5 + maxDigits + lineEnd.size();

// Writes one 79-character line at `at`: number, title, author, difficulty
// letter, M, S and initials, then the line end; returns its end. A number
// of more than five digits widens the line. It writes nothing past the
// line's end.
inline char* putLongEntry(char* at, const LevelNumber& number, const LevelRecord& level,
                          const ScoreRecord& score)
{
    using namespace layout_tables;
    at = number.put<5>(at);
    *at++ = ' ';
    at = level.title().put(at);
    at = level.author().put(at, LevelRecord::nameWidth - 1);
    *at++ = difficultyLetters[level.difficulty()];
    // M and S, five columns each, then a space, the initials and the line
    // end, in three words that overlap.
    const std::uint64_t m = fiveColumns(score.m());
    const std::uint64_t s = fiveColumns(score.s());
    storeWord(at, m);
    storeWord(at + 5, s);
    storeWord(at + 9, s >> 32 | std::uint64_t{' '} << 8 | paddedField4(score.initials().bytes()) << 16 |
                          std::uint64_t{std::uint8_t(lineEnd[0])} << 48 |
                          std::uint64_t{std::uint8_t(lineEnd[1])} << 56);
    return at + 17;
}

inline char* putLongEntry(char* at, std::uint64_t number, const LevelRecord& level, const ScoreRecord& score)
{
    return putLongEntry(at, LevelNumber(number), level, score);
}

// The level numbers, ten to a line, each right-aligned in six columns and
// followed by "," or, for the level file's very last record, by ".".
class ShortLayout {
public:
    // The most characters an entry takes, line ends included. It writes
    // nothing past that many from where it starts.
    static constexpr std::size_t entryMax = 2 * lineEnd.size() + maxDigits + 1;

    // Writes the entry of level `number` at `at`; returns its end.
    char* putEntry(char* at, const LevelNumber& number, bool isLastRecord)
    {
        // The line end before an eleventh entry is written every time, and
        // kept only then.
        const bool lineIsFull = onLine_ == entriesPerLine;
        at[0] = lineEnd[0];
        at[1] = lineEnd[1];
        at += lineIsFull ? lineEnd.size() : 0;
        onLine_ = lineIsFull ? 1 : onLine_ + 1;
        at = number.put<6>(at);
        if (!isLastRecord) {
            *at = ',';
            return at + 1;
        }
        at[0] = '.';
        at[1] = lineEnd[0];
        at[2] = lineEnd[1];
        return at + 3;
    }

    char* putEntry(char* at, std::uint64_t number, bool isLastRecord)
    {
        return putEntry(at, LevelNumber(number), isLastRecord);
    }

private:
    static constexpr int entriesPerLine = 10;

    int onLine_ = 0;
};

// An empty line end, then "Number of levels: 3 of 16.  Printing Date & Time:
// <dateTime>.".
void appendFooter(std::string& out, std::uint64_t selected, std::uint64_t total, std::string_view dateTime);

} // namespace varnolo
