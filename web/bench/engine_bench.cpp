// The engine's work for each level of a report, timed alone: the records
// viewed, the selection asked, the entry written into the report's text, as
// the report run does it a block at a time. Built for this machine and for
// the page (WebAssembly under Node.js), so that the page's engine can be
// set against the native one on the same levels.
//
//   engine_bench [PASSES]
//
// prints, for the long and the short layout, the nanoseconds a level of the
// fastest of PASSES passes (5 unless given) over 1,000,000 levels:
//   long 5.41
//   short 2.10
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/report/module1.h"
#include "engine/report/records.h"
#include "engine/report/report_layout.h"

namespace varnolo {
namespace {

constexpr std::size_t levelCount = 1'000'000;
constexpr std::size_t blockRecords = 512;
constexpr std::size_t textBytes = std::size_t{1} << 20;

// Levels as a level set has them: titles and authors of many lengths, every
// difficulty, scores of every width, initials of up to four letters.
struct GameFiles {
    std::vector<std::uint8_t> levels = std::vector<std::uint8_t>(levelCount * LevelRecord::size);
    std::vector<std::uint8_t> scores = std::vector<std::uint8_t>(levelCount * ScoreRecord::size);

    GameFiles()
    {
        constexpr std::uint8_t difficulties[] = {0, 1, 2, 4, 8, 16};
        for (std::size_t i = 0; i < levelCount; ++i) {
            std::uint8_t* level = levels.data() + i * LevelRecord::size;
            const std::string title = "Level " + std::string(i % 23, 'x') + std::to_string(i);
            const std::string author = std::string(1 + i % 28, 'A');
            std::copy_n(title.begin(), std::min<std::size_t>(title.size(), 29),
                        level + LevelRecord::titleOffset);
            std::copy(author.begin(), author.end(), level + LevelRecord::authorOffset);
            level[LevelRecord::difficultyOffset] = difficulties[i % 6];
            std::uint8_t* score = scores.data() + i * ScoreRecord::size;
            const auto m = static_cast<std::uint16_t>(i * 7 % 65536);
            const auto s = static_cast<std::uint16_t>(i % 500);
            score[0] = static_cast<std::uint8_t>(m);
            score[1] = static_cast<std::uint8_t>(m >> 8);
            score[2] = static_cast<std::uint8_t>(s);
            score[3] = static_cast<std::uint8_t>(s >> 8);
            std::copy_n("ABCD", i % 5, score + ScoreRecord::initialsOffset);
        }
    }
};

// One pass over every level; returns the bytes of report text it made, so
// that nothing of it can be left out.
std::uint64_t pass(const GameFiles& files, const Module1& module, std::vector<char>& text)
{
    std::uint64_t made = 0;
    ShortLayout shortLayout;
    LevelNumber number(1);
    char* at = text.data();
    const std::size_t blockText = blockRecords * (module.longLayout() ? longEntryMax : ShortLayout::entryMax);
    for (std::size_t first = 0; first < levelCount; first += blockRecords) {
        if (static_cast<std::size_t>(text.data() + text.size() - at) < blockText) {
            made += static_cast<std::uint64_t>(at - text.data());
            at = text.data();
        }
        const std::size_t count = std::min(blockRecords, levelCount - first);
        for (std::size_t i = first; i < first + count; ++i, number.next()) {
            const LevelRecord level(std::span<const std::uint8_t, LevelRecord::size>(
                files.levels.data() + i * LevelRecord::size, LevelRecord::size));
            const ScoreRecord score(std::span<const std::uint8_t, ScoreRecord::size>(
                files.scores.data() + i * ScoreRecord::size, ScoreRecord::size));
            if (!module.isSelected(level, score))
                continue;
            at = module.longLayout() ? putLongEntry(at, number, level, score)
                                     : shortLayout.putEntry(at, number, i + 1 == levelCount);
        }
    }
    return made + static_cast<std::uint64_t>(at - text.data());
}

double fastestNsPerLevel(const GameFiles& files, bool longLayout, int passes)
{
    FilterDialogValues values = initialFilterValues();
    values.optLong = longLayout;
    Module1 module;
    module.commit(values);
    std::vector<char> text(textBytes);
    double fastest = 0;
    std::uint64_t made = 0;
    for (int i = 0; i < passes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        made += pass(files, module, text);
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        const double perLevel = took.count() / levelCount;
        fastest = i == 0 ? perLevel : std::min(fastest, perLevel);
    }
    if (made == 0)
        std::fputs("no report text was made\n", stderr);
    return fastest;
}

} // namespace
} // namespace varnolo

int main(int argc, char** argv)
{
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const varnolo::GameFiles files;
    std::printf("long %.3f\n", varnolo::fastestNsPerLevel(files, true, passes));
    std::printf("short %.3f\n", varnolo::fastestNsPerLevel(files, false, passes));
    return 0;
}
