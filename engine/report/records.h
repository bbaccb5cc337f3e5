// The two fixed-size records of LaserTank's game files, and the rules by
// which their bytes become the values a report works with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "engine/report/field_text.h"

namespace varnolo {

// A text of exactly `width` characters: the first `width` characters of
// `text`, padded on the right with spaces.
std::string fixedWidth(std::string_view text, std::size_t width);

// A text field of a game file, read as a text of exactly `Width`
// characters: the field's bytes up to its first NUL, padded with spaces.
// Bytes other than NUL are kept as they are. It views the bytes it was made
// from.
template <std::size_t Width>
class TextField {
public:
    explicit TextField(std::span<const std::uint8_t, Width> field)
        : bytes_(field.data())
    {}

    // The bytes before the padding.
    std::string_view text() const
    {
        const void* nul = std::memchr(bytes_, 0, Width);
        const std::size_t length =
            nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - bytes_) : Width;
        return {reinterpret_cast<const char*>(bytes_), length};
    }

    // The field's own bytes.
    const std::uint8_t* bytes() const { return bytes_; }

    // Writes the first `width` characters of the padded text at `at`, for a
    // `width` of at most `Width`, and returns the end of what it wrote.
    char* put(char* at, std::size_t width = Width) const { return putField(at, bytes_, width); }

    std::string padded() const
    {
        std::string result(Width, ' ');
        put(result.data());
        return result;
    }

    // Whether the padded text equals `padded`.
    bool matches(std::string_view padded) const
    {
        const std::string_view kept = text();
        return padded.size() == Width && padded.substr(0, kept.size()) == kept &&
               padded.find_first_not_of(' ', kept.size()) == std::string_view::npos;
    }

private:
    const std::uint8_t* bytes_;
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
constexpr char difficultyLetter(std::uint8_t code)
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

// A record of the level file. It views the 576 bytes it was made from.
class LevelRecord {
public:
    static constexpr std::size_t size = 576;
    static constexpr std::size_t nameWidth = 29;
    // Where the fields that a report uses lie within the record.
    static constexpr std::size_t titleOffset = 256;
    static constexpr std::size_t authorOffset = 543;
    static constexpr std::size_t difficultyOffset = 574;

    explicit LevelRecord(std::span<const std::uint8_t, size> bytes)
        : bytes_(bytes)
    {}

    TextField<nameWidth> title() const
    {
        return TextField<nameWidth>(bytes_.subspan<titleOffset, nameWidth>());
    }
    TextField<nameWidth> author() const
    {
        return TextField<nameWidth>(bytes_.subspan<authorOffset, nameWidth>());
    }
    std::uint8_t difficulty() const { return bytes_[difficultyOffset]; }

private:
    std::span<const std::uint8_t, size> bytes_;
};

// A record of the high-score file. It views the 10 bytes it was made from.
class ScoreRecord {
public:
    static constexpr std::size_t size = 10;
    static constexpr std::size_t initialsWidth = 4;
    // Where the fields lie within the record; M and S are little-endian.
    static constexpr std::size_t mOffset = 0;
    static constexpr std::size_t sOffset = 2;
    static constexpr std::size_t initialsOffset = 4;

    explicit ScoreRecord(std::span<const std::uint8_t, size> bytes)
        : bytes_(bytes)
    {}

    std::uint16_t m() const { return littleEndian16(mOffset); }
    std::uint16_t s() const { return littleEndian16(sOffset); }
    std::uint32_t sum() const { return std::uint32_t{m()} + s(); }
    TextField<initialsWidth> initials() const
    {
        return TextField<initialsWidth>(bytes_.subspan<initialsOffset, initialsWidth>());
    }

private:
    std::uint16_t littleEndian16(std::size_t offset) const
    {
        return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }

    std::span<const std::uint8_t, size> bytes_;
};

// The number of whole level records in a level file of `length` bytes.
constexpr std::uint64_t levelCount(std::uint64_t length)
{
    return length / LevelRecord::size;
}

} // namespace varnolo
