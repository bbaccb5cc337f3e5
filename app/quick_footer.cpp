#include "app/quick_footer.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "app/footer_table.h"
#include "engine/text/code_page.h"

namespace varnolo {

namespace {

using namespace footer_table;
#include "footer_locale_table.inc"

std::string_view nameOf(const Row& row)
{
    return {names + row.nameAt, row.nameLength};
}

std::u16string_view textOf(const Text& text)
{
    return {units + text.at, text.length};
}

// The value of the environment variable `name`; empty where it is unset.
std::string_view variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string_view firstSet(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (const std::string_view value = variable(name); !value.empty())
            return value;
    }
    return {};
}

// The name of the locale that Qt reads `value` as: what stands before a code
// set (".UTF-8") or a modifier ("@euro"), which Qt passes over; the table
// holds no name that Qt reads otherwise with either.
std::string_view localeName(std::string_view value)
{
    return value.substr(0, value.find_first_of(".@"));
}

const Row* rowOf(std::string_view name)
{
    const Row* const end = std::end(rows);
    const Row* found = std::lower_bound(std::begin(rows), end, name,
                                        [](const Row& row, std::string_view n) { return nameOf(row) < n; });
    return found != end && nameOf(*found) == name ? found : nullptr;
}

} // namespace

std::optional<FooterLocale> quickFooterLocale()
{
    // Qt takes the patterns and day periods from the locale of LC_TIME,
    // the digits and month names from the one of its messages, LANGUAGE's
    // first where LANGUAGE says otherwise than the messages' variable: the
    // table serves where all of them name one locale.
    std::string_view time = firstSet({"LC_ALL", "LC_TIME", "LANG"});
    const std::string_view messages = firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    if (time.empty())
        time = "C";
    const std::string_view name = localeName(messages.empty() ? std::string_view("C") : messages);
    if (messages != "C" && messages != "POSIX" && !messages.empty()) {
        const std::string_view languages = variable("LANGUAGE");
        const std::string_view first = languages.substr(0, languages.find(':'));
        if (!first.empty() && localeName(first) != name)
            return std::nullopt;
    }
    if (name.empty() || localeName(time) != name)
        return std::nullopt;
    const Row* row = rowOf(name);
    if (!row)
        return std::nullopt;
    FooterLocale locale{nameOf(*row),         textOf(row->date),   textOf(row->time),    textOf(row->zero),
                        textOf(row->am),      textOf(row->pm),     textOf(row->amUpper), textOf(row->pmUpper),
                        textOf(row->amLower), textOf(row->pmLower)};
    if (row->months >= 0) {
        static std::u16string_view monthNames[12];
        for (int month = 0; month < 12; ++month)
            monthNames[month] = textOf(months[row->months + month]);
        locale.months = monthNames;
    }
    return locale;
}

std::string quickFooterDateTimeNow(const FooterLocale& locale)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const FooterMoment moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                              local.tm_hour,        local.tm_min,     local.tm_sec};
    // The table holds only locales whose patterns the renderer takes, and
    // whose footer these bytes are, as the Qt program writes it.
    return dateTimeToCodePage(renderFooter(locale, moment).value_or(u"?"));
}

} // namespace varnolo
