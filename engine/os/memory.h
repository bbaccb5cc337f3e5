// The files of the web page: a file system in memory behind the calls of
// os/file.h (os/file_memory.cpp), which the page fills with the files the
// user gave and from which it takes the report.
//
// It has one folder, the root "/", which is the current one; names in it
// are any bytes but "/" and NUL. Files without a name, renames and removals
// work as on POSIX; there are no links, and every file may be written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo::os::memory {

// Puts the file `name` with `bytes` into the folder, in place of any file of
// that name.
void putFile(std::string_view name, std::vector<std::uint8_t> bytes);

// Puts a file `name` of `size` bytes, all 0, into the folder as putFile()
// does, and returns its bytes for the caller to fill in place, so that a
// large file is held once. Throws std::bad_alloc when there is not the
// memory for it.
std::span<std::uint8_t> newFile(std::string_view name, std::size_t size);

// The bytes of the file `name`, if there is one.
std::optional<std::vector<std::uint8_t>> fileBytes(std::string_view name);

// Removes the file `name`, if there is one, and returns its bytes, taken
// rather than copied where no open file holds them.
std::optional<std::vector<std::uint8_t>> takeFile(std::string_view name);

// Removes the file `name`, if there is one, and every file of the folder;
// files still open stay readable.
void removeFile(std::string_view name);
void removeAll();

} // namespace varnolo::os::memory
