// The run under files that change, names that are odd, rights that are
// missing and interrupts that arrive while the report is being written.
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <climits>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <system_error>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/file_error.h"
#include "engine/interrupt_cleanup.h"
#include "engine/os_file.h"
#include "engine/record_reader.h"
#include "engine/report_run.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/process_files.h"
#include "support/refused_calls.h"
#include "support/row_name.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace varnolo {

// A way of making the report as a failing case prints it and as the cases'
// names end.
static void PrintTo(TempFiles temps, std::ostream* out)
{
    *out << (temps == TempFiles::Named ? "Named" : "Unnamed");
}

namespace {

using testing::PrintTo;
namespace fs = std::filesystem;
using testing::FakeDesktop;
using testing::Level;
using testing::Score;
using testing::TempDir;

#ifndef _WIN32
constexpr uid_t nobody = 65534;

// Runs `body` in a child process and returns what the body returned. With
// `asNobody`, the child runs as the user nobody when this process runs as
// root (rights do not stop root), in a current folder that nobody can
// reach wherever the tests were started.
std::string inChild(const std::function<std::string()>& body, bool asNobody = false)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (asNobody &&
            (::chdir("/") != 0 || (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 ||
                                                        ::setgid(nobody) != 0 || ::setuid(nobody) != 0))))
            ::_exit(2);
        const std::string result = body();
        const bool sent =
            ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return result;
}

// A file without a name in `dir`, where its file system has them.
int unnamedFileIn(const TempDir& dir)
{
    os::Folder folder;
    return folder.open(dir.path()) ? os::createUnnamedIn(folder) : -1;
}
#endif

// How a run ended: "status N", then each message on a line.
std::string outcomeOf(const FakeDesktop& desktop, const std::optional<std::string>& problem)
{
    std::string text = "status " + (desktop.endStatus ? std::to_string(*desktop.endStatus) : "none");
    for (const auto& message : {problem, desktop.reportProblem})
        if (message)
            text += "\n" + *message;
    for (const std::string& error : desktop.errors)
        text += "\n" + error;
    return text;
}

// Three levels with known scores, and a run over them in the folder.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("LEVELS.LVL", testing::levelFile({{"One", "a", 2}, {"Two", "a", 2}, {"Three", "a", 2}}));
        dir.write("LEVELS.GHS", testing::scoreFile({{1, 1, "AAA"}, {2, 2, "BBB"}, {3, 3, "CCC"}}));
        level = dir.read("LEVELS.LVL");
        score = dir.read("LEVELS.GHS");
    }

    // The game files are the same bytes after every run, and so is an
    // earlier report that the case keeps.
    void TearDown() override
    {
        if (!level.empty() && fs::exists(dir / "LEVELS.LVL")) {
            EXPECT_EQ(dir.read("LEVELS.LVL"), level);
        }
        if (!score.empty() && fs::exists(dir / "LEVELS.GHS")) {
            EXPECT_EQ(dir.read("LEVELS.GHS"), score);
        }
        if (!earlier.empty()) {
            EXPECT_EQ(dir.read("report.txt"), earlier);
        }
    }

    void writeEarlierReport()
    {
        earlier = "earlier report";
        dir.write("report.txt", earlier);
    }

    std::optional<std::string> run(const std::string& levelName = "LEVELS.LVL")
    {
        return testing::runReport(dir.path(), desktop, levelName);
    }

    std::string outcome(const std::optional<std::string>& problem) const
    {
        return outcomeOf(desktop, problem);
    }

#ifndef _WIN32
    // The run in a child process, after `setup` there.
    std::string runInChild(const std::function<void()>& setup)
    {
        return inChild([&] {
            setup();
            return outcome(run());
        });
    }
#endif

    TempDir dir;
    FakeDesktop desktop;
    std::string level;
    std::string score;
    std::string earlier; // the earlier report.txt, when the case keeps one
};

#ifndef _WIN32
// The report a run of RunFixture writes, up to its date.
bool isTheFullReport(const std::string& text)
{
    return text.starts_with("File names:  LEVELS.LVL  &  LEVELS.GHS\r\n\r\n    1 One") &&
           text.ends_with("\r\nNumber of levels: 3 of 3.  Printing Date & Time: 1/2/2004 3:04:05 PM.\r\n");
}
#endif

#ifndef _WIN32 // Windows renames over no open file, nor removes the current folder
// Files that change under the run while the filter dialog is open.

struct ChangeCase {
    const char* name;
    std::function<void(const TempDir&)> change;
};

