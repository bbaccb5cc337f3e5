// Interrupts that arrive while the report is written, and the file-size
// limit: the unfinished report goes, the earlier one stays.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/os_interrupt.h"
#include "run_fixture.h"

namespace varnolo {
namespace {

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

// In the child: installs the cleanup, writes the report and ends with the
// run's status (or is ended by a signal on the way).
[[noreturn]] void writeLongReport(const TempDir& dir, Writer writer, int channel, rlim_t sizeLimit,
                                  bool ignoreHangUp)
{
    if (ignoreHangUp)
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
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
    waitForWriting(false);
    ::kill(child, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the hang-up ended the child";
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
// itself SIGTERM and waits before naming it: the signal must wait too.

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
        const auto idle = [] {
            for (;;)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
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

} // namespace
} // namespace varnolo
