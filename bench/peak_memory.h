// The peak memory of a piece of work, measured in a child process so that
// each measurement starts from the same state and nothing else counts.
#pragma once

#include <functional>
#include <optional>

namespace varnolo::bench {

// Runs `work` in a forked child and returns the child's peak resident
// memory in KiB (its ru_maxrss), or nothing when `work` returned false or
// the child could not run. Before `work`, the child hands its free heap
// back to the system and restarts its peak from what it then holds, so the
// peak counts what `work` needs on top of a small, fixed floor: the peak of
// a child whose `work` does nothing.
std::optional<long> childPeakKiB(const std::function<bool()>& work);

} // namespace varnolo::bench
