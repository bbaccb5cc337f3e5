#include "engine/records.h"

namespace varnolo {

namespace {

constexpr std::size_t titleOffset = 256;
constexpr std::size_t authorOffset = 543;
constexpr std::size_t difficultyOffset = 574;
constexpr std::size_t initialsOffset = 4;

std::uint16_t littleEndian16(std::span<const std::uint8_t, 2> bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

std::string fixedWidth(std::string_view text, std::size_t width)
{
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

char difficultyLetter(std::uint8_t code)
{
    switch (static_cast<Difficulty>(code)) {
    case Difficulty::NoRating: return 'N';
    case Difficulty::Kids: return 'K';
    case Difficulty::Easy: return 'E';
    case Difficulty::Medium: return 'M';
    case Difficulty::Hard: return 'H';
    case Difficulty::Deadly: return 'D';
    }
    return '?';
}

LevelRecord LevelRecord::fromBytes(Bytes bytes)
{
    return LevelRecord{
        .title = TextField<nameWidth>(bytes.subspan<titleOffset, nameWidth>()),
        .author = TextField<nameWidth>(bytes.subspan<authorOffset, nameWidth>()),
        .difficulty = bytes[difficultyOffset],
    };
}

ScoreRecord ScoreRecord::fromBytes(Bytes bytes)
{
    return ScoreRecord{
        .m = littleEndian16(bytes.subspan<0, 2>()),
        .s = littleEndian16(bytes.subspan<2, 2>()),
        .initials = TextField<initialsWidth>(bytes.subspan<initialsOffset, initialsWidth>()),
    };
}

} // namespace varnolo
