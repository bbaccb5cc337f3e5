#include "engine/interrupt_cleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace varnolo {

namespace {

#ifdef _WIN32
using NameChar = wchar_t;
#else
using NameChar = char;
#endif

// Written only while `armed` is 0; the handler reads them only when it is 1.
std::array<NameChar, 8192> unfinished{};
#ifndef _WIN32
int unfinishedFolder = -1; // the folder `unfinished` is in
#endif
volatile std::sig_atomic_t armed = 0;

void removeUnfinished()
{
    if (!armed)
        return;
#ifdef _WIN32
    ::_wunlink(unfinished.data());
#else
    ::unlinkat(unfinishedFolder, unfinished.data(), 0);
#endif
}

#ifdef _WIN32

constexpr int interrupts[] = {SIGINT, SIGTERM};

// Only async-signal-safe calls: unlink, signal and raise.
extern "C" void removeUnfinishedAndEnd(int signal)
{
    removeUnfinished();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchInterrupt(int signal)
{
    std::signal(signal, removeUnfinishedAndEnd);
}

#else

constexpr int interrupts[] = {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};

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
    removeUnfinished();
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

void ignoreFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

#endif

} // namespace

#ifdef _WIN32

void installInterruptCleanup()
{
    for (int signal : interrupts)
        catchInterrupt(signal);
}

void takeInterruptsHere()
{}

bool setUnfinishedFile(const os::Folder& folder, const std::filesystem::path& name)
{
    clearUnfinishedFile();
    const std::wstring path = (folder.path() / name).native();
    if (path.size() >= unfinished.size())
        return false;
    std::memcpy(unfinished.data(), path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = 1;
    return true;
}

void holdingInterrupts(const std::function<void()>& step)
{
    step();
}

#else

void installInterruptCleanup()
{
    const sigset_t set = interruptSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    mainThread = ::pthread_self();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    mainThreadKnown = 1;
    for (int signal : interrupts)
        catchInterrupt(signal);
    ignoreFileSizeLimit();
}

void takeInterruptsHere()
{
    const sigset_t set = interruptSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool setUnfinishedFile(const os::Folder& folder, const std::filesystem::path& name)
{
    clearUnfinishedFile();
    const std::string& text = name.native();
    if (text.size() >= unfinished.size())
        return false;
    std::memcpy(unfinished.data(), text.c_str(), text.size() + 1);
    unfinishedFolder = folder.fd();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = 1;
    return true;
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

#endif

void clearUnfinishedFile()
{
    armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

} // namespace varnolo
