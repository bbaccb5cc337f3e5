// The user's filter, as the filter dialog commits it, and the selection of
// the levels that go into the report.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/report/records.h"

namespace varnolo {

// A flag holds its control's value plus 4: 5 is on, 4 is off. A flag that
// was never committed holds 0, which is off as well.
using Flag = std::int16_t;

constexpr Flag flagOn = 5;
constexpr Flag flagOff = 4;

constexpr bool isOn(Flag flag)
{
    return flag == flagOn;
}

struct FilterSettings {
    Flag fAuthor = 0;
    Flag fInit = 0;
    Flag fMG = 0;
    Flag fME = 0;
    Flag fML = 0;
    Flag fSG = 0;
    Flag fSE = 0;
    Flag fSL = 0;
    Flag fMSG = 0;
    Flag fMSE = 0;
    Flag fMSL = 0;
    Flag fNoRat = 0;
    Flag fKids = 0;
    Flag fEasy = 0;
    Flag fMed = 0;
    Flag fHard = 0;
    Flag fDead = 0;
    Flag fAND = 0;
    std::string sAuthor; // 29 characters once committed
    std::string sInit;   // 4 characters once committed
    double vMG = 0;
    double vME = 0;
    double vML = 0;
    double vSG = 0;
    double vSE = 0;
    std::int32_t vSL = 0;
    double vMSG = 0;
    double vMSE = 0;
    std::int32_t vMSL = 0;
    Flag fLong = 0;
};

// The filter dialog's values, control by control, as its OK hands them over;
// filter_controls.h names the control of each.
struct FilterDialogValues {
    bool chkAuthor = false;
    bool chkInit = false;
    bool chkMG = false;
    bool chkME = false;
    bool chkML = false;
    bool chkSG = false;
    bool chkSE = false;
    bool chkSL = false;
    bool chkMSG = false;
    bool chkMSE = false;
    bool chkMSL = false;
    bool chkNoRat = false;
    bool chkKids = false;
    bool chkEasy = false;
    bool chkMed = false;
    bool chkHard = false;
    bool chkDead = false;
    bool optAND = false;
    bool optLong = false;
    std::string txtAuthor;
    std::string txtInit;
    std::string txtMG;
    std::string txtME;
    std::string txtML;
    std::string txtSG;
    std::string txtSE;
    std::string txtSL;
    std::string txtMSG;
    std::string txtMSE;
    std::string txtMSL;
};

// The filter dialog's values as it opens: M >= 0 and S >= 0 ticked with 0,
// relation OR, all six difficulties ticked, the long layout. Every level
// with a known difficulty is listed.
FilterDialogValues initialFilterValues();

// Holds the one filter of a report run.
class Module1 {
public:
    const FilterSettings& settings() const { return settings_; }

    // Fills the settings from the dialog's values. Text in a row whose box is
    // not ticked is ignored.
    void commit(const FilterDialogValues& values);

    // Whether a level with these records goes into the report. It is asked
    // of every level, so it is here, where the report's loop can take it in.
    bool isSelected(const LevelRecord& level, const ScoreRecord& score) const
    {
        const FilterSettings& s = settings_;
        if (isOn(s.fAuthor) && !level.author().matches(s.sAuthor))
            return false;
        if (isOn(s.fInit) && !score.initials().matches(s.sInit))
            return false;
        const std::uint8_t code = level.difficulty();
        return code < 32 && (acceptedCodes_ >> code & 1) && passesCounts(score);
    }

    bool longLayout() const { return isOn(settings_.fLong); }

private:
    // An active criterion on M, S or M+S.
    struct CountCheck {
        enum class Of : std::uint8_t { M, S, Sum } of;
        enum class Holds : std::uint8_t { AtLeast, Equal, AtMost } holds;
        double value;
    };

    static std::optional<bool> alwaysHolds(CountCheck::Of of, CountCheck::Holds holds, double value);

    // With AND the first active criterion that fails decides, with OR the
    // first that holds; only the active ones are looked at, in the settings'
    // order, and of those only the ones that hold for some levels only.
    bool passesCounts(const ScoreRecord& score) const
    {
        const bool all = isOn(settings_.fAND);
        for (int i = 0; i < countCheckCount_; ++i) {
            const CountCheck& check = countChecks_[i];
            const double value = check.of == CountCheck::Of::M   ? score.m()
                                 : check.of == CountCheck::Of::S ? score.s()
                                                                 : score.sum();
            const bool holds = check.holds == CountCheck::Holds::AtLeast ? value >= check.value
                               : check.holds == CountCheck::Holds::Equal ? value == check.value
                                                                         : value <= check.value;
            if (holds != all)
                return !all;
        }
        return undecided_;
    }

    FilterSettings settings_;
    // The difficulty codes the settings accept, one bit per code 0 to 16.
    std::uint32_t acceptedCodes_ = 0;
    // The active criteria on the counts that hold for some levels only, in
    // the settings' order, and the outcome for a level none of them decides.
    std::array<CountCheck, 9> countChecks_{};
    int countCheckCount_ = 0;
    bool undecided_ = false;
};

} // namespace varnolo
