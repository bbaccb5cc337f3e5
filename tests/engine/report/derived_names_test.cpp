#include <gtest/gtest.h>

#include "engine/report/derived_names.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::PrintTo;

struct NameCase {
    const char* levelFile;
    const char* scoreFile;
    const char* reportFile;
};

void PrintTo(const NameCase& row, std::ostream* out)
{
    *out << '"' << row.levelFile << '"';
}

class DeriveNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeriveNames, FromTheLevelFileName)
{
    const DerivedNames names = deriveNames(GetParam().levelFile);
    EXPECT_EQ(names.scoreFile, GetParam().scoreFile);
    EXPECT_EQ(names.reportFile, GetParam().reportFile);
}

const NameCase names[] = {
    {"LEVELS.LVL", "LEVELS.GHS", "LEVELS_GHS.TXT"},
    {"tour.lv", "tour.GHS", "tour_GHS.TXT"},
    {"data.level", "data.level.GHS", "data.level_GHS.TXT"},
    {"NAME.", "NAME.GHS", "NAME_GHS.TXT"},
    {"x.y.z", "x.y.GHS", "x.y_GHS.TXT"},
    {"ABC", "ABC.GHS", "ABC_GHS.TXT"},
    {"LaserTank.lvl", "LaserTank.GHS", "LaserTank_GHS.TXT"},
    {"(Select file below)", "(Select file below).GHS", "(Select file below)_GHS.TXT"},
    {"", ".GHS", "_GHS.TXT"},
    {".a", ".GHS", "_GHS.TXT"},
    {"/home/me/games/LEVELS.LVL", "/home/me/games/LEVELS.GHS", "/home/me/games/LEVELS_GHS.TXT"},
    // Only the last four characters are looked at for a dot.
    {"x.abcd", "x.abcd.GHS", "x.abcd_GHS.TXT"},
    {"x.abc", "x.GHS", "x_GHS.TXT"},
    // A dot in a folder's name is no extension of the file.
    {"v.1/a", "v.1/a.GHS", "v.1/a_GHS.TXT"},
    {"v.1/ab", "v.1/ab.GHS", "v.1/ab_GHS.TXT"},
#ifdef _WIN32
    {"C:\\v.1\\a", "C:\\v.1\\a.GHS", "C:\\v.1\\a_GHS.TXT"},
#else
    // A backslash is part of a name here, not a folder separator.
    {"C:\\v.1\\a", "C:\\v.GHS", "C:\\v_GHS.TXT"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, DeriveNames, ::testing::ValuesIn(names));

// On Windows "\\" ends a folder's name as "/" does; elsewhere it is a
// character of the name.
const NameCase windowsNames[] = {
    {"C:\\GAMES\\LEVELS.LVL", "C:\\GAMES\\LEVELS.GHS", "C:\\GAMES\\LEVELS_GHS.TXT"},
    {"\\\\server\\games\\tour.lv", "\\\\server\\games\\tour.GHS", "\\\\server\\games\\tour_GHS.TXT"},
#ifdef _WIN32
    {"C:\\v.1\\a", "C:\\v.1\\a.GHS", "C:\\v.1\\a_GHS.TXT"},
#else
    {"C:\\v.1\\a", "C:\\v.GHS", "C:\\v_GHS.TXT"},
#endif
};

INSTANTIATE_TEST_SUITE_P(WindowsNames, DeriveNames, ::testing::ValuesIn(windowsNames));

// The last four characters, not bytes: a name in UTF-8 counts its
// characters, one that is not UTF-8 its bytes, each a Windows-1252 character.
const NameCase characterNames[] = {
    {"x.\xE9\xE9", "x.GHS", "x_GHS.TXT"},
    {"x.\xE9\xE9\xE9\xE9", "x.\xE9\xE9\xE9\xE9.GHS", "x.\xE9\xE9\xE9\xE9_GHS.TXT"},
#ifndef _WIN32 // Windows' names are in its ANSI code page
    {"x.\u00E9\u00E9", "x.GHS", "x_GHS.TXT"},
    {"x.\u00E9\u00E9\u00E9", "x.GHS", "x_GHS.TXT"},
    {"x.\u00E9\u00E9\u00E9\u00E9", "x.\u00E9\u00E9\u00E9\u00E9.GHS", "x.\u00E9\u00E9\u00E9\u00E9_GHS.TXT"},
    {"x.\u4E2D\U0001F600", "x.GHS", "x_GHS.TXT"},
    // A character beyond 16 bits is one character, not two.
    {"x.\U0001F600\U0001F600\U0001F600", "x.GHS", "x_GHS.TXT"},
    {"d.\u00E9/\u00E9", "d.\u00E9/\u00E9.GHS", "d.\u00E9/\u00E9_GHS.TXT"},
    // Not UTF-8 as a whole (the last byte): five characters after the dot.
    {"x.\u00E9\u00E9\xFF", "x.\u00E9\u00E9\xFF.GHS", "x.\u00E9\u00E9\xFF_GHS.TXT"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Characters, DeriveNames, ::testing::ValuesIn(characterNames));

#ifndef _WIN32 // names that differ in case only are one file on Windows
struct CaseFoldCase {
    const char* name;
    std::string derived; // the score file name derived from the level file's
    std::string present; // the file in the folder
    bool found;
};

class ScoreFileInAnotherCase : public ::testing::TestWithParam<CaseFoldCase> {};

// The case of letters is ignored: of any letters by Unicode's simple case
// folding where both names are UTF-8, else of the game's code page's
// letters, as Windows ignores it, a byte that is no UTF-8 a Windows-1252
// character.
TEST_P(ScoreFileInAnotherCase, IsFoundWhenOnlyLettersDiffer)
{
    testing::TempDir dir;
    dir.write(GetParam().present, "");
    const std::filesystem::path found = locateScoreFile(dir / GetParam().derived);
    EXPECT_EQ(found, GetParam().found ? dir / GetParam().present : std::filesystem::path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreFileInAnotherCase,
    ::testing::Values(
        CaseFoldCase{"Ascii", "levels.GHS", "LEVELS.ghs", true},
        CaseFoldCase{"Latin1Letter", "ni\u00E9veaux.GHS", "NI\u00C9VEAUX.GHS", true},
        CaseFoldCase{"LettersOfTheCodePageBeyondLatin1", "\u0161koda\u00FF.GHS", "\u0160KODA\u0178.ghs",
                     true},
        CaseFoldCase{"OtherLettersOfTheCodePageBeyondLatin1", "\u0153\u017E.GHS", "\u0152\u017D.ghs", true},
        CaseFoldCase{"LettersAtTheEndsOfTheirRanges", "az\u00E0\u00FE.GHS", "AZ\u00C0\u00DE.ghs", true},
        CaseFoldCase{"Windows1252Bytes", "ni\xE9veaux\x9A.GHS", "NI\xC9VEAUX\x8A.GHS", true},
        // "\xC9" begins a UTF-8 character, which "\xE9" does not go on with.
        CaseFoldCase{"Windows1252LettersInARow", "\xC9\xE9.GHS", "\xE9\xC9.ghs", true},
        CaseFoldCase{"Windows1252BytesAgainstUtf8", "ni\xE9veaux.GHS", "NI\u00C9VEAUX.ghs", true},
        CaseFoldCase{"TimesAndDivideAreNoLetters", "a\u00D7.GHS", "a\u00F7.GHS", false},
        // Any letters in UTF-8, by Unicode's simple case folding.
        CaseFoldCase{"GreekLetters", "\u03A9x.GHS", "\u03C9x.ghs", true},
        CaseFoldCase{"CyrillicLetters", "\u0423\u0440\u043E\u0432\u043D\u0438.GHS",
                     "\u0443\u0420\u041E\u0412\u041D\u0418.ghs", true},
        CaseFoldCase{"FinalSigmaIsSigma", "\u039F\u0394\u039F\u03A3.GHS", "\u03BF\u03B4\u03BF\u03C2.ghs",
                     true},
        CaseFoldCase{"KelvinSignIsK", "\u212A.GHS", "k.ghs", true},
        CaseFoldCase{"CapitalSharpS", "stra\u00DFe.GHS", "STRA\u1E9EE.ghs", true},
        CaseFoldCase{"LettersBeyond16Bits", "\U00010400.GHS", "\U00010428.ghs", true},
        // Simple folding only: one character never stands for two, and the
        // Turkic dotted capital I has no simple folding.
        CaseFoldCase{"SharpSIsNotTwoLetters", "stra\u00DFe.GHS", "STRASSE.ghs", false},
        CaseFoldCase{"DottedCapitalI", "\u0130x.GHS", "ix.ghs", false},
        // A name that is not UTF-8 keeps the code page's letters: "\xD5" is
        // "Õ" in Windows-1252, which no UTF-8 "Ω" folds with.
        CaseFoldCase{"NotUtf8AgainstGreek", "\xD5x.GHS", "\u03C9x.ghs", false},
        CaseFoldCase{"NotUtf8AgainstItsLetter", "\xD5x.GHS", "\u00F5x.ghs", true},
        CaseFoldCase{"OtherLetters", "levels2.GHS", "LEVELS3.GHS", false},
        CaseFoldCase{"AShorterName", "levels.GHS", "LEVELS.GH", false}),
    [](const auto& info) { return info.param.name; });
#endif

} // namespace
} // namespace varnolo
