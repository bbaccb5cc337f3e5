// Windows' errors in errno's terms, which the seam's calls report on every
// system (os_file_windows.cpp holds the table). For Windows' files only.
#pragma once

#include <system_error>

namespace varnolo::os {

// The errno that stands for the Windows error code `error` (a DWORD).
int errnoOf(unsigned long error);
// The errno of an error that the C++ library reports, in errno's terms or
// in Windows'.
int errnoOf(const std::error_code& error);

} // namespace varnolo::os
