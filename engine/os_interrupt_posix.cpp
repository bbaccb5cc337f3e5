// The interrupt cleanup on POSIX: the handler removes the unfinished file
// from its folder's descriptor, with async-signal-safe calls only.
#include "engine/os_interrupt.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace varnolo::os {

namespace {

constexpr int interrupts[] = {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};

// Written only while `armed` is 0; the handler reads them only when it is 1.
std::array<char, 8192> unfinished{};
int unfinishedFolder = -1; // the folder `unfinished` is in
volatile std::sig_atomic_t armed = 0;

pthread_t mainThread;
volatile std::sig_atomic_t mainThreadKnown = 0;

// Only async-signal-safe calls: pthread_self, pthread_kill, unlinkat,
// sigaction/signal and raise.
extern "C" void removeUnfinishedAndEnd(int signal)
{
    // Only the main thread knows whether the file it is creating is named
    // yet: a signal taken elsewhere waits for it.
    if (mainThreadKnown && !::pthread_equal(::pthread_self(), mainThread)) {
        ::pthread_kill(mainThread, signal);
        return;
    }
    if (armed)
        ::unlinkat(unfinishedFolder, unfinished.data(), 0);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

sigset_t interruptSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : interrupts)
        sigaddset(&set, signal);
    return set;
}

void catchInterrupt(int signal)
{
    struct sigaction action {};
    // An interrupt that was ignored at start (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
        return;
    action = {};
    action.sa_handler = removeUnfinishedAndEnd;
    action.sa_mask = interruptSet();
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void installInterruptCleanup()
{
    const sigset_t set = interruptSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    mainThread = ::pthread_self();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    mainThreadKnown = 1;
    for (int signal : interrupts)
        catchInterrupt(signal);
    std::signal(SIGXFSZ, SIG_IGN);
}

void takeInterruptsHere()
{
    const sigset_t set = interruptSet();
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
