// Large game files with varied, plausible content, made for measuring the
// report on level sets far bigger than any real one.
#pragma once

#include <cstdint>
#include <filesystem>

namespace varnolo::testing {

struct GameFiles {
    std::filesystem::path levels; // the .LVL file
    std::filesystem::path scores; // its .GHS file
};

// Writes `count` level records and as many high-score records. The same
// `count` always gives the same bytes. Throws std::runtime_error when a
// file cannot be written.
void writeGameFiles(const GameFiles& files, std::uint64_t count);

} // namespace varnolo::testing
