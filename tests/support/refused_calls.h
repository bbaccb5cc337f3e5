// Makes chosen system calls fail in the calling process, as a system or a
// file system without them would: a seccomp filter, which stays for the
// rest of the process and passes to the programs it starts. Linux only.
#pragma once

#include <vector>

namespace varnolo::testing {

struct RefusedCall {
    long number;  // the system call, SYS_…
    int argument; // 0–5: refused only when this argument has a bit of `flags`;
                  // -1: always refused
    unsigned long flags;
    int error; // the errno the call then fails with
};

// The calls that open a file without a name (O_TMPFILE), refused with `error`.
std::vector<RefusedCall> refusedUnnamedFiles(int error);

// Installs the filter; false when the system refuses it.
bool refuseCalls(const std::vector<RefusedCall>& calls);

} // namespace varnolo::testing
