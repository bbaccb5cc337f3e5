// The run under game files and folders that change while it runs: it
// reports the files it opened, in the folder that was accepted, and a file
// cut short while it is read is an error.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "engine/report/file_error.h"
#include "engine/report/record_reader.h"
#include "run_fixture.h"
#include "support/failing_calls.h"
#include "support/game_records.h"
#include "support/process_files.h"
#include "support/wait_until.h"

namespace varnolo {
namespace {

using testing::Level;
using testing::Score;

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

#endif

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

#ifdef _WIN32
// On Windows the folder is held so that it cannot be renamed, nor so
// replaced, until the report is in it.
class ReportFolderHeld : public RunFixture, public ::testing::WithParamInterface<TempFiles> {};

TEST_P(ReportFolderHeld, CannotBeRenamedAndTakesTheReport)
{
    fs::create_directory(dir / "sub");
    testing::FailingCalls calls;
    if (GetParam() == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    ChangingDesktop changing;
    changing.reportName = "sub/report.txt";
    bool renamed = false;
    changing.change = [&] {
        renamed = ::MoveFileExW((dir / "sub").c_str(), (dir / "moved").c_str(), 0);
        if (renamed)
            fs::create_directory(dir / "sub");
    };
    EXPECT_EQ(outcomeOf(changing, testing::runReport(dir.path(), changing, "LEVELS.LVL")), "status 0");
    EXPECT_FALSE(renamed) << "the folder was renamed during the run";
    EXPECT_EQ(testing::namesIn(dir / "sub"), std::vector<std::string>{"report.txt"});
    EXPECT_TRUE(isTheFullReport(dir.read("sub/report.txt"))) << dir.read("sub/report.txt");
    // Once the report is in place the folder is free again.
    EXPECT_TRUE(::MoveFileExW((dir / "sub").c_str(), (dir / "moved").c_str(), 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportFolderHeld,
                         ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });
#else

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
    testing::FailingCalls calls;
    if (temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    ChangingDesktop changing;
    changing.reportName = "sub/LEVELS.LVL";
    changing.change = [&] { change.change(dir); };
    EXPECT_EQ(outcomeOf(changing, testing::runReport(dir.path(), changing, "LEVELS.LVL")), change.expected);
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
#endif

} // namespace
} // namespace varnolo
