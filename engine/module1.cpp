#include "engine/module1.h"

#include <array>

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
}

bool Module1::isSelected(const LevelRecord& level, const ScoreRecord& score) const
{
    const FilterSettings& s = settings_;
    if (isOn(s.fAuthor) && level.author.view() != s.sAuthor)
        return false;
    if (isOn(s.fInit) && score.initials.view() != s.sInit)
        return false;
    return acceptsDifficulty(level.difficulty) && passesCounts(score);
}

bool Module1::acceptsDifficulty(std::uint8_t code) const
{
    const FilterSettings& s = settings_;
    switch (static_cast<Difficulty>(code)) {
    case Difficulty::NoRating: return isOn(s.fNoRat);
    case Difficulty::Kids: return isOn(s.fKids);
    case Difficulty::Easy: return isOn(s.fEasy);
    case Difficulty::Medium: return isOn(s.fMed);
    case Difficulty::Hard: return isOn(s.fHard);
    case Difficulty::Deadly: return isOn(s.fDead);
    }
    return false;
}

bool Module1::passesCounts(const ScoreRecord& score) const
{
    const FilterSettings& s = settings_;
    const double m = score.m;
    const double sv = score.s;
    const double sum = score.sum();
    struct Criterion {
        Flag flag;
        bool holds;
    };
    const std::array<Criterion, 9> criteria{{
        {s.fMG, m >= s.vMG},
        {s.fME, m == s.vME},
        {s.fML, m <= s.vML},
        {s.fSG, sv >= s.vSG},
        {s.fSE, sv == s.vSE},
        {s.fSL, sv <= s.vSL},
        {s.fMSG, sum >= s.vMSG},
        {s.fMSE, sum == s.vMSE},
        {s.fMSL, sum <= s.vMSL},
    }};

    const bool all = isOn(s.fAND);
    for (const Criterion& c : criteria) {
        if (!isOn(c.flag))
            continue;
        if (all && !c.holds)
            return false;
        if (!all && c.holds)
            return true;
    }
    return all;
}

} // namespace varnolo
