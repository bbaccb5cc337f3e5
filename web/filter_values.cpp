#include "web/filter_values.h"

#include <charconv>
#include <variant>

namespace varnolo {

namespace {

using V = FilterDialogValues;
using Member = std::variant<bool V::*, std::string V::*>;

struct Control {
    std::string_view name;
    Member member;
};

const Control controls[] = {
    {"chkAuthor", &V::chkAuthor}, {"chkInit", &V::chkInit},   {"chkMG", &V::chkMG},
    {"chkME", &V::chkME},         {"chkML", &V::chkML},       {"chkSG", &V::chkSG},
    {"chkSE", &V::chkSE},         {"chkSL", &V::chkSL},       {"chkMSG", &V::chkMSG},
    {"chkMSE", &V::chkMSE},       {"chkMSL", &V::chkMSL},     {"chkNoRat", &V::chkNoRat},
    {"chkKids", &V::chkKids},     {"chkEasy", &V::chkEasy},   {"chkMed", &V::chkMed},
    {"chkHard", &V::chkHard},     {"chkDead", &V::chkDead},   {"optAND", &V::optAND},
    {"optLong", &V::optLong},     {"txtAuthor", &V::txtAuthor}, {"txtInit", &V::txtInit},
    {"txtMG", &V::txtMG},         {"txtME", &V::txtME},       {"txtML", &V::txtML},
    {"txtSG", &V::txtSG},         {"txtSE", &V::txtSE},       {"txtSL", &V::txtSL},
    {"txtMSG", &V::txtMSG},       {"txtMSE", &V::txtMSE},     {"txtMSL", &V::txtMSL},
};

const Control* controlNamed(std::string_view name)
{
    for (const Control& control : controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

} // namespace

std::string filterValuesText(const FilterDialogValues& values)
{
    std::string text;
    for (const Control& control : controls) {
        const std::string value = std::holds_alternative<bool V::*>(control.member)
                                      ? std::string(values.*std::get<bool V::*>(control.member) ? "1" : "0")
                                      : values.*std::get<std::string V::*>(control.member);
        text.append(control.name).append("=").append(std::to_string(value.size())).append(":").append(value);
    }
    return text;
}

std::optional<FilterDialogValues> filterValuesFrom(std::string_view text)
{
    FilterDialogValues values = initialFilterValues();
    while (!text.empty()) {
        const auto equals = text.find('=');
        const auto colon = text.find(':');
        if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals)
            return std::nullopt;
        const Control* control = controlNamed(text.substr(0, equals));
        std::size_t length = 0;
        const char* digits = text.data() + equals + 1;
        const auto [end, error] = std::from_chars(digits, text.data() + colon, length);
        if (!control || error != std::errc() || end != text.data() + colon || text.size() - colon - 1 < length)
            return std::nullopt;
        const std::string_view value = text.substr(colon + 1, length);
        if (std::holds_alternative<bool V::*>(control->member)) {
            if (value != "0" && value != "1")
                return std::nullopt;
            values.*std::get<bool V::*>(control->member) = value == "1";
        } else {
            values.*std::get<std::string V::*>(control->member) = std::string(value);
        }
        text.remove_prefix(colon + 1 + length);
    }
    return values;
}

} // namespace varnolo
