// The Filter's values as the page's script and the engine pass them: each
// control by its name, the name the page's control has too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/module1.h"

namespace varnolo {

// One "name=length:value" after another, a check box's or option's value
// "1" or "0", a text box's its bytes in the game's code page:
// "chkAuthor=1:0txtAuthor=5:Smith…".
std::string filterValuesText(const FilterDialogValues& values);

// The values of such a text; nothing when it names a control that is not
// there, or is cut short. Controls it leaves out keep the initial values.
std::optional<FilterDialogValues> filterValuesFrom(std::string_view text);

} // namespace varnolo
