// The interrupt cleanup on Windows: the console's events that end a program
// (Ctrl+C, Ctrl+Break, its window closed, the user logging off, the system
// shutting down), each taken as Ctrl+C. Windows calls the handler on a
// thread of its own, while the main thread goes on: a lock keeps the two
// from creating, naming and removing the unfinished file at once, and once
// the handler holds it, the main thread takes no such step again before the
// process ends. The unfinished file is kept by its absolute path, as
// Windows keeps its folder; it can be removed while it is open.
#include "engine/os/interrupt.h"

#include <array>
#include <atomic>
#include <cstring>
#include <windows.h>

namespace varnolo::os {

namespace {

// Written only while `armed` is false; the handler reads it only when it
// is true.
std::array<wchar_t, 32768> unfinished{};
std::atomic<bool> armed{false};
SRWLOCK steps = SRWLOCK_INIT;

BOOL WINAPI removeUnfinishedAndEnd(DWORD)
{
    // Held until the process ends.
    ::AcquireSRWLockExclusive(&steps);
    if (armed.load())
        ::DeleteFileW(unfinished.data());
    // As Windows ends a program on Ctrl+C, without running the program's
    // cleanup, which the main thread may be in the middle of.
    ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

} // namespace

void installInterruptCleanup()
{
    ::SetConsoleCtrlHandler(removeUnfinishedAndEnd, TRUE);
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
    armed.store(true);
    return true;
}

void clearUnfinishedFile()
{
    armed.store(false);
}

void holdingInterrupts(const std::function<void()>& step)
{
    struct Hold {
        Hold() { ::AcquireSRWLockExclusive(&steps); }
        ~Hold() { ::ReleaseSRWLockExclusive(&steps); }
    } hold;
    step();
}

} // namespace varnolo::os
