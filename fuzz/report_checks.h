// What must hold of every report, whatever the game files and the filter:
// checked on the report's bytes by reading them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/report/module1.h"

namespace varnolo::fuzz {

// Stops the fuzzer with a message when `condition` fails.
void require(bool condition, const char* what);

// Checks `report`, written by a run on these game files with `module`'s
// settings: its header, its footer (the counts equal the entries written,
// selected <= T), and that it lists exactly the selected levels, each entry
// in its layout's form with CR LF line ends only where the layout puts them.
void checkReport(std::string_view report, std::string_view levelName, std::string_view scoreName,
                 std::string_view levelFile, std::string_view scoreFile, const Module1& module,
                 std::string_view dateTime);

// Checks the layouts' entries for a level number of any width.
void checkWideEntries(std::uint64_t number);

} // namespace varnolo::fuzz
