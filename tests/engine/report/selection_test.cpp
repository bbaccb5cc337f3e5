#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/report/module1.h"
#include "support/game_records.h"
#include "support/row_name.h"

namespace varnolo {
namespace {

using testing::PrintTo;

// Dialog values with only the difficulties ticked, relation OR.
FilterDialogValues allDifficulties()
{
    FilterDialogValues v;
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = true;
    return v;
}

// Whether `module` selects the level `level` with the score `score`.
bool selects(const Module1& module, const testing::Level& level, const testing::Score& score)
{
    const std::string levelBytes = testing::levelBytes(level);
    const std::string scoreBytes = testing::scoreBytes(score);
    return module.isSelected(LevelRecord(testing::recordBytes<LevelRecord::size>(levelBytes)),
                             ScoreRecord(testing::recordBytes<ScoreRecord::size>(scoreBytes)));
}

using V = FilterDialogValues;

// The dialog a row starts from.
enum class Start {
    Initial,      // the dialog as it opens
    Difficulties, // only the six difficulties ticked, relation OR
};

// One check box set, and the text typed into its row's box, if any.
struct Entry {
    bool V::*box;
    bool ticked;
    std::string V::*text = nullptr;
    std::string typed = {};
};

struct SelectionCase {
    const char* name;
    Start start;
    std::vector<Entry> entries;
    bool relationAnd;
    // The level and its score.
    std::string author;
    std::uint8_t difficulty;
    std::uint16_t m;
    std::uint16_t s;
    std::string initials;
    bool selected;
};

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, Decides)
{
    const SelectionCase& c = GetParam();
    FilterDialogValues v = c.start == Start::Initial ? initialFilterValues() : allDifficulties();
    for (const Entry& entry : c.entries) {
        v.*entry.box = entry.ticked;
        if (entry.text)
            v.*entry.text = entry.typed;
    }
    if (c.relationAnd)
        v.optAND = true;
    Module1 module;
    module.commit(v);
    EXPECT_EQ(selects(module, {.title = "T", .author = c.author, .difficulty = c.difficulty},
                      {.m = c.m, .s = c.s, .initials = c.initials}),
              c.selected);
}

constexpr Start initial = Start::Initial;
constexpr Start difficulties = Start::Difficulties;
constexpr bool OR = false;
constexpr bool AND = true;

// clang-format off
const SelectionCase selectionCases[] = {
    //  name                                        start         entries                                                       relation  author         code  M      S      initials  selected
    {"DefaultsTakeCode0",                           initial,      {},                                                           OR,       "A",           0,    0,     0,     "",       true},
    {"DefaultsTakeCode16",                          initial,      {},                                                           OR,       "A",           16,   65535, 65535, "",       true},
    {"DefaultsRejectCode3",                         initial,      {},                                                           OR,       "A",           3,    5,     5,     "",       false},
    {"DefaultsRejectCode32",                        initial,      {},                                                           OR,       "A",           32,   5,     5,     "",       false},
    {"DefaultsRejectCode255",                       initial,      {},                                                           OR,       "A",           255,  5,     5,     "",       false},
    {"UntickedDifficultyRejects",                   initial,      {{&V::chkHard, false}},                                       OR,       "A",           8,    1,     1,     "",       false},
    {"OrWithNoCriterionRejects",                    difficulties, {},                                                           OR,       "A",           2,    1,     1,     "",       false},
    {"AndWithNoCriterionPasses",                    difficulties, {},                                                           AND,      "A",           2,    1,     1,     "",       true},
    {"OrNeedsOneCriterion",                         difficulties, {{&V::chkME, true, &V::txtME, "7"}, {&V::chkSE, true, &V::txtSE, "9"}}, OR, "A",    2,    1,     9,     "",       true},
    {"AndNeedsEveryCriterion",                      difficulties, {{&V::chkME, true, &V::txtME, "7"}, {&V::chkSE, true, &V::txtSE, "9"}}, AND, "A",   2,    1,     9,     "",       false},
    {"AuthorMatchesExactly",                        initial,      {{&V::chkAuthor, true, &V::txtAuthor, "Jim Kindley"}},        OR,       "Jim Kindley", 2,    0,     0,     "",       true},
    {"AuthorTrailingSpacesDoNotMatter",             initial,      {{&V::chkAuthor, true, &V::txtAuthor, "Jim Kindley   "}},     OR,       "Jim Kindley", 2,    0,     0,     "",       true},
    {"AuthorCaseMatters",                           initial,      {{&V::chkAuthor, true, &V::txtAuthor, "jim kindley"}},        OR,       "Jim Kindley", 2,    0,     0,     "",       false},
    {"EmptyAuthorMatchesBlankField",                initial,      {{&V::chkAuthor, true}},                                      OR,       "   ",         2,    0,     0,     "",       true},
    {"EmptyAuthorDoesNotMatchTab",                  initial,      {{&V::chkAuthor, true}},                                      OR,       "\t",          2,    0,     0,     "",       false},
    {"AuthorTypedWhileUntickedIgnored",             initial,      {{&V::chkAuthor, false, &V::txtAuthor, "Nobody"}},            OR,       "Jim Kindley", 2,    0,     0,     "",       true},
    {"InitialsMatch",                               initial,      {{&V::chkInit, true, &V::txtInit, "Duck"}},                   OR,       "A",           2,    0,     0,     "Duck",   true},
    {"InitialsDiffer",                              initial,      {{&V::chkInit, true, &V::txtInit, "Duc"}},                    OR,       "A",           2,    0,     0,     "Duck",   false},
    {"AuthorInTheFileIsAPrefixOfTheTypedOne",       initial,      {{&V::chkAuthor, true, &V::txtAuthor, "Jim Kindley"}},        OR,       "Jim",         2,    0,     0,     "",       false},
    {"TypedAuthorIsAPrefixOfTheFilesOne",           initial,      {{&V::chkAuthor, true, &V::txtAuthor, "Jim"}},                OR,       "Jim Kindley", 2,    0,     0,     "",       false},
    {"InitialsInTheFileAreAPrefixOfTheTypedOnes",   initial,      {{&V::chkInit, true, &V::txtInit, "ABC"}},                    OR,       "A",           2,    0,     0,     "AB",     false},
    {"LettersAsThresholdGiveZero",                  difficulties, {{&V::chkMG, true, &V::txtMG, "many"}},                       OR,       "A",           2,    0,     0,     "",       true},
    {"MAtMostFractionKeepsTen",                     difficulties, {{&V::chkML, true, &V::txtML, "10.5"}},                       OR,       "A",           2,    10,    0,     "",       true},
    {"MAtMostFractionDropsEleven",                  difficulties, {{&V::chkML, true, &V::txtML, "10.5"}},                       OR,       "A",           2,    11,    0,     "",       false},
    {"MEqualsFractionNeverHolds",                   difficulties, {{&V::chkME, true, &V::txtME, "10.5"}},                       OR,       "A",           2,    10,    0,     "",       false},
    {"SAtMostFractionKeepsEleven",                  difficulties, {{&V::chkSL, true, &V::txtSL, "11.5"}},                       OR,       "A",           2,    0,     11,    "",       true},
    {"SAtMostFractionDropsTwelve",                  difficulties, {{&V::chkSL, true, &V::txtSL, "11.5"}},                       OR,       "A",           2,    0,     12,    "",       false},
    {"SAtMostHugeKeepsEvery",                       difficulties, {{&V::chkSL, true, &V::txtSL, "99999999999"}},                OR,       "A",           2,    0,     65535, "",       true},
    {"SAtMostNegativeKeepsNone",                    difficulties, {{&V::chkSL, true, &V::txtSL, "-0.5"}},                       OR,       "A",           2,    0,     0,     "",       false},
    {"SumAtLeastUsesTheWholeSum",                   difficulties, {{&V::chkMSG, true, &V::txtMSG, "131070"}},                   OR,       "A",           2,    65535, 65535, "",       true},
    {"SumEquals",                                   difficulties, {{&V::chkMSE, true, &V::txtMSE, "65536"}},                    OR,       "A",           2,    65535, 1,     "",       true},
    {"SumAtMostFraction",                           difficulties, {{&V::chkMSL, true, &V::txtMSL, "20.9"}},                     OR,       "A",           2,    10,    11,    "",       false},
    {"SAtLeast",                                    difficulties, {{&V::chkSG, true, &V::txtSG, "4"}},                          OR,       "A",           2,    0,     3,     "",       false},
    // Thresholds at the ends of the counts' range, where a criterion holds for every level, for one or for none.
    {"MAtLeastTheTopHoldsForTheTop",                difficulties, {{&V::chkMG, true, &V::txtMG, "65535"}},                      OR,       "A",           2,    65535, 0,     "",       true},
    {"MAtLeastPastTheTopHoldsForNone",              difficulties, {{&V::chkMG, true, &V::txtMG, "65535.5"}},                    OR,       "A",           2,    65535, 0,     "",       false},
    {"MAtMostZeroHoldsForZero",                     difficulties, {{&V::chkML, true, &V::txtML, "0"}},                          AND,      "A",           2,    0,     7,     "",       true},
    {"SEqualsTheTop",                               difficulties, {{&V::chkSE, true, &V::txtSE, "65535"}},                      OR,       "A",           2,    0,     65535, "",       true},
    {"SumEqualsTheTop",                             difficulties, {{&V::chkMSE, true, &V::txtMSE, "131070"}},                   OR,       "A",           2,    65535, 65535, "",       true},
    {"SumAtLeastPastTheTopHoldsForNone",            difficulties, {{&V::chkMSG, true, &V::txtMSG, "131070.5"}},                 OR,       "A",           2,    65535, 65535, "",       false},
    {"SumAtMostTheTopHoldsForEvery",                difficulties, {{&V::chkMSL, true, &V::txtMSL, "131070"}, {&V::chkSE, true, &V::txtSE, "9"}}, AND, "A", 2, 65535, 9,   "",       true},
    {"AndPassesOverOneThatEveryLevelMeets",         difficulties, {{&V::chkMG, true, &V::txtMG, "0"}, {&V::chkSE, true, &V::txtSE, "9"}},  AND, "A",  2,    5,     1,     "",       false},
    {"AndStopsAtOneThatNoLevelMeets",               difficulties, {{&V::chkMG, true, &V::txtMG, "70000"}, {&V::chkSE, true, &V::txtSE, "1"}}, AND, "A", 2,   5,     1,     "",       false},
    {"OrPassesOverOneThatNoLevelMeets",             difficulties, {{&V::chkMG, true, &V::txtMG, "70000"}, {&V::chkSE, true, &V::txtSE, "1"}}, OR, "A",  2,    5,     1,     "",       true},
    {"OrStopsAtOneThatEveryLevelMeets",             difficulties, {{&V::chkSL, true, &V::txtSL, "65535"}, {&V::chkME, true, &V::txtME, "1"}}, OR, "A",  2,    5,     65535, "",       true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Selection, ::testing::ValuesIn(selectionCases),
                         [](const auto& info) { return info.param.name; });

// Each of the nine criteria alone, relation OR: a count exactly on a whole
// threshold, and one just on the failing side. The other count would pass
// where it was compared instead.
struct ThresholdCase {
    const char* name;
    bool FilterDialogValues::*box;
    std::string FilterDialogValues::*text;
    std::uint16_t m;
    std::uint16_t s;
    bool selected;
};

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, HoldsOnItsValueAndFailsJustBeside)
{
    const ThresholdCase& c = GetParam();
    FilterDialogValues v = allDifficulties();
    v.*c.box = true;
    v.*c.text = "10";
    Module1 module;
    module.commit(v);
    EXPECT_EQ(selects(module, {.title = "T", .author = "A", .difficulty = 2}, {.m = c.m, .s = c.s}),
              c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Threshold,
    ::testing::Values(ThresholdCase{"MAtLeastOn", &V::chkMG, &V::txtMG, 10, 0, true},
                      ThresholdCase{"MAtLeastBelow", &V::chkMG, &V::txtMG, 9, 50, false},
                      ThresholdCase{"MEqualsOn", &V::chkME, &V::txtME, 10, 0, true},
                      ThresholdCase{"MEqualsAbove", &V::chkME, &V::txtME, 11, 10, false},
                      ThresholdCase{"MEqualsBelow", &V::chkME, &V::txtME, 9, 10, false},
                      ThresholdCase{"MAtMostOn", &V::chkML, &V::txtML, 10, 50, true},
                      ThresholdCase{"MAtMostAbove", &V::chkML, &V::txtML, 11, 0, false},
                      ThresholdCase{"SAtLeastOn", &V::chkSG, &V::txtSG, 0, 10, true},
                      ThresholdCase{"SAtLeastBelow", &V::chkSG, &V::txtSG, 50, 9, false},
                      ThresholdCase{"SEqualsOn", &V::chkSE, &V::txtSE, 0, 10, true},
                      ThresholdCase{"SEqualsAbove", &V::chkSE, &V::txtSE, 10, 11, false},
                      ThresholdCase{"SEqualsBelow", &V::chkSE, &V::txtSE, 10, 9, false},
                      ThresholdCase{"SAtMostOn", &V::chkSL, &V::txtSL, 50, 10, true},
                      ThresholdCase{"SAtMostAbove", &V::chkSL, &V::txtSL, 0, 11, false},
                      ThresholdCase{"SumAtLeastOn", &V::chkMSG, &V::txtMSG, 4, 6, true},
                      ThresholdCase{"SumAtLeastBelow", &V::chkMSG, &V::txtMSG, 4, 5, false},
                      ThresholdCase{"SumEqualsOn", &V::chkMSE, &V::txtMSE, 4, 6, true},
                      ThresholdCase{"SumEqualsAbove", &V::chkMSE, &V::txtMSE, 4, 7, false},
                      ThresholdCase{"SumEqualsBelow", &V::chkMSE, &V::txtMSE, 3, 6, false},
                      ThresholdCase{"SumAtMostOn", &V::chkMSL, &V::txtMSL, 4, 6, true},
                      ThresholdCase{"SumAtMostAbove", &V::chkMSL, &V::txtMSL, 5, 6, false}),
    [](const auto& info) { return info.param.name; });

// Each difficulty's box alone selects the levels of its code and of no
// other.
struct DifficultyCase {
    const char* name;
    bool FilterDialogValues::*box;
    std::uint8_t code;
};

class DifficultyBox : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(DifficultyBox, SelectsItsCodeAlone)
{
    FilterDialogValues v = initialFilterValues();
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = false;
    v.*GetParam().box = true;
    Module1 module;
    module.commit(v);
    for (const std::uint8_t code : {0, 1, 2, 4, 8, 16})
        EXPECT_EQ(selects(module, {.title = "T", .author = "A", .difficulty = code}, {}),
                  code == GetParam().code)
            << "code " << int{code};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DifficultyBox,
    ::testing::Values(DifficultyCase{"NoRating", &V::chkNoRat, 0}, DifficultyCase{"Kids", &V::chkKids, 1},
                      DifficultyCase{"Easy", &V::chkEasy, 2}, DifficultyCase{"Medium", &V::chkMed, 4},
                      DifficultyCase{"Hard", &V::chkHard, 8}, DifficultyCase{"Deadly", &V::chkDead, 16}),
    [](const auto& info) { return info.param.name; });

TEST(Selection, UnsetSettingsSelectNothing)
{
    const Module1 module;
    EXPECT_FALSE(selects(module, {.title = "T", .author = "A", .difficulty = 2}, {}));
    EXPECT_FALSE(module.longLayout());
}

} // namespace
} // namespace varnolo
