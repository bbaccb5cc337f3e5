// varnolo-report against the engine: the options give the report that the
// same filter dialog values give, and bad command lines end with the right
// status and message.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <utility>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "engine/report/report_run.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/process_files.h"
#include "support/refused_calls.h"
#include "support/system_words.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"
#ifdef _WIN32
#include "support/console_session.h"
#endif

namespace varnolo {
namespace {

namespace fs = std::filesystem;

using testing::Level;
using testing::Score;
using testing::TempDir;

// What a run of the program gave. The status starts at -1, and runProgram returns this untouched
// value when the run times out or crashes. The tests expect 0, 1 or 2, so such a run fails at its
// status check instead of passing with empty texts.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

Result runProgram(const TempDir& dir, const std::vector<std::string>& arguments,
                  const QString& outputFile = QString(), QIODevice::OpenMode outputMode = QIODevice::Truncate)
{
    QStringList list;
    for (const std::string& argument : arguments) {
        // A leading U+FEFF stays a character of the argument.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        list.append(decoder(QByteArrayView(argument.data(), static_cast<qsizetype>(argument.size()))));
    }
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile, outputMode);
    process.start(QStringLiteral(VARNOLO_REPORT_PROGRAM), list);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    std::string err = process.readAllStandardError().toStdString();
#ifdef _WIN32
    // Standard error is a text stream: on Windows its lines end in CR LF.
    std::erase(err, '\r');
#endif
    return {process.exitCode(), process.readAllStandardOutput().toStdString(), err};
}

// Levels whose authors, initials, difficulties and counts tell the options
// apart. "Zo\xEB" is "Zoë" in Windows-1252; "\x81\x8D\x8F\x90\x9D" are the five
// bytes it leaves without a character.
void writeGame(const TempDir& dir)
{
    // The authors repeat in another letter case, one is empty, and the codes 0, 1, 2, 4, 8 and 16
    // all occur, with 3 as a value that is none of them. A filter that is dropped or applied
    // wrongly thus has a level to show it on.
    const std::vector<Level> levels = {
        {"First Steps", "A. Builder", 1},
        {"Second", "a. builder", 2},
        {"Third", "Zo\xEB", 4},
        {"Mirror Maze", "A. Builder", 8},
        {"Nameless", "", 0},
        {"Odd Code", "X", 3},
        {"Deadly", "X", 16},
        {"Big Numbers", "X", 2},
        {"Round Down", "X", 4},
        {"Round Even", "X", 8},
        {"Thirty", "A. Builder", 16},
        {"Undefined", "\x81\x8D\x8F\x90\x9D", 2},
        {"Last", "X", 1},
    };
    // One score for each level, in the same order, so adding a level means adding a score at the
    // same place. The eleventh, 15 and 15, belongs to "Thirty": 15 + 15 is the 30 that the --ms-eq
    // row asks for. 10, 11 and 12 stand close together for the rows with 10.5 and 11.5, and 65535
    // is the largest 16-bit number.
    const std::vector<Score> scores = {
        {12, 3, "ABC"},  {10, 12, "abc"}, {11, 11, "Zo\xEB"},     {250, 41, "XYZ"}, {0, 0, ""},
        {5, 5, "ABC"},   {10, 12, "ABC"}, {65535, 65535, "QRST"}, {1, 10, "AB"},    {2, 12, "AB"},
        {15, 15, "ABC"}, {3, 4, "\x9D"},  {9, 9, "ABC"},
    };
    // The pair under one stem has a score file to read. ALONE.LVL below has none, which lets the
    // refusal of an existing score file be told from the refusal of a name that merely would be
    // the score file's.
    dir.write("LEVELS.LVL", testing::levelFile(levels));
    dir.write("LEVELS.GHS", testing::scoreFile(scores));
    dir.write("ALONE.LVL", testing::levelFile(levels)); // without a score file
}

// The report up to the footer's date and time, which differ from run to run.
std::string beforeDate(const std::string& report)
{
    // Without the marker, find gives npos and substr returns the whole report. OptionSets relies
    // on this: a report equal to its own shortened form has no footer.
    return report.substr(0, report.find("Printing Date & Time: "));
}

// The engine's report for `values`, as the windows would write it.
std::string engineReport(const TempDir& dir, const FilterDialogValues& values)
{
    // Stands in for the windows: its filter answer commits `values` to the module, and its report
    // name takes the place of the user's choice. The callback holds `values` by reference, which
    // is enough because the desktop ends with this function.
    testing::FakeDesktop desktop;
    desktop.filter = [&values](Module1& module) {
        module.commit(values);
        return FilterAnswer::Continue;
    };
    // A name that no row uses for the program's own report, since both reports are written in the
    // same folder.
    desktop.reportName = "engine.txt";
    testing::runReport(dir.path(), desktop, "LEVELS.LVL");
    return dir.read("engine.txt");
}

// Only the M and S boxes that a row ticks.
void noCounts(FilterDialogValues& v)
{
    // Must be called before a row ticks its own boxes, as it clears all nine. Rows that give a
    // count option start with it, so they expect that option to replace the initial count boxes
    // instead of joining them. Rows without one leave the initial boxes alone.
    v.chkMG = v.chkME = v.chkML = v.chkSG = v.chkSE = v.chkSL = v.chkMSG = v.chkMSE = v.chkMSL = false;
}

// Clears the six boxes before a row ticks those in its list. It also serves by itself as the
// dialog function for an empty --difficulty list, where no box remains ticked.
void noDifficulties(FilterDialogValues& v)
{
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = false;
}

// One request said twice: as command line options, and as changes to the dialog's initial values.
// The test passes when both lead to the same report, so a new row must describe the same filter on
// both sides.
struct OptionCase {
    std::vector<std::string> options;
    std::function<void(FilterDialogValues&)> dialog;
    std::string output = "cli.txt"; // "-": standard output; "": the default name
};

// Puts each argument in quotes, so that an empty one or one with blanks at its ends can be seen in
// a test's failure text.
void printArguments(const std::vector<std::string>& arguments, std::ostream* os)
{
    for (const std::string& argument : arguments)
        *os << " '" << argument << "'";
}

// GoogleTest finds this by the argument's type when it names a failing row. The row's function
// cannot be printed, so the options and the output name have to identify it.
void PrintTo(const OptionCase& row, std::ostream* os)
{
    printArguments(row.options, os);
    *os << " -o '" << row.output << "'";
}

// Needs no state of its own: the folder and the values are made anew in the test body for each
// row.
class OptionSets : public ::testing::TestWithParam<OptionCase> {};

// Builds the expected report with the engine in this process, then runs the program on the same
// files and compares the two. The expectation is never written out by hand, so a change in the
// engine's layout moves both sides, while a difference in how options are read shows.
TEST_P(OptionSets, GiveTheReportOfTheSameDialogValues)
{
    TempDir dir;
    writeGame(dir);
    // Starting from the dialog's initial values means that a row lists just what its options
    // change, and that the program's defaults are compared as well.
    FilterDialogValues values = initialFilterValues();
    GetParam().dialog(values);
    const std::string expected = engineReport(dir, values);

    // A copy, since the row is constant and shared. The output option is added behind the row's
    // options and the level file comes last; an empty output adds no -o, which leaves the program
    // to choose the name.
    std::vector<std::string> arguments = GetParam().options;
    if (!GetParam().output.empty())
        arguments.insert(arguments.end(), {"-o", GetParam().output});
    arguments.push_back("LEVELS.LVL");
    const Result result = runProgram(dir, arguments);
    // Stops here on failure, as there may be no report to read below.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    // The report is looked for where the row sent it. The default name is made from the level
    // file's: LEVELS.LVL gives LEVELS_GHS.TXT.
    const std::string report = GetParam().output == "-"    ? result.out
                               : GetParam().output.empty() ? dir.read("LEVELS_GHS.TXT")
                                                           : dir.read(GetParam().output);
    // The two runs happen at different moments, so the comparison ends where the date and time
    // begin. The next two checks cover the rest: the footer is there, and the report goes on to
    // its closing period and line end.
    EXPECT_EQ(beforeDate(report), beforeDate(expected));
    EXPECT_NE(beforeDate(report), report) << "no footer";
    EXPECT_TRUE(report.ends_with(".\r\n"));
}

// The row with --long and --or changes nothing in the dialog, so it states that these two are the
// defaults. Texts are UTF-8 in the options and single code page bytes in the dialog values, which
// makes the conversion between them part of what is compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionSets,
    ::testing::Values(OptionCase{{}, [](FilterDialogValues&) {}},
                      OptionCase{{}, [](FilterDialogValues&) {}, ""},
                      OptionCase{{"--short"}, [](FilterDialogValues& v) { v.optLong = false; }, "-"},
                      OptionCase{{"--long", "--or"}, [](FilterDialogValues&) {}},
                      OptionCase{{"--author", "A. Builder"},
                                 [](FilterDialogValues& v) {
                                     // The game also has the author "a. builder", so the row shows
                                     // whether the option treats letter case as the dialog does.
                                     v.chkAuthor = true;
                                     v.txtAuthor = "A. Builder";
                                 }},
                      OptionCase{{"--author", "Zoë", "--initials", "Zoë"},
                                 [](FilterDialogValues& v) {
                                     // Both boxes are ticked and share one text. The option's "ë"
                                     // is two bytes in UTF-8 and must become the one byte 0xEB, or
                                     // it would not equal the author and initials in the files.
                                     v.chkAuthor = v.chkInit = true;
                                     v.txtAuthor = v.txtInit = "Zo\xEB";
                                 }},
                      // The ends of the code page's table and of Latin-1's part.
                      OptionCase{{"--author", "\u20AC\u0178\u00A0\u00FF"},
                                 [](FilterDialogValues& v) {
                                     // Character by character: U+20AC becomes 0x80, U+0178 becomes
                                     // 0x9F, U+00A0 becomes 0xA0 and U+00FF becomes 0xFF.
                                     v.chkAuthor = true;
                                     v.txtAuthor = "\x80\x9F\xA0\xFF";
                                 }},
                      // As Windows converts them, each to the byte of its number.
                      OptionCase{{"--author", "\u0081\u008D\u008F\u0090\u009D", "--initials", "\u009D"},
                                 [](FilterDialogValues& v) {
                                     // U+0081 becomes 0x81, and so on up to U+009D and 0x9D. The
                                     // level "Undefined" has these five bytes as its author and
                                     // 0x9D as its score's initials, so a byte that is lost
                                     // changes the report.
                                     v.chkAuthor = v.chkInit = true;
                                     v.txtAuthor = "\x81\x8D\x8F\x90\x9D";
                                     v.txtInit = "\x9D";
                                 }},
                      OptionCase{{"--author", ""},
                                 [](FilterDialogValues& v) {
                                     // An option given with an empty text still ticks its box,
                                     // unlike an option left out. The level "Nameless" has an
                                     // empty author for it to meet.
                                     v.chkAuthor = true;
                                     v.txtAuthor = "";
                                 }},
                      OptionCase{{"--initials", "ABCDEF"},
                                 [](FilterDialogValues& v) {
                                     // Six characters are given and four are expected: the program
                                     // has to cut "ABCDEF" to "ABCD" and not refuse it.
                                     v.chkInit = true;
                                     v.txtInit = "ABCD";
                                 }},
                      OptionCase{{"--m-le", "10.5"},
                                 [](FilterDialogValues& v) {
                                     // 10.5 lies between the counts 10 and 11, which both occur in
                                     // the game. Reading it as 11 would let a level with 11 in, so
                                     // the way the fraction is treated shows in the report.
                                     noCounts(v);
                                     v.chkML = true;
                                     v.txtML = "10.5";
                                 }},
                      OptionCase{{"--s-le", "11.5", "--ms-ge", "12", "--and"},
                                 [](FilterDialogValues& v) {
                                     // Here rounding would matter the other way: taking 11.5 as 12
                                     // lets in counts of 12, while comparing with 11.5 itself does
                                     // not. The chained assignment also sets the choice that --and
                                     // stands for.
                                     noCounts(v);
                                     v.chkSL = v.chkMSG = v.optAND = true;
                                     v.txtSL = "11.5";
                                     v.txtMSG = "12";
                                 }},
                      OptionCase{{"--m-eq", "10", "--s-eq", "11", "--ms-le", "10.5", "--short"},
                                 [](FilterDialogValues& v) {
                                     // Three conditions of different kinds without --and, so they
                                     // are joined by the default choice, together with the short
                                     // form of the report.
                                     noCounts(v);
                                     v.chkME = v.chkSE = v.chkMSL = true;
                                     v.txtME = "10";
                                     v.txtSE = "11";
                                     v.txtMSL = "10.5";
                                     v.optLong = false;
                                 }},
                      OptionCase{{"--m-ge", "12abc", "--s-ge", "abc", "--ms-eq", "30", "--and"},
                                 [](FilterDialogValues& v) {
                                     // Texts that are not plain numbers are no usage error. They
                                     // go into the dialog fields as they are, and the program has
                                     // to make the same of "12abc" and "abc" as the engine does.
                                     noCounts(v);
                                     v.chkMG = v.chkSG = v.chkMSE = v.optAND = true;
                                     v.txtMG = "12abc";
                                     v.txtSG = "abc";
                                     v.txtMSE = "30";
                                 }},
                      OptionCase{{"--m-ge", "1e9", "--ms-le", "99999999999"},
                                 [](FilterDialogValues& v) {
                                     // Both numbers lie far beyond the 16-bit counts, and
                                     // 99999999999 is also more than 32 bits hold (4294967295), so
                                     // the row covers numbers too large for the usual integer
                                     // types.
                                     noCounts(v);
                                     v.chkMG = v.chkMSL = true;
                                     v.txtMG = "1e9";
                                     v.txtMSL = "99999999999";
                                 }},
                      OptionCase{{"--and"}, [](FilterDialogValues& v) { v.optAND = true; }},
                      OptionCase{{"--difficulty", "kids, HARD ,unrated"},
                                 [](FilterDialogValues& v) {
                                     // The list in this row mixes letter case and has blanks on
                                     // either side of a comma, yet must tick exactly these three
                                     // boxes. Its order does not matter.
                                     noDifficulties(v);
                                     v.chkKids = v.chkHard = v.chkNoRat = true;
                                 }},
                      OptionCase{{"--difficulty", ""}, noDifficulties, "-"}));

