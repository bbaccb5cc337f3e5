// The Filter's values as the page's script and the engine pass them: each
// control by its name, the name of the page's control too.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/report/module1.h"

namespace varnolo {

// The names of the Filter's controls (filter_controls.h), as JSON for the
// script: {"ticks":["chkAuthor",…],"texts":["txtAuthor",…],
// "otherwise":{"optAND":"optOR",…}}, the last the other option of each
// option's group.
std::string filterControlsJson();

// The Filter's values as it opens, as JSON for the script:
// {"chkAuthor":false,…,"txtMG":"0",…}.
std::string filterValuesJson(const FilterDialogValues& values);

// A typed text that the game's code page cannot hold, in a box that counts.
struct UnwritableText {
    std::string control; // "txtAuthor"
    std::string caption; // "Author", as messages name the box
    char32_t character;  // the first character the code page has not
};

// The values of `text`: one "name=length:value" after another, a check
// box's or an option's value "1" or "0", a text box's its text in UTF-16
// (little-endian), `length` bytes of it; controls it leaves out keep their
// initial values. Texts become the game's code page, as the programs
// convert them. Nothing when the text is not of that form.
std::variant<std::monostate, FilterDialogValues, UnwritableText> filterValuesFrom(std::string_view text);

} // namespace varnolo
