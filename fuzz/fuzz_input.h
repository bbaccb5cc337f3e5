// Turns a fuzzer's bytes into what a report run works on: the game files'
// bytes and the filter dialog's values.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/report/module1.h"

namespace varnolo::fuzz {

struct RunInput {
    std::string levelFile; // any length: whole records and a partial one
    std::string scoreFile; // shorter or longer than the level file
    FilterDialogValues filter;
    std::uint64_t wideNumber = 0; // for the layouts alone, beyond any file's count
};

// Reads the input from the front of `data`:
//   3 bytes  which of the 17 boxes and 2 option buttons are ticked
//   2 bytes  the number of level records, up to 31, or with the top bit
//            set up to 1023 (more than one read block holds); and how long
//            a partial record follows
//   2 bytes  the score file's length in records, up to 2047, and whether
//            half a record follows
//   8 bytes  a wide level number
//   1 byte   the length of the texts; then the eleven texts, separated by '\n'
//   the rest the bytes the records are cut from, used over and over
// Missing bytes read as zero.
RunInput decodeInput(std::span<const std::uint8_t> data);

} // namespace varnolo::fuzz
