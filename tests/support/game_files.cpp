#include "support/game_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/report/records.h"
#include "support/game_records.h"

namespace varnolo::testing {

namespace {

// Records made and written at a time: a few MB, whatever the file's size.
constexpr std::size_t recordsPerChunk = 4096;

constexpr std::array<std::string_view, 16> adjectives{
    "Crystal", "Hidden", "Twisted", "Silent", "Frozen", "Lost",   "Tiny",   "Mirror",
    "Double",  "Last",   "Red",     "Deep",   "Quick",  "Lonely", "Broken", "Shiny"};
constexpr std::array<std::string_view, 16> nouns{
    "Maze",   "Garden",   "Fortress", "Bridge", "River",  "Tank",      "Puzzle",   "Castle",
    "Tunnel", "Corridor", "Island",   "Trap",   "Escape", "Labyrinth", "Crossing", "Chamber"};
constexpr std::array<std::string_view, 8> places{"Doom", "the North", "Ice",     "Glass",
                                                 "Fire", "the Deep",  "Mirrors", "No Return"};
constexpr std::array<std::string_view, 12> firstNames{"Anna",   "Tom",    "Maria", "Kees",
                                                      "Yuki",   "Oskar",  "Lena",  "Raul",
                                                      "Ingrid", "Samuel", "Priya", "Bartholomew"};
constexpr std::array<std::string_view, 12> lastNames{"Berg",   "Ruiz",        "Novak",  "de Vries",
                                                     "Tanaka", "Lindqvist",   "Okafor", "Marsh",
                                                     "Haugen", "Castellanos", "Rao",    "Whitfield-Jones"};
constexpr std::array<std::string_view, 12> players{"Ana",  "bob",  "KMX", "Zed", "Pip", "jlr",
                                                   "Wolf", "Moss", "TK",  "Evi", "ace", "Q"};
constexpr std::array<std::string_view, 4> hints{"", "Think before you shoot.", "The mirrors are the key.",
                                                "Watch out for the anti-tank in the corner."};

// The six difficulty codes, weighted roughly as in the game's own level set.
constexpr std::array<std::uint8_t, 6> difficultyCodes{0, 1, 2, 4, 8, 16};
constexpr std::array<double, 6> difficultyWeights{3, 18, 40, 29, 9, 3};

class RecordMaker {
public:
    void level(std::span<std::uint8_t, LevelRecord::size> record)
    {
        fillMap(record.first<LevelRecord::titleOffset>());
        // Drawn in this order, so that a count always gives the same bytes.
        Level level{.title = title()};
        level.hint = pick(hints);
        level.author = author();
        level.difficulty = difficultyCodes[difficulty_(random_)];
        putLevel(record, level);
    }

    void score(std::span<std::uint8_t, ScoreRecord::size> record)
    {
        if (random_() % 10 == 0)
            return; // never solved: no counts, no initials
        // Most levels take a few hundred moves; a few take thousands.
        const auto m =
            static_cast<std::uint16_t>(8 + random_() % 600 + (random_() % 20 == 0 ? random_() % 5000 : 0));
        const auto s = static_cast<std::uint16_t>(random_() % 400);
        putScore(record,
                 Score{.m = m,
                       .s = s,
                       .initials = random_() % 3 == 0 ? randomInitials() : std::string(pick(players))});
    }

private:
    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& words)
    {
        return words[random_() % N];
    }

    // Tiles are not in the report; they only make the file look like one.
    void fillMap(std::span<std::uint8_t> map)
    {
        for (std::size_t i = 0; i < map.size(); i += 8) {
            std::uint64_t bits = random_();
            for (std::size_t j = 0; j < 8; ++j, bits >>= 8)
                map[i + j] = (bits & 0xF0) == 0 ? static_cast<std::uint8_t>(bits & 0x0F) : 0;
        }
    }

    std::string title()
    {
        const std::string adjective(pick(adjectives));
        const std::string noun(pick(nouns));
        switch (random_() % 4) {
        case 0: return adjective + " " + noun;
        case 1: return "The " + adjective + " " + noun;
        case 2: return noun + " " + std::to_string(1 + random_() % 40);
        default: return adjective + " " + noun + " of " + std::string(pick(places));
        }
    }

    std::string author() { return std::string(pick(firstNames)) + " " + std::string(pick(lastNames)); }

    std::string randomInitials()
    {
        std::string initials(1 + random_() % ScoreRecord::initialsWidth, ' ');
        for (char& c : initials)
            c = static_cast<char>('A' + random_() % 26);
        return initials;
    }

    std::mt19937_64 random_{20040102};
    std::discrete_distribution<std::size_t> difficulty_{difficultyWeights.begin(), difficultyWeights.end()};
};

// A file written a block at a time; closing it reports any failure.
class Output {
public:
    explicit Output(const std::filesystem::path& path)
        : path_(path)
        , file_(std::fopen(path.string().c_str(), "wb"))
    {
        if (!file_)
            fail();
    }

    void write(const std::vector<std::uint8_t>& bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
            fail();
    }

    void close()
    {
        if (std::fclose(file_.release()) != 0)
            fail();
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    [[noreturn]] void fail() const { throw std::runtime_error("cannot write " + path_.string()); }

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace

void writeGameFiles(const GameFiles& files, std::uint64_t count)
{
    Output levels(files.levels);
    Output scores(files.scores);
    RecordMaker maker;
    std::vector<std::uint8_t> levelBlock;
    std::vector<std::uint8_t> scoreBlock;
    for (std::uint64_t first = 0; first < count; first += recordsPerChunk) {
        const std::size_t n = std::min<std::uint64_t>(recordsPerChunk, count - first);
        levelBlock.assign(n * LevelRecord::size, 0);
        scoreBlock.assign(n * ScoreRecord::size, 0);
        for (std::size_t i = 0; i < n; ++i) {
            maker.level(std::span(levelBlock).subspan(i * LevelRecord::size).first<LevelRecord::size>());
            maker.score(std::span(scoreBlock).subspan(i * ScoreRecord::size).first<ScoreRecord::size>());
        }
        levels.write(levelBlock);
        scores.write(scoreBlock);
    }
    levels.close();
    scores.close();
}

} // namespace varnolo::testing
