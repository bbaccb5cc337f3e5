// The text of a report: its header, an entry for each listed level in the
// long or the short layout, and its footer. Every line ends with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records.h"

namespace varnolo {

inline constexpr std::string_view lineEnd = "\r\n";

// "File names:  LEVELS.LVL  &  LEVELS.GHS", then an empty line.
void appendHeader(std::string& out, std::string_view levelFile, std::string_view scoreFile);

// One 79-character line: number, title, author, difficulty letter, M, S and
// initials. A number of more than five digits widens the line.
void appendLongEntry(std::string& out, std::uint64_t number, const LevelRecord& level,
                     const ScoreRecord& score);

// The level numbers, ten to a line, each right-aligned in six columns and
// followed by "," or, for the level file's very last record, by ".".
class ShortLayout {
public:
    void appendEntry(std::string& out, std::uint64_t number, bool isLastRecord);

private:
    int onLine_ = 0;
};

// An empty line end, then "Number of levels: 3 of 16.  Printing Date & Time:
// <dateTime>.".
void appendFooter(std::string& out, std::uint64_t selected, std::uint64_t total, std::string_view dateTime);

} // namespace varnolo
