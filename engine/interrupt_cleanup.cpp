#include "engine/interrupt_cleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace varnolo {

namespace {

// Written only while `armed` is 0; the handler reads it only when it is 1.
std::array<char, 8192> unfinished{};
volatile std::sig_atomic_t armed = 0;

// Only async-signal-safe calls: unlink, sigaction/signal and raise.
extern "C" void removeUnfinishedAndEnd(int signal)
{
    if (armed)
#ifdef _WIN32
        ::_unlink(unfinished.data());
#else
        ::unlink(unfinished.data());
#endif
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#ifdef _WIN32

constexpr int interrupts[] = {SIGINT, SIGTERM};

void catchInterrupt(int signal)
{
    std::signal(signal, removeUnfinishedAndEnd);
}

void ignoreFileSizeLimit()
{}

#else

constexpr int interrupts[] = {SIGTERM, SIGINT, SIGHUP};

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

void installInterruptCleanup()
{
    for (int signal : interrupts)
        catchInterrupt(signal);
    ignoreFileSizeLimit();
}

bool setUnfinishedFile(const std::string& name)
{
    clearUnfinishedFile();
    if (name.size() >= unfinished.size())
        return false;
    std::memcpy(unfinished.data(), name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = 1;
    return true;
}

void clearUnfinishedFile()
{
    armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

#ifdef _WIN32

void holdingInterrupts(const std::function<void()>& step)
{
    step();
}

#else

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

} // namespace varnolo
