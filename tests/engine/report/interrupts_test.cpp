// Interrupts and faults that arrive while the report is written, and the
// file-size limit: the unfinished report goes, the earlier one stays. And a
// run killed outright: a later run removes what it left, and nothing of a
// run still writing.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/os/interrupt.h"
#include "engine/report/report_layout.h"
#include "run_fixture.h"
#include "support/failing_calls.h"
#include "support/game_records.h"
#include "support/process_files.h"
#include "support/wait_until.h"
#ifdef _WIN32
#include "support/console_session.h"
#endif

namespace varnolo {
namespace {

// Rows of the tables print by their names.
using testing::PrintTo;

#ifndef _WIN32 // POSIX signals and file-size limits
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

// A signal whose default dumps core leaves no core file in the folder.
void noCoreFiles()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

// In the child: installs the cleanup, writes the report and ends with the
// run's status (or is ended by a signal on the way).
[[noreturn]] void writeLongReport(const TempDir& dir, Writer writer, int channel, rlim_t sizeLimit,
                                  bool ignoreHangUp)
{
    if (ignoreHangUp)
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
    noCoreFiles();
    os::installInterruptCleanup();
    os::takeInterruptsHere();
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
        return writer == Writer::Run && static_cast<bool>(unnamedFileIn(dir));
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
                                           InterruptCase{"ProfilingNamed", Writer::NamedTemps, SIGPROF},
                                           // Every other signal whose default ends the program.
                                           InterruptCase{"Quit", Writer::Run, SIGQUIT},
                                           InterruptCase{"QuitNamed", Writer::NamedTemps, SIGQUIT},
                                           InterruptCase{"CpuLimitNamed", Writer::NamedTemps, SIGXCPU},
                                           InterruptCase{"BrokenPipeNamed", Writer::NamedTemps, SIGPIPE},
#ifdef __linux__
                                           InterruptCase{"PowerNamed", Writer::NamedTemps, SIGPWR},
                                           InterruptCase{"InputOutputNamed", Writer::NamedTemps, SIGIO},
                                           InterruptCase{"StackFaultNamed", Writer::NamedTemps, SIGSTKFLT},
#endif
                                           InterruptCase{"RealTimeFirstNamed", Writer::NamedTemps, SIGRTMIN},
                                           InterruptCase{"RealTimeLastNamed", Writer::NamedTemps, SIGRTMAX},
                                           // Those of faults, sent from outside.
                                           InterruptCase{"AbortNamed", Writer::NamedTemps, SIGABRT},
                                           InterruptCase{"SegmentationNamed", Writer::NamedTemps, SIGSEGV},
                                           InterruptCase{"BusNamed", Writer::NamedTemps, SIGBUS},
                                           InterruptCase{"IllegalNamed", Writer::NamedTemps, SIGILL},
                                           InterruptCase{"ArithmeticNamed", Writer::NamedTemps, SIGFPE},
                                           InterruptCase{"TrapNamed", Writer::NamedTemps, SIGTRAP},
                                           InterruptCase{"BadCallNamed", Writer::NamedTemps, SIGSYS}),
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

// A fault of the program itself while the report is written, in the main
// thread or another: the unfinished report goes, and the program ends by the
// fault's signal.

struct FaultCase {
    const char* name;
    bool otherThread;
    void (*fault)();
    int signal;
};

// A write to a page that may not be written: a fault of the hardware, which
// no sanitizer takes for one of the program's own.
void writeToAPageWithoutAccess()
{
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        *static_cast<volatile int*>(page) = 1;
}

class FaultWhileWriting : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultWhileWriting, LeavesTheFolderAsItWas)
{
    TempDir dir;
    dir.write("report.txt", "earlier report");
    const auto before = dir.names();
    const pid_t child = ::fork();
    if (child == 0) {
        noCoreFiles();
        os::installInterruptCleanup();
        os::takeInterruptsHere();
        ReportFile report({}, TempFiles::Named);
        if (report.open((dir / "report.txt").string()))
            ::_exit(40);
        report.write("part of a report");
        if (GetParam().otherThread)
            std::thread(GetParam().fault).join();
        else
            GetParam().fault();
        ::_exit(41);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << "child status " << status;
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultWhileWriting,
    ::testing::Values(FaultCase{"Segmentation", false, writeToAPageWithoutAccess, SIGSEGV},
                      FaultCase{"SegmentationInAnotherThread", true, writeToAPageWithoutAccess, SIGSEGV},
                      FaultCase{"Abort", false, std::abort, SIGABRT},
                      FaultCase{"AbortInAnotherThread", true, std::abort, SIGABRT}),
    [](const auto& info) { return info.param.name; });

// A run killed outright (SIGKILL, a power cut) where files without a name
// are refused leaves its unfinished report under its hidden name. A later
// run in that folder removes it, and never the unfinished report of a run
// that is still writing.

// What the run of the report `name` writes: a report's start.
std::string writtenBy(const std::string& name)
{
    return std::string(headerStart) + "written by " + name;
}

// A run in a child that has its unfinished report open under a hidden name,
// and writes it to `name` when told to.
class UnfinishedRun {
public:
    UnfinishedRun(const TempDir& dir, const std::string& name)
    {
        int ready[2];
        int go[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(go), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            ReportFile report({}, TempFiles::Named);
            if (report.open((dir / name).string()))
                ::_exit(50);
            report.write(writtenBy(name));
            char byte = 0;
            if (::write(ready[1], "o", 1) != 1 || ::read(go[0], &byte, 1) != 1)
                ::_exit(51);
            report.commit();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the run did not start";
        ::close(ready[0]);
    }
    ~UnfinishedRun()
    {
        if (pid_ > 0)
            kill();
    }

    // Lets the run finish its report; its wait status.
    int finish()
    {
        EXPECT_EQ(::write(go_, "g", 1), 1);
        return wait();
    }
    void kill()
    {
        ::kill(pid_, SIGKILL);
        wait();
    }

private:
    int wait()
    {
        ::close(go_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    pid_t pid_ = -1;
    int go_ = -1;
};

// The names in `dir` that `after` has and `before` has not.
std::vector<std::string> namesAdded(const std::vector<std::string>& before,
                                    const std::vector<std::string>& after)
{
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    return added;
}

TEST_F(RunFixture, RemovesTheUnfinishedReportsOfDeadRunsOnly)
{
    // Names like the hidden ones that are not: left as they are.
    fs::create_directory(dir / ".varnolo-111111.part");
    dir.write(".varnolo-12345.part", "");
    dir.write("a.varnolo-222222.part", "");
    const auto start = dir.names();
    UnfinishedRun dead(dir, "dead.txt");
    const auto withDead = dir.names();
    const auto deadFile = namesAdded(start, withDead);
    ASSERT_EQ(deadFile.size(), 1u);
    dead.kill();
    ASSERT_EQ(dir.names(), withDead) << "nothing is left of the killed run";
    // One that no process marks, whose digits are the ends of their range.
    dir.write(".varnolo-900009.part", "");

    UnfinishedRun live(dir, "live.txt");
    const auto liveFile = namesAdded(withDead, dir.names());
    ASSERT_EQ(liveFile.size(), 1u);
    {
        testing::FailingCalls calls;
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
        EXPECT_EQ(outcome(run()), "status 0");
    }
    std::vector<std::string> expected = start;
    expected.insert(expected.end(), {liveFile[0], "report.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);

    const int status = live.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "live run status " << status;
    EXPECT_EQ(dir.read("live.txt"), writtenBy("live.txt"));
    expected.erase(std::find(expected.begin(), expected.end(), liveFile[0]));
    expected.push_back("live.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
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
        os::installInterruptCleanup();
        std::thread before; // as Qt's own threads start with the application
        if (GetParam() == OtherThread::StartedBeforeTaking)
            before = std::thread(idle);
        os::takeInterruptsHere();
        std::thread after;
        if (GetParam() == OtherThread::StartedAfterTaking)
            after = std::thread(idle);
        os::Folder folder;
        if (!folder.open(dir.path()))
            ::_exit(30);
        os::holdingInterrupts([&] {
            const os::File file = os::createNewIn(folder, "unfinished");
            ::kill(::getpid(), SIGTERM);
            const int seen = rounds;
            if (!testing::waitUntil([&] { return rounds >= seen + 2; }))
                ::_exit(31);
            os::setUnfinishedFile(folder, "unfinished");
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
#endif

#ifdef _WIN32
// Windows has no fork: the test program itself, started again with
// VARNOLO_INTERRUPTED_CHILD naming a folder, is the child. Instead of
// running its tests it writes a long report there, kept under a hidden
// name (or, with VARNOLO_INTERRUPTED_CHILD_UNNAMED, as an unnamed file),
// until it is interrupted.
const bool interruptedChild = [] {
    const wchar_t* folder = ::_wgetenv(L"VARNOLO_INTERRUPTED_CHILD");
    if (!folder)
        return false;
    os::installInterruptCleanup();
    os::takeInterruptsHere();
    ReportFile report({}, ::_wgetenv(L"VARNOLO_INTERRUPTED_CHILD_UNNAMED") ? TempFiles::PreferUnnamed
                                                                           : TempFiles::Named);
    if (report.open(fs::path(folder) / "report.txt"))
        ::ExitProcess(22);
    report.write(headerStart);
    const std::string block(1 << 16, 'x');
    for (int n = 0; n < 1 << 14; ++n)
        report.write(block);
    ::ExitProcess(23);
}();

// Ctrl+C while a report under a hidden name is written: Windows runs the
// cleanup on a thread of its own, which removes the file that the main
// thread holds open.
TEST(InterruptedNamedReport, CtrlCLeavesTheFolderAsItWas)
{
    TempDir dir;
    dir.write("report.txt", "earlier report");
    const auto before = dir.names();
    testing::ConsoleSession console;
    if (!console)
        GTEST_SKIP() << "no pseudo console here";
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD", dir.path().c_str());
    const bool started = console.start(self, {}, dir.path());
    ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD", nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(testing::awaitHiddenData(dir.path(), 60)) << "no report was being written";
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename() != "report.txt") {
            EXPECT_TRUE(::GetFileAttributesW(entry.path().c_str()) & FILE_ATTRIBUTE_HIDDEN)
                << entry.path().filename().string();
        }
    }
    ASSERT_TRUE(console.press(CTRL_C_EVENT));
    EXPECT_EQ(console.wait(60), static_cast<long long>(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

// The child of the test above, started apart: it runs until it is ended
// outright (TerminateProcess), which leaves its hidden file.
class WindowsChild {
public:
    WindowsChild(const fs::path& folder, TempFiles temps)
    {
        wchar_t self[MAX_PATH];
        if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
            return;
        std::wstring command = L"\"" + std::wstring(self) + L"\"";
        ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD", folder.c_str());
        ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD_UNNAMED",
                                  temps == TempFiles::PreferUnnamed ? L"1" : nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        if (::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &startup, &child)) {
            ::CloseHandle(child.hThread);
            process_ = child.hProcess;
        }
        ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD", nullptr);
        ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD_UNNAMED", nullptr);
    }
    WindowsChild(WindowsChild&& other) noexcept
        : process_(std::exchange(other.process_, nullptr))
    {}
    ~WindowsChild() { kill(); }
    explicit operator bool() const { return process_ != nullptr; }
    void kill()
    {
        if (!process_)
            return;
        ::TerminateProcess(process_, 9);
        ::WaitForSingleObject(process_, INFINITE);
        ::CloseHandle(process_);
        process_ = nullptr;
    }

private:
    HANDLE process_ = nullptr;
};

// A run removes the hidden files that runs ended outright left in its
// folder, and not those of runs still writing: the hidden one, which its
// run holds marked in use, nor the unnamed one, whose removal is pending.
TEST(UnfinishedReports, OfDeadRunsGoAndOfLiveRunsStay)
{
    TempDir dir;
    dir.write(".varnolo-123456.part", ""); // a run ended outright before it wrote
    dir.write(".unnamed-123456.tmp", "");  // the same, where the power failed
    dir.write(".varnolo-12345.part", "");  // not a name of the program's
    const auto start = dir.names();
    std::vector<std::string> liveFiles;
    std::vector<WindowsChild> live;
    live.reserve(2);
    for (const TempFiles temps : {TempFiles::Named, TempFiles::PreferUnnamed}) {
        // The names that were not there before, the dead runs' files aside.
        const auto before = dir.names();
        std::vector<std::string> added;
        live.emplace_back(dir.path(), temps);
        ASSERT_TRUE(live.back());
        ASSERT_TRUE(testing::waitUntil(
            [&] {
                const auto now = dir.names();
                added.clear();
                std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                                    std::back_inserter(added));
                return !added.empty();
            },
            std::chrono::seconds(60)))
            << "no report was being written";
        liveFiles.insert(liveFiles.end(), added.begin(), added.end());
    }
    ASSERT_EQ(liveFiles.size(), 2u);
    ASSERT_TRUE(testing::awaitHiddenData(dir.path(), 60)) << "no report was being written";

    {
        ReportFile report({}, TempFiles::Named);
        ASSERT_EQ(report.open(dir / "other.txt"), std::nullopt);
        report.write("other");
        report.commit();
    }
    std::vector<std::string> expected{".varnolo-12345.part", liveFiles[0], liveFiles[1], "other.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);

    live.clear();
    {
        ReportFile report({}, TempFiles::Named);
        ASSERT_EQ(report.open(dir / "later.txt"), std::nullopt);
        report.commit();
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".varnolo-12345.part", "later.txt", "other.txt"}));
}
#endif

// What a run's sweep of dead runs' files removes: only a file of a hidden
// name that is provably a dead run's, whether the run writes a new report
// or replaces one, and whether its own is unnamed or hidden. A game file,
// a user's file and a live run's file stay, whatever their names.

// A level file that begins as a report begins, as any file may.
std::string levelFileLikeAReport()
{
    std::string level = testing::levelFile({{"One", "a", 2}, {"Two", "a", 2}, {"Three", "a", 2}});
    return level.replace(0, headerStart.size(), headerStart);
}

struct SweepCase {
    const char* name;
    // Makes the file `hidden` (and what it needs) in the folder; returns
    // the files held open while the run runs.
    std::function<std::vector<os::File>(const TempDir& dir, const fs::path& hidden)> prepare;
    bool removed;
    std::string levelFile = "LEVELS.LVL";
    fs::path hidden = ".varnolo-123456.part";
};

std::function<std::vector<os::File>(const TempDir&, const fs::path&)> holding(std::string bytes)
{
    return [bytes](const TempDir& dir, const fs::path& hidden) {
        dir.write(hidden, bytes);
        return std::vector<os::File>();
    };
}

class DeadRunsFiles : public RunFixture,
                      public ::testing::WithParamInterface<std::tuple<SweepCase, bool, TempFiles>> {};

TEST_P(DeadRunsFiles, GoAndNoOtherFileDoes)
{
    const auto& [c, replacing, temps] = GetParam();
    std::vector<os::File> held = c.prepare(dir, c.hidden);
    std::error_code ignored;
    const auto hiddenBytes = [&] {
        return fs::is_regular_file(fs::symlink_status(dir / c.hidden, ignored)) ? dir.read(c.hidden) : "";
    };
    const std::string before = hiddenBytes();
    if (replacing)
        dir.write("report.txt", "earlier report");
    std::vector<std::string> expected = dir.names();
    if (c.removed)
        std::erase(expected, c.hidden.string());
    if (!replacing)
        expected.push_back("report.txt");
    std::sort(expected.begin(), expected.end());
    {
        testing::FailingCalls calls;
        if (temps == TempFiles::Named)
            calls.failEvery("createUnnamedIn", EOPNOTSUPP);
        EXPECT_EQ(outcome(run(c.levelFile)), "status 0");
    }
    held.clear(); // on Windows a file whose removal is pending goes only now
    EXPECT_EQ(dir.names(), expected);
    if (!c.removed) {
        EXPECT_EQ(hiddenBytes(), before);
    }
    EXPECT_TRUE(dir.read("report.txt").ends_with("Printing Date & Time: 1/2/2004 3:04:05 PM.\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadRunsFiles,
                         ::testing::Combine(
                             ::testing::Values(SweepCase{"EmptyAsARunLeavesItBeforeItWrites", holding(""),
                                                         true},
                                               SweepCase{"TheStartOfAReport",
                                                         holding("File names:  LEVELS.LVL  &  "
                                                                 "LEVELS.GHS\r\n\r\n    1 One"),
                                                         true},
                                               SweepCase{"TheFirstBytesOfAReport", holding("File na"), true},
                                               SweepCase{"AUsersNotes", holding("notes\n"), false},
                                               SweepCase{"AlmostAReportsStart",
                                                         holding("File names: LEVELS.LVL"), false},
                                               // The level file being read: by its identity, though it has
                                               // one name and begins as a report does.
                                               SweepCase{"TheLevelFileBeingRead",
                                                         holding(levelFileLikeAReport()), false,
                                                         ".varnolo-123456.part"},
                                               // Another name of a game file.
                                               SweepCase{"AnotherNameOfTheLevelFile",
                                                         [](const TempDir& dir, const fs::path& hidden) {
                                                             dir.write("GAME.LVL", levelFileLikeAReport());
                                                             fs::create_hard_link(dir / "GAME.LVL",
                                                                                  dir / hidden);
                                                             return std::vector<os::File>();
                                                         },
                                                         false, "GAME.LVL"},
                                               SweepCase{"AnotherNameOfTheScoreFile",
                                                         [](const TempDir& dir, const fs::path& hidden) {
                                                             fs::create_hard_link(dir / "LEVELS.GHS",
                                                                                  dir / hidden);
                                                             return std::vector<os::File>();
                                                         },
                                                         false},
                                               // A file of two names is no run's, whatever it holds.
                                               SweepCase{"AUsersEmptyFileOfTwoNames",
                                                         [](const TempDir& dir, const fs::path& hidden) {
                                                             dir.write(hidden, "");
                                                             fs::create_hard_link(dir / hidden,
                                                                                  dir / "kept.txt");
                                                             return std::vector<os::File>();
                                                         },
                                                         false},
                                               // A live run's, which it marks in use.
                                               SweepCase{"MarkedInUse",
                                                         [](const TempDir& dir, const fs::path& hidden) {
                                                             dir.write(hidden, "");
                                                             os::Folder folder;
                                                             EXPECT_TRUE(folder.open(dir.path()));
                                                             std::vector<os::File> held;
                                                             held.push_back(
                                                                 os::openForReadingIn(folder, hidden));
                                                             held.push_back(os::markInUse(held.front()));
                                                             EXPECT_TRUE(held.back());
                                                             return held;
                                                         },
                                                         false},
                                               SweepCase{"AFolder",
                                                         [](const TempDir& dir, const fs::path& hidden) {
                                                             fs::create_directory(dir / hidden);
                                                             return std::vector<os::File>();
                                                         },
                                                         false}
#ifdef _WIN32
                                               ,
                                               // The hidden files that Windows' unnamed files are, which a
                                               // power cut leaves.
                                               SweepCase{"EmptyUnnamedFile", holding(""), true, "LEVELS.LVL",
                                                         ".unnamed-123456.tmp"},
                                               SweepCase{"UnnamedFileWithAReportsStart",
                                                         holding("File names:  LEVELS.LVL"), true,
                                                         "LEVELS.LVL", ".unnamed-123456.tmp"},
                                               SweepCase{"AUsersNotesAsAnUnnamedFile", holding("notes\n"),
                                                         false, "LEVELS.LVL", ".unnamed-123456.tmp"}
#else
            ,
            // A link, even to an empty file.
            SweepCase{"ALinkToAnEmptyFile",
                      [](const TempDir& dir, const fs::path& hidden) {
                          dir.write("empty.txt", "");
                          fs::create_symlink("empty.txt", dir / hidden);
                          return std::vector<os::File>();
                      },
                      false},
            // Unnamed files have no names here: that of Windows' is no name
            // of the program's.
            SweepCase{"EmptyUnderWindowsUnnamedName", holding(""), false, "LEVELS.LVL", ".unnamed-123456.tmp"}
#endif
                                               ),
                             ::testing::Bool(),
                             ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Replacing" : "New") +
                                    ::testing::PrintToString(std::get<2>(info.param));
                         });

} // namespace
} // namespace varnolo
