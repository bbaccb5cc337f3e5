// Between a file name as the program holds it, as bytes, and the file
// system's own name. On Windows the bytes are in the system's ANSI code page,
// as Windows' narrow calls take them, and reach the file system through its
// wide calls, converted as Windows itself converts them; the C++ library's
// own conversion of a narrow name would get some of them wrong. Elsewhere a
// name's bytes are the file system's name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace varnolo {

std::filesystem::path nativePath(std::string_view name);

// The bytes of `path` as the program holds names.
std::string nameBytes(const std::filesystem::path& path);

} // namespace varnolo
