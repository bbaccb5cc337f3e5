// varnolo-report's start without Qt against the program with Qt: the
// command lines it reads give the options that parseCommandLine() gives,
// those it leaves to Qt are left, and the footer's locale it takes from the
// environment renders as Qt renders it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapters/footer_date.h"
#include "app/quick_command_line.h"
#include "app/quick_footer.h"
#include "app/report_options.h"
#include "engine/report/filter_controls.h"
#include "engine/text/code_page.h"

namespace varnolo {
namespace {

struct CommandCase {
    const char* name;
    std::vector<std::string> arguments; // after the program's name
    bool quick;                         // read without Qt
};

void PrintTo(const CommandCase& row, std::ostream* out)
{
    *out << row.name;
}

class QuickCommandLine : public ::testing::TestWithParam<CommandCase> {};

// What is read without Qt is what Qt's parser reads, control for control.
TEST_P(QuickCommandLine, ReadsAsQtReadsOrLeavesItToQt)
{
    std::vector<std::string> arguments{"varnolo-report"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const std::optional<QuickCommand> quick = readCommandLineQuickly(arguments);
    ASSERT_EQ(quick.has_value(), GetParam().quick);
    if (!quick)
        return;
    const ParsedCommandLine full = parseCommandLine(arguments);
    if (quick->action == QuickCommand::Action::Version) {
        EXPECT_EQ(full.action, ParsedCommandLine::Action::Version);
        return;
    }
    ASSERT_EQ(full.action, ParsedCommandLine::Action::Report) << full.text;
    EXPECT_EQ(quick->options.levelFile, full.options.levelFile);
    EXPECT_EQ(quick->options.reportFile, full.options.reportFile);
    for (const TickControl& tick : tickControls)
        EXPECT_EQ(quick->options.filter.*tick.value, full.options.filter.*tick.value) << tick.name;
    for (const TextControl& text : textControls)
        EXPECT_EQ(quick->options.filter.*text.value, full.options.filter.*text.value) << text.name;
}

const CommandCase commandCases[] = {
    {"LevelFileAlone", {"LEVELS.LVL"}, true},
    {"AuthorAndDifficulties",
     {"--author", "A. Builder", "--difficulty", "easy,medium", "-o", "-", "L.LVL"},
     true},
    {"CountsAndShort",
     {"--m-le", "100", "--s-le", "20", "--and", "--short", "-o", "short.txt", "L.LVL"},
     true},
    {"EveryCount",
     {"--m-ge=1", "--m-eq=2", "--m-le=3", "--s-ge=4", "--s-eq=5", "--s-le=6.5", "--ms-ge=7", "--ms-eq=8",
      "--ms-le=9", "--or", "--long", "L.LVL"},
     true},
    {"InitialsEmpty", {"--initials=", "L.LVL"}, true},
    {"TextBeyondAscii", {"--author", "Zo\xC3\xAB", "--initials", "\xC3\x85\xC3\x85", "L.LVL"}, true},
    {"ShortOptionRunsIntoItsValue", {"-oout.txt", "L.LVL"}, true},
    {"ShortOptionWithAssign", {"-o=out.txt", "L.LVL"}, true},
    {"OptionsAfterTheFile", {"L.LVL", "--short", "--output", "x.txt"}, true},
    {"LastValueCounts", {"--author", "a", "--author", "b", "-o", "1", "--output", "2", "L.LVL"}, true},
    {"ValueThatLooksLikeAnOption", {"--author", "--", "--initials", "-x", "L.LVL"}, true},
    {"DoubleDashEndsOptions", {"--", "-L.LVL"}, true},
    {"SingleDashIsAFile", {"-"}, true},
    {"DifficultiesTrimmedInAnyCase", {"--difficulty", " Kids ,HARD,,\tdeadly", "L.LVL"}, true},
    {"NoDifficulty", {"--difficulty", "", "L.LVL"}, true},
    {"NameWithoutExtension", {"dir.x/LEVELS"}, true},
    {"Version", {"--version"}, true},
    {"VersionBeforeAMissingFile", {"L.LVL", "--version"}, true},
    {"Help", {"--help"}, false},
    {"ShortHelp", {"-h"}, false},
    {"NoLevelFile", {}, false},
    {"TwoLevelFiles", {"A.LVL", "B.LVL"}, false},
    {"AndWithOr", {"--and", "--or", "L.LVL"}, false},
    {"LongWithShort", {"--long", "--short", "L.LVL"}, false},
    {"UnknownOption", {"--bogus", "L.LVL"}, false},
    {"VersionWithAnUnknownOption", {"--version", "--bogus"}, false},
    {"ValueForAFlag", {"--and=1", "L.LVL"}, false},
    {"MissingValue", {"L.LVL", "--author"}, false},
    {"MissingShortValue", {"L.LVL", "-o"}, false},
    {"OtherShortOption", {"-x", "L.LVL"}, false},
    {"UnknownDifficulty", {"--difficulty", "hardest", "L.LVL"}, false},
    {"DifficultyBeyondAscii",
     {"--difficulty", "\xEF\xBD\x8B\xEF\xBD\x89\xEF\xBD\x84\xEF\xBD\x93", "L.LVL"},
     false},
    {"NotUtf8", {"--author", "\xFF", "L.LVL"}, false},
    {"OverlongUtf8", {"--m-ge", "\xC0\xB1", "L.LVL"}, false},
    {"BeyondTheCodePage", {"--author", "\xC5\x82\xC4\x85ka", "L.LVL"}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuickCommandLine, ::testing::ValuesIn(commandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The locale variables for the life of the object, the others unset; all
// as they were afterwards.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const std::map<std::string, std::string>& set)
    {
        for (const char* name : names) {
            if (const char* value = std::getenv(name))
                saved_[name] = value;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : set)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~LocaleEnvironment()
    {
        for (const char* name : names) {
            const auto found = saved_.find(name);
            if (found == saved_.end())
                ::unsetenv(name);
            else
                ::setenv(name, found->second.c_str(), 1);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr const char* names[] = {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::map<std::string, std::string> saved_;
};

struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* locale; // that the footer is taken from, or null: Qt's
};

void PrintTo(const EnvironmentCase& row, std::ostream* out)
{
    *out << row.name;
}

class QuickFooterLocale : public ::testing::TestWithParam<EnvironmentCase> {};

// The locale taken is the one whose patterns, day periods and digits Qt's
// system locale takes, and gives the footer's bytes as the Qt program
// writes them at every hour.
TEST_P(QuickFooterLocale, IsTheOneQtTakesAllOfTheFooterFrom)
{
    std::optional<FooterLocale> locale;
    {
        const LocaleEnvironment environment(GetParam().environment);
        locale = quickFooterLocale();
    }
    ASSERT_EQ(locale.has_value(), GetParam().locale != nullptr);
    if (!locale)
        return;
    EXPECT_EQ(locale->name, GetParam().locale);
    const QLocale qt(QString::fromLatin1(GetParam().locale));
    for (int hour = 0; hour < 24; ++hour) {
        const QDateTime moment(QDate(2004, hour % 12 + 1, hour + 2), QTime(hour, 4, 59 - hour));
        const FooterMoment quick{2004, hour % 12 + 1, hour + 2, hour, 4, 59 - hour};
        const std::optional<std::u16string> rendered = renderFooter(*locale, quick);
        ASSERT_TRUE(rendered);
        EXPECT_EQ(dateTimeToCodePage(*rendered), footerDateTimeInCodePage(moment, qt))
            << footerDateTime(moment, qt).toStdString();
    }
}

const EnvironmentCase environmentCases[] = {
    {"NothingSet", {}, "C"},
    {"LangAlone", {{"LANG", "de_DE.UTF-8"}}, "de_DE"},
    {"LangOfLanguageAlone", {{"LANG", "de"}}, "de"},
    {"LcAllOverLang", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr_FR"},
    {"CodeSetAndModifierPassedOver", {{"LANG", "sr_RS.UTF-8@latin"}}, "sr_RS"},
    {"UsEnglish", {{"LC_ALL", "en_US.UTF-8"}}, "en_US"},
    {"DayPeriodsBeyondTheCodePage", {{"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
    {"DigitsBeyondTheCodePage", {{"LANG", "fa_IR.UTF-8"}}, "fa_IR"},
    {"CLocale", {{"LANG", "C.UTF-8"}}, "C"},
    {"PosixLocale", {{"LC_ALL", "POSIX"}}, "POSIX"},
    {"LanguageIgnoredBesideC", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, "C"},
    {"LanguageOfTheSameLocale", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de_DE:en"}}, "de_DE"},
    {"EmptyVariablesAreUnset", {{"LC_ALL", ""}, {"LC_TIME", ""}, {"LANG", "it_IT.UTF-8"}}, "it_IT"},
    {"TimeOfAnotherLocale", {{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}, nullptr},
    {"MessagesOfAnotherLocale", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fa_IR.UTF-8"}}, nullptr},
    {"LanguageOfAnotherLocale", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr_FR:en"}}, nullptr},
    {"LanguageBesideCUtf8", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, nullptr},
    {"UnknownLocale", {{"LANG", "xx_YY.UTF-8"}}, nullptr},
    {"OnlyACodeSet", {{"LANG", ".UTF-8"}}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuickFooterLocale, ::testing::ValuesIn(environmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varnolo
