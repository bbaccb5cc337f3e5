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
#include <iterator>
#include <thread>

#include "engine/os/interrupt.h"
#include "run_fixture.h"
#include "support/failing_calls.h"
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

// The signals that the caller blocked stay blocked once the program takes
// its interrupts, while it holds them back for a step too: a SIGTERM raised
// then waits, where a taken one would end the child.
TEST(InterruptCleanup, SignalsBlockedAtStartStayBlocked)
{
    const pid_t child = ::fork();
    if (child == 0) {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &term, nullptr);
        os::installInterruptCleanup();
        os::takeInterruptsHere();
        std::raise(SIGTERM);
        os::holdingInterrupts([] {});
        std::raise(SIGTERM);
        sigset_t blocked;
        sigset_t pending;
        ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
        ::sigpending(&pending);
        ::_exit(sigismember(&blocked, SIGTERM) == 1 && sigismember(&pending, SIGTERM) == 1 &&
                        sigismember(&blocked, SIGINT) == 0
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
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
            report.write("written by " + name);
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
    EXPECT_EQ(dir.read("live.txt"), "written by live.txt");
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
// name, until it is interrupted.
const bool interruptedChild = [] {
    const wchar_t* folder = ::_wgetenv(L"VARNOLO_INTERRUPTED_CHILD");
    if (!folder)
        return false;
    os::installInterruptCleanup();
    os::takeInterruptsHere();
    ReportFile report({}, TempFiles::Named);
    if (report.open(fs::path(folder) / "report.txt"))
        ::ExitProcess(22);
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
    explicit WindowsChild(const fs::path& folder)
    {
        wchar_t self[MAX_PATH];
        if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
            return;
        std::wstring command = L"\"" + std::wstring(self) + L"\"";
        ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD", folder.c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        if (::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &startup, &child)) {
            ::CloseHandle(child.hThread);
            process_ = child.hProcess;
        }
        ::SetEnvironmentVariableW(L"VARNOLO_INTERRUPTED_CHILD", nullptr);
    }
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
// folder, and not the one of a run still writing, which holds it marked in
// use.
TEST(UnfinishedReports, OfDeadRunsGoAndOfLiveRunsStay)
{
    TempDir dir;
    dir.write(".varnolo-123456.part", ""); // a run ended outright before it wrote
    dir.write(".varnolo-12345.part", "");  // not a name of the program's
    const auto start = dir.names();
    WindowsChild live(dir.path());
    ASSERT_TRUE(live);
    ASSERT_TRUE(testing::awaitHiddenData(dir.path(), 60)) << "no report was being written";
    std::vector<std::string> liveFile;
    const auto withLive = dir.names();
    std::set_difference(withLive.begin(), withLive.end(), start.begin(), start.end(),
                        std::back_inserter(liveFile));
    ASSERT_EQ(liveFile.size(), 1u);

    {
        ReportFile report({}, TempFiles::Named);
        ASSERT_EQ(report.open(dir / "other.txt"), std::nullopt);
        report.write("other");
        report.commit();
    }
    std::vector<std::string> expected{".varnolo-12345.part", liveFile[0], "other.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);

    live.kill();
    {
        ReportFile report({}, TempFiles::Named);
        ASSERT_EQ(report.open(dir / "later.txt"), std::nullopt);
        report.commit();
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".varnolo-12345.part", "later.txt", "other.txt"}));
}
#endif

} // namespace
} // namespace varnolo
