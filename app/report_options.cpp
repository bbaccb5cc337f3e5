#include "app/report_options.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <QCommandLineParser>
#include <QStringList>

#include "adapters/ansi_text.h"
#include "engine/os/names.h"
#include "engine/os/process.h"
#include "engine/report/derived_names.h"
#include "engine/report/file_error.h"
#include "engine/report/filter_controls.h"

namespace varnolo {

namespace {

// How the arguments reach the parser.
enum class Form {
    Bytes, // each byte as one character (Latin-1), so that names keep their exact bytes
    Text,  // as text, from Windows' wide command line
};

// Latin-1 gives each of the 256 byte values the character of the same number: byte 0xE9 becomes
// U+00E9. The explicit size keeps a NUL inside the string from ending it.
QString fromBytes(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The inverse of fromBytes, exact only for text whose characters are all below U+0100, as
// fromBytes makes them.
std::string toBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

// The text the user gave: bytes read in the user's encoding.
QString textOf(const QString& argument, Form form)
{
    // In a UTF-8 locale the bytes C3 A9 arrive as two characters; toLatin1 makes them two bytes
    // again, and decoding those gives the one character U+00E9.
    return form == Form::Bytes ? QString::fromLocal8Bit(argument.toLatin1()) : argument;
}

// The bytes of what the user gave, as they are, or its text in the
// messages' UTF-8.
std::string givenBytes(const QString& argument, Form form)
{
    return form == Form::Bytes ? toBytes(argument) : argument.toUtf8().toStdString();
}

// An argument as a message quotes it: as a file's name is shown, a control
// character as "?", so that the message stays one line and a terminal
// takes none of it for a command.
std::string quotedBytes(const QString& argument, Form form)
{
    return shownName(givenBytes(argument, form));
}

// File names skip the decoding that textOf does, so a name whose bytes are not valid in the
// locale's encoding still names the same file. In Text form the wide string goes to the path
// without a detour through a narrow code page.
std::filesystem::path pathOf(const QString& argument, Form form)
{
    return form == Form::Bytes ? std::filesystem::path(toBytes(argument))
                               : std::filesystem::path(argument.toStdWString());
}

// Typed text, converted to the game files' code page as the filter dialog
// converts what is typed into it.
std::string gameText(const QString& argument, Form form)
{
    // The result carries no sign of a character that could not be converted, so readOptions runs
    // textProblem on the option before it calls this.
    return toAnsi(textOf(argument, form));
}

// Why the value of `--option` cannot be compared with the game files' texts,
// if it cannot: bytes that are no text in the user's encoding, or a
// character that the files' code page has not (written in UTF-8: the code
// page, by definition, has no byte for it).
std::optional<std::string> textProblem(const QCommandLineParser& parser, const QString& option, Form form)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const QString value = parser.value(option);
    const QString text = textOf(value, form);
    const std::string name = "--" + option.toStdString();
    if (form == Form::Bytes && text.toLocal8Bit() != value.toLatin1()) // no characters came back as U+FFFD
        return "The value of " + name + " is not text in the locale's encoding.";
    if (const auto character = firstUnwritable(text))
        return "The character '" + shownText(character->toUtf8().toStdString()) + "' in " + name +
               " cannot be written in the game files' code page.";
    return std::nullopt;
}

// An option that stands for a text box of the Filter: given, the box counts,
// with the option's value as its text.
struct TextOption {
    const char* option;
    const TextControl& box;
    const char* description;
};

const TextOption nameOptions[] = {
    {"author", textControl("txtAuthor"), "List only levels whose author is TEXT."},
    {"initials", textControl("txtInit"), "List only levels whose high score's initials are TEXT."},
};

// The M and S boxes count together: given none of them, the Filter's own
// (M >= 0 OR S >= 0) count; given any, those given alone.
const TextOption countOptions[] = {
    {"m-ge", textControl("txtMG"), "Condition M >= N on the high score."},
    {"m-eq", textControl("txtME"), "Condition M = N on the high score."},
    {"m-le", textControl("txtML"), "Condition M <= N on the high score."},
    {"s-ge", textControl("txtSG"), "Condition S >= N on the high score."},
    {"s-eq", textControl("txtSE"), "Condition S = N on the high score."},
    {"s-le", textControl("txtSL"), "Condition S <= N on the high score."},
    {"ms-ge", textControl("txtMSG"), "Condition M+S >= N on the high score."},
    {"ms-eq", textControl("txtMSE"), "Condition M+S = N on the high score."},
    {"ms-le", textControl("txtMSL"), "Condition M+S <= N on the high score."},
};

// The words of --difficulty, each for a difficulty's check box.
struct DifficultyWord {
    const char* word;
    const TickControl& box;
};

const DifficultyWord difficulties[] = {
    {"unrated", tickControl("chkNoRat")}, {"kids", tickControl("chkKids")},
    {"easy", tickControl("chkEasy")},     {"medium", tickControl("chkMed")},
    {"hard", tickControl("chkHard")},     {"deadly", tickControl("chkDead")},
};

// Has no newline of its own: helpText and usageLine each supply the one that follows.
const char usage[] = "Usage: varnolo-report [options] LEVEL-FILE";

const char description[] =
    "Writes the report on the levels of a LaserTank level file and its high-score file\n"
    "(the same name with the extension GHS) that Varnolo's windows write, without a\n"
    "window: the same choices give the same report, byte for byte. The game files are\n"
    "only read; the report replaces a file of its name only once it is complete.\n"
    "Without an M, S or M+S option a level passes when M >= 0 OR S >= 0; with any,\n"
    "exactly the given conditions count. N is read as the number it begins with\n"
    "(\"12abc\" is 12, \"abc\" is 0); the S <= and M+S <= values are rounded down to\n"
    "whole numbers. M and S are the high score's two counts, moves and shots. TEXT\n"
    "is compared with the files' texts cut or padded to their width.";

// Its examples quote as the system's command shell does.
std::string epilogue()
{
    // A string and not a char: adding a char to a string literal would move a pointer instead of
    // joining text.
    const std::string quote(1, os::shellQuote());
    return "\nExit status:\n"
           "  0  the report was written\n"
           "  1  a file could not be read or written: one line on standard error\n"
           "     names it and the reason, and no report file is written\n"
           "  2  the command line is wrong\n"
           "\nExamples:\n"
           "  varnolo-report LEVELS.LVL\n"
           "      writes LEVELS_GHS.TXT: all levels, long layout\n"
           "  varnolo-report --author " +
           quote + "A. Builder" + quote +
           " --difficulty easy,medium -o - LEVELS.LVL\n"
           "      prints that author's easy and medium levels\n"
           "  varnolo-report --m-le 100 --s-le 20 --and --short -o short.txt LEVELS.LVL\n"
           "      lists the numbers of the levels solved in at most 100 moves\n"
           "      and 20 shots\n";
}

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QString::fromLatin1(description));
    for (const TextOption& name : nameOptions)
        parser.addOption({QString::fromLatin1(name.option), QString::fromLatin1(name.description),
                          QStringLiteral("TEXT")});
    for (const TextOption& count : countOptions)
        parser.addOption(
            {QString::fromLatin1(count.option), QString::fromLatin1(count.description), QStringLiteral("N")});
    parser.addOptions({
        {QStringLiteral("and"), QStringLiteral("A level must meet all the M and S conditions.")},
        {QStringLiteral("or"),
         QStringLiteral("A level must meet one of the M and S conditions (the default).")},
        {QStringLiteral("difficulty"),
         QStringLiteral("List only levels of these difficulties, comma-separated from unrated, kids, easy, "
                        "medium, hard, deadly (default: all six; an empty LIST lists no level)."),
         QStringLiteral("LIST")},
        {QStringLiteral("long"),
         QStringLiteral("One line per level: number, title, author, difficulty, M, S and initials (the "
                        "default).")},
        {QStringLiteral("short"), QStringLiteral("The level numbers only, ten to a line.")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Write the report to FILE; - writes it to standard output. Default: the level file's "
                        "name as given with its extension replaced by _GHS.TXT (LEVELS.LVL gives "
                        "LEVELS_GHS.TXT)."),
         QStringLiteral("FILE")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end.")},
        {QStringLiteral("version"), QStringLiteral("Show the program's version and end.")},
    });
    parser.addPositionalArgument(QStringLiteral("LEVEL-FILE"),
                                 QStringLiteral("The level file (.LVL) to report on. Put -- before a name "
                                                "that starts with -."));
}

