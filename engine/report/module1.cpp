#include "engine/report/module1.h"

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/report/filter_controls.h"
#include "engine/text/leading_number.h"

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
    // Each check box and option sets its own flag.
    for (const TickControl& tick : tickControls)
        s.*tick.flag = flagOf(v.*tick.value);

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

    acceptedCodes_ = 0;
    const std::pair<Flag, Difficulty> codes[] = {
        {s.fNoRat, Difficulty::NoRating}, {s.fKids, Difficulty::Kids}, {s.fEasy, Difficulty::Easy},
        {s.fMed, Difficulty::Medium},     {s.fHard, Difficulty::Hard}, {s.fDead, Difficulty::Deadly},
    };
    for (const auto& [flag, code] : codes) {
        if (isOn(flag))
            acceptedCodes_ |= 1u << static_cast<unsigned>(code);
    }

    using Of = CountCheck::Of;
    using Holds = CountCheck::Holds;
    const std::tuple<Flag, Of, Holds, double> counts[] = {
        {s.fMG, Of::M, Holds::AtLeast, s.vMG},     {s.fME, Of::M, Holds::Equal, s.vME},
        {s.fML, Of::M, Holds::AtMost, s.vML},      {s.fSG, Of::S, Holds::AtLeast, s.vSG},
        {s.fSE, Of::S, Holds::Equal, s.vSE},       {s.fSL, Of::S, Holds::AtMost, s.vSL},
        {s.fMSG, Of::Sum, Holds::AtLeast, s.vMSG}, {s.fMSE, Of::Sum, Holds::Equal, s.vMSE},
        {s.fMSL, Of::Sum, Holds::AtMost, s.vMSL},
    };
    // A criterion that holds for every level or for none is settled here:
    // one that never decides is left out, and one that always decides
    // decides for every level that gets to it.
    const bool all = isOn(s.fAND);
    countCheckCount_ = 0;
    undecided_ = all;
    for (const auto& [flag, of, holds, value] : counts) {
        if (!isOn(flag))
            continue;
        const std::optional<bool> always = alwaysHolds(of, holds, value);
        if (!always) {
            countChecks_[countCheckCount_++] = {of, holds, value};
        } else if (*always != all) {
            undecided_ = !all;
            break;
        }
    }
}

// Whether the criterion holds for every value of M, S or M+S (true), for
// none (false), or for some only (nothing).
std::optional<bool> Module1::alwaysHolds(CountCheck::Of of, CountCheck::Holds holds, double value)
{
    const double most = of == CountCheck::Of::Sum ? 2.0 * 65535 : 65535;
    switch (holds) {
    case CountCheck::Holds::AtLeast:
        if (value <= 0)
            return true;
        if (value > most)
            return false;
        break;
    case CountCheck::Holds::AtMost:
        if (value >= most)
            return true;
        if (value < 0)
            return false;
        break;
    case CountCheck::Holds::Equal:
        if (!(value >= 0 && value <= most && value == std::floor(value)))
            return false;
        break;
    }
    return std::nullopt;
}

} // namespace varnolo
