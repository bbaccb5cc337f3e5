// The interrupt cleanup on Windows: the C runtime's INT and TERM, and the
// unfinished file kept by its absolute path, as Windows keeps its folder.
#include "engine/os_interrupt.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <io.h>

namespace varnolo::os {

namespace {

constexpr int interrupts[] = {SIGINT, SIGTERM};

// Written only while `armed` is 0; the handler reads it only when it is 1.
std::array<wchar_t, 8192> unfinished{};
volatile std::sig_atomic_t armed = 0;

// Only async-signal-safe calls: unlink, signal and raise.
extern "C" void removeUnfinishedAndEnd(int signal)
{
    if (armed)
        ::_wunlink(unfinished.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void installInterruptCleanup()
{
    for (int signal : interrupts)
        std::signal(signal, removeUnfinishedAndEnd);
}

void takeInterruptsHere()
{}

bool setUnfinishedFile(const Folder& folder, const std::filesystem::path& name)
{
    clearUnfinishedFile();
    const std::wstring path = (folder.native().path / name).native();
    if (path.size() >= unfinished.size())
        return false;
    std::memcpy(unfinished.data(), path.c_str(), (path.size() + 1) * sizeof(wchar_t));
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
    step();
}

} // namespace varnolo::os