// A command line that must be refused. Status 2 stands for a wrong command line, whose message is
// followed by the usage text; status 1 stands for a file that cannot be used, with the message
// alone.
struct BadCase {
    std::vector<std::string> arguments;
    int status;
    std::string message; // the first line on standard error
};

// The arguments alone are enough to tell the rows apart in a failure text.
void PrintTo(const BadCase& row, std::ostream* os)
{
    printArguments(row.arguments, os);
}

// Carries the row and nothing else; the folder is made in the test body.
class BadCommandLines : public ::testing::TestWithParam<BadCase> {};

// Compares the first line on standard error with the row's message, then checks by the status
// whether usage text may follow, and last that the folder holds the same names as before the run.
TEST_P(BadCommandLines, EndWithTheirStatusAndWriteNothing)
{
    TempDir dir;
    writeGame(dir);
#ifdef _WIN32 // Windows programs make no symbolic links without special rights; hard links they do
    // A second name for the score file's data. The row with hard.txt can be refused only by
    // comparing the files themselves, because the names have nothing in common.
    fs::create_hard_link(dir / "LEVELS.GHS", dir / "hard.txt");
#else
    // Leads to the level file under an unrelated name, so the row with link.txt needs the program
    // to look at the file behind the name.
    fs::create_symlink(dir / "LEVELS.LVL", dir / "link.txt");
#endif
    // Taken after the link is made, so the link counts as part of the folder and any name added by
    // the program stands out.
    const auto before = dir.names();

    const Result result = runProgram(dir, GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, "");
    // Keeps the line break in the line. With no line break at all, npos + 1 wraps to 0 and the
    // line is empty, so an unfinished message fails the comparison.
    const std::string firstLine = result.err.substr(0, result.err.find('\n') + 1);
    EXPECT_EQ(firstLine, "varnolo-report: " + GetParam().message + "\n");
    // The search text begins with a line break, so the usage has to start on a line of its own
    // after the message.
    if (GetParam().status == 2)
        EXPECT_NE(result.err.find("\nUsage: varnolo-report [options] LEVEL-FILE\n"), std::string::npos)
            << result.err;
    else
        EXPECT_EQ(firstLine, result.err) << "more than one line";
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    ::testing::Values(
        BadCase{{}, 2, "No level file given."},
        BadCase{{"--bogus", "LEVELS.LVL"}, 2, "Unknown option 'bogus'."},
        BadCase{{"LEVELS.LVL", "OTHER.LVL"}, 2, "Unexpected argument 'OTHER.LVL'."},
        BadCase{{"--m-ge"}, 2, "Missing value after '--m-ge'."},
        BadCase{{"--difficulty", "easy,tricky", "LEVELS.LVL"},
                2,
                "Unknown difficulty 'tricky' (use unrated, kids, easy, medium, hard or deadly)."},
        BadCase{{"--and", "--or", "LEVELS.LVL"}, 2, "--and and --or cannot be given together."},
        BadCase{{"--short", "--long", "LEVELS.LVL"}, 2, "--long and --short cannot be given together."},
        // In Windows' own words on Windows.
        BadCase{{"MISSING.LVL"},
                1,
                "Cannot open the level file \"MISSING.LVL\": " +
                    testing::systemWords(testing::SystemError::FileNotFound) + "."},
        BadCase{{"-o", "LEVELS.GHS", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"LEVELS.GHS\": it is one of the game files being read."},
#ifndef _WIN32
        BadCase{{"-o", "link.txt", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"link.txt\": it is one of the game files being read."},
#endif
        BadCase{{"-o", "none/report.txt", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"none/report.txt\": its folder does not exist."},
#ifndef _WIN32 // Windows itself resolves ".." by the name's text
        BadCase{{"-o", "none/../report.txt", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"none/../report.txt\": its folder does not exist."},
        BadCase{{"-o", "LEVELS.LVL/../report.txt", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"LEVELS.LVL/../report.txt\": the folder it names is a file."},
#endif
        BadCase{
            {"-o", "ALONE.GHS", "ALONE.LVL"},
            1,
            "Cannot create the report file \"ALONE.GHS\": it is the name of the level file's score file."},
        BadCase{{"LEVELS.GHS"}, 1, "Cannot open the level file \"LEVELS.GHS\": it is its own score file."},
        // Arguments are quoted as names are shown, each control character as
        // "?": the message stays one line and steers no terminal.
        BadCase{{"--difficulty", "ha\nrd", "LEVELS.LVL"},
                2,
                "Unknown difficulty 'ha?rd' (use unrated, kids, easy, medium, hard or deadly)."},
        BadCase{{"--difficulty", "\u009B2J", "LEVELS.LVL"},
                2,
                "Unknown difficulty '?2J' (use unrated, kids, easy, medium, hard or deadly)."},
        BadCase{{"LEVELS.LVL", "\x1B]0;X\a\x1B[2J"}, 2, "Unexpected argument '?]0;X??[2J'."},
        BadCase{{"--\x1B[2Jbogus", "LEVELS.LVL"}, 2, "Unknown option '?[2Jbogus'."},
#ifdef _WIN32
        // Standard error is a pipe here, not a console: messages reach it in
        // the ANSI code page, a character it lacks as "?" (a console shows
        // them: ConsoleMessages).
        BadCase{{"--author", "\u4E2D", "LEVELS.LVL"},
                2,
                "The character '?' in --author cannot be written in the game files' code page."},
        BadCase{{"--initials", "A\U0001F600", "LEVELS.LVL"},
                2,
                "The character '\?\?' in --initials cannot be written in the game files' code page."},
        // The nine numbers' texts are read from the wide command line too.
        BadCase{{"--m-ge=\u0663", "LEVELS.LVL"},
                2,
                "The character '?' in --m-ge cannot be written in the game files' code page."},
        BadCase{{"--ms-le", "1\uFF15", "LEVELS.LVL"},
                2,
                "The character '?' in --ms-le cannot be written in the game files' code page."},
        BadCase{{"--m-le", "\u4E2D", "LEVELS.LVL"},
                2,
                "The character '?' in --m-le cannot be written in the game files' code page."},
        // The C1 controls, which the code page's bytes 0x80 to 0x9F do not
        // stand for.
        BadCase{{"--author", "\u0080", "LEVELS.LVL"},
                2,
                "The character '?' in --author cannot be written in the game files' code page."},
        BadCase{{"--initials", "\u009F", "LEVELS.LVL"},
                2,
                "The character '?' in --initials cannot be written in the game files' code page."},
        // Every other spelling that Windows reads as the score file's name.
        BadCase{
            {"-o", "ALONE.GHS.", "ALONE.LVL"},
            1,
            "Cannot create the report file \"ALONE.GHS.\": it is the name of the level file's score file."},
        BadCase{
            {"-o", "ALONE.GHS ", "ALONE.LVL"},
            1,
            "Cannot create the report file \"ALONE.GHS \": it is the name of the level file's score file."},
        BadCase{
            {"-o", "alone.ghs", "ALONE.LVL"},
            1,
            "Cannot create the report file \"alone.ghs\": it is the name of the level file's score file."},
        BadCase{
            {"-o", "ALONE.Ghs..", "ALONE.LVL"},
            1,
            "Cannot create the report file \"ALONE.Ghs..\": it is the name of the level file's score file."},
        BadCase{{"-o", "./Alone.ghs . .", "ALONE.LVL"},
                1,
                "Cannot create the report file \"./Alone.ghs . .\": it is the name of the level file's score "
                "file."},
        // An NTFS stream of the score file, its own or another.
        BadCase{
            {"-o", "ALONE.GHS::$DATA", "ALONE.LVL"},
            1,
            "Cannot create the report file \"ALONE.GHS::$DATA\": it is the name of the level file's score "
            "file."},
        BadCase{{"-o", "alone.ghs:notes", "ALONE.LVL"},
                1,
                "Cannot create the report file \"alone.ghs:notes\": it is the name of the level file's score "
                "file."},
        // Where the score file is there, every name of it: another spelling, a
        // hard link.
        BadCase{{"-o", "levels.ghs.", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"levels.ghs.\": it is one of the game files being read."},
        BadCase{{"-o", "hard.txt", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"hard.txt\": it is one of the game files being read."},
        // The names of devices, in every folder.
        BadCase{{"-o", "NUL", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"NUL\": it is a device name reserved by Windows."},
        BadCase{{"-o", "nul.txt", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"nul.txt\": it is a device name reserved by Windows."},
        BadCase{{"-o", "CON .TXT", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"CON .TXT\": it is a device name reserved by Windows."},
        BadCase{{"-o", "sub/Aux.", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"sub/Aux.\": it is a device name reserved by Windows."},
        BadCase{
            {"-o", "com1.report.txt", "LEVELS.LVL"},
            1,
            "Cannot create the report file \"com1.report.txt\": it is a device name reserved by Windows."},
        BadCase{{"-o", "LPT9", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"LPT9\": it is a device name reserved by Windows."},
        BadCase{{"-o", "prn:", "LEVELS.LVL"},
                1,
                "Cannot create the report file \"prn:\": it is a device name reserved by Windows."},
        BadCase{{"CON"}, 1, "Cannot open the level file \"CON\": it is a device name reserved by Windows."},
        BadCase{{"nul.lvl"},
                1,
                "Cannot open the level file \"nul.lvl\": it is a device name reserved by Windows."}
#else
        BadCase{{"--author", "\u4E2D", "LEVELS.LVL"},
                2,
                "The character '\u4E2D' in --author cannot be written in the game files' code page."},
        BadCase{{"--initials", "A\U0001F600", "LEVELS.LVL"},
                2,
                "The character '\U0001F600' in --initials cannot be written in the game files' code page."},
        BadCase{{"--m-ge=\u0663", "LEVELS.LVL"},
                2,
                "The character '\u0663' in --m-ge cannot be written in the game files' code page."},
        BadCase{{"--ms-le", "1\uFF15", "LEVELS.LVL"},
                2,
                "The character '\uFF15' in --ms-le cannot be written in the game files' code page."},
        // The C1 controls, which the code page's bytes 0x80 to 0x9F do not
        // stand for, and which a terminal takes as escapes.
        BadCase{{"--author", "\u0080", "LEVELS.LVL"},
                2,
                "The character '?' in --author cannot be written in the game files' code page."},
        BadCase{{"--initials", "\u009F", "LEVELS.LVL"},
                2,
                "The character '?' in --initials cannot be written in the game files' code page."},
        BadCase{{"--m-le", "\u4E2D", "LEVELS.LVL"},
                2,
                "The character '\u4E2D' in --m-le cannot be written in the game files' code page."}
#endif
        ));

// Standard output open on a game file, by any of its names (">>LEVELS.LVL"):
// "-" is refused as a name of that file is, and the file keeps its bytes.
struct GameOutputCase {
    const char* name;
    const char* output; // the file standard output is appended to
    const char* levelFile;
};

void PrintTo(const GameOutputCase& row, std::ostream* os)
{
    *os << row.name;
}

class StandardOutputOnAGameFile : public ::testing::TestWithParam<GameOutputCase> {};

TEST_P(StandardOutputOnAGameFile, IsRefused)
{
    TempDir dir;
    writeGame(dir);
    fs::create_hard_link(dir / "LEVELS.LVL", dir / "hard.txt");
    const std::string level = dir.read("LEVELS.LVL");
    const std::string score = dir.read("LEVELS.GHS");
    const GameOutputCase& c = GetParam();
    const Result result = runProgram(dir, {"-o", "-", c.levelFile},
                                     QString::fromStdString((dir / c.output).string()), QIODevice::Append);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "varnolo-report: Cannot write the report to standard output: it is one of the game files being "
              "read.\n");
    EXPECT_EQ(dir.read("LEVELS.LVL"), level);
    EXPECT_EQ(dir.read("LEVELS.GHS"), score);
    if (std::string(c.output) == "ALONE.GHS") {
        EXPECT_EQ(dir.read("ALONE.GHS"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardOutputOnAGameFile,
                         ::testing::Values(GameOutputCase{"TheLevelFile", "LEVELS.LVL", "LEVELS.LVL"},
                                           GameOutputCase{"TheScoreFile", "LEVELS.GHS", "LEVELS.LVL"},
                                           GameOutputCase{"AHardLinkOfTheLevelFile", "hard.txt",
                                                          "LEVELS.LVL"},
                                           // Made by the redirection, it is the run's score file.
                                           GameOutputCase{"TheScoreFileItMakes", "ALONE.GHS", "ALONE.LVL"}),
                         [](const auto& info) { return info.param.name; });

// A level file under a name like that of a dead run's unfinished report is
// read, and stays as it was: the run's sweep of such files leaves a game
// file alone, as it leaves a user's notes under another such name.
TEST(ReportCommandLine, LeavesAGameFileUnderAHiddenReportsName)
{
    TempDir dir;
    writeGame(dir);
    const std::string level = dir.read("LEVELS.LVL");
    dir.write(".varnolo-123456.part", level);
    dir.write(".varnolo-222222.part", "notes\n");
    dir.write("r.txt", "OLD\n");
    const Result result = runProgram(dir, {"-o", "r.txt", ".varnolo-123456.part"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(dir.read(".varnolo-123456.part") == level) << "the level file is not as it was";
    EXPECT_EQ(dir.read(".varnolo-222222.part"), "notes\n");
    EXPECT_TRUE(
        dir.read("r.txt").starts_with("File names:  .varnolo-123456.part  &  .varnolo-123456.part.GHS\r\n"))
        << dir.read("r.txt");
}

#ifndef _WIN32 // a POSIX shell, /dev/full
// A name that is not UTF-8 reaches the engine, the report's name and its
// header byte for byte. QProcess cannot pass such an argument: the shell does.
TEST(ReportCommandLine, KeepsTheBytesOfTheLevelFileName)
{
    TempDir dir;
    const std::string name = "lev\xFF.LVL";
    dir.write(name, testing::levelFile({{"Only", "X", 2}}));
    dir.write("lev\xFF.GHS", testing::scoreFile({{1, 2, "AB"}}));
    const std::string command =
        "cd '" + dir.path().string() + "' && '" VARNOLO_REPORT_PROGRAM "' --short '" + name + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(dir.read("lev\xFF_GHS.TXT")
                    .starts_with("File names:  lev\xFF.LVL  &  lev\xFF.GHS\r\n\r\n     1.\r\n"));
}

// After "--", as the help says, a level file's name may start with "-".
TEST(ReportCommandLine, DoubleDashBeforeALevelFileNamedWithADash)
{
    // Without the "--", the first dash would make "-L.LVL" look like options. No score file is
    // written here, yet the header is expected to name -L.GHS beside the level file.
    TempDir dir;
    dir.write("-L.LVL", testing::levelFile({{"Only", "X", 2}}));
    const Result result = runProgram(dir, {"--short", "--", "-L.LVL"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(dir.read("-L_GHS.TXT").starts_with("File names:  -L.LVL  &  -L.GHS\r\n\r\n     1.\r\n"));
}

// A byte that is no text in a UTF-8 locale would match nothing, or a level
// whose author is that byte.
TEST(ReportCommandLine, TextNotInTheLocalesEncodingIsAUsageError)
{
    // The locale is set for this one command, so the result does not depend on the one the tests
    // run in. 0xEB followed by the end of the text is no complete UTF-8 character.
    TempDir dir;
    writeGame(dir);
    const std::string command = "cd '" + dir.path().string() +
                                "' && LC_ALL=C.UTF-8 '" VARNOLO_REPORT_PROGRAM
                                "' --author 'Zo\xEB' LEVELS.LVL 2>errors.txt";
    // On POSIX systems std::system gives a wait status, not the exit code, so it has to be taken
    // apart with the macros below.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_TRUE(
        dir.read("errors.txt")
            .starts_with("varnolo-report: The value of --author is not text in the locale's encoding.\n"))
        << dir.read("errors.txt");
    // A usage error must come before the report is created, so its default name must not exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "LEVELS_GHS.TXT"));
}

// With standard output closed, the next file opened would take its number.
TEST(ReportCommandLine, StandardOutputClosedEndsWithStatus1)
{
    // Keeps a copy of the level file's bytes. If that file were opened under the free number 1, a
    // report sent to standard output would go into it.
    TempDir dir;
    writeGame(dir);
    const std::string level = dir.read("LEVELS.LVL");
    // ">&-" closes standard output before the program starts, and errors.txt is made by the shell
    // in the test folder, which is why it is in the list of names expected below.
    const std::string command =
        "cd '" + dir.path().string() + "' && '" VARNOLO_REPORT_PROGRAM "' -o - LEVELS.LVL >&- 2>errors.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(dir.read("errors.txt"),
              "varnolo-report: Cannot write the report: standard output is closed.\n");
    // The message alone would not show whether something was written first, so the level file must
    // still hold the bytes read before the run.
    EXPECT_EQ(dir.read("LEVELS.LVL"), level);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ALONE.LVL", "LEVELS.GHS", "LEVELS.LVL", "errors.txt"}));
}

// varnolo-report started by hand, so that the child can be limited before it
// starts; standard output goes nowhere.
struct Started {
    // The values -1 remain when no pipe could be made. Otherwise this is the child that finish
    // waits for.
    pid_t pid = -1;
    // The reading end of a pipe. It belongs to whoever holds this struct until finish reads it to
    // its end and closes it, so finish is to be called once for each start.
    int errors = -1; // its standard error
};

// Forks, and in the child redirects the output, enters the folder, runs `setup` and then replaces
// itself with the program. Limits and call filters set in `setup` stay in force across execv, so
// they bind the program and not the tests.
Started startProgram(const TempDir& dir, const std::vector<std::string>& arguments,
                     const std::function<void()>& setup)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    // From here to execv the child is a copy of the test program. It leaves by _exit, as a normal
    // exit would run the tests' own exit handlers and could write their buffered output a second
    // time.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        // Standard error is joined to the pipe before `setup` runs. The statuses 125, 126 and 127
        // used in the child differ from the 1 that the program itself should end with, so a failed
        // preparation is not taken for the expected result.
        if (::dup2(channel[1], 2) < 0 || ::dup2(nowhere, 1) < 0 || ::chdir(dir.path().c_str()) != 0)
            ::_exit(126);
        setup();
        // The words are complete before their addresses are taken below, since a growing vector
        // may move its strings and leave the pointers behind.
        std::vector<std::string> words{VARNOLO_REPORT_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        // execv finds the end of the arguments by this null pointer. It returns only when it
        // fails, and then the child ends with 127.
        argv.push_back(nullptr);
        ::execv(VARNOLO_REPORT_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(channel[1]);
    // The parent has just closed its own copy of the writing end. While that was open, the loop in
    // finish would never see the end of the pipe, even after the child had gone.
    return {pid, channel[0]};
}

// Its wait status and what it wrote on standard error.
std::pair<int, std::string> finish(const Started& started)
{
    // The pipe is emptied before the child is waited for. In the other order, a child with more to
    // say than the pipe holds would block in its write while the parent blocks in waitpid.
    std::string errors;
    char buffer[4096];
    // read gives 0 once the last writing end is closed and -1 on an error; both end the loop.
    for (ssize_t got; (got = ::read(started.errors, buffer, sizeof buffer)) > 0;)
        errors.append(buffer, static_cast<std::size_t>(got));
    ::close(started.errors);
    int status = 0;
    ::waitpid(started.pid, &status, 0);
    // The status is passed on undecoded, so that the callers can tell an exit from a death by
    // signal.
    return {status, errors};
}

// Whether the child keeps its unfinished report under a hidden name.
class ReportCommandLineCleanup : public ::testing::TestWithParam<bool> {
protected:
    // For the named case, first tries a filter with an empty list of calls and skips the test if
    // that does not work. The unnamed case needs no filter and does not try one.
    void SetUp() override
    {
        if (GetParam() && !testing::refuseCalls({}))
            GTEST_SKIP() << "no seccomp filters here";
    }
    // Gives the function to run in the child before the program starts. In the named case it makes
    // the calls for unnamed files fail with EOPNOTSUPP, which pushes the program to a hidden name;
    // in the unnamed case it does nothing.
    std::function<void()> refusals() const
    {
        // The parameter is copied into the function, so it does not lean on the fixture. A child
        // whose filter cannot be set ends with 125, as going on would test the other case under
        // this one's name.
        return [named = GetParam()] {
            if (named && !testing::refuseCalls(testing::refusedUnnamedFiles(EOPNOTSUPP)))
                ::_exit(125);
        };
    }
};

// Makes the writing fail part of the way through and checks that the earlier report of the same
// name survives, with nothing new beside it.
TEST_P(ReportCommandLineCleanup, FileSizeLimitEndsWithStatus1AndLeavesNothing)
{
    TempDir dir;
    writeGame(dir);
    const std::string level = dir.read("LEVELS.LVL");
    dir.write("report.txt", "earlier report");
    const auto before = dir.names();
    // The filter is set first and the size limit second, both in the child, so the tests' own
    // files are not limited.
    const auto [status, errors] = finish(startProgram(dir, {"-o", "report.txt", "LEVELS.LVL"}, [&] {
        refusals()();
        // No file may grow beyond 300 bytes, which the report exceeds. The limit does not concern
        // pipes, so the message still gets out. Passing it raises SIGXFSZ, whose default is to end
        // the process, so a normal exit with status 1 also shows that the program does not die of
        // that signal.
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(errors, "varnolo-report: Cannot write the report file \"report.txt\": File too large.\n");
    // The same names mean that neither a hidden file nor a partial report is left; the next line
    // shows that the old report was not touched.
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
    EXPECT_EQ(dir.read("LEVELS.LVL"), level);
}

// Interrupts the program while its report is half written and expects it to die of the signal with
// the folder unchanged.
TEST_P(ReportCommandLineCleanup, InterruptLeavesTheFolderAsItWas)
{
    TempDir dir;
    dir.write("LEVELS.LVL", ""); // ten million blank levels, all listed: some seconds of writing
    // Growing the file fills it with zero bytes. 576 times 10,000,000 is 5,760,000,000, more than
    // 32 bits hold, so the first factor is made a wide type before the multiplication.
    std::filesystem::resize_file(dir / "LEVELS.LVL", std::uintmax_t{576} * 10'000'000);
    dir.write("report.txt", "earlier report");
    const auto before = dir.names();
    // The filter function itself is handed over; it runs in the child, not here.
    const Started started = startProgram(dir, {"-o", "report.txt", "LEVELS.LVL"}, refusals());
    // Interrupted once its report, hidden or unnamed, holds some data.
    EXPECT_TRUE(testing::waitUntil([&] { return testing::writesDataIn(started.pid, dir.path()); }))
        << "varnolo-report wrote nothing";
    ::kill(started.pid, SIGINT);
    // The wait for data above is expected and not asserted, so even when it fails the child is
    // still interrupted and then collected here.
    const auto [status, errors] = finish(started);
    // The program has to end by the signal itself and not by an exit code, so that a shell or
    // script that started it can see it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << " " << errors;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

// The parameter false runs as "Unnamed" and true as "Named"; the function supplies these words for
// the test names.
INSTANTIATE_TEST_SUITE_P(Cases, ReportCommandLineCleanup, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

// Whether the process `pid`, a child of this one, has ended; it is left to
// be waited for.
bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Whether the field `field` of the status file `status` ("/proc/PID/status")
// holds `signal` in its set.
bool inSignalSet(const fs::path& status, const std::string& field, int signal)
{
    std::ifstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(field + ":"))
            return (std::stoull(line.substr(field.size() + 1), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

// Whether `signal` waits for the process `pid`: sent to it, and blocked by
// each of its threads.
bool waitsFor(pid_t pid, int signal)
{
    const fs::path process = "/proc/" + std::to_string(pid);
    if (!inSignalSet(process / "status", "ShdPnd", signal))
        return false;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(process / "task", error)) {
        if (!inSignalSet(task.path() / "status", "SigBlk", signal))
            return false;
    }
    return !error;
}

// A signal that the caller blocked (env --block-signal=TERM) stays blocked
// while the report is written: it waits, and an interrupt ends the run.
TEST(ReportCommandLine, SignalsTheCallerBlockedStayBlocked)
{
    TempDir dir;
    dir.write("LEVELS.LVL", ""); // ten million blank levels, all listed: some seconds of writing
    std::filesystem::resize_file(dir / "LEVELS.LVL", std::uintmax_t{576} * 10'000'000);
    dir.write("report.txt", "earlier report");
    const auto before = dir.names();
    const Started started = startProgram(dir, {"-o", "report.txt", "LEVELS.LVL"}, [] {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &term, nullptr);
    });
    EXPECT_TRUE(testing::waitUntil([&] { return testing::writesDataIn(started.pid, dir.path()); }))
        << "varnolo-report wrote nothing";
    ::kill(started.pid, SIGTERM);
    EXPECT_TRUE(testing::waitUntil([&] { return hasEnded(started.pid) || waitsFor(started.pid, SIGTERM); }));
    ::kill(started.pid, SIGINT);
    const auto [status, errors] = finish(started);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << " " << errors;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

// Every run clears its folder of the unfinished reports that runs killed
// outright left, also where it may have only the descriptors it needs
// itself: at the fewest with which varnolo-report writes its report, such
// a file is gone. (The run replaces a report, and so holds two files of its
// own at its end.)
TEST(ReportCommandLine, ClearsDeadRunsFilesWithTheDescriptorsItNeeds)
{
    for (rlim_t limit = 4; limit <= 64; ++limit) {
        TempDir dir;
        writeGame(dir);
        dir.write("report.txt", "earlier report");
        dir.write(".varnolo-123456.part", ""); // a run killed before it wrote
        const auto [status, errors] = finish(startProgram(dir, {"-o", "report.txt", "LEVELS.LVL"}, [limit] {
            const rlimit descriptors{limit, limit};
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        }));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            continue;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(dir.names(),
                  (std::vector<std::string>{"ALONE.LVL", "LEVELS.GHS", "LEVELS.LVL", "report.txt"}))
            << "with " << limit << " descriptors";
        return;
    }
    FAIL() << "varnolo-report wrote no report with up to 64 descriptors";
}

// Twelve runs at once in one folder, each replacing a report of its own,
// round after round, half of them where files without a name are refused
// (a hidden name of their own, then; where seccomp filters are refused,
// none): each run's sweep of dead runs' files meets the other runs'
// unfinished reports at every step, and leaves them alone. Every run writes
// its whole report, and nothing else is left.
TEST(ReportCommandLine, RunsAtOnceInOneFolderAllSucceed)
{
    const bool refusals = testing::refuseCalls({});
    constexpr int runs = 12;
    constexpr int rounds = 600;
    TempDir dir;
    dir.write("LEVELS.LVL", testing::levelFile({{"One", "X", 2}, {"Two", "X", 2}}));
    dir.write("LEVELS.GHS", testing::scoreFile({{1, 2, "AB"}, {3, 4, "CD"}}));
    std::vector<std::string> expected{"LEVELS.GHS", "LEVELS.LVL"};
    for (int run = 0; run < runs; ++run)
        expected.push_back("r" + std::to_string(run) + ".txt");
    std::sort(expected.begin(), expected.end());
    int failed = 0;
    for (int round = 0; round < rounds && failed == 0; ++round) {
        std::vector<Started> started;
        for (int run = 0; run < runs; ++run)
            started.push_back(
                startProgram(dir, {"-o", "r" + std::to_string(run) + ".txt", "LEVELS.LVL"}, [run, refusals] {
                    if (refusals && run % 2 == 1 &&
                        !testing::refuseCalls(testing::refusedUnnamedFiles(EOPNOTSUPP)))
                        ::_exit(125);
                }));
        for (int run = 0; run < runs; ++run) {
            const auto [status, errors] = finish(started[static_cast<std::size_t>(run)]);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !errors.empty()) {
                ++failed;
                ADD_FAILURE() << "round " << round << ", run " << run << ": status " << status << " "
                              << errors;
            }
        }
    }
    for (int run = 0; run < runs; ++run) {
        const std::string report = dir.read("r" + std::to_string(run) + ".txt");
        EXPECT_TRUE(report.starts_with("File names:  LEVELS.LVL  &  LEVELS.GHS\r\n") &&
                    report.find("Number of levels: 2 of 2.") != std::string::npos)
            << report;
    }
    EXPECT_EQ(dir.names(), expected);
}

// The parameter is a path that leads to the process's own descriptor 1.
class OpenFileByItsNumber : public ::testing::TestWithParam<const char*> {};

// A name of the program's own standard output (a pipe here) writes the
// report there, as "-" does, and creates no file.
TEST_P(OpenFileByItsNumber, WritesToIt)
{
    TempDir dir;
    writeGame(dir);
    const auto before = dir.names();
    // The reference is a run with "-", not the engine's report, since the point is that both
    // spellings do the same.
    const Result expected = runProgram(dir, {"-o", "-", "LEVELS.LVL"});
    const Result result = runProgram(dir, {"-o", GetParam(), "LEVELS.LVL"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(beforeDate(result.out), beforeDate(expected.out));
    EXPECT_TRUE(result.out.ends_with(".\r\n")) << result.out;
    // The path must be written through, so no file may appear in the folder for it or for an
    // unfinished report.
    EXPECT_EQ(dir.names(), before);
}

// A terminal as standard output takes the report through its names as a
// pipe does, and "-" writes the same bytes there. The terminal is raw, so
// that it passes the report's line ends as they are.
TEST_P(OpenFileByItsNumber, WritesToATerminal)
{
    TempDir dir;
    writeGame(dir);
    const auto before = dir.names();
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0) << "no pseudo-terminal";
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string side = ::ptsname(terminal);
    const Result expected = runProgram(dir, {"-o", "-", "LEVELS.LVL"});
    const Started started = startProgram(dir, {"-o", GetParam(), "LEVELS.LVL"}, [&] {
        const int slave = ::open(side.c_str(), O_RDWR | O_NOCTTY);
        termios raw{};
        if (slave < 0 || ::tcgetattr(slave, &raw) != 0)
            ::_exit(125);
        ::cfmakeraw(&raw);
        if (::tcsetattr(slave, TCSANOW, &raw) != 0 || ::dup2(slave, 1) < 0)
            ::_exit(125);
    });
    ASSERT_GT(started.pid, 0);
    const auto [status, errors] = finish(started);
    std::string shown;
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(got));
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(beforeDate(shown), beforeDate(expected.out));
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFileByItsNumber,
                         ::testing::Values("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"));

// /dev/full can be opened, but a write to it fails with "No space left on device". The error
// therefore arises while the report is written or flushed, and has to reach the exit status.
TEST(ReportCommandLine, StandardOutputThatCannotBeWrittenEndsWithStatus1)
{
    TempDir dir;
    writeGame(dir);
    const Result result = runProgram(dir, {"-o", "-", "LEVELS.LVL"}, QStringLiteral("/dev/full"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "varnolo-report: Cannot write the report file \"standard output\": No space left on device.\n");
}

// A locale and the shape its date and time must have once converted to the game files' code page.
struct FooterCase {
    const char* name;
    const char* locale;
    // It has to match up to the footer's closing period, which the test adds itself.
    const char* dateTime; // a regular expression of its bytes
};

// The locale names the row in a failure text.
void PrintTo(const FooterCase& row, std::ostream* os)
{
    *os << row.locale;
}

// Has no state; the row supplies the locale.
class FooterInTheLocale : public ::testing::TestWithParam<FooterCase> {};

// The footer's date and time in a locale whose texts lie beyond the game
// files' code page are written in that code page, as the rest of the report
// is: "?" for each character it cannot hold, but digits of other scripts as
// ASCII digits and morning and afternoon markers as AM and PM.
TEST_P(FooterInTheLocale, IsInTheReportsCodePage)
{
    TempDir dir;
    writeGame(dir);
    // Started here and not with runProgram, which has no way to pass an environment.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so whatever the tests' own environment says
    // about dates has no effect.
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(GetParam().locale));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    process.start(QStringLiteral(VARNOLO_REPORT_PROGRAM), {"-o", "-", "LEVELS.LVL"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string report = process.readAllStandardOutput().toStdString();
    // The footer has to be the last thing in the report: the pattern goes on to the period, the CR
    // LF and the end of the text.
    const std::regex footer(std::string("Printing Date & Time: ") + GetParam().dateTime + "\\.\r\n$");
    EXPECT_TRUE(std::regex_search(report, footer)) << report.substr(report.rfind("Number"));
}

struct StartCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>>
        environment; // of the locale's variables, the others unset
    std::vector<std::string> arguments;
};

void PrintTo(const StartCase& row, std::ostream* os)
{
    *os << row.name;
}

class QuickStart : public ::testing::TestWithParam<StartCase> {};

Result runIn(const TempDir& dir, const char* program, const StartCase& row)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : row.environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QStringList arguments;
    for (const std::string& argument : row.arguments)
        arguments.append(QString::fromStdString(argument));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    process.start(QString::fromLatin1(program), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// varnolo-report, which starts without Qt where it can, writes what the
// program with Qt writes, byte for byte: the report, its footer's date and
// time among it, the messages and the status. (It runs before and after the
// one with Qt until both of its runs show the same second.)
TEST_P(QuickStart, WritesWhatTheProgramWithQtWrites)
{
    TempDir dir;
    writeGame(dir);
    Result before, full, after;
    const bool sameSecond = testing::waitUntil([&] {
        before = runIn(dir, VARNOLO_REPORT_PROGRAM, GetParam());
        full = runIn(dir, VARNOLO_FULL_REPORT_PROGRAM, GetParam());
        after = runIn(dir, VARNOLO_REPORT_PROGRAM, GetParam());
        return before.out == after.out;
    });
    ASSERT_TRUE(sameSecond);
    EXPECT_EQ(before.status, full.status);
    EXPECT_EQ(before.out, full.out);
    EXPECT_EQ(before.err, full.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuickStart,
    ::testing::Values(StartCase{"NoLocale", {}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"UsEnglish", {{"LANG", "en_US.UTF-8"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"German", {{"LC_ALL", "de_DE.UTF-8"}}, {"--short", "-o", "-", "LEVELS.LVL"}},
                      StartCase{"Chinese", {{"LANG", "zh_TW.UTF-8"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"Persian", {{"LANG", "fa_IR.UTF-8"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"Bulgarian", {{"LANG", "bg_BG.UTF-8"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"SerbianLatin", {{"LANG", "sr_RS@latin"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"CLocale", {{"LANG", "C"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"TimeOfAnotherLocale",
                                {{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}},
                                {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"MessagesOfAnotherLocale",
                                {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fa_IR.UTF-8"}},
                                {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"LanguageOfAnotherLocale",
                                {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja_JP"}},
                                {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"UnknownLocale", {{"LANG", "xx_YY.UTF-8"}}, {"-o", "-", "LEVELS.LVL"}},
                      StartCase{"Filter",
                                {{"LANG", "en_US.UTF-8"}},
                                {"--author", "Zo\xC3\xAB", "--m-le=12", "-o", "-", "LEVELS.LVL"}},
                      StartCase{"Version", {}, {"--version"}}, StartCase{"Help", {}, {"--help"}},
                      StartCase{"Mistake", {}, {"--and", "--or", "LEVELS.LVL"}},
                      StartCase{"MissingLevelFile", {{"LANG", "en_US.UTF-8"}}, {"-o", "-", "NONE.LVL"}},
                      StartCase{"FolderAsReport", {{"LANG", "de_DE.UTF-8"}}, {"-o", ".", "LEVELS.LVL"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Cases, FooterInTheLocale,
    ::testing::Values(
        FooterCase{"Japanese", "ja_JP.UTF-8",
                   "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{1,2}\\?[0-9]{2}\\?[0-9]{2}\\?"},
        FooterCase{
            "Korean", "ko_KR.UTF-8",
            "[0-9]{4}\\. [0-9]{1,2}\\. [0-9]{1,2}\\. (AM|PM) [0-9]{1,2}\\? [0-9]{1,2}\\? [0-9]{1,2}\\?"},
        FooterCase{"Greek", "el_GR.UTF-8",
                   "[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)"},
        FooterCase{"Arabic", "ar_EG.UTF-8",
                   "[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)"},
        FooterCase{"Persian", "fa_IR.UTF-8", "[0-9]{4}/[0-9]{1,2}/[0-9]{1,2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}"},
        FooterCase{"Bengali", "bn_BD.UTF-8",
                   "[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)"},
        FooterCase{"Marathi", "mr_IN.UTF-8",
                   "[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)"}),
    [](const auto& info) { return info.param.name; });
#endif

#ifdef _WIN32
// A name beyond the ANSI code page beside the one that Windows' best fit
// makes of it ("łąka" and "laka"): the level file, the report and the score
// file are the ones named.
TEST(ReportCommandLine, NamesBeyondTheCodePageNameTheirOwnFiles)
{
    TempDir dir;
    const fs::path real(u8"\u0142\u0105ka");
    fs::create_directory(dir / real);
    fs::create_directory(dir / "laka");
    dir.write(real / "L.LVL", testing::levelFile({{"Real", "X", 2}}));
    dir.write(real / "L.GHS", testing::scoreFile({{12, 34, "RE"}}));
    dir.write(fs::path("laka") / "L.LVL", testing::levelFile({{"Lookalike", "X", 2}}));
    const Result result = runProgram(dir, {"-o", "\u0142\u0105ka/r.txt", "\u0142\u0105ka/L.LVL"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string report = dir.read(real / "r.txt");
    EXPECT_NE(report.find("Real"), std::string::npos) << report;
    EXPECT_NE(report.find("   12   34 RE"), std::string::npos) << report;
    EXPECT_EQ(testing::namesIn(dir / "laka"), std::vector<std::string>{"L.LVL"});
}

// The report's header names the files in the game's code page: a character
// it has as its byte, one it lacks as "?".
TEST(ReportCommandLine, TheHeaderNamesTheFilesInTheCodePage)
{
    // "é" is the byte 0xE9 in the code page, and U+4E2D is not in it, so the name "été" with that
    // character appears as E9 t E9 and a question mark. The ending of the score file is added to
    // the same converted stem, although no such file is made.
    TempDir dir;
    dir.write(fs::path(u8"\u00E9t\u00E9\u4E2D.LVL"), testing::levelFile({{"Only", "X", 2}}));
    const Result result = runProgram(dir, {"--short", "-o", "r.txt", "\u00E9t\u00E9\u4E2D.LVL"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(
        dir.read("r.txt").starts_with("File names:  \xE9t\xE9?.LVL  &  \xE9t\xE9?.GHS\r\n\r\n     1.\r\n"))
        << dir.read("r.txt");
}

// The short name that Windows gives a long one (8.3) is the same file.
TEST(ReportCommandLine, TheScoreFilesShortNameIsRefused)
{
    // Asks Windows for the short name, then gives it as the report's name. The text differs from
    // LongerLevelName.GHS, so only the identity of the file can lead to the refusal.
    TempDir dir;
    dir.write("LongerLevelName.LVL", testing::levelFile({{"Only", "X", 2}}));
    dir.write("LongerLevelName.GHS", testing::scoreFile({{1, 2, "AB"}}));
    wchar_t shortName[MAX_PATH];
    // Returns the length without the closing zero on success, 0 on an error, and the size needed
    // when the buffer is too small; the check below covers the last two.
    const DWORD length = ::GetShortPathNameW((dir / "LongerLevelName.GHS").c_str(), shortName,
                                             static_cast<DWORD>(std::size(shortName)));
    if (length == 0 || length >= std::size(shortName))
        GTEST_SKIP() << "no short names here";
    // The last part is enough, as the program runs in that folder. Where the volume keeps no short
    // names, Windows gives back the long one, and there is nothing to test.
    const std::string name = fs::path(shortName).filename().string();
    if (name == "LongerLevelName.GHS")
        GTEST_SKIP() << "no short names here";
    const auto before = dir.names();
    const Result result = runProgram(dir, {"-o", name, "LongerLevelName.LVL"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "varnolo-report: Cannot create the report file \"" + name +
                              "\": it is one of the game files being read.\n");
    EXPECT_EQ(dir.names(), before);
    // A refusal that came after the file was opened for writing would have emptied it, so the
    // content is compared too.
    EXPECT_EQ(dir.read("LongerLevelName.GHS"), testing::scoreFile({{1, 2, "AB"}}));
}

// "/?" and "-?" ask for the help, as with Windows' own programs.
TEST(ReportCommandLine, SlashQuestionMarkShowsTheHelp)
{
    TempDir dir;
    for (const char* asked : {"/?", "-?"}) {
        Result result = runProgram(dir, {asked});
        std::erase(result.out, '\r');
        EXPECT_EQ(result.status, 0) << asked << ": " << result.err;
        EXPECT_TRUE(result.out.starts_with("Usage: varnolo-report [options] LEVEL-FILE\n")) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

// The short name of `path`'s file (8.3), where its file system gives one.
std::optional<std::string> shortNameOf(const fs::path& path)
{
    wchar_t name[MAX_PATH];
    const DWORD length = ::GetShortPathNameW(path.c_str(), name, static_cast<DWORD>(std::size(name)));
    if (length == 0 || length >= std::size(name) || fs::path(name).filename() == path.filename())
        return std::nullopt;
    return fs::path(name).filename().string();
}

// A level file named by its short name is the file of its long name: its
// score file is read, named in the header and refused as the report, and
// without -o the report has the name that the window suggests for it.
TEST(ReportCommandLine, ALevelFilesShortNameGoesWithItsScoreFile)
{
    TempDir dir;
    dir.write("LongLevelName.LVL", testing::levelFile({{"Only", "X", 2}}));
    dir.write("LongLevelName.GHS", testing::scoreFile({{12, 34, "AB"}}));
    const auto level = shortNameOf(dir / "LongLevelName.LVL");
    if (!level)
        GTEST_SKIP() << "no short names here";
    Result result = runProgram(dir, {"-o", "LongLevelName.GHS", *level});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "varnolo-report: Cannot create the report file \"LongLevelName.GHS\": it is one of "
                          "the game files being read.\n");
    EXPECT_EQ(dir.read("LongLevelName.GHS"), testing::scoreFile({{12, 34, "AB"}}));

    result = runProgram(dir, {"-o", "r.txt", *level});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string report = dir.read("r.txt");
    EXPECT_TRUE(report.starts_with("File names:  LongLevelName.LVL  &  LongLevelName.GHS\r\n")) << report;
    EXPECT_NE(report.find("   12   34 AB"), std::string::npos) << report;

    testing::FakeDesktop window;
    window.reportName = std::nullopt; // the Output file window cancelled
    testing::runReport(dir.path(), window, *level);
    EXPECT_EQ(window.clipboard.value_or("").string(), "LongLevelName_GHS.TXT");
    result = runProgram(dir, {*level});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LongLevelName.GHS", "LongLevelName.LVL",
                                                     "LongLevelName_GHS.TXT", "r.txt"}));
}

// The report named by every spelling of a path that Windows has: the long
// one (\\?\), the device one (\\.\) and a share's (UNC), which under Wine
// is a folder of the prefix's dosdevices/unc.
class ReportPathSpellings : public ::testing::TestWithParam<const char*> {};

TEST_P(ReportPathSpellings, NameTheReportsFolder)
{
    TempDir dir;
    writeGame(dir);
    fs::path folder = dir.path();
    std::string prefix = GetParam();
    std::optional<fs::path> share; // the share's folder, removed at the end
    if (prefix == "unc") {
        wchar_t wine[MAX_PATH];
        const DWORD length = ::GetEnvironmentVariableW(L"WINEPREFIX", wine, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            GTEST_SKIP() << "no Wine prefix to hold a share";
        const std::string server = "varnolo-test-" + std::to_string(::GetCurrentProcessId());
        share = fs::path(L"Z:" + std::wstring(wine, length)) / "dosdevices" / "unc" / server;
        fs::create_directories(*share / "games");
        folder = *share / "games";
        prefix = "\\\\" + server + "\\games";
    } else {
        prefix += fs::absolute(dir.path()).make_preferred().string();
    }
    const Result result = runProgram(dir, {"-o", prefix + "\\r.txt", "LEVELS.LVL"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(
        testing::readFile(folder / "r.txt").starts_with("File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"));
    if (share)
        fs::remove_all(*share);
}

std::string spellingName(const ::testing::TestParamInfo<const char*>& info)
{
    return info.index == 0 ? "Long" : info.index == 1 ? "Device" : "Share";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPathSpellings, ::testing::Values("\\\\?\\", "\\\\.\\", "unc"),
                         spellingName);

// A leading U+FEFF or U+FFFE is a character of the argument like any
// other, not a byte-order mark.
TEST(ReportCommandLine, AByteOrderMarkIsPartOfTheArgument)
{
    TempDir dir;
    writeGame(dir);
    dir.write("r.txt", "earlier");
    const Result result = runProgram(dir, {"-o", "\uFEFFr.txt", "LEVELS.LVL"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read("r.txt"), "earlier");
    EXPECT_TRUE(dir.read(fs::path(u8"\uFEFFr.txt")).starts_with("File names:  LEVELS.LVL"));
    // Refused as a character the code page has not, given apart or after "=".
    for (const std::vector<std::string>& author :
         {std::vector<std::string>{"--author", "\uFEFFx"}, std::vector<std::string>{"--author=\uFEFFx"}}) {
        std::vector<std::string> arguments = author;
        arguments.push_back("LEVELS.LVL");
        const Result refused = runProgram(dir, arguments);
        EXPECT_EQ(refused.status, 2) << author[0];
        EXPECT_TRUE(refused.err.starts_with("varnolo-report: The character '")) << refused.err;
    }
    dir.write(fs::path(u8"\uFFFEA.lvl"), testing::levelFile({{"Swapped", "X", 2}}));
    const Result swapped = runProgram(dir, {"-o", "-", "\uFFFEA.lvl"});
    EXPECT_EQ(swapped.status, 0) << swapped.err;
    EXPECT_NE(swapped.out.find("Swapped"), std::string::npos) << swapped.out;
}

// Programs started in a console of the test's own, whose text it reads back.
class ConsoleRun : public ::testing::Test {
protected:
    // Skips the test before its body when the console could not be made.
    void SetUp() override
    {
        if (!console)
            GTEST_SKIP() << "no pseudo console here";
    }
    // A member of the fixture, so each test gets a fresh console with no text from another.
    testing::ConsoleSession console;
};

// Wide texts, so that characters beyond the ANSI code page reach the program and the comparison
// unchanged.
struct ConsoleCase {
    std::vector<std::wstring> arguments;
    int status;
    std::wstring message;
};

// Converts to UTF-8 for the test log, which is a narrow stream.
void PrintTo(const ConsoleCase& row, std::ostream* os)
{
    for (const std::wstring& argument : row.arguments)
        *os << " '" << QString::fromStdWString(argument).toStdString() << "'";
}

// The parameter comes through the interface class because ConsoleRun already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class ConsoleMessages : public ConsoleRun, public ::testing::WithParamInterface<ConsoleCase> {};

// A console shows each message with the characters of the names and values
// given, the code page's and others.
TEST_P(ConsoleMessages, ShowTheNamesAndCharactersGiven)
{
    TempDir dir;
    writeGame(dir);
    // Nothing below makes sense without a running program, so a failed start ends the test.
    ASSERT_TRUE(console.start(VARNOLO_REPORT_PROGRAM, GetParam().arguments, dir.path()));
    EXPECT_EQ(console.wait(60), GetParam().status);
    // Read after the program has ended. The message is searched for and not compared with the
    // whole text, because usage text follows it in the rows with status 2.
    const std::wstring text = console.text();
    EXPECT_NE(text.find(L"varnolo-report: " + GetParam().message + L"\n"), std::wstring::npos)
        << QString::fromStdWString(text).toStdString();
}

// The first row names a folder that does not exist and expects the system's words for a missing
// path; the second names a missing file in an existing folder and expects those for a missing
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleMessages,
    ::testing::Values(
        ConsoleCase{{L"\u0142\u0105ka/MISSING.LVL"},
                    1,
                    L"Cannot open the level file \"\u0142\u0105ka/MISSING.LVL\": " +
                        QString::fromStdString(testing::systemWords(testing::SystemError::PathNotFound))
                            .toStdWString() +
                        L"."},
        ConsoleCase{{L"\u00E9t\u00E9\u4E2D.LVL"},
                    1,
                    L"Cannot open the level file \"\u00E9t\u00E9\u4E2D.LVL\": " +
                        QString::fromStdString(testing::systemWords(testing::SystemError::FileNotFound))
                            .toStdWString() +
                        L"."},
        ConsoleCase{{L"--m-ge=\u0663", L"LEVELS.LVL"},
                    2,
                    L"The character '\u0663' in --m-ge cannot be written in the game files' code page."},
        ConsoleCase{{L"--author", L"\u4E2D", L"LEVELS.LVL"},
                    2,
                    L"The character '\u4E2D' in --author cannot be written in the game files' code page."}));

// A report sent to a console shows its characters whatever the console's
// code page: "Zo\xEB" (Windows-1252) as "Zoë", not as the byte's character
// of 437 ("Zo\u03B4").
TEST_F(ConsoleRun, AReportShowsItsCharacters)
{
    TempDir dir;
    writeGame(dir);
    ASSERT_TRUE(::SetConsoleOutputCP(437));
    ASSERT_TRUE(console.start(VARNOLO_REPORT_PROGRAM, {L"--author", L"Zo\u00EB", L"-o", L"-", L"LEVELS.LVL"},
                              dir.path()));
    EXPECT_EQ(console.wait(60), 0);
    const std::wstring text = console.text();
    EXPECT_NE(text.find(L"File names:  LEVELS.LVL  &  LEVELS.GHS"), std::wstring::npos)
        << QString::fromStdWString(text).toStdString();
    EXPECT_NE(text.find(L"    3 Third                        Zo\u00EB "), std::wstring::npos)
        << QString::fromStdWString(text).toStdString();
}

// Ctrl+C while the report is written leaves the folder as it was. (So do
// Ctrl+Break and a console's close, a log-off and a shut-down, which Wine's
// pseudo consoles do not send.)
TEST_F(ConsoleRun, CtrlCLeavesTheFolderAsItWas)
{
    TempDir dir;
    dir.write("LEVELS.LVL", ""); // ten million blank levels, all listed: some seconds of writing
    // 5,760,000,000 zero bytes, which is why the first factor is widened to a 64-bit type.
    fs::resize_file(dir / "LEVELS.LVL", std::uintmax_t{576} * 10'000'000);
    dir.write("report.txt", "earlier report");
    const auto before = dir.names();
    ASSERT_TRUE(console.start(VARNOLO_REPORT_PROGRAM, {L"-o", L"report.txt", L"LEVELS.LVL"}, dir.path()));
    // The unfinished report shows, under a hidden name of its own, once it
    // is written.
    ASSERT_TRUE(testing::awaitHiddenData(dir.path(), 60)) << "no report was being written";
    // Sent only after hidden data has been seen, so the program is known to be in the middle of
    // its writing.
    ASSERT_TRUE(console.press(CTRL_C_EVENT));
    // This is the status of a process ended by the default handling of Ctrl+C, 0xC000013A. It is
    // above the range of a signed 32-bit number and is compared as the positive 3221225786.
    EXPECT_EQ(console.wait(60), static_cast<long long>(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}
#endif

// Looks up each option in the help together with the placeholder for its value, so an option that
// is renamed, or loses its value, has to be changed here as well.
TEST(ReportCommandLine, HelpNamesEveryOption)
{
    TempDir dir;
    Result result = runProgram(dir, {"--help"});
#ifdef _WIN32
    std::erase(result.out, '\r'); // the help is text: CR LF on Windows
#endif
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: varnolo-report [options] LEVEL-FILE\n")) << result.out;
    // Its examples quote as the system's shell does: cmd takes no single
    // quotes.
#ifdef _WIN32
    EXPECT_NE(result.out.find("--author \"A. Builder\" "), std::string::npos) << result.out;
    // Finding the double-quoted example is not enough, as another example could still use the
    // single quotes, so their absence is checked too.
    EXPECT_EQ(result.out.find("'A. Builder'"), std::string::npos) << result.out;
#else
    EXPECT_NE(result.out.find("--author 'A. Builder' "), std::string::npos) << result.out;
#endif
    // The leading dashes keep similar options apart: "--s-le <N>" is not part of "--ms-le <N>", so
    // each of the nine number options has to be listed itself.
    for (const char* option : {"--author <TEXT>",
                               "--initials <TEXT>",
                               "--m-ge <N>",
                               "--m-eq <N>",
                               "--m-le <N>",
                               "--s-ge <N>",
                               "--s-eq <N>",
                               "--s-le <N>",
                               "--ms-ge <N>",
                               "--ms-eq <N>",
                               "--ms-le <N>",
                               "--and",
                               "--or",
                               "--difficulty <LIST>",
                               "--long",
                               "--short",
                               "-o, --output <FILE>",
                               "-h, --help",
                               "--version",
                               "Put -- before a name",
                               "Exit status:"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace varnolo
