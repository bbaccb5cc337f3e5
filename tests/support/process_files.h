// What Linux's /proc tells of a process's files: lets a test wait until a
// run has come as far as it means to interrupt it at.
#pragma once

#ifdef __linux__
#include <sys/types.h>

#include <cstdint>
#include <filesystem>

namespace varnolo::testing {

// Whether process `pid` has a file in `folder` open for writing that holds
// data: a report being written, under a hidden name or under none.
bool writesDataIn(pid_t pid, const std::filesystem::path& folder);

// The bytes that thread `tid` of this process has read so far, by any call
// that reads (pread too, which moves no file position).
std::uint64_t bytesReadBy(pid_t tid);

} // namespace varnolo::testing
#endif