class FileChangedDuringTheRun : public RunFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FileChangedDuringTheRun, ReportsTheFilesItOpened)
{
    desktop.reportName = (dir / "report.txt").string();
    desktop.filter = [this](Module1& module) {
        module.commit(initialFilterValues());
        GetParam().change(dir);
        return FilterAnswer::Continue;
    };
    EXPECT_FALSE(run());
    EXPECT_EQ(desktop.endStatus, 0);
    EXPECT_TRUE(desktop.errors.empty());
    const std::string text = dir.read("report.txt");
    EXPECT_NE(
        text.find("    3 Three                        a                           E    3    3 CCC \r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nNumber of levels: 3 of 3."), std::string::npos) << text;
    level = score = {}; // replaced on purpose
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChangedDuringTheRun,
    ::testing::Values(
        ChangeCase{"LongerLevelFileRenamedOver",
                   [](const TempDir& dir) {
                       dir.write("new.lvl", testing::levelFile(std::vector<Level>(8, Level{"New", "b", 2})));
                       fs::rename(dir / "new.lvl", dir / "LEVELS.LVL");
                   }},
        ChangeCase{"ScoreFileRenamedOver",
                   [](const TempDir& dir) {
                       dir.write("new.ghs", testing::scoreFile(std::vector<Score>(3, Score{9, 9, "ZZZ"})));
                       fs::rename(dir / "new.ghs", dir / "LEVELS.GHS");
                   }},
        ChangeCase{"GameFilesRemoved",
                   [](const TempDir& dir) {
                       fs::remove(dir / "LEVELS.LVL");
                       fs::remove(dir / "LEVELS.GHS");
                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunFixture, BareNamedLevelFileWhoseFolderWasRemoved)
{
    fs::create_directory(dir / "games");
    fs::rename(dir / "LEVELS.LVL", dir / "games" / "LEVELS.LVL");
    fs::rename(dir / "LEVELS.GHS", dir / "games" / "LEVELS.GHS");
    desktop.reportName = (dir / "report.txt").string();
    desktop.filter = [this](Module1& module) {
        module.commit(initialFilterValues());
        fs::remove_all(dir / "games");
        return FilterAnswer::Continue;
    };
    EXPECT_FALSE(testing::runReport(dir / "games", desktop, "LEVELS.LVL"));
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_NE(dir.read("report.txt").find("Number of levels: 3 of 3."), std::string::npos);
}

// A pipe swapped in for a game file or an earlier report between a look at
// its name and its opening would make a blocking open wait for a writer for
// ever. In a child, `name` in `dir` turns from a pipe to a file of `plain`
// and back while `open` opens it 3000 times; the child gives up after some
// seconds, which fails the test.
void expectNoHangWhileAPipeIsSwappedIn(const TempDir& dir, const std::string& name, const std::string& plain,
                                       const std::function<void()>& open)
{
    const std::string result = inChild([&] {
        ::alarm(10);
        std::atomic<bool> done = false;
        std::thread swapper([&] {
            while (!done) {
                ::mkfifo((dir / "pipe").c_str(), 0600);
                ::rename((dir / "pipe").c_str(), (dir / name).c_str());
                dir.write("plain", plain);
                ::rename((dir / "plain").c_str(), (dir / name).c_str());
            }
        });
        for (int attempt = 0; attempt < 3000; ++attempt)
            open();
        done = true;
        swapper.join();
        return std::string("no hang");
    });
    EXPECT_EQ(result, "no hang");
}

TEST(OpeningAGameFile, APipeSwappedInNeverHangs)
{
    TempDir dir;
    expectNoHangWhileAPipeIsSwappedIn(dir, "LEVELS.LVL", std::string(576, 'x'), [&] {
        try {
            RecordReader::open(dir / "LEVELS.LVL", "level file");
        } catch (const FileError&) {
        }
    });
}

// The same for an earlier report whose write access is asked for.
TEST(OpeningAReportFile, APipeSwappedInNeverHangs)
{
    TempDir dir;
    expectNoHangWhileAPipeIsSwappedIn(dir, "report.txt", "earlier", [&] {
        ReportFile({}, TempFiles::Named).open((dir / "report.txt").string());
    });
}

#endif

// Names.

struct NulCase {
    const char* name;
    std::string levelName;
    std::string reportName;
    std::string expected;
};

class NameWithANul : public RunFixture, public ::testing::WithParamInterface<NulCase> {};

TEST_P(NameWithANul, IsRefusedAndCreatesNothing)
{
    desktop.reportName = GetParam().reportName;
    const auto problem = run(GetParam().levelName);
    EXPECT_EQ(problem ? *problem : desktop.reportProblem.value_or(""), GetParam().expected);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameWithANul,
    ::testing::Values(
        NulCase{"ReportName", "LEVELS.LVL", std::string("x\0LEVELS.LVL", 12),
                "Cannot create the report file \"x?LEVELS.LVL\": the name holds a NUL character."},
        NulCase{"LevelName", std::string("LEVELS.LVL\0x", 12), "report.txt",
                "Cannot open the level file \"LEVELS.LVL?x\": the name holds a NUL character."}),
    [](const auto& info) { return info.param.name; });

struct LongNameCase {
    std::size_t length;
    TempFiles temps;
};

void PrintTo(const LongNameCase& row, std::ostream* out)
{
    *out << "a name of " << row.length << " bytes, temporary file ";
    PrintTo(row.temps, out);
}

class LongReportName : public ::testing::TestWithParam<LongNameCase> {};

// Every name the file system takes is a report name, however the
// unfinished report is kept.
TEST_P(LongReportName, IsAccepted)
{
    TempDir dir;
    const std::string name(GetParam().length, 'r');
    ReportFile report({}, GetParam().temps);
    ASSERT_EQ(report.open((dir / name).string()), std::nullopt);
    report.write("text");
    report.commit();
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    EXPECT_EQ(dir.read(name), "text");
}

INSTANTIATE_TEST_SUITE_P(Cases, LongReportName,
                         ::testing::Values(LongNameCase{243, TempFiles::PreferUnnamed},
                                           LongNameCase{255, TempFiles::PreferUnnamed},
                                           LongNameCase{243, TempFiles::Named},
                                           LongNameCase{255, TempFiles::Named}));

#ifndef _WIN32 // POSIX modes, and the system's own limits and their messages
struct ModeCase {
    const char* name;
    std::optional<fs::perms> earlier; // the earlier report's mode, if there is one
    mode_t umask;
    fs::perms expected;
    TempFiles temps;
};

class ReportMode : public ::testing::TestWithParam<ModeCase> {};

// A replaced report has the earlier one's permissions from its first byte,
// so that a report meant to be private never is readable by others; never
// its setuid, setgid or sticky bits. A new one has the mode of a new file.
TEST_P(ReportMode, IsTheEarlierReportsPermissionsOrANewFilesMode)
{
    TempDir dir;
    const ModeCase& c = GetParam();
    if (c.earlier) {
        dir.write("report.txt", "earlier");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown((dir / "report.txt").c_str(), nobody, nobody),
                      0); // set-user-ID of another user
        }
        fs::permissions(dir / "report.txt", *c.earlier);
    }
    const mode_t savedUmask = ::umask(c.umask);
    ReportFile report({}, c.temps);
    const auto problem = report.open((dir / "report.txt").string());
    ::umask(savedUmask);
    ASSERT_EQ(problem, std::nullopt);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename() != "report.txt") {
            EXPECT_EQ(entry.status().permissions(), c.expected) << entry.path();
        }
    }
    report.write("new");
    report.commit();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(fs::status(dir / "report.txt").permissions(), c.expected);
    EXPECT_EQ(dir.read("report.txt"), "new");
}

