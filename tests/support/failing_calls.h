// The system's file calls (engine/os/calls.h) counted, and chosen ones
// failed, for the life of the object: a failed call returns the error before
// it reaches the system, as a system or file system that refused it would.
//
// So that a failure that loses data shows, a flush, sync or close that fails
// loses what was written to the file since it was last flushed or synced:
// some bytes are added to the file instead. A failed close closes the file
// all the same.
//
// One at a time, in one thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace varnolo::testing {

class FailingCalls {
public:
    FailingCalls();
    ~FailingCalls(); // the system's calls back in use
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    // Fails the `n`-th call made from now on, counting from 1, with `error`.
    void failCall(std::size_t n, int error);
    // Fails every call of the entry named `entry` ("renameIn", …) with
    // `error`; throws std::invalid_argument for a name of no entry.
    void failEvery(const std::string& entry, int error);

    // The entries called so far, in order, by name.
    const std::vector<std::string>& made() const;
};

// The names of every entry of os::Calls that a call can fail.
const std::vector<std::string>& failingEntries();

} // namespace varnolo::testing
