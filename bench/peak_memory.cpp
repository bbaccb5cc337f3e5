#include "peak_memory.h"

#include <cstdio>
#include <fstream>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnolo::bench {

namespace {

// Makes the peak start from now: without this, freed heap pages this
// process still held would absorb what `work` allocates and hide it.
void restartPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // Linux: resets the peak resident size
}

} // namespace

std::optional<long> childPeakKiB(const std::function<bool()>& work)
{
    std::fflush(nullptr); // or the child would inherit, and repeat, pending output
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        restartPeak();
        _exit(work() ? 0 : 1); // _exit: no destructors of the parent's objects run here
    }

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage.ru_maxrss; // in KiB on Linux
}

} // namespace varnolo::bench