constexpr fs::perms rw_r_____ = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
constexpr fs::perms rw_r__r__ = rw_r_____ | fs::perms::others_read;
constexpr fs::perms rw_______ = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms everyBit =
    fs::perms::all | fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportMode,
    ::testing::Values(
        ModeCase{"ReplacedKeepsItsMode", rw_r_____, 022, rw_r_____, TempFiles::PreferUnnamed},
        ModeCase{"ReplacedKeepsItsModeNamed", rw_r_____, 022, rw_r_____, TempFiles::Named},
        ModeCase{"ReplacedDropsSetIdAndSticky", everyBit, 022, fs::perms::all, TempFiles::PreferUnnamed},
        ModeCase{"ReplacedDropsSetIdAndStickyNamed", everyBit, 022, fs::perms::all, TempFiles::Named},
        ModeCase{"NewUnderUmask022", std::nullopt, 022, rw_r__r__, TempFiles::PreferUnnamed},
        ModeCase{"NewUnderUmask022Named", std::nullopt, 022, rw_r__r__, TempFiles::Named},
        ModeCase{"NewUnderUmask077", std::nullopt, 077, rw_______, TempFiles::PreferUnnamed}),
    [](const auto& info) { return info.param.name; });

struct TooLongCase {
    const char* name;
    std::string reportName;
};

class TooLongReportName : public ::testing::TestWithParam<TooLongCase> {};

TEST_P(TooLongReportName, SaysSo)
{
    TempDir dir;
    testing::CurrentFolder here(dir.path());
    ReportFile report({});
    const auto problem = report.open(GetParam().reportName);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\": File name too long."), std::string::npos) << *problem;
    EXPECT_LT(problem->size(), 400u);
    EXPECT_TRUE(dir.names().empty());
}

std::string nested(int depth)
{
    std::string name;
    for (int n = 0; n < depth; ++n)
        name += "folder/";
    return name + "r.txt";
}

INSTANTIATE_TEST_SUITE_P(Cases, TooLongReportName,
                         ::testing::Values(TooLongCase{"NameOf256", std::string(256, 'r')},
                                           TooLongCase{"PathBeyondTheSystemsLimit", nested(700)},
                                           TooLongCase{"NameOfAMegabyte", std::string(1 << 20, 'r')}),
                         [](const auto& info) { return info.param.name; });
#endif

struct ShownCase {
    const char* name;
    std::string text;
    std::string shown;
};

class ShownName : public ::testing::TestWithParam<ShownCase> {};

// What stands for a cut middle: Windows' messages are in the ANSI code page.
#ifdef _WIN32
const std::string cut = "...";
#else
const std::string cut = "\u2026";
#endif

