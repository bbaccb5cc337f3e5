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

// The reason the last C library call failed, from errno.
std::string lastErrorReason();

} // namespace varnolo
