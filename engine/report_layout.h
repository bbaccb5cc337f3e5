// The text of a report: its header, an entry for each listed level in the
// long or the short layout, and its footer. Every line ends with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/records.h"

namespace varnolo {

inline constexpr std::string_view lineEnd = "\r\n";

// The most digits a level number can have.
inline constexpr std::size_t maxDigits = std::numeric_limits<std::uint64_t>::digits10 + 1;

// "File names:  LEVELS.LVL  &  LEVELS.GHS", then an empty line.
void appendHeader(std::string& out, std::string_view levelFile, std::string_view scoreFile);

// The most characters a long entry takes: 79, widened by a level number of
// the most digits, and the line end.
inline constexpr std::size_t longEntryMax = 79 - 5 + maxDigits + lineEnd.size();

// Writes one 79-character line at `at`: number, title, author, difficulty
// letter, M, S and initials, then the line end; returns its end. A number
// of more than five digits widens the line.
char* putLongEntry(char* at, std::uint64_t number, const LevelRecord& level, const ScoreRecord& score);

// The level numbers, ten to a line, each right-aligned in six columns and
// followed by "," or, for the level file's very last record, by ".".
class ShortLayout {
public:
    // The most characters an entry takes, line ends included.
    static constexpr std::size_t entryMax = 2 * lineEnd.size() + maxDigits + 1;

    // Writes the entry of level `number` at `at`; returns its end.
    char* putEntry(char* at, std::uint64_t number, bool isLastRecord);

private:
    int onLine_ = 0;
};

// An empty line end, then "Number of levels: 3 of 16.  Printing Date & Time:
// <dateTime>.".
void appendFooter(std::string& out, std::uint64_t selected, std::uint64_t total, std::string_view dateTime);

} // namespace varnolo
