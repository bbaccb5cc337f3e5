// Failures of the files a report run reads and writes.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varnolo {

// A file operation that failed; what() names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Cannot <action> the <role> "<name>": <reason>."
std::string fileProblem(std::string_view action, std::string_view role, const std::filesystem::path& name,
                        std::string_view reason);

// The reason the last call of the system failed, from errno (in Windows'
// own words on Windows: os::failureReason).
std::string lastErrorReason();

// `name` as a message shows it: a long name keeps its start and end around
// an ellipsis, so that a message box can lay it out; control characters
// show as "?" (shownText).
std::string shownName(std::string_view name);

// `text` with each control character as "?", so that a message can neither
// break its line nor steer a terminal: the C0 controls (a NUL and an escape
// among them), DEL and, in UTF-8, the C1 controls (U+0080 to U+009F, which
// terminals take as escapes too).
std::string shownText(std::string_view text);

// Whether `name` holds a NUL, which would cut it short at the system, and
// the reason given for refusing it.
bool holdsNul(const std::filesystem::path& name);
inline constexpr char nulReason[] = "the name holds a NUL character";

// The reason given for refusing a name that names a device wherever it
// stands (os::isDeviceName), which happens on Windows only.
inline constexpr char deviceReason[] = "it is a device name reserved by Windows";

} // namespace varnolo
