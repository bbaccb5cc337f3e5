#include "report_checks.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/report/records.h"
#include "engine/report/report_layout.h"

namespace varnolo::fuzz {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::size_t longEntryBytes = 79 + crlf.size();

// The levels the report must list: the selection asked record by record,
// a score record beyond the score file's end reading as zeros.
std::vector<std::uint64_t> selectedLevels(std::string_view levelFile, std::string_view scoreFile,
                                          const Module1& module)
{
    std::vector<std::uint64_t> numbers;
    const std::uint64_t total = levelCount(levelFile.size());
    for (std::uint64_t n = 1; n <= total; ++n) {
        std::string score(ScoreRecord::size, '\0');
        const std::size_t at = (n - 1) * ScoreRecord::size;
        if (at < scoreFile.size())
            score.replace(0, std::min(ScoreRecord::size, scoreFile.size() - at),
                          scoreFile.substr(at, ScoreRecord::size));
        const auto* levelBytes =
            reinterpret_cast<const std::uint8_t*>(levelFile.data()) + (n - 1) * LevelRecord::size;
        const LevelRecord level(
            std::span<const std::uint8_t, LevelRecord::size>(levelBytes, LevelRecord::size));
        const ScoreRecord record(std::span<const std::uint8_t, ScoreRecord::size>(
            reinterpret_cast<const std::uint8_t*>(score.data()), ScoreRecord::size));
        if (module.isSelected(level, record))
            numbers.push_back(n);
    }
    return numbers;
}

// The number written right-aligned in `field`: blanks, then digits to its
// end, without leading zeros.
std::optional<std::uint64_t> rightAligned(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos || (field[first] == '0' && first + 1 != field.size()))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field.substr(first)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::uint16_t scoreCount(std::string_view scoreFile, std::uint64_t n, std::size_t offset)
{
    const std::size_t at = (n - 1) * ScoreRecord::size + offset;
    const auto byte = [&](std::size_t i) {
        return i < scoreFile.size() ? static_cast<std::uint8_t>(scoreFile[i]) : std::uint8_t{0};
    };
    return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
}

void checkLongBody(std::string_view body, const std::vector<std::uint64_t>& expected,
                   std::string_view scoreFile)
{
    require(body.size() == expected.size() * longEntryBytes, "long entries are 79 characters and CR LF");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string_view entry = body.substr(i * longEntryBytes, longEntryBytes);
        const std::uint64_t n = expected[i];
        require(rightAligned(entry.substr(0, 5)) == n, "a long entry starts with its level number");
        require(entry[5] == ' ' && entry[74] == ' ', "long entries keep their blank columns");
        require(std::string_view("NKEMHD").find(entry[63]) != std::string_view::npos,
                "a listed level has a known difficulty letter");
        require(rightAligned(entry.substr(64, 5)) == scoreCount(scoreFile, n, 0), "M is the level's own");
        require(rightAligned(entry.substr(69, 5)) == scoreCount(scoreFile, n, 2), "S is the level's own");
        require(entry.substr(79) == crlf, "a long entry ends with CR LF");
    }
}

void checkShortBody(std::string_view body, const std::vector<std::uint64_t>& expected, std::uint64_t total,
                    bool wholeRecords)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i > 0 && i % 10 == 0) {
            require(body.substr(at, 2) == crlf, "ten short entries make a line");
            at += 2;
        }
        require(rightAligned(body.substr(at, 6)) == expected[i], "a short entry is its level number");
        at += 6;
        const bool last = wholeRecords && expected[i] == total;
        const std::string_view separator = last ? ".\r\n" : ",";
        require(body.substr(at, separator.size()) == separator,
                "short entries end with , or with . for the last record");
        at += separator.size();
    }
    require(at == body.size(), "nothing stands between the short entries and the footer");
}

} // namespace

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "report check failed: %s\n", what);
        std::abort();
    }
}

void checkReport(std::string_view report, std::string_view levelName, std::string_view scoreName,
                 std::string_view levelFile, std::string_view scoreFile, const Module1& module,
                 std::string_view dateTime)
{
    const std::string header =
        "File names:  " + std::string(levelName) + "  &  " + std::string(scoreName) + "\r\n\r\n";
    require(report.substr(0, header.size()) == header, "the header names both game files");

    const std::vector<std::uint64_t> expected = selectedLevels(levelFile, scoreFile, module);
    const std::uint64_t total = levelCount(levelFile.size());
    require(expected.size() <= total, "no more levels are selected than the file holds");
    const std::string footer = "\r\nNumber of levels: " + std::to_string(expected.size()) + " of " +
                               std::to_string(total) + ".  Printing Date & Time: " + std::string(dateTime) +
                               ".\r\n";
    require(report.size() >= header.size() + footer.size() && report.ends_with(footer),
            "the footer counts the entries written and every level");

    const std::string_view body = report.substr(header.size(), report.size() - header.size() - footer.size());
    if (module.longLayout())
        checkLongBody(body, expected, scoreFile);
    else
        checkShortBody(body, expected, total, levelFile.size() % LevelRecord::size == 0);
}

void checkWideEntries(std::uint64_t number)
{
    const std::size_t digits = std::to_string(number).size();
    const std::string level(LevelRecord::size, '\0');
    const std::string score(ScoreRecord::size, '\0');
    std::array<char, longEntryMax> line;
    const char* end =
        putLongEntry(line.data(), number,
                     LevelRecord(std::span<const std::uint8_t, LevelRecord::size>(
                         reinterpret_cast<const std::uint8_t*>(level.data()), LevelRecord::size)),
                     ScoreRecord(std::span<const std::uint8_t, ScoreRecord::size>(
                         reinterpret_cast<const std::uint8_t*>(score.data()), ScoreRecord::size)));
    std::string text(static_cast<const char*>(line.data()), end);
    const std::size_t width = std::max<std::size_t>(5, digits);
    require(text.size() == longEntryBytes + width - 5, "a wide number widens its long entry");
    require(rightAligned(text.substr(0, width)) == number && text.ends_with(crlf),
            "a wide long entry starts with its number");

    std::array<char, 2 * ShortLayout::entryMax> entries;
    ShortLayout layout;
    end = layout.putEntry(layout.putEntry(entries.data(), number, false), number, true);
    text.assign(static_cast<const char*>(entries.data()), end);
    const std::size_t entry = std::max<std::size_t>(6, digits);
    require(text.size() == 2 * entry + 1 + 3, "a wide number widens its short entry");
    require(text.ends_with(".\r\n") && text[entry] == ',', "wide short entries keep their separators");
}

} // namespace varnolo::fuzz
