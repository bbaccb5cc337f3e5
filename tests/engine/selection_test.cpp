#include <functional>

#include <gtest/gtest.h>

#include "engine/module1.h"
#include "support/game_records.h"

namespace varnolo {
namespace {

// Dialog values with only the difficulties ticked, relation OR.
FilterDialogValues allDifficulties()
{
    FilterDialogValues v;
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = true;
    return v;
}

struct SelectionCase {
    const char* name;
    std::function<void(FilterDialogValues&)> filter;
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
    FilterDialogValues v = allDifficulties();
    c.filter(v);
    Module1 module;
    module.commit(v);
    const std::string level =
        testing::levelBytes({.title = "T", .author = c.author, .difficulty = c.difficulty});
    const std::string score = testing::scoreBytes({.m = c.m, .s = c.s, .initials = c.initials});
    EXPECT_EQ(module.isSelected(LevelRecord(testing::recordBytes<LevelRecord::size>(level)),
                                ScoreRecord(testing::recordBytes<ScoreRecord::size>(score))),
              c.selected);
}

void defaults(FilterDialogValues& v)
{
    v = initialFilterValues();
}

auto only(bool FilterDialogValues::*box, std::string FilterDialogValues::*text, std::string value,
          bool all = false)
{
    return [=](FilterDialogValues& v) {
        v.*box = true;
        v.*text = value;
        v.optAND = all;
    };
}

using V = FilterDialogValues;

INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    ::
        testing::
            Values(
                SelectionCase{"DefaultsTakeCode0", defaults, "A", 0, 0, 0, "", true},
                SelectionCase{"DefaultsTakeCode16", defaults, "A", 16, 65535, 65535, "", true},
                SelectionCase{"DefaultsRejectCode3", defaults, "A", 3, 5, 5, "", false},
                SelectionCase{"DefaultsRejectCode32", defaults, "A", 32, 5, 5, "", false},
                SelectionCase{"DefaultsRejectCode255", defaults, "A", 255, 5, 5, "", false},
                SelectionCase{"UntickedDifficultyRejects",
                              [](V& v) {
                                  defaults(v);
                                  v.chkHard = false;
                              },
                              "A", 8, 1, 1, "", false},
                SelectionCase{"OrWithNoCriterionRejects", [](V&) {}, "A", 2, 1, 1, "", false},
                SelectionCase{"AndWithNoCriterionPasses", [](V& v) { v.optAND = true; }, "A", 2, 1, 1, "",
                              true},
                SelectionCase{"OrNeedsOneCriterion",
                              [](V& v) {
                                  v.chkME = v.chkSE = true;
                                  v.txtME = "7";
                                  v.txtSE = "9";
                              },
                              "A", 2, 1, 9, "", true},
                SelectionCase{"AndNeedsEveryCriterion",
                              [](V& v) {
                                  v.chkME = v.chkSE = v.optAND = true;
                                  v.txtME = "7";
                                  v.txtSE = "9";
                              },
                              "A", 2, 1, 9, "", false},
                SelectionCase{"AuthorMatchesExactly",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                                  v.txtAuthor = "Jim Kindley";
                              },
                              "Jim Kindley", 2, 0, 0, "", true},
                SelectionCase{"AuthorTrailingSpacesDoNotMatter",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                                  v.txtAuthor = "Jim Kindley   ";
                              },
                              "Jim Kindley", 2, 0, 0, "", true},
                SelectionCase{"AuthorCaseMatters",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                                  v.txtAuthor = "jim kindley";
                              },
                              "Jim Kindley", 2, 0, 0, "", false},
                SelectionCase{"EmptyAuthorMatchesBlankField",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                              },
                              "   ", 2, 0, 0, "", true},
                SelectionCase{"EmptyAuthorDoesNotMatchTab",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                              },
                              "\t", 2, 0, 0, "", false},
                SelectionCase{"AuthorTypedWhileUntickedIgnored",
                              [](V& v) {
                                  defaults(v);
                                  v.txtAuthor = "Nobody";
                              },
                              "Jim Kindley", 2, 0, 0, "", true},
                SelectionCase{"InitialsMatch",
                              [](V& v) {
                                  defaults(v);
                                  v.chkInit = true;
                                  v.txtInit = "Duck";
                              },
                              "A", 2, 0, 0, "Duck", true},
                SelectionCase{
                    "InitialsDiffer",
                    [](V& v) {
                        defaults(v);
                        v.chkInit = true;
                        v.txtInit = "Duc";
                    },
                    "A", 2, 0, 0, "Duck", false},
                SelectionCase{"AuthorInTheFileIsAPrefixOfTheTypedOne",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                                  v.txtAuthor = "Jim Kindley";
                              },
                              "Jim", 2, 0, 0, "", false},
                SelectionCase{"TypedAuthorIsAPrefixOfTheFilesOne",
                              [](V& v) {
                                  defaults(v);
                                  v.chkAuthor = true;
                                  v.txtAuthor = "Jim";
                              },
                              "Jim Kindley", 2, 0, 0, "", false},
                SelectionCase{"InitialsInTheFileAreAPrefixOfTheTypedOnes",
                              [](V& v) {
                                  defaults(v);
                                  v.chkInit = true;
                                  v.txtInit = "ABC";
                              },
                              "A", 2, 0, 0, "AB", false},
                SelectionCase{"LettersAsThresholdGiveZero", only(&V::chkMG, &V::txtMG, "many"), "A", 2, 0, 0,
                              "", true},
                SelectionCase{"MAtMostFractionKeepsTen", only(&V::chkML, &V::txtML, "10.5"), "A", 2, 10, 0,
                              "", true},
                SelectionCase{"MAtMostFractionDropsEleven", only(&V::chkML, &V::txtML, "10.5"), "A", 2, 11, 0,
                              "", false},
                SelectionCase{"MEqualsFractionNeverHolds", only(&V::chkME, &V::txtME, "10.5"), "A", 2, 10, 0,
                              "", false},
                SelectionCase{"SAtMostFractionKeepsEleven", only(&V::chkSL, &V::txtSL, "11.5"), "A", 2, 0, 11,
                              "", true},
                SelectionCase{"SAtMostFractionDropsTwelve", only(&V::chkSL, &V::txtSL, "11.5"), "A", 2, 0, 12,
                              "", false},
                SelectionCase{"SAtMostHugeKeepsEvery", only(&V::chkSL, &V::txtSL, "99999999999"), "A", 2, 0,
                              65535, "", true},
                SelectionCase{"SAtMostNegativeKeepsNone", only(&V::chkSL, &V::txtSL, "-0.5"), "A", 2, 0, 0,
                              "", false},
                SelectionCase{"SumAtLeastUsesTheWholeSum", only(&V::chkMSG, &V::txtMSG, "131070"), "A", 2,
                              65535, 65535, "", true},
                SelectionCase{"SumEquals", only(&V::chkMSE, &V::txtMSE, "65536"), "A", 2, 65535, 1, "", true},
                SelectionCase{"SumAtMostFraction", only(&V::chkMSL, &V::txtMSL, "20.9"), "A", 2, 10, 11, "",
                              false},
                SelectionCase{"SAtLeast", only(&V::chkSG, &V::txtSG, "4"), "A", 2, 0, 3, "", false}),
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
    const std::string level = testing::levelBytes({.title = "T", .author = "A", .difficulty = 2});
    const std::string score = testing::scoreBytes({.m = c.m, .s = c.s});
    EXPECT_EQ(module.isSelected(LevelRecord(testing::recordBytes<LevelRecord::size>(level)),
                                ScoreRecord(testing::recordBytes<ScoreRecord::size>(score))),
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

TEST(Selection, UnsetSettingsSelectNothing)
{
    const Module1 module;
    const std::string level = testing::levelBytes({.title = "T", .author = "A", .difficulty = 2});
    const std::string score = testing::scoreBytes({});
    EXPECT_FALSE(module.isSelected(LevelRecord(testing::recordBytes<LevelRecord::size>(level)),
                                   ScoreRecord(testing::recordBytes<ScoreRecord::size>(score))));
    EXPECT_FALSE(module.longLayout());
}

} // namespace
} // namespace varnolo
