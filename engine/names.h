// The names a report run derives from the level file's name.
#pragma once

#include <string>
#include <string_view>

namespace varnolo {

struct DerivedNames {
    std::string scoreFile;  // the companion high-score file
    std::string reportFile; // the suggested report name
};

// Looks for an extension among the last four characters of `levelFile`:
// "LEVELS.LVL" gives "LEVELS.GHS" and "LEVELS_GHS.TXT"; a name without one
// gets ".GHS" and "_GHS.TXT" appended. A dot in a folder name is not an
// extension.
DerivedNames deriveNames(std::string_view levelFile);

} // namespace varnolo
