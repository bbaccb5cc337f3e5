#include "engine/module1.h"

#include <utility>

#include "engine/leading_number.h"

namespace varnolo {

namespace {

Flag flagOf(bool checked)
{
    return checked ? flagOn : flagOff;
}

double thresholdOf(Flag flag, const std::string& text)
{
    return isOn(flag) ? leadingNumber(text) : 0.0;
}

} // namespace

FilterDialogValues initialFilterValues()
{
    return {
        .chkMG = true,
        .chkSG = true,
        .chkNoRat = true,
        .chkKids = true,
        .chkEasy = true,
        .chkMed = true,
        .chkHard = true,
        .chkDead = true,
        .optLong = true,
        .txtMG = "0",
        .txtSG = "0",
    };
}

void Module1::commit(const FilterDialogValues& v)
{
    FilterSettings& s = settings_;
    s.fAuthor = flagOf(v.chkAuthor);
    s.fInit = flagOf(v.chkInit);
    s.fMG = flagOf(v.chkMG);
    s.fME = flagOf(v.chkME);
    s.fML = flagOf(v.chkML);
    s.fSG = flagOf(v.chkSG);
    s.fSE = flagOf(v.chkSE);
    s.fSL = flagOf(v.chkSL);
    s.fMSG = flagOf(v.chkMSG);
    s.fMSE = flagOf(v.chkMSE);
    s.fMSL = flagOf(v.chkMSL);
    s.fNoRat = flagOf(v.chkNoRat);
    s.fKids = flagOf(v.chkKids);
    s.fEasy = flagOf(v.chkEasy);
    s.fMed = flagOf(v.chkMed);
    s.fHard = flagOf(v.chkHard);
    s.fDead = flagOf(v.chkDead);
    s.fAND = flagOf(v.optAND);

    s.sAuthor = fixedWidth(isOn(s.fAuthor) ? v.txtAuthor : std::string(), LevelRecord::nameWidth);
    s.sInit = fixedWidth(isOn(s.fInit) ? v.txtInit : std::string(), ScoreRecord::initialsWidth);

    s.vMG = thresholdOf(s.fMG, v.txtMG);
    s.vME = thresholdOf(s.fME, v.txtME);
    s.vML = thresholdOf(s.fML, v.txtML);
    s.vSG = thresholdOf(s.fSG, v.txtSG);
    s.vSE = thresholdOf(s.fSE, v.txtSE);
    // S and M+S are whole numbers, so "at most x" is "at most x rounded down".
    s.vSL = floorToInt32(thresholdOf(s.fSL, v.txtSL));
    s.vMSG = thresholdOf(s.fMSG, v.txtMSG);
    s.vMSE = thresholdOf(s.fMSE, v.txtMSE);
    s.vMSL = floorToInt32(thresholdOf(s.fMSL, v.txtMSL));

    s.fLong = flagOf(v.optLong);

    acceptedCodes_ = 0;
    const std::pair<Flag, Difficulty> codes[] = {
        {s.fNoRat, Difficulty::NoRating}, {s.fKids, Difficulty::Kids}, {s.fEasy, Difficulty::Easy},
        {s.fMed, Difficulty::Medium},     {s.fHard, Difficulty::Hard}, {s.fDead, Difficulty::Deadly},
    };
    for (const auto& [flag, code] : codes) {
        if (isOn(flag))
            acceptedCodes_ |= 1u << static_cast<unsigned>(code);
    }
}

bool Module1::isSelected(const LevelRecord& level, const ScoreRecord& score) const
{
    const FilterSettings& s = settings_;
    if (isOn(s.fAuthor) && !level.author().matches(s.sAuthor))
        return false;
    if (isOn(s.fInit) && !score.initials().matches(s.sInit))
        return false;
    const std::uint8_t code = level.difficulty();
    return code < 32 && (acceptedCodes_ >> code & 1) && passesCounts(score);
}

bool Module1::passesCounts(const ScoreRecord& score) const
{
    const FilterSettings& s = settings_;
    const double m = score.m();
    const double sv = score.s();
    const double sum = score.sum();
    const bool all = isOn(s.fAND);
    // With AND the first active criterion that fails decides, with OR the
    // first that holds; a criterion is looked at only when it is active.
    bool decided = false;
    const auto check = [&](Flag flag, auto holds) {
        if (!decided && isOn(flag) && holds() != all)
            decided = true;
    };
    check(s.fMG, [&] { return m >= s.vMG; });
    check(s.fME, [&] { return m == s.vME; });
    check(s.fML, [&] { return m <= s.vML; });
    check(s.fSG, [&] { return sv >= s.vSG; });
    check(s.fSE, [&] { return sv == s.vSE; });
    check(s.fSL, [&] { return sv <= s.vSL; });
    check(s.fMSG, [&] { return sum >= s.vMSG; });
    check(s.fMSE, [&] { return sum == s.vMSE; });
    check(s.fMSL, [&] { return sum <= s.vMSL; });
    return decided != all;
}

} // namespace varnolo