// Qt's help names the program by the path it was started with; ours by its
// name.
std::string helpText(const QCommandLineParser& parser)
{
    // Qt's first line is its own usage line. The cut starts at the newline that ends it and keeps
    // that newline, so our usage takes the line's place and the rest follows unchanged.
    const std::string text = toBytes(parser.helpText());
    return usage + text.substr(text.find('\n')) + epilogue();
}

ParsedCommandLine usageError(std::string text)
{
    return {.action = ParsedCommandLine::Action::UsageError, .text = std::move(text)};
}

// Ticks the box of `text` with the option's value when it is given, else
// unticks and empties it.
void applyTextOption(const QCommandLineParser& parser, Form form, const TextOption& text,
                     FilterDialogValues& values)
{
    const QString option = QString::fromLatin1(text.option);
    values.*text.box.countsWhen = parser.isSet(option);
    values.*text.box.value = parser.isSet(option) ? gameText(parser.value(option), form) : std::string();
}

void applyCountOptions(const QCommandLineParser& parser, Form form, FilterDialogValues& values)
{
    const auto given = [&parser](const TextOption& t) { return parser.isSet(QString::fromLatin1(t.option)); };
    if (std::none_of(std::begin(countOptions), std::end(countOptions), given))
        return;
    for (const TextOption& count : countOptions)
        applyTextOption(parser, form, count, values);
}

