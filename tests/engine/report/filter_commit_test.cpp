#include <gtest/gtest.h>

#include "engine/report/module1.h"

// GCC 12 warns falsely that a std::string assignment here may overlap (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace varnolo {
namespace {

TEST(Commit, BeforeCommitEveryFlagIsUnset)
{
    const Module1 module;
    const FilterSettings& s = module.settings();
    EXPECT_EQ(s.fMG, 0);
    EXPECT_EQ(s.fAND, 0);
    EXPECT_EQ(s.fLong, 0);
    EXPECT_EQ(s.sAuthor, "");
    EXPECT_EQ(s.vMG, 0);
}

TEST(Commit, InitialDialogValues)
{
    Module1 module;
    module.commit(initialFilterValues());
    const FilterSettings& s = module.settings();
    for (Flag on : {s.fMG, s.fSG, s.fNoRat, s.fKids, s.fEasy, s.fMed, s.fHard, s.fDead, s.fLong})
        EXPECT_EQ(on, 5);
    for (Flag off : {s.fAuthor, s.fInit, s.fME, s.fML, s.fSE, s.fSL, s.fMSG, s.fMSE, s.fMSL, s.fAND})
        EXPECT_EQ(off, 4);
    EXPECT_EQ(s.sAuthor, std::string(29, ' '));
    EXPECT_EQ(s.sInit, "    ");
    EXPECT_TRUE(module.longLayout());
}

TEST(Commit, TextOfUntickedRowsIsIgnored)
{
    FilterDialogValues v = initialFilterValues();
    v.txtAuthor = "Jim Kindley";
    v.txtInit = "Duck";
    v.txtME = "12";
    v.txtSL = "3";
    v.txtMSE = "99";
    Module1 module;
    module.commit(v);
    const FilterSettings& s = module.settings();
    EXPECT_EQ(s.sAuthor, std::string(29, ' '));
    EXPECT_EQ(s.sInit, "    ");
    EXPECT_EQ(s.vME, 0);
    EXPECT_EQ(s.vSL, 0);
    EXPECT_EQ(s.vMSE, 0);
}

TEST(Commit, TickedRowsTakeTheirTexts)
{
    FilterDialogValues v;
    v.chkAuthor = v.chkInit = v.chkME = v.chkSL = v.chkMSL = v.chkMSG = true;
    v.optAND = true;
    v.txtAuthor = "An author whose name runs past twenty-nine characters";
    v.txtInit = "AB";
    v.txtME = " 12.5 moves";
    v.txtSL = "11.5";
    v.txtMSL = "99999999999";
    v.txtMSG = "1e3";
    Module1 module;
    module.commit(v);
    const FilterSettings& s = module.settings();
    EXPECT_EQ(s.fAND, 5);
    EXPECT_EQ(s.fLong, 4);
    EXPECT_EQ(s.sAuthor, "An author whose name runs pas");
    EXPECT_EQ(s.sInit, "AB  ");
    EXPECT_EQ(s.vME, 12.5);
    EXPECT_EQ(s.vSL, 11);
    EXPECT_EQ(s.vMSL, 2147483647);
    EXPECT_EQ(s.vMSG, 1000);
    EXPECT_FALSE(module.longLayout());
}

TEST(Commit, TickedAuthorWithNoTextIsBlank)
{
    FilterDialogValues v;
    v.chkAuthor = true;
    Module1 module;
    module.commit(v);
    EXPECT_EQ(module.settings().sAuthor, std::string(29, ' '));
}

} // namespace
} // namespace varnolo
