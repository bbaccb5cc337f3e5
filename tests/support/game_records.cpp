#include "support/game_records.h"

#include <algorithm>

#include "engine/report/records.h"

namespace varnolo::testing {

namespace {

// The hint lies between title and author; the report never reads it.
constexpr std::size_t hintOffset = 287;
constexpr std::size_t hintWidth = 256;

void putText(std::uint8_t* field, const std::string& text, std::size_t width)
{
    std::copy_n(text.begin(), std::min(text.size(), width), field);
    if (text.size() < width)
        field[text.size()] = 0;
}

void putLittleEndian16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

std::span<std::uint8_t> writable(std::string& bytes)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

} // namespace

void putLevel(std::span<std::uint8_t, 576> record, const Level& level)
{
    static_assert(LevelRecord::size == 576);
    putText(record.data() + LevelRecord::titleOffset, level.title, LevelRecord::nameWidth);
    putText(record.data() + hintOffset, level.hint, hintWidth - 1);
    putText(record.data() + LevelRecord::authorOffset, level.author, LevelRecord::nameWidth);
    record[LevelRecord::difficultyOffset] = level.difficulty;
}

void putScore(std::span<std::uint8_t, 10> record, const Score& score)
{
    static_assert(ScoreRecord::size == 10);
    putLittleEndian16(record.data() + ScoreRecord::mOffset, score.m);
    putLittleEndian16(record.data() + ScoreRecord::sOffset, score.s);
    putText(record.data() + ScoreRecord::initialsOffset, score.initials, ScoreRecord::initialsWidth);
}

std::string levelBytes(const Level& level)
{
    std::string bytes(LevelRecord::size, '\0');
    bytes[0] = 'x'; // the level's map, which the report never reads
    putLevel(writable(bytes).first<LevelRecord::size>(), level);
    return bytes;
}

std::string scoreBytes(const Score& score)
{
    std::string bytes(ScoreRecord::size, '\0');
    putScore(writable(bytes).first<ScoreRecord::size>(), score);
    return bytes;
}

std::string levelFile(const std::vector<Level>& levels)
{
    std::string bytes;
    for (const Level& level : levels)
        bytes += levelBytes(level);
    return bytes;
}

std::string scoreFile(const std::vector<Score>& scores)
{
    std::string bytes;
    for (const Score& score : scores)
        bytes += scoreBytes(score);
    return bytes;
}

} // namespace varnolo::testing
