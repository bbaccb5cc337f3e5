// The filter dialog's controls by name, one row each: the value of
// FilterDialogValues that each gives, and what the commit makes of it. The
// Filter window finds its controls by these names, the web page names its
// own after them, and varnolo-report's options stand for them.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "engine/report/module1.h"

namespace varnolo {

// A check box, or the option button that stands for its group.
struct TickControl {
    std::string_view name; // "chkMG"
    bool FilterDialogValues::*value;
    Flag FilterSettings::*flag; // the flag the commit sets from it
    // The other option of the group, selected when the value is off; empty
    // for a check box.
    std::string_view otherwise = {};
};

// A text box.
struct TextControl {
    std::string_view name; // "txtMG"
    std::string FilterDialogValues::*value;
    bool FilterDialogValues::*countsWhen; // the tick without which its text is ignored
    std::string_view caption;             // "M >=", as messages name the box
};

// In the order of the settings' fields.
inline constexpr TickControl tickControls[] = {
    {"chkAuthor", &FilterDialogValues::chkAuthor, &FilterSettings::fAuthor},
    {"chkInit", &FilterDialogValues::chkInit, &FilterSettings::fInit},
    {"chkMG", &FilterDialogValues::chkMG, &FilterSettings::fMG},
    {"chkME", &FilterDialogValues::chkME, &FilterSettings::fME},
    {"chkML", &FilterDialogValues::chkML, &FilterSettings::fML},
    {"chkSG", &FilterDialogValues::chkSG, &FilterSettings::fSG},
    {"chkSE", &FilterDialogValues::chkSE, &FilterSettings::fSE},
    {"chkSL", &FilterDialogValues::chkSL, &FilterSettings::fSL},
    {"chkMSG", &FilterDialogValues::chkMSG, &FilterSettings::fMSG},
    {"chkMSE", &FilterDialogValues::chkMSE, &FilterSettings::fMSE},
    {"chkMSL", &FilterDialogValues::chkMSL, &FilterSettings::fMSL},
    {"chkNoRat", &FilterDialogValues::chkNoRat, &FilterSettings::fNoRat},
    {"chkKids", &FilterDialogValues::chkKids, &FilterSettings::fKids},
    {"chkEasy", &FilterDialogValues::chkEasy, &FilterSettings::fEasy},
    {"chkMed", &FilterDialogValues::chkMed, &FilterSettings::fMed},
    {"chkHard", &FilterDialogValues::chkHard, &FilterSettings::fHard},
    {"chkDead", &FilterDialogValues::chkDead, &FilterSettings::fDead},
    {"optAND", &FilterDialogValues::optAND, &FilterSettings::fAND, "optOR"},
    {"optLong", &FilterDialogValues::optLong, &FilterSettings::fLong, "optShort"},
};

inline constexpr TextControl textControls[] = {
    {"txtAuthor", &FilterDialogValues::txtAuthor, &FilterDialogValues::chkAuthor, "Author"},
    {"txtInit", &FilterDialogValues::txtInit, &FilterDialogValues::chkInit, "Initial"},
    {"txtMG", &FilterDialogValues::txtMG, &FilterDialogValues::chkMG, "M >="},
    {"txtME", &FilterDialogValues::txtME, &FilterDialogValues::chkME, "M ="},
    {"txtML", &FilterDialogValues::txtML, &FilterDialogValues::chkML, "M <="},
    {"txtSG", &FilterDialogValues::txtSG, &FilterDialogValues::chkSG, "S >="},
    {"txtSE", &FilterDialogValues::txtSE, &FilterDialogValues::chkSE, "S ="},
    {"txtSL", &FilterDialogValues::txtSL, &FilterDialogValues::chkSL, "S <="},
    {"txtMSG", &FilterDialogValues::txtMSG, &FilterDialogValues::chkMSG, "M+S >="},
    {"txtMSE", &FilterDialogValues::txtMSE, &FilterDialogValues::chkMSE, "M+S ="},
    {"txtMSL", &FilterDialogValues::txtMSL, &FilterDialogValues::chkMSL, "M+S <="},
};

// The place of the control `name` among `controls`; N where there is none.
template <typename Control, std::size_t N>
constexpr std::size_t placeOfControl(const Control (&controls)[N], std::string_view name)
{
    std::size_t at = 0;
    while (at < N && controls[at].name != name)
        ++at;
    return at;
}

// The row of the control `name` among `controls`, if there is one.
template <typename Control, std::size_t N>
const Control* findControl(const Control (&controls)[N], std::string_view name)
{
    const std::size_t at = placeOfControl(controls, name);
    return at < N ? &controls[at] : nullptr;
}

// The row of a control that the code names: a name of none stops the build.
// (By its place: with the sanitizers' null checks an object's address is no
// constant that compares with null.)
consteval const TickControl& tickControl(std::string_view name)
{
    const std::size_t at = placeOfControl(tickControls, name);
    if (at == std::size(tickControls))
        throw "no check box or option of that name";
    return tickControls[at];
}

consteval const TextControl& textControl(std::string_view name)
{
    const std::size_t at = placeOfControl(textControls, name);
    if (at == std::size(textControls))
        throw "no text box of that name";
    return textControls[at];
}

} // namespace varnolo
