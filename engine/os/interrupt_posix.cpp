// The interrupt cleanup on POSIX: the handler removes the unfinished file
// from its folder's descriptor, with async-signal-safe calls only.
#include "engine/os/interrupt.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace varnolo::os {

namespace {

// The signals that end a program by default and come from outside it (a
// user, a terminal, a limit, a power supply): the main thread takes them,
// the others hold them back. SIGXFSZ is ignored instead, so that a write
// beyond the file-size limit fails and says why.
// clang-format off
constexpr int fixedInterrupts[] = {
    SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGPIPE, SIGXCPU,
#ifdef __linux__
    SIGPWR, SIGIO, SIGSTKFLT,
#endif
};
// clang-format on

// Those of a fault of the program (or sent as one): taken by the thread
// that meets the fault, which cannot wait for another, so never held back.
constexpr int faults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};

// The interrupts with the real-time signals, whose default ends a program
// too; their range is known only when the program runs.
template <typename Take>
void forEachInterrupt(Take take)
{
    for (const int signal : fixedInterrupts)
        take(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        take(signal);
}

// Written only while `armed` is 0; the handler reads them only when it is 1.
std::array<char, 8192> unfinished{};
int unfinishedFolder = -1; // the folder `unfinished` is in
volatile std::sig_atomic_t armed = 0;

pthread_t mainThread;
volatile std::sig_atomic_t mainThreadKnown = 0;

// The signals the caller had blocked when the program started, which stay
// blocked.
sigset_t blockedAtStart;

// Only async-signal-safe calls: unlinkat, sigaction/signal and raise. The
// signal raised again is held back until the handler returns, and then ends
// the program as it would have (a fault met again ends it all the same).
extern "C" void removeUnfinishedHereAndEnd(int signal)
{
    if (armed)
        ::unlinkat(unfinishedFolder, unfinished.data(), 0);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Only async-signal-safe calls: pthread_self, pthread_kill and those above.
extern "C" void removeUnfinishedAndEnd(int signal)
{
    // Only the main thread knows whether the file it is creating is named
    // yet: an interrupt taken elsewhere waits for it.
    if (mainThreadKnown && !::pthread_equal(::pthread_self(), mainThread)) {
        ::pthread_kill(mainThread, signal);
        return;
    }
    removeUnfinishedHereAndEnd(signal);
}

sigset_t interruptSet()
{
    sigset_t set;
    sigemptyset(&set);
    forEachInterrupt([&](int signal) { sigaddset(&set, signal); });
    return set;
}

void catchSignal(int signal, void (*handler)(int))
{
    struct sigaction action {};
    // A signal that was ignored at start (an interrupt under nohup) stays
    // ignored.
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
        return;
    action = {};
    action.sa_handler = handler;
    action.sa_mask = interruptSet();
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void installInterruptCleanup()
{
    const sigset_t set = interruptSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &blockedAtStart);
    mainThread = ::pthread_self();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    mainThreadKnown = 1;
    forEachInterrupt([](int signal) { catchSignal(signal, removeUnfinishedAndEnd); });
    for (const int signal : faults)
        catchSignal(signal, removeUnfinishedHereAndEnd);
    std::signal(SIGXFSZ, SIG_IGN);
}

void takeInterruptsHere()
{
    sigset_t set = interruptSet();
    forEachInterrupt([&](int signal) {
        if (sigismember(&blockedAtStart, signal) == 1)
            sigdelset(&set, signal);
    });
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool setUnfinishedFile(const Folder& folder, const std::filesystem::path& name)
{
    clearUnfinishedFile();
    const std::string& text = name.native();
    if (text.size() >= unfinished.size())
        return false;
    std::memcpy(unfinished.data(), text.c_str(), text.size() + 1);
    unfinishedFolder = static_cast<int>(folder.native().handle);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = 1;
    return true;
}

void clearUnfinishedFile()
{
    armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void holdingInterrupts(const std::function<void()>& step)
{
    struct Restore {
        sigset_t saved;
        ~Restore() { ::pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
    } restore;
    const sigset_t set = interruptSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &restore.saved);
    step();
}

} // namespace varnolo::os
