#include "web/filter_values.h"

#include <charconv>

#include "engine/report/filter_controls.h"
#include "engine/text/code_page.h"

namespace varnolo {

namespace {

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

// A control's name in JSON; the names need no escapes.
std::string quoted(std::string_view name)
{
    return "\"" + std::string(name) + "\"";
}

void appendItem(std::string& list, const std::string& item)
{
    list.append(list.empty() ? "" : ",").append(item);
}

} // namespace

std::string filterControlsJson()
{
    std::string ticks;
    std::string texts;
    std::string otherwise;
    for (const TickControl& tick : tickControls) {
        appendItem(ticks, quoted(tick.name));
        if (!tick.otherwise.empty())
            appendItem(otherwise, quoted(tick.name) + ":" + quoted(tick.otherwise));
    }
    for (const TextControl& text : textControls)
        appendItem(texts, quoted(text.name));
    return "{\"ticks\":[" + ticks + "],\"texts\":[" + texts + "],\"otherwise\":{" + otherwise + "}}";
}

std::string filterValuesJson(const FilterDialogValues& values)
{
    std::string json = "{";
    for (const TickControl& tick : tickControls)
        json.append("\"").append(tick.name).append("\":").append(values.*tick.value ? "true," : "false,");
    for (const TextControl& text : textControls) {
        json.append("\"").append(text.name).append("\":");
        appendJsonString(json, fromCodePage(values.*text.value));
        json += ',';
    }
    json.back() = '}';
    return json;
}

std::variant<std::monostate, FilterDialogValues, UnwritableText> filterValuesFrom(std::string_view text)
{
    FilterDialogValues values = initialFilterValues();
    std::u16string typed[std::size(textControls)];
    for (std::size_t i = 0; i < std::size(textControls); ++i)
        typed[i] = fromCodePage(values.*textControls[i].value);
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
        if (const TickControl* tick = findControl(tickControls, name)) {
            if (value != "0" && value != "1")
                return {};
            values.*tick->value = value == "1";
        } else if (const TextControl* box = findControl(textControls, name); box && length % 2 == 0) {
            std::u16string& units = typed[box - textControls];
            units.clear();
            for (std::size_t i = 0; i < length; i += 2)
                units += static_cast<char16_t>(static_cast<unsigned char>(value[i]) |
                                               static_cast<unsigned char>(value[i + 1]) << 8);
        } else {
            return {};
        }
        text.remove_prefix(colon + 1 + length);
    }
    for (std::size_t i = 0; i < std::size(textControls); ++i) {
        const TextControl& box = textControls[i];
        if (values.*box.countsWhen)
            if (const auto character = firstUnwritable(typed[i]))
                return UnwritableText{std::string(box.name), std::string(box.caption), *character};
        values.*box.value = toCodePage(typed[i]);
    }
    return values;
}

} // namespace varnolo
