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

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/file_error.h"
#include "engine/interrupt_cleanup.h"
#include "engine/os_file.h"
#include "engine/record_reader.h"
#include "engine/report_run.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/filter_values.h"
#include "support/game_records.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

namespace fs = std::filesystem;
using testing::FakeDesktop;
using testing::Level;
using testing::Score;
using testing::TempDir;

#ifndef _WIN32
constexpr uid_t nobody = 65534;

// Runs `body` in a child process, as the user nobody when this process runs
// as root (rights do not stop root), and returns what the body returned.
std::string asNobody(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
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
#endif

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

    // The game files are the same bytes after every run.
    void TearDown() override
    {
        if (!level.empty() && fs::exists(dir / "LEVELS.LVL")) {
            EXPECT_EQ(dir.read("LEVELS.LVL"), level);
        }
        if (!score.empty() && fs::exists(dir / "LEVELS.GHS")) {
            EXPECT_EQ(dir.read("LEVELS.GHS"), score);
        }
    }

    std::optional<std::string> run(const std::string& levelName = "LEVELS.LVL")
    {
        testing::CurrentFolder here(dir.path());
        ReportRun run(desktop, desktop);
        return run.run(levelName);
    }

    TempDir dir;
    FakeDesktop desktop;
    std::string level;
    std::string score;
};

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
        module.commit(testing::initialFilter());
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
        module.commit(testing::initialFilter());
        fs::remove_all(dir / "games");
        return FilterAnswer::Continue;
    };
    testing::CurrentFolder here(dir / "games");
    ReportRun run(desktop, desktop);
    EXPECT_FALSE(run.run("LEVELS.LVL"));
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_NE(dir.read("report.txt").find("Number of levels: 3 of 3."), std::string::npos);
}

// A pipe swapped in for the level file between a look at its name and its
// opening would make a blocking open wait for a writer for ever. The child
// gives up after some seconds, which fails the test.
TEST(OpeningAGameFile, APipeSwappedInNeverHangs)
{
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        std::atomic<bool> done = false;
        std::thread swapper([&] {
            while (!done) {
                ::mkfifo((dir / "pipe").c_str(), 0600);
                ::rename((dir / "pipe").c_str(), (dir / "LEVELS.LVL").c_str());
                dir.write("plain", std::string(576, 'x'));
                ::rename((dir / "plain").c_str(), (dir / "LEVELS.LVL").c_str());
            }
        });
        for (int attempt = 0; attempt < 3000; ++attempt) {
            try {
                RecordReader::open(dir / "LEVELS.LVL", "level file");
            } catch (const FileError&) {
            }
        }
        done = true;
        swapper.join();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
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
class ReplacedReport : public ::testing::TestWithParam<TempFiles> {};

// The unfinished report has the earlier one's mode from its first byte, so
// that a report meant to be private never is readable by others.
TEST_P(ReplacedReport, HasItsModeFromTheStart)
{
    TempDir dir;
    dir.write("report.txt", "earlier");
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "report.txt", mode);
    ReportFile report({}, GetParam());
    ASSERT_EQ(report.open((dir / "report.txt").string()), std::nullopt);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.status().permissions(), mode) << entry.path();
    report.write("new");
    report.commit();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(fs::status(dir / "report.txt").permissions(), mode);
    EXPECT_EQ(dir.read("report.txt"), "new");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacedReport,
                         ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named));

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
                                     // Written in another order than the one chosen.
                                     dir.write("levels.ghs", testing::scoreFile({{}, {}, {3, 3, "low"}}));
                                     dir.write("LEVELS.ghs", testing::scoreFile({{}, {}, {1, 1, "UP"}}));
                                     dir.write("Levels.ghs", testing::scoreFile({{}, {}, {2, 2, "Mix"}}));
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
    const std::string problem = asNobody([&] {
        const auto problem = run();
        return problem ? *problem : desktop.reportProblem.value_or("no problem");
    });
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

// Cuts the level file short soon after the report file is open, while the
// run reads the levels.
class CuttingDesktop : public FakeDesktop {
public:
    explicit CuttingDesktop(fs::path levelFile)
        : levelFile_(std::move(levelFile))
    {}
    ~CuttingDesktop() override
    {
        if (cutter_.joinable())
            cutter_.join();
    }

    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        cutter_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            fs::resize_file(levelFile_, 576 * 10);
        });
    }

private:
    fs::path levelFile_;
    std::thread cutter_;
};

TEST(LevelFileCutShort, WhileItIsReadIsAnError)
{
    TempDir dir;
    writeBigLevelFile(dir);
    dir.write("report.txt", "earlier report");
    CuttingDesktop desktop(dir / "LEVELS.LVL");
    desktop.filter = [](Module1& module) {
        FilterDialogValues values = testing::initialFilter();
        values.chkNoRat = false; // lists none of the blank levels
        module.commit(values);
        return FilterAnswer::Continue;
    };
    testing::CurrentFolder here(dir.path());
    ReportRun run(desktop, desktop);
    EXPECT_FALSE(run.run("LEVELS.LVL"));
    EXPECT_EQ(desktop.errors,
              std::vector<std::string>{
                  "Cannot read the level file \"LEVELS.LVL\": it became shorter while it was read."});
    EXPECT_EQ(desktop.endStatus, 1);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.LVL", "report.txt"}));
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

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
[[noreturn]] void writeLongReport(const TempDir& dir, Writer writer, int channel, rlim_t sizeLimit)
{
    installInterruptCleanup();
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
    pid_t start(Writer writer, rlim_t sizeLimit = RLIM_INFINITY)
    {
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            writeLongReport(dir, writer, channel[1], sizeLimit);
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
        return writer == Writer::Run && os::FileHandle(os::createUnnamed(dir.path().c_str()));
    }

    // Waits until the child has written some of the report.
    void waitForWriting(bool unnamed)
    {
        for (int n = 0; n < 200; ++n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (unnamed)
                return; // nothing to see while writing
            for (const auto& entry : fs::directory_iterator(dir.path()))
                if (entry.path().filename().string().starts_with(".varnolo-") && entry.file_size() > 0)
                    return;
        }
        ADD_FAILURE() << "the child wrote nothing";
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
    waitForWriting(unnamed);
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
                                           InterruptCase{"HangUpNamed", Writer::NamedTemps, SIGHUP}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InterruptedReport, FileSizeLimitGivesTheWriteError)
{
    const int status = wait(start(Writer::Run, 1 << 20));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "child status " << status;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

#endif

} // namespace
} // namespace varnolo