TEST_P(ShownName, KeepsMessagesReadable)
{
    EXPECT_EQ(shownName(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownName,
    ::testing::Values(
        ShownCase{"ShortNameAsItIs", "LEVELS.LVL", "LEVELS.LVL"},
        ShownCase{"LongNameKeepsStartAndEnd", "start" + std::string(1 << 20, 'x') + "end",
                  "start" + std::string(45, 'x') + cut + std::string(47, 'x') + "end"},
        // 0xC3 0xA9 is "é": the cuts fall between characters.
        ShownCase{"CutsBetweenCharacters", "a" + std::string(300, 'x') + "\xC3\xA9" + std::string(49, 'y'),
                  "a" + std::string(49, 'x') + cut + std::string(49, 'y')},
        ShownCase{"CutsBeforeACharacter", std::string(49, 'x') + "\xC3\xA9" + std::string(300, 'y'),
                  std::string(49, 'x') + cut + std::string(50, 'y')},
        ShownCase{"ControlCharactersShowAsQuestionMarks", std::string("a\nb\0c\x7F", 6), "a?b?c?"}),
    [](const auto& info) { return info.param.name; });

#ifndef _WIN32 // names that differ in case only are one file on Windows
// The score file lookup that ignores case.

struct LookupCase {
    const char* name;
    std::function<void(const TempDir&)> make;
    std::string expectedScores; // the long entry's last columns
};

class ScoreLookup : public RunFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ScoreLookup, TakesARegularFileInAStableOrder)
{
    fs::rename(dir / "LEVELS.LVL", dir / "Levels.lvl"); // looks for "Levels.GHS"
    fs::remove(dir / "LEVELS.GHS");
    score = {};
    GetParam().make(dir);
    EXPECT_FALSE(run("Levels.lvl"));
    const std::string text = dir.read("report.txt");
    EXPECT_NE(text.find(GetParam().expectedScores + "\r\n\r\nNumber"), std::string::npos) << text;
    fs::rename(dir / "Levels.lvl", dir / "LEVELS.LVL");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreLookup,
    ::testing::Values(LookupCase{"FolderBesideTheFile",
                                 [](const TempDir& dir) {
                                     fs::create_directory(dir / "LEVELS.ghs");
                                     dir.write("levels.ghs", testing::scoreFile({{}, {}, {7, 7, "Real"}}));
                                 },
                                 "    7    7 Real"},
                      LookupCase{"PipeBesideTheFile",
                                 [](const TempDir& dir) {
                                     ::mkfifo((dir / "LEVELS.ghs").c_str(), 0600);
                                     dir.write("levels.ghs", testing::scoreFile({{}, {}, {7, 7, "Real"}}));
                                 },
                                 "    7    7 Real"},
                      LookupCase{"OnlyAFolder",
                                 [](const TempDir& dir) { fs::create_directory(dir / "levels.ghs"); },
                                 "    0    0     "},
                      LookupCase{"FirstInByteOrder",
                                 [](const TempDir& dir) {
                                     // Written in another order than the one chosen, and
                                     // enough of them that the folder's own order is
                                     // unlikely to give the first by chance.
                                     for (const char* name : {"levels.ghs", "lEVELS.ghs", "Levels.ghs",
                                                              "LEVELs.ghs", "LEVELS.gHs", "LeVeLs.GhS"})
                                         dir.write(name, testing::scoreFile({{}, {}, {2, 2, "low"}}));
                                     dir.write("LEVELS.GHs", testing::scoreFile({{}, {}, {1, 1, "UP"}}));
                                 },
                                 "    1    1 UP  "}),
    [](const auto& info) { return info.param.name; });

// What a user without rights meets. The cases run as nobody, so that they
// run as root too; the rights taken are taken from everyone.

constexpr fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms enterOnly = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct AccessCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    fs::perms folderRights = fs::perms::all;
    std::string expected; // FOLDER stands for the folder's path
};

class WithoutAccess : public RunFixture, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(WithoutAccess, IsReportedAndWritesNothing)
{
    GetParam().prepare(dir);
    const auto before = dir.names();
    fs::permissions(dir.path(), GetParam().folderRights);
    const std::string problem = inChild(
        [&] {
            const auto problem = run();
            return problem ? *problem : desktop.reportProblem.value_or("no problem");
        },
        true);
    fs::permissions(dir.path(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    std::string expected = GetParam().expected;
    if (const auto at = expected.find("FOLDER"); at != std::string::npos)
        expected.replace(at, 6, dir.path().string());
    EXPECT_EQ(problem, expected);
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutAccess,
    ::testing::Values(
        AccessCase{"LevelFile",
                   [](const TempDir& dir) { fs::permissions(dir / "LEVELS.LVL", fs::perms::none); },
                   fs::perms::all, "Cannot open the level file \"LEVELS.LVL\": Permission denied."},
        AccessCase{"ScoreFile",
                   [](const TempDir& dir) { fs::permissions(dir / "LEVELS.GHS", fs::perms::none); },
                   fs::perms::all, "Cannot open the score file \"LEVELS.GHS\": Permission denied."},
        AccessCase{
            "FolderThatCannotBeListed",
            [](const TempDir& dir) { fs::rename(dir / "LEVELS.GHS", dir / "levels.ghs"); }, enterOnly,
            "Cannot look for the score file \"LEVELS.GHS\" in the folder \"FOLDER\": Permission denied."},
        AccessCase{"FolderThatCannotBeWritten", [](const TempDir&) {}, readOnly | enterOnly,
                   "Cannot create the report file \"report.txt\": Permission denied."},
        AccessCase{"EarlierReportThatCannotBeWritten",
                   [](const TempDir& dir) {
                       dir.write("report.txt", "earlier");
                       fs::permissions(dir / "report.txt", readOnly);
                   },
                   fs::perms::all, "Cannot create the report file \"report.txt\": Permission denied."}),
    [](const auto& info) { return info.param.name; });

// Ten million blank levels: 5.8 GB that take no room.
void writeBigLevelFile(const TempDir& dir)
{
    dir.write("LEVELS.LVL", "");
    fs::resize_file(dir / "LEVELS.LVL", std::uintmax_t{576} * 10'000'000);
}

// Cuts a game file short while the run reads the levels: once the thread
// that asked for the report file, and reads on, has read some of them.
class CuttingDesktop : public FakeDesktop {
public:
    explicit CuttingDesktop(fs::path gameFile)
        : gameFile_(std::move(gameFile))
    {}
    ~CuttingDesktop() override
    {
        if (cutter_.joinable())
            cutter_.join();
    }

    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        const pid_t reader = ::gettid();
        cutter_ = std::thread([this, reader] {
            const std::uint64_t readBefore = testing::bytesReadBy(reader);
            testing::waitUntil([&] { return testing::bytesReadBy(reader) > readBefore; });
            fs::resize_file(gameFile_, 100);
        });
    }

private:
    fs::path gameFile_;
    std::thread cutter_;
};

struct CutCase {
    const char* name;
    const char* cutFile;
    std::string expected;
};

class GameFileCutShort : public ::testing::TestWithParam<CutCase> {};

// Records that vanish while they are read would read as blank levels or as
// missing scores.
TEST_P(GameFileCutShort, WhileItIsReadIsAnError)
{
    TempDir dir;
    writeBigLevelFile(dir);
    dir.write("LEVELS.GHS", "");
    fs::resize_file(dir / "LEVELS.GHS", std::uintmax_t{10} * 10'000'000);
    dir.write("report.txt", "earlier report");
    CuttingDesktop desktop(dir / GetParam().cutFile);
    desktop.filter = [](Module1& module) {
        FilterDialogValues values = initialFilterValues();
        values.chkNoRat = false; // lists none of the blank levels
        module.commit(values);
        return FilterAnswer::Continue;
    };
    EXPECT_FALSE(testing::runReport(dir.path(), desktop, "LEVELS.LVL"));
    EXPECT_EQ(desktop.errors, std::vector<std::string>{GetParam().expected});
    EXPECT_EQ(desktop.endStatus, 1);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameFileCutShort,
    ::testing::Values(
        CutCase{"LevelFile", "LEVELS.LVL",
                "Cannot read the level file \"LEVELS.LVL\": it became shorter while it was read."},
        CutCase{"ScoreFile", "LEVELS.GHS",
                "Cannot read the score file \"LEVELS.GHS\": it became shorter while it was read."}),
    [](const auto& info) { return info.param.name; });

// Interrupts and the file-size limit, in a child that writes a long report
// (a big sparse level file whose every level is listed).

enum class Writer {
    Run,        // the whole run, the report kept as the system prefers
    NamedTemps, // the report file alone, kept under a hidden name
};

// Tells the parent through `channel` once the report file is open.
class SignallingDesktop : public FakeDesktop {
public:
    explicit SignallingDesktop(int channel)
        : channel_(channel)
    {}
    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        [[maybe_unused]] const auto sent = ::write(channel_, "o", 1);
    }

private:
    int channel_;
};

