// Systems and file systems that refuse a call, limits the kernel sets, and
// memory or other resources that cannot be had: another way to the report
// is taken, or the run fails with the reason and leaves nothing.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <system_error>
#include <tuple>

#include "run_fixture.h"
#include "support/failing_calls.h"
#include "support/refused_calls.h"

namespace varnolo {
namespace {

// Rows of the tables print by their names.
using testing::PrintTo;

// Systems and file systems that refuse a way of making the report: another
// way is taken, and the refusal is never the report's error.

struct RefusedWay {
    const char* name;
    const char* entry; // the call refused, every time
    int error;
};

class RefusedWays : public RunFixture, public ::testing::WithParamInterface<std::tuple<RefusedWay, bool>> {};

TEST_P(RefusedWays, LeaveAnotherWayToTheReport)
{
    const RefusedWay& refusal = std::get<0>(GetParam());
    if (std::get<1>(GetParam()))
        dir.write("report.txt", "earlier report");
    testing::FailingCalls calls;
    calls.failEvery(refusal.entry, refusal.error);
    EXPECT_EQ(outcome(run()), "status 0");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt"))) << dir.read("report.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWays,
    ::testing::Combine(::testing::Values(RefusedWay{"NoUnnamedFiles", "createUnnamedIn", EOPNOTSUPP},
                                         // As an old kernel without them takes the call for a folder's.
                                         RefusedWay{"UnnamedFilesAnswerIsADirectory", "createUnnamedIn",
                                                    EISDIR},
                                         RefusedWay{"UnnamedFilesAnswerInvalid", "createUnnamedIn", EINVAL},
                                         // As without /proc, in a chroot or a small container.
                                         RefusedWay{"NoWayToNameAnUnnamedFile", "nameUnnamedIn", ENOENT},
                                         // A file system that cannot sync its files.
                                         RefusedWay{"NoSyncOfFiles", "sync", EINVAL},
                                         // A folder that may be written but not read.
                                         RefusedWay{"NoSyncOfTheFolder", "syncFolder", EACCES},
                                         // A file system without locks (NFS without its lock service).
                                         RefusedWay{"NoMarksInUse", "markInUse", ENOLCK},
                                         RefusedWay{"NoMarksInUseToSweep", "openUnusedIn", ENOLCK},
                                         // A file system without access lists.
                                         RefusedWay{"NoAccessLists", "copyAccessIn", EOPNOTSUPP}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Replacing" : "New");
    });

TEST_F(RunFixture, EveryHiddenNameTakenIsSaidSo)
{
    testing::FailingCalls calls;
    calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    calls.failEvery("createNewIn", EEXIST);
    EXPECT_EQ(outcome(run()),
              "status 0\nCannot create the report file \"report.txt\": every hidden name tried for the "
              "unfinished report in its folder was taken.");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

// Makes every call of the entries `failing` fail, each with its error, once
// the report file is open; keeps the names in `folder` as the first message
// is shown.
class FailingAfterOpenDesktop : public FakeDesktop {
public:
    FailingAfterOpenDesktop(testing::FailingCalls& calls, std::vector<std::pair<std::string, int>> failing,
                            const TempDir& folder)
        : calls_(calls)
        , failing_(std::move(failing))
        , folder_(folder)
    {}
    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        for (const auto& [entry, error] : failing_)
            calls_.failEvery(entry, error);
    }
    void showError(const std::string& message) override
    {
        if (errors.empty())
            namesShown = folder_.names();
        FakeDesktop::showError(message);
    }

    std::vector<std::string> namesShown;

private:
    testing::FailingCalls& calls_;
    std::vector<std::pair<std::string, int>> failing_;
    const TempDir& folder_;
};

struct LostWriteCase {
    const char* name;
    std::vector<std::pair<std::string, int>> failing;
};

class LostWrite : public RunFixture,
                  public ::testing::WithParamInterface<std::tuple<LostWriteCase, TempFiles, bool>> {};

// A file system that reports a lost write only when the file is closed (NFS),
// or when it is synced: the earlier report stays.
TEST_P(LostWrite, IsAWriteError)
{
    const TempFiles temps = std::get<1>(GetParam());
    const bool replacing = std::get<2>(GetParam());
    if (replacing)
        writeEarlierReport();
    const auto before = dir.names();
    testing::FailingCalls calls;
    if (temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    FailingAfterOpenDesktop failing(calls, std::get<0>(GetParam()).failing, dir);
    EXPECT_EQ(outcomeOf(failing, testing::runReport(dir.path(), failing, "LEVELS.LVL")),
              "status 1\nCannot write the report file \"report.txt\": Input/output error.");
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostWrite,
    ::testing::Combine(::testing::Values(LostWriteCase{"Close", {{"flush", EIO}, {"closeFile", EIO}}},
                                         LostWriteCase{"Sync", {{"sync", EIO}}}),
                       ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + ::testing::PrintToString(std::get<1>(info.param)) +
               (std::get<2>(info.param) ? "Replacing" : "New");
    });

struct ReadErrorCase {
    const char* name;
    TempFiles temps;
    bool removable;       // whether the unfinished report can be removed
    std::string expected; // a regular expression
};

class ReadErrorAfterTheName : public RunFixture, public ::testing::WithParamInterface<ReadErrorCase> {};

// A game file that cannot be read once the report's name was accepted: the
// report is given up before the message shows, and the message names an
// unfinished report that could not be removed.
TEST_P(ReadErrorAfterTheName, GivesTheReportUpFirst)
{
    writeEarlierReport();
    const auto before = dir.names();
    testing::FailingCalls calls;
    if (GetParam().temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    std::vector<std::pair<std::string, int>> failures{{"readSomeAt", EIO}};
    if (!GetParam().removable)
        failures.emplace_back("removeIn", EPERM);
    FailingAfterOpenDesktop failing(calls, failures, dir);
    const std::string result = outcomeOf(failing, testing::runReport(dir.path(), failing, "LEVELS.LVL"));
    EXPECT_TRUE(std::regex_match(result, std::regex(GetParam().expected))) << result;
    std::vector<std::string> left = failing.namesShown;
    if (!GetParam().removable)
        std::erase_if(left, [](const std::string& name) { return name.starts_with(".varnolo-"); });
    EXPECT_EQ(left, before) << "an unfinished report was there as the message showed";
    if (GetParam().removable) {
        EXPECT_EQ(dir.names(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrorAfterTheName,
    ::testing::Values(
        ReadErrorCase{"Unnamed", TempFiles::PreferUnnamed, true,
                      "status 1\nCannot read the level file \"LEVELS\\.LVL\": Input/output error\\."},
        ReadErrorCase{"Named", TempFiles::Named, true,
                      "status 1\nCannot read the level file \"LEVELS\\.LVL\": Input/output error\\."},
        ReadErrorCase{"NamedStuck", TempFiles::Named, false,
                      "status 1\nCannot read the level file \"LEVELS\\.LVL\": Input/output error\\. "
                      "The unfinished report \"\\.varnolo-[0-9]{6}\\.part\" could not be removed: "
                      "Operation not permitted\\."}),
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
    testing::FailingCalls calls;
    if (temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    FaultyDesktop faulty;
    faulty.fault = resource.fault;
    EXPECT_EQ(outcomeOf(faulty, testing::runReport(dir.path(), faulty, "LEVELS.LVL")),
              "status 1\n" + resource.expected);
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

#ifndef _WIN32 // the kernel's own refusals and limits
// Where the kernel refuses one of the ways by which the POSIX calls name an
// unnamed file (inside one call of the seam, which a failing call cannot
// reach): the other way is taken, and the refusal is never the report's
// error.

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
    // A replaced report keeps its permissions, those of a group that others
    // do not have among them.
    constexpr fs::perms rw_r_____ = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    if (replacing) {
        dir.write("report.txt", "earlier report");
        fs::permissions(dir / "report.txt", rw_r_____);
    }
    const std::string result = runInChild([&] {
        if (!testing::refuseCalls(refusal.refused))
            ::_exit(30);
    });
    EXPECT_EQ(result, "status 0");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt"))) << dir.read("report.txt");
    if (replacing) {
        EXPECT_EQ(fs::status(dir / "report.txt").permissions(), rw_r_____);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCalls,
    ::testing::Combine(::testing::Values(
                           // As for a user without the right to link by descriptor.
                           RefusalCase{"NoLinkByDescriptor", {{SYS_linkat, 4, AT_EMPTY_PATH, ENOENT}}},
                           // As without /proc, where the link by descriptor is the one way.
                           RefusalCase{"NoProc", {{SYS_linkat, 4, AT_SYMLINK_FOLLOW, ENOENT}}},
                           // A file system without extended attributes, and so without access lists.
                           RefusalCase{"NoExtendedAttributes",
                                       {{SYS_fgetxattr, -1, 0, EOPNOTSUPP},
                                        {SYS_fsetxattr, -1, 0, EOPNOTSUPP},
                                        {SYS_fremovexattr, -1, 0, EOPNOTSUPP}}},
                           // One without locks.
                           RefusalCase{"NoLocks", {{SYS_flock, -1, 0, ENOLCK}}}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Replacing" : "New");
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
