#include "support/file_size_limit.h"

#ifndef _WIN32
#include <csignal>

namespace varnolo::testing {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
    : previousHandler_(std::signal(SIGXFSZ, SIG_IGN))
{
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace varnolo::testing
#endif