// Ticks the difficulties of `list`; returns the first word that names none.
std::optional<QString> applyDifficulties(const QString& list, FilterDialogValues& values)
{
    for (const DifficultyWord& difficulty : difficulties)
        values.*difficulty.box.value = false;
    for (const QString& word : list.split(u',', Qt::SkipEmptyParts)) {
        const auto named = [&word](const DifficultyWord& d) {
            return word.trimmed().compare(QString::fromLatin1(d.word), Qt::CaseInsensitive) == 0;
        };
        const auto* found = std::find_if(std::begin(difficulties), std::end(difficulties), named);
        if (found == std::end(difficulties))
            return word;
        values.*found->box.value = true;
    }
    return std::nullopt;
}

// The message if both options are given; nothing if one or neither is.
std::optional<std::string> conflict(const QCommandLineParser& parser, const char* first, const char* second)
{
    if (parser.isSet(QString::fromLatin1(first)) && parser.isSet(QString::fromLatin1(second)))
        return std::string("--") + first + " and --" + second + " cannot be given together.";
    return std::nullopt;
}

ParsedCommandLine readOptions(const QCommandLineParser& parser, Form form)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError("No level file given.");
    if (positional.size() > 1)
        return usageError("Unexpected argument '" + quotedBytes(positional[1], form) + "'.");
    if (auto problem = conflict(parser, "and", "or"))
        return usageError(*problem);
    if (auto problem = conflict(parser, "long", "short"))
        return usageError(*problem);

    for (const TextOption& name : nameOptions) {
        if (auto problem = textProblem(parser, QString::fromLatin1(name.option), form))
            return usageError(*problem);
    }
    for (const TextOption& count : countOptions) {
        if (auto problem = textProblem(parser, QString::fromLatin1(count.option), form))
            return usageError(*problem);
    }

    ReportOptions options;
    FilterDialogValues& values = options.filter;
    values = initialFilterValues();
    for (const TextOption& name : nameOptions)
        applyTextOption(parser, form, name, values);
    applyCountOptions(parser, form, values);
    values.optAND = parser.isSet(QStringLiteral("and"));
    values.optLong = !parser.isSet(QStringLiteral("short"));
    if (parser.isSet(QStringLiteral("difficulty"))) {
        if (auto word = applyDifficulties(parser.value(QStringLiteral("difficulty")), values))
            return usageError("Unknown difficulty '" + quotedBytes(*word, form) +
                              "' (use unrated, kids, easy, medium, hard or deadly).");
    }

    options.levelFile = pathOf(positional[0], form);
    // Without -o, the name the window suggests for the same level file:
    // that of its own name, not of another (a short 8.3 name).
    options.reportFile = parser.isSet(QStringLiteral("output"))
                             ? pathOf(parser.value(QStringLiteral("output")), form)
                             : deriveNames(os::longName(options.levelFile)).reportFile;
    return {.action = ParsedCommandLine::Action::Report, .options = std::move(options)};
}

// Whether "/?" or "-?" asks for the help, as they ask Windows' own programs,
// whatever else is given.
bool asksHelpTheSystemsWay(const QStringList& arguments)
{
    return os::helpOnSlashQuestionMark() && (arguments.indexOf(QStringLiteral("/?"), 1) >= 0 ||
                                             arguments.indexOf(QStringLiteral("-?"), 1) >= 0);
}

ParsedCommandLine parse(const QStringList& arguments, Form form)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (asksHelpTheSystemsWay(arguments))
        return {.action = ParsedCommandLine::Action::Help, .text = helpText(parser)};
    if (!parser.parse(arguments))
        return usageError(shownText(givenBytes(parser.errorText(), form)));
    if (parser.isSet(QStringLiteral("help")))
        return {.action = ParsedCommandLine::Action::Help, .text = helpText(parser)};
    if (parser.isSet(QStringLiteral("version")))
        return {.action = ParsedCommandLine::Action::Version};
    return readOptions(parser, form);
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(fromBytes(argument));
    return parse(list, Form::Bytes);
}

// The arguments are characters already; Form::Text keeps the helpers from decoding them as bytes.
ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    return parse(arguments, Form::Text);
}

std::string usageLine()
{
    return std::string(usage) + "\nTry 'varnolo-report --help' for more information.\n";
}

} // namespace varnolo
