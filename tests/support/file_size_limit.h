// The process's file-size limit, lowered for the life of the object: a write
// beyond it then fails with "File too large", as on a full disk, and SIGXFSZ
// is ignored meanwhile so that it does not end the process. POSIX only.
#pragma once

#ifndef _WIN32
#include <sys/resource.h>

#include <cstdint>

namespace varnolo::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};

} // namespace varnolo::testing
#endif
