// The names a report run derives from the level file's name, and the score
// file found for the derived name.
#pragma once

#include <filesystem>

#include "engine/os/names.h"

namespace varnolo {

struct DerivedNames {
    std::filesystem::path scoreFile;  // the companion high-score file
    std::filesystem::path reportFile; // the suggested report name
};

// Looks for an extension among the last four characters of `levelFile`:
// "LEVELS.LVL" gives "LEVELS.GHS" and "LEVELS_GHS.TXT"; a name without one
// gets ".GHS" and "_GHS.TXT" appended. A dot in a folder name is not an
// extension. Characters are counted as os::nameText reads the name's bytes:
// on POSIX those of UTF-8 where the name is UTF-8, else each byte one; on
// Windows those of its wide name.
DerivedNames deriveNames(const std::filesystem::path& levelFile);

// Whether the score file's look-up (locateScoreFile) may take the entry
// `name` for the score file named `scoreName`, both names of entries in one
// folder: a name of the same entry for the system (os::sameEntryName), or,
// where the system tells the case of names apart, one that differs from it
// only in the case of its letters.
bool mayNameScoreFile(os::NameView name, os::NameView scoreName);

// The score file that belongs with the derived name `derived`: the file of
// that name, or, when there is none, a regular file in the same folder whose
// name equals it but for the case of its letters. Two names in UTF-8 are
// compared by Unicode's simple case folding ("Ωx.GHS" and "ωx.ghs", "Straße"
// and "STRAẞE"); where either is not UTF-8, by the case of the game's code
// page's letters (Windows-1252: ASCII, "É" and "é", "Š" and "š", …), each of
// its bytes read as a Windows-1252 character. Of several such, the first in
// byte order (so "LEVELS.ghs" before "Levels.ghs" before "levels.ghs").
// Empty when there is neither. Throws FileError when the folder cannot be
// listed, since a score file there could not be found. On Windows, whose
// file systems match names ignoring case themselves, the file of that name
// is the only one looked for.
std::filesystem::path locateScoreFile(const std::filesystem::path& derived);

} // namespace varnolo
