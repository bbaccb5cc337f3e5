#include "engine/report_layout.h"

#include <array>
#include <charconv>

namespace varnolo {

namespace {

constexpr int entriesPerLine = 10;

// `value` in decimal digits, after enough spaces to fill `width` columns.
void appendRightAligned(std::string& out, std::uint64_t value, std::size_t width)
{
    std::array<char, 20> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    if (count < width)
        out.append(width - count, ' ');
    out.append(digits.data(), count);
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
    appendRightAligned(out, number, 5);
    out.push_back(' ');
    out.append(level.title.view());
    out.append(level.author.view().substr(0, LevelRecord::nameWidth - 1));
    out.push_back(difficultyLetter(level.difficulty));
    appendRightAligned(out, score.m, 5);
    appendRightAligned(out, score.s, 5);
    out.push_back(' ');
    out.append(score.initials.view());
    out.append(lineEnd);
}

void ShortLayout::appendEntry(std::string& out, std::uint64_t number, bool isLastRecord)
{
    if (++onLine_ > entriesPerLine) {
        out.append(lineEnd);
        onLine_ = 1;
    }
    appendRightAligned(out, number, 6);
    if (isLastRecord)
        out.append(".").append(lineEnd);
    else
        out.push_back(',');
}

void appendFooter(std::string& out, std::uint64_t selected, std::uint64_t total, std::string_view dateTime)
{
    out.append(lineEnd).append("Number of levels: ");
    appendRightAligned(out, selected, 0);
    out.append(" of ");
    appendRightAligned(out, total, 0);
    out.append(".  Printing Date & Time: ").append(dateTime).append(".").append(lineEnd);
}

} // namespace varnolo
