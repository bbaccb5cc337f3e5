#include <gtest/gtest.h>

#include "engine/names.h"

namespace varnolo {
namespace {

struct NameCase {
    const char* levelFile;
    const char* scoreFile;
    const char* reportFile;
};

class DeriveNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeriveNames, FromTheLevelFileName)
{
    const DerivedNames names = deriveNames(GetParam().levelFile);
    EXPECT_EQ(names.scoreFile, GetParam().scoreFile);
    EXPECT_EQ(names.reportFile, GetParam().reportFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeriveNames,
                         ::testing::Values(NameCase{"LEVELS.LVL", "LEVELS.GHS", "LEVELS_GHS.TXT"},
                                           NameCase{"tour.lv", "tour.GHS", "tour_GHS.TXT"},
                                           NameCase{"data.level", "data.level.GHS", "data.level_GHS.TXT"},
                                           NameCase{"NAME.", "NAME.GHS", "NAME_GHS.TXT"},
                                           NameCase{"x.y.z", "x.y.GHS", "x.y_GHS.TXT"},
                                           NameCase{"ABC", "ABC.GHS", "ABC_GHS.TXT"},
                                           NameCase{"LaserTank.lvl", "LaserTank.GHS", "LaserTank_GHS.TXT"},
                                           NameCase{"(Select file below)", "(Select file below).GHS",
                                                    "(Select file below)_GHS.TXT"},
                                           NameCase{"", ".GHS", "_GHS.TXT"},
                                           NameCase{".a", ".GHS", "_GHS.TXT"},
                                           NameCase{"/home/me/games/LEVELS.LVL", "/home/me/games/LEVELS.GHS",
                                                    "/home/me/games/LEVELS_GHS.TXT"},
                                           // A dot in a folder's name is no extension of the file.
                                           NameCase{"v.1/ab", "v.1/ab.GHS", "v.1/ab_GHS.TXT"}));

} // namespace
} // namespace varnolo
