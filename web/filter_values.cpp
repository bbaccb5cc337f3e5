#include "web/filter_values.h"

#include <charconv>

#include "engine/text/code_page.h"

namespace varnolo {

namespace {

using V = FilterDialogValues;

struct Tick {
    std::string_view name;
    bool V::*member;
};

struct Text {
    std::string_view name;
    std::string V::*member;
    bool V::*tick; // the box that makes the text count
    std::string_view caption;
};

const Tick ticks[] = {
    {"chkAuthor", &V::chkAuthor}, {"chkInit", &V::chkInit}, {"chkMG", &V::chkMG},
    {"chkME", &V::chkME},         {"chkML", &V::chkML},     {"chkSG", &V::chkSG},
    {"chkSE", &V::chkSE},         {"chkSL", &V::chkSL},     {"chkMSG", &V::chkMSG},
    {"chkMSE", &V::chkMSE},       {"chkMSL", &V::chkMSL},   {"chkNoRat", &V::chkNoRat},
    {"chkKids", &V::chkKids},     {"chkEasy", &V::chkEasy}, {"chkMed", &V::chkMed},
    {"chkHard", &V::chkHard},     {"chkDead", &V::chkDead}, {"optAND", &V::optAND},
    {"optLong", &V::optLong},
};

const Text texts[] = {
    {"txtAuthor", &V::txtAuthor, &V::chkAuthor, "Author"},
    {"txtInit", &V::txtInit, &V::chkInit, "Initial"},
    {"txtMG", &V::txtMG, &V::chkMG, "M >="},
    {"txtME", &V::txtME, &V::chkME, "M ="},
    {"txtML", &V::txtML, &V::chkML, "M <="},
    {"txtSG", &V::txtSG, &V::chkSG, "S >="},
    {"txtSE", &V::txtSE, &V::chkSE, "S ="},
    {"txtSL", &V::txtSL, &V::chkSL, "S <="},
    {"txtMSG", &V::txtMSG, &V::chkMSG, "M+S >="},
    {"txtMSE", &V::txtMSE, &V::chkMSE, "M+S ="},
    {"txtMSL", &V::txtMSL, &V::chkMSL, "M+S <="},
};

template <typename Row, std::size_t N>
const Row* named(const Row (&rows)[N], std::string_view name)
{
    for (const Row& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

void appendJsonString(std::string& out, std::u16string_view text)
{
    out += '"';
    for (const char16_t unit : text) {
        if (unit == u'"' || unit == u'\\' || unit < 0x20 || unit >= 0x80) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(unit >> shift) & 0xF];
        } else {
            out += static_cast<char>(unit);
        }
    }
    out += '"';
}

} // namespace

std::string filterValuesJson(const FilterDialogValues& values)
{
    std::string json = "{";
    for (const Tick& tick : ticks)
        json.append("\"").append(tick.name).append("\":").append(values.*tick.member ? "true," : "false,");
    for (const Text& text : texts) {
        json.append("\"").append(text.name).append("\":");
        appendJsonString(json, fromCodePage(values.*text.member));
        json += ',';
    }
    json.back() = '}';
    return json;
}

std::variant<std::monostate, FilterDialogValues, UnwritableText> filterValuesFrom(std::string_view text)
{
    FilterDialogValues values = initialFilterValues();
    std::u16string typed[std::size(texts)];
    for (std::size_t i = 0; i < std::size(texts); ++i)
        typed[i] = fromCodePage(values.*texts[i].member);
    while (!text.empty()) {
        const auto equals = text.find('=');
        const auto colon = text.find(':');
        if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals)
            return {};
        const std::string_view name = text.substr(0, equals);
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(text.data() + equals + 1, text.data() + colon, length);
        if (error != std::errc() || end != text.data() + colon || text.size() - colon - 1 < length)
            return {};
        const std::string_view value = text.substr(colon + 1, length);
        if (const Tick* tick = named(ticks, name)) {
            if (value != "0" && value != "1")
                return {};
            values.*tick->member = value == "1";
        } else if (const Text* box = named(texts, name); box && length % 2 == 0) {
            std::u16string& units = typed[box - texts];
            units.clear();
            for (std::size_t i = 0; i < length; i += 2)
                units += static_cast<char16_t>(static_cast<unsigned char>(value[i]) |
                                               static_cast<unsigned char>(value[i + 1]) << 8);
        } else {
            return {};
        }
        text.remove_prefix(colon + 1 + length);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const Text& box = texts[i];
        if (values.*box.tick)
            if (const auto character = firstUnwritable(typed[i]))
                return UnwritableText{std::string(box.name), std::string(box.caption), *character};
        values.*box.member = toCodePage(typed[i]);
    }
    return values;
}

} // namespace varnolo
