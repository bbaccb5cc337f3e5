// Writes the records of LaserTank's game files, field by field, at the
// places the engine reads them from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnolo::testing {

struct Level {
    std::string title;
    std::string author;
    std::uint8_t difficulty = 2;
    std::string hint; // not read by the program; fills the record as the game does
};

struct Score {
    std::uint16_t m = 0;
    std::uint16_t s = 0;
    std::string initials;
};

// Writes a level record into the 576 bytes at `record`: the title and the
// author cut to 29 bytes and NUL-ended when shorter, the hint, the
// difficulty code. Bytes after a field's NUL and the map are left as they
// are.
void putLevel(std::span<std::uint8_t, 576> record, const Level& level);
// Writes a score record into the 10 bytes at `record`.
void putScore(std::span<std::uint8_t, 10> record, const Score& score);

// The 576 bytes of a level record; the map's first byte is 'x' and every
// other byte that no field holds is NUL.
std::string levelBytes(const Level& level);
// The 10 bytes of a score record.
std::string scoreBytes(const Score& score);

std::string levelFile(const std::vector<Level>& levels);
std::string scoreFile(const std::vector<Score>& scores);

// The first N bytes of `bytes` as a record's bytes.
template <std::size_t N>
std::span<const std::uint8_t, N> recordBytes(const std::string& bytes)
{
    return std::span<const std::uint8_t, N>(reinterpret_cast<const std::uint8_t*>(bytes.data()), N);
}

} // namespace varnolo::testing
