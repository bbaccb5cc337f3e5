// How the program's messages word an error of the system: on Windows in
// Windows' own words, as FormatMessageW gives them in the user's language;
// elsewhere in the C library's.
#pragma once

#include <string>

namespace varnolo::testing {

enum class SystemError {
    FileNotFound, // a file that is not there: ENOENT, ERROR_FILE_NOT_FOUND
    PathNotFound, // a file in a folder that is not there: ENOENT, ERROR_PATH_NOT_FOUND
    AccessDenied, // EACCES, ERROR_ACCESS_DENIED
};

// The words, in UTF-8, without a full stop at their end.
std::string systemWords(SystemError error);

} // namespace varnolo::testing
