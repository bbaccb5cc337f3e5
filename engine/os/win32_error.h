// Windows' errors in errno's terms, which the seam's calls report on every
// system (os/file_win32.cpp holds the table), and the Windows error kept
// beside errno, so that a message can give Windows' own words for it. For
// Windows' files only.
#pragma once

#include <system_error>

namespace varnolo::os {

// The errno that stands for the Windows error code `error` (a DWORD).
int errnoOf(unsigned long error);
// The errno of an error that the C++ library reports, in errno's terms or
// in Windows'.
int errnoOf(const std::error_code& error);

// Notes the Windows error `error` as the reason why the calling thread's
// call failed now, and returns its errno, which the call leaves in errno.
int failedWith(unsigned long error);
int failedWith(const std::error_code& error);

} // namespace varnolo::os
