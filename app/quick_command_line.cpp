#include "app/quick_command_line.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

#include "engine/report/derived_names.h"
#include "engine/report/filter_controls.h"
#include "engine/text/code_page.h"
#include "engine/text/utf8.h"

namespace varnolo {

namespace {

// The options of report_options.cpp that take a text, and their boxes.
struct TextOption {
    std::string_view name;
    const TextControl& box;
};

const TextOption nameOptions[] = {
    {"author", textControl("txtAuthor")},
    {"initials", textControl("txtInit")},
};

const TextOption countOptions[] = {
    {"m-ge", textControl("txtMG")},   {"m-eq", textControl("txtME")},   {"m-le", textControl("txtML")},
    {"s-ge", textControl("txtSG")},   {"s-eq", textControl("txtSE")},   {"s-le", textControl("txtSL")},
    {"ms-ge", textControl("txtMSG")}, {"ms-eq", textControl("txtMSE")}, {"ms-le", textControl("txtMSL")},
};

struct DifficultyWord {
    std::string_view word;
    const TickControl& box;
};

const DifficultyWord difficulties[] = {
    {"unrated", tickControl("chkNoRat")}, {"kids", tickControl("chkKids")},
    {"easy", tickControl("chkEasy")},     {"medium", tickControl("chkMed")},
    {"hard", tickControl("chkHard")},     {"deadly", tickControl("chkDead")},
};

constexpr std::string_view valueOptions[] = {"author", "initials",   "m-ge",  "m-eq",  "m-le",
                                             "s-ge",   "s-eq",       "s-le",  "ms-ge", "ms-eq",
                                             "ms-le",  "difficulty", "output"};
constexpr std::string_view flagOptions[] = {"and", "or", "long", "short", "version"};

template <std::size_t N>
bool among(const std::string_view (&names)[N], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The options given, each with its last value, and the arguments that are
// none, as Qt's parser finds them; false for what it would refuse or what
// these do not know (help above all).
struct Given {
    std::map<std::string_view, std::string_view> values;
    std::vector<std::string_view> flags;
    std::vector<std::string_view> positional;

    bool isSet(std::string_view name) const
    {
        return values.contains(name) || std::find(flags.begin(), flags.end(), name) != flags.end();
    }
};

bool readArguments(const std::vector<std::string>& arguments, Given& given)
{
    bool onlyPositional = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (onlyPositional || argument == "-" || !argument.starts_with('-')) {
            given.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyPositional = true;
            continue;
        }
        std::string_view name;
        std::optional<std::string_view> value;
        if (argument.starts_with("--")) {
            name = argument.substr(2);
            if (const std::size_t assign = name.find('='); assign != std::string_view::npos) {
                value = name.substr(assign + 1);
                name = name.substr(0, assign);
            }
        } else if (argument.starts_with("-o")) {
            // A short option runs on into its value, with or without "=".
            name = "output";
            if (argument.size() > 2)
                value = argument.substr(argument[2] == '=' ? 3 : 2);
        } else {
            return false;
        }
        if (among(flagOptions, name)) {
            if (value)
                return false;
            given.flags.push_back(name);
        } else if (among(valueOptions, name)) {
            // The next argument is the value, whatever it is.
            if (!value && i + 1 == arguments.size())
                return false;
            given.values[name] = value ? *value : std::string_view(arguments[++i]);
        } else {
            return false;
        }
    }
    return true;
}

// The text of a typed value in the game files' code page, where the value
// is UTF-8 (the locale's encoding, as Qt takes it on POSIX) whose every
// character the code page holds.
std::optional<std::string> gameText(std::string_view value)
{
    const std::optional<std::u16string> text = fromUtf8(value);
    if (!text || firstUnwritable(*text))
        return std::nullopt;
    return toCodePage(*text);
}

bool applyText(const Given& given, const TextOption& option, FilterDialogValues& values)
{
    const auto value = given.values.find(option.name);
    values.*option.box.countsWhen = value != given.values.end();
    if (value == given.values.end()) {
        values.*option.box.value = std::string();
        return true;
    }
    const std::optional<std::string> text = gameText(value->second);
    if (!text)
        return false;
    values.*option.box.value = *text;
    return true;
}

// Blanks as Qt trims them from text read as Latin-1.
bool isBlank(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || (byte >= '\t' && byte <= '\r') || byte == 0x85 || byte == 0xA0;
}

std::string_view trimmed(std::string_view word)
{
    while (!word.empty() && isBlank(word.front()))
        word.remove_prefix(1);
    while (!word.empty() && isBlank(word.back()))
        word.remove_suffix(1);
    return word;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool applyDifficulties(std::string_view list, FilterDialogValues& values)
{
    for (const DifficultyWord& difficulty : difficulties)
        values.*difficulty.box.value = false;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view word = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (word.empty())
            continue;
        const auto* found =
            std::find_if(std::begin(difficulties), std::end(difficulties),
                         [&](const DifficultyWord& d) { return sameLetters(trimmed(word), d.word); });
        if (found == std::end(difficulties))
            return false;
        values.*found->box.value = true;
    }
    return true;
}

} // namespace

std::optional<QuickCommand> readCommandLineQuickly(const std::vector<std::string>& arguments)
{
    Given given;
    if (!readArguments(arguments, given))
        return std::nullopt;
    if (given.isSet("version"))
        return QuickCommand{.action = QuickCommand::Action::Version};
    if (given.positional.size() != 1 || (given.isSet("and") && given.isSet("or")) ||
        (given.isSet("long") && given.isSet("short")))
        return std::nullopt;

    QuickCommand command;
    FilterDialogValues& values = command.options.filter;
    values = initialFilterValues();
    for (const TextOption& option : nameOptions) {
        if (!applyText(given, option, values))
            return std::nullopt;
    }
    // Given none of the M and S options, the Filter's own count; given any,
    // those given alone.
    if (std::any_of(std::begin(countOptions), std::end(countOptions),
                    [&](const TextOption& o) { return given.isSet(o.name); })) {
        for (const TextOption& option : countOptions) {
            if (!applyText(given, option, values))
                return std::nullopt;
        }
    }
    values.optAND = given.isSet("and");
    values.optLong = !given.isSet("short");
    if (const auto list = given.values.find("difficulty"); list != given.values.end()) {
        if (!applyDifficulties(list->second, values))
            return std::nullopt;
    }
    command.options.levelFile = std::filesystem::path(std::string(given.positional.front()));
    const auto output = given.values.find("output");
    command.options.reportFile = output != given.values.end()
                                     ? std::filesystem::path(std::string(output->second))
                                     : deriveNames(command.options.levelFile).reportFile;
    return command;
}

} // namespace varnolo
