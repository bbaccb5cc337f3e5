// The two fixed-size records of LaserTank's game files, and the rules by
// which their bytes become the values a report works with.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varnolo {

// A text of exactly `width` characters: the first `width` characters of
// `text`, padded on the right with spaces.
std::string fixedWidth(std::string_view text, std::size_t width);

// A text field of a game file as a text of exactly `Width` characters: the
// field's bytes up to its first NUL, padded with spaces. Bytes other than
// NUL are kept as they are.
template <std::size_t Width>
class TextField {
public:
    TextField() { chars_.fill(' '); }

    explicit TextField(std::span<const std::uint8_t, Width> field)
    {
        const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
        auto out = std::copy(field.begin(), end, chars_.begin());
        std::fill(out, chars_.end(), ' ');
    }

    std::string_view view() const { return {chars_.data(), Width}; }

private:
    std::array<char, Width> chars_;
};

// Difficulty codes a level record can carry and that a filter can accept.
enum class Difficulty : std::uint8_t {
    NoRating = 0,
    Kids = 1,
    Easy = 2,
    Medium = 4,
    Hard = 8,
    Deadly = 16,
};

// The letter the long report prints for a known difficulty code, or '?'
// for a code no filter ever selects.
char difficultyLetter(std::uint8_t code);

struct LevelRecord {
    static constexpr std::size_t size = 576;
    static constexpr std::size_t nameWidth = 29;
    using Bytes = std::span<const std::uint8_t, size>;

    TextField<nameWidth> title;
    TextField<nameWidth> author;
    std::uint8_t difficulty = 0;

    static LevelRecord fromBytes(Bytes bytes);
};

struct ScoreRecord {
    static constexpr std::size_t size = 10;
    static constexpr std::size_t initialsWidth = 4;
    using Bytes = std::span<const std::uint8_t, size>;

    std::uint16_t m = 0;
    std::uint16_t s = 0;
    TextField<initialsWidth> initials;

    std::uint32_t sum() const { return std::uint32_t{m} + s; }

    static ScoreRecord fromBytes(Bytes bytes);
};

// The number of whole level records in a level file of `length` bytes.
constexpr std::uint64_t levelCount(std::uint64_t length)
{
    return length / LevelRecord::size;
}

} // namespace varnolo