// In the child: installs the cleanup, writes the report and ends with the
// run's status (or is ended by a signal on the way).
[[noreturn]] void writeLongReport(const TempDir& dir, Writer writer, int channel, rlim_t sizeLimit,
                                  bool ignoreHangUp)
{
    if (ignoreHangUp)
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
    installInterruptCleanup();
    takeInterruptsHere();
    if (sizeLimit != RLIM_INFINITY) {
        rlimit limit{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (::chdir(dir.path().c_str()) != 0)
        ::_exit(20);
    if (writer == Writer::Run) {
        SignallingDesktop desktop(channel);
        ReportRun run(desktop, desktop);
        run.run("LEVELS.LVL");
        ::_exit(desktop.endStatus.value_or(21));
    }
    ReportFile report({}, TempFiles::Named);
    if (report.open("report.txt"))
        ::_exit(22);
    [[maybe_unused]] const auto sent = ::write(channel, "o", 1);
    const std::string block(1 << 16, 'x');
    for (int n = 0; n < 1 << 14; ++n)
        report.write(block);
    ::_exit(23);
}

struct InterruptCase {
    const char* name;
    Writer writer;
    int signal;
};

class InterruptedReport : public ::testing::TestWithParam<InterruptCase> {
protected:
    void SetUp() override
    {
        writeBigLevelFile(dir);
        dir.write("report.txt", "earlier report");
        before = dir.names();
    }

    // Starts the child and waits until its report file is open.
    pid_t start(Writer writer, rlim_t sizeLimit = RLIM_INFINITY, bool ignoreHangUp = false)
    {
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            writeLongReport(dir, writer, channel[1], sizeLimit, ignoreHangUp);
        }
        ::close(channel[1]);
        char ready = 0;
        EXPECT_EQ(::read(channel[0], &ready, 1), 1);
        ::close(channel[0]);
        return child;
    }

    int wait(pid_t child)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // Whether the run's report will have no name while it is written.
    bool unnamedReport(Writer writer) const
    {
        return writer == Writer::Run && os::FileHandle(unnamedFileIn(dir));
    }

    // Waits until the child's report, hidden or unnamed, holds some data.
    void waitForWriting(pid_t child)
    {
        EXPECT_TRUE(testing::waitUntil([&] { return testing::writesDataIn(child, dir.path()); }))
            << "the child wrote nothing";
    }

    TempDir dir;
    std::vector<std::string> before;
};

TEST_P(InterruptedReport, LeavesTheFolderAsItWas)
{
    const bool unnamed = unnamedReport(GetParam().writer);
    if (GetParam().signal == SIGKILL && !unnamed)
        GTEST_SKIP() << "no handler runs on SIGKILL, and this file system has no unnamed files";
    const pid_t child = start(GetParam().writer);
    waitForWriting(child);
    if (unnamed) {
        EXPECT_EQ(dir.names(), before) << "an unfinished report is seen";
    }
    ::kill(child, GetParam().signal);
    const int status = wait(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << "child status " << status;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedReport,
                         ::testing::Values(InterruptCase{"Term", Writer::Run, SIGTERM},
                                           InterruptCase{"Interrupt", Writer::Run, SIGINT},
                                           InterruptCase{"HangUp", Writer::Run, SIGHUP},
                                           InterruptCase{"Kill", Writer::Run, SIGKILL},
                                           InterruptCase{"TermNamed", Writer::NamedTemps, SIGTERM},
                                           InterruptCase{"InterruptNamed", Writer::NamedTemps, SIGINT},
                                           InterruptCase{"HangUpNamed", Writer::NamedTemps, SIGHUP},
                                           InterruptCase{"AlarmNamed", Writer::NamedTemps, SIGALRM},
                                           InterruptCase{"User1Named", Writer::NamedTemps, SIGUSR1},
                                           InterruptCase{"User2Named", Writer::NamedTemps, SIGUSR2},
                                           InterruptCase{"VirtualAlarmNamed", Writer::NamedTemps, SIGVTALRM},
                                           InterruptCase{"ProfilingNamed", Writer::NamedTemps, SIGPROF}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InterruptedReport, HangUpIgnoredAtStartStaysIgnored)
{
    const pid_t child = start(Writer::NamedTemps, RLIM_INFINITY, true);
    waitForWriting(child);
    ::kill(child, SIGHUP);
    // Of two signals pending the lower is taken first: a hang-up that was
    // not ignored would end the child before the SIGTERM.
    ::kill(child, SIGTERM);
    const int status = wait(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "child status " << status;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

TEST_F(InterruptedReport, FileSizeLimitGivesTheWriteError)
{
    const int status = wait(start(Writer::Run, 1 << 20));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "child status " << status;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

// An interrupt that another thread takes while the main thread creates a
// hidden file and names it for removal. The child creates the file, sends
// itself SIGTERM and, before naming the file, waits until the other thread
// has come back from its sleep twice, where it would have taken the signal:
// the signal must wait until the file is named.

enum class OtherThread { StartedBeforeTaking, StartedAfterTaking };

void PrintTo(OtherThread thread, std::ostream* out)
{
    *out << (thread == OtherThread::StartedBeforeTaking ? "StartedBeforeTaking" : "StartedAfterTaking");
}

class InterruptWhileCreating : public ::testing::TestWithParam<OtherThread> {};

TEST_P(InterruptWhileCreating, WaitsUntilTheFileIsNamed)
{
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        std::atomic<int> rounds = 0;
        const auto idle = [&rounds] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++rounds;
            }
        };
        installInterruptCleanup();
        std::thread before; // as Qt's own threads start with the application
        if (GetParam() == OtherThread::StartedBeforeTaking)
            before = std::thread(idle);
        takeInterruptsHere();
        std::thread after;
        if (GetParam() == OtherThread::StartedAfterTaking)
            after = std::thread(idle);
        os::Folder folder;
        if (!folder.open(dir.path()))
            ::_exit(30);
        holdingInterrupts([&] {
            os::FileHandle file(os::createNewIn(folder, "unfinished"));
            ::kill(::getpid(), SIGTERM);
            const int seen = rounds;
            if (!testing::waitUntil([&] { return rounds >= seen + 2; }))
                ::_exit(31);
            setUnfinishedFile(folder, "unfinished");
        });
        ::_exit(0); // not reached: the interrupt ends the child here
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "child status " << status;
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptWhileCreating,
                         ::testing::Values(OtherThread::StartedBeforeTaking, OtherThread::StartedAfterTaking),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The report's folder, renamed or swapped after its name was accepted: the
// report lands in the folder that was accepted, and never on a game file.

// Changes the folders once the report file is open.
class ChangingDesktop : public FakeDesktop {
public:
    std::function<void()> change;
    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        change();
    }
};

struct FolderChangeCase {
    const char* name;
    std::function<void(const TempDir&)> change;
    std::string expected; // the outcome
    const char* landsIn;  // where the report is then, if anywhere
};

class ReportFolderChanged : public RunFixture,
                            public ::testing::WithParamInterface<std::tuple<FolderChangeCase, TempFiles>> {};

TEST_P(ReportFolderChanged, KeepsTheReportWhereItWasAsked)
{
    const auto& change = std::get<0>(GetParam());
    const TempFiles temps = std::get<1>(GetParam());
    fs::create_directory(dir / "sub");
    const std::string result = inChild([&] {
        if (temps == TempFiles::Named && !testing::refuseCalls(testing::refusedUnnamedFiles(EOPNOTSUPP)))
            ::_exit(30);
        ChangingDesktop changing;
        changing.reportName = "sub/LEVELS.LVL";
        changing.change = [&] { change.change(dir); };
        return outcomeOf(changing, testing::runReport(dir.path(), changing, "LEVELS.LVL"));
    });
    EXPECT_EQ(result, change.expected);
    if (*change.landsIn) {
        EXPECT_TRUE(isTheFullReport(dir.read(change.landsIn))) << dir.read(change.landsIn);
    }
    EXPECT_EQ(dir.read("LEVELS.LVL"), level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFolderChanged,
    ::testing::Combine(
        ::testing::Values(
            FolderChangeCase{"SwappedForALinkToTheGameFolder",
                             [](const TempDir& dir) {
                                 fs::rename(dir / "sub", dir / "sub.old");
                                 fs::create_directory_symlink(".", dir / "sub");
                             },
                             "status 0", "sub.old/LEVELS.LVL"},
            FolderChangeCase{"Renamed", [](const TempDir& dir) { fs::rename(dir / "sub", dir / "moved"); },
                             "status 0", "moved/LEVELS.LVL"},
            FolderChangeCase{
                "GameFileLinkedUnderTheReportsName",
                [](const TempDir& dir) { fs::create_hard_link(dir / "LEVELS.LVL", dir / "sub/LEVELS.LVL"); },
                "status 1\nCannot write the report file \"sub/LEVELS.LVL\": it is one of the game files "
                "being read.",
                ""}),
        ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + ::testing::PrintToString(std::get<1>(info.param));
    });

// A bare report name in a folder whose path is longer than the system's
// limit: the name is never made absolute.
TEST_F(RunFixture, BareReportNameInAFolderBeyondTheSystemsPathLimit)
{
    const std::string part(200, 'd');
    const int depth = PATH_MAX / 200 + 2;
    const int start = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(start, 0);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    for (int n = 0; n < depth; ++n)
        ASSERT_TRUE(::mkdir(part.c_str(), 0700) == 0 && ::chdir(part.c_str()) == 0);
    std::ofstream("LEVELS.LVL", std::ios::binary) << level;
    std::ofstream("LEVELS.GHS", std::ios::binary) << score;
    ReportRun run(desktop, desktop);
    const auto problem = run.run("LEVELS.LVL");
    const std::string report = testing::readFile("report.txt");
    for (const char* name : {"LEVELS.LVL", "LEVELS.GHS", "report.txt"})
        ::unlink(name);
    for (int n = 0; n < depth; ++n)
        ASSERT_TRUE(::chdir("..") == 0 && ::rmdir(part.c_str()) == 0);
    ASSERT_EQ(::fchdir(start), 0);
    ::close(start);
    EXPECT_EQ(outcome(problem), "status 0");
    EXPECT_TRUE(isTheFullReport(report)) << report;
}

// Systems and file systems that refuse a way of making the report: another
// way is taken, and the refusal is never the report's error.

struct RefusalCase {
    const char* name;
    std::vector<testing::RefusedCall> refused;
};

class RefusedCalls : public RunFixture,
                     public ::testing::WithParamInterface<std::tuple<RefusalCase, bool>> {};

TEST_P(RefusedCalls, LeaveAnotherWayToTheReport)
{
    const auto& refusal = std::get<0>(GetParam());
    const bool replacing = std::get<1>(GetParam());
    if (replacing)
        dir.write("report.txt", "earlier report");
    const std::string result = runInChild([&] {
        if (!testing::refuseCalls(refusal.refused))
            ::_exit(30);
    });
    EXPECT_EQ(result, "status 0");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt"))) << dir.read("report.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCalls,
    ::testing::Combine(
        ::testing::Values(RefusalCase{"NoUnnamedFiles", testing::refusedUnnamedFiles(EOPNOTSUPP)},
                          RefusalCase{"UnnamedFilesAnswerIsADirectory", testing::refusedUnnamedFiles(EISDIR)},
                          RefusalCase{"UnnamedFilesAnswerInvalid", testing::refusedUnnamedFiles(EINVAL)},
                          // As for a user without the right to link by descriptor.
                          RefusalCase{"NoLinkByDescriptor", {{SYS_linkat, 4, AT_EMPTY_PATH, ENOENT}}},
                          RefusalCase{"NoProc", {{SYS_linkat, 4, AT_SYMLINK_FOLLOW, ENOENT}}},
                          // As without /proc, in a chroot or a small container.
                          RefusalCase{"NoWayToNameAnUnnamedFile", {{SYS_linkat, -1, 0, ENOENT}}}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Replacing" : "New");
    });

TEST_F(RunFixture, EveryHiddenNameTakenIsSaidSo)
{
    std::vector<testing::RefusedCall> refused = testing::refusedUnnamedFiles(EOPNOTSUPP);
    refused.push_back({SYS_openat, 2, O_EXCL, EEXIST});
    const std::string result = runInChild([&] {
        if (!testing::refuseCalls(refused))
            ::_exit(30);
    });
    EXPECT_EQ(result,
              "status 0\nCannot create the report file \"report.txt\": every hidden name tried for the "
              "unfinished report in its folder was taken.");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

// Refuses `calls` once the report file is open.
class RefusingDesktop : public FakeDesktop {
public:
    std::vector<testing::RefusedCall> calls;
    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        if (!testing::refuseCalls(calls))
            ::_exit(30);
    }
};

class FailingClose : public RunFixture, public ::testing::WithParamInterface<std::tuple<TempFiles, bool>> {};

// A file system that reports a lost write only when the file is closed (NFS).
TEST_P(FailingClose, IsAWriteError)
{
    const TempFiles temps = std::get<0>(GetParam());
    const bool replacing = std::get<1>(GetParam());
    if (replacing)
        writeEarlierReport();
    const auto before = dir.names();
    const std::string result = inChild([&] {
        if (temps == TempFiles::Named && !testing::refuseCalls(testing::refusedUnnamedFiles(EOPNOTSUPP)))
            ::_exit(30);
        RefusingDesktop refusing;
        refusing.calls = {{SYS_close, -1, 0, EIO}};
        return outcomeOf(refusing, testing::runReport(dir.path(), refusing, "LEVELS.LVL"));
    });
    EXPECT_EQ(result, "status 1\nCannot write the report file \"report.txt\": Input/output error.");
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingClose,
                         ::testing::Combine(::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return ::testing::PrintToString(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Replacing" : "New");
                         });

// A file-size limit that falls inside the footer: the write that reaches it
// is cut short, and the rest must be written or fail.
TEST_F(RunFixture, FileSizeLimitInsideTheFooterIsAWriteError)
{
    desktop.reportName = "full.txt";
    run();
    const auto fullSize = static_cast<rlim_t>(fs::file_size(dir / "full.txt"));
    fs::remove(dir / "full.txt");
    desktop = FakeDesktop();
    writeEarlierReport();
    const std::string result = runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fullSize - 5, fullSize - 5};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(result, "status 1\nCannot write the report file \"report.txt\": File too large.");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

// A folder that takes new names but lets none be removed (chattr +a).
class AppendOnlyFolder : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        const std::string command = "chattr +a '" + dir.path().string() + "' 2>/dev/null";
        appendOnly = std::system(command.c_str()) == 0;
    }
    void TearDown() override
    {
        const std::string command = "chattr -a '" + dir.path().string() + "' 2>/dev/null";
        if (appendOnly && std::system(command.c_str()) != 0)
            ADD_FAILURE() << "the folder stays append-only";
        RunFixture::TearDown();
    }

    bool appendOnly = false;
};

TEST_F(AppendOnlyFolder, TakesANewReport)
{
    if (!appendOnly)
        GTEST_SKIP() << "no append-only folder here (chattr +a needs root and a file system that has them)";
    if (!os::FileHandle(unnamedFileIn(dir)))
        GTEST_SKIP() << "this file system has no unnamed files";
    EXPECT_EQ(outcome(run()), "status 0");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt")));
}

struct StuckCase {
    const char* name;
    bool replacing;
    bool unnamedFiles;
};

class AppendOnlyFolderStuck : public AppendOnlyFolder, public ::testing::WithParamInterface<StuckCase> {};

// A hidden file that cannot be removed is named in the message.
TEST_P(AppendOnlyFolderStuck, NamesTheFileItLeaves)
{
    if (!appendOnly)
        GTEST_SKIP() << "no append-only folder here (chattr +a needs root and a file system that has them)";
    if (GetParam().replacing) {
        ::system(("chattr -a '" + dir.path().string() + "'").c_str());
        writeEarlierReport();
        ::system(("chattr +a '" + dir.path().string() + "'").c_str());
    }
    const std::string result = runInChild([&] {
        if (!GetParam().unnamedFiles && !testing::refuseCalls(testing::refusedUnnamedFiles(EOPNOTSUPP)))
            ::_exit(30);
    });
    const std::regex expected(
        "status 1\nCannot write the report file \"report.txt\": Operation not permitted\\. "
        "The unfinished report \"(\\.varnolo-[0-9]{6}\\.part)\" could not be removed: "
        "Operation not permitted\\.");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(result, match, expected)) << result;
    std::vector<std::string> names{"LEVELS.GHS", "LEVELS.LVL", match[1]};
    if (GetParam().replacing)
        names.push_back("report.txt");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.names(), names);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendOnlyFolderStuck,
                         ::testing::Values(StuckCase{"Replacing", true, true},
                                           StuckCase{"NewWithoutUnnamedFiles", false, false}),
                         [](const auto& info) { return info.param.name; });

// Memory or another resource of the system that cannot be had while the
// report is written.

// Throws what `fault` throws where the footer asks for the date.
class FaultyDesktop : public FakeDesktop {
public:
    std::function<void()> fault;
    std::string dateTimeText() override
    {
        fault();
        return FakeDesktop::dateTimeText();
    }
};

struct ResourceCase {
    const char* name;
    std::function<void()> fault;
    std::string expected;
};

class MissingResource : public RunFixture,
                        public ::testing::WithParamInterface<std::tuple<ResourceCase, TempFiles>> {};

TEST_P(MissingResource, IsAnErrorThatLeavesNothing)
{
    const auto& resource = std::get<0>(GetParam());
    const TempFiles temps = std::get<1>(GetParam());
    writeEarlierReport();
    const std::string result = inChild([&] {
        if (temps == TempFiles::Named && !testing::refuseCalls(testing::refusedUnnamedFiles(EOPNOTSUPP)))
            ::_exit(30);
        FaultyDesktop faulty;
        faulty.fault = resource.fault;
        return outcomeOf(faulty, testing::runReport(dir.path(), faulty, "LEVELS.LVL"));
    });
    EXPECT_EQ(result, "status 1\n" + resource.expected);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingResource,
    ::testing::Combine(
        ::testing::Values(
            ResourceCase{"Memory", [] { throw std::bad_alloc(); },
                         "Cannot write the report file \"report.txt\": there is not enough memory."},
            ResourceCase{"SystemResource",
                         [] {
                             throw std::system_error(
                                 std::make_error_code(std::errc::resource_unavailable_try_again));
                         },
                         "Cannot write the report file \"report.txt\": Resource temporarily unavailable."}),
        ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + ::testing::PrintToString(std::get<1>(info.param));
    });

// The address space limited to what the child holds once the report file is
// open: the run either finishes or fails as above, and leaves nothing.
class LimitingDesktop : public FakeDesktop {
public:
    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        ::getrlimit(RLIMIT_AS, &saved_);
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        const rlimit limit{static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE)), saved_.rlim_max};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    void showError(const std::string& message) override
    {
        ::setrlimit(RLIMIT_AS, &saved_);
        FakeDesktop::showError(message);
    }
    void endProgram(int status) override
    {
        ::setrlimit(RLIMIT_AS, &saved_);
        FakeDesktop::endProgram(status);
    }

private:
    rlimit saved_{};
};

TEST_F(RunFixture, AddressSpaceLimitEndsTheRunCleanly)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the program when memory runs out";
#endif
    writeEarlierReport();
    const std::string result = inChild([&] {
        LimitingDesktop limiting;
        return outcomeOf(limiting, testing::runReport(dir.path(), limiting, "LEVELS.LVL"));
    });
    if (result == "status 0") {
        EXPECT_TRUE(isTheFullReport(dir.read("report.txt")));
        earlier.clear();
    } else {
        EXPECT_TRUE(result.starts_with("status 1\nCannot write the report file \"report.txt\": ")) << result;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

#endif

} // namespace
} // namespace varnolo
