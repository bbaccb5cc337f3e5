// Reading a game file's records, a block at a time from any place in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/os/file.h"

namespace varnolo {

class RecordReader {
public:
    // Opens a regular file for reading only; throws FileError naming the file
    // (as `role`, e.g. "level file") and the reason when it cannot. The type
    // is checked on the open file, so a pipe swapped in never makes it wait.
    static RecordReader open(const std::filesystem::path& path, std::string role);

    // A reader for a file that is not there: every record reads as zeros.
    static RecordReader absent();

    // Reads `block` from the file's byte `offset` on and returns how many
    // bytes the file had for it; the bytes beyond the end of the file read
    // as zeros. Throws FileError when the file cannot be read, or when it
    // has fewer bytes for the block than it had when it was measured.
    std::size_t readAt(std::span<std::uint8_t> block, std::uint64_t offset) const;

    // The open file's length in bytes now, whatever has become of its name;
    // 0 for an absent file.
    std::uint64_t length() const;

    // Takes the file's length now as the length its later reads must find:
    // a file cut short while it is read gives an error, not missing records.
    // Returns that length.
    std::uint64_t measure();

    // Which file it is; the default identity for an absent file.
    os::FileId id() const;

    const std::filesystem::path& path() const { return path_; }
    bool isPresent() const { return static_cast<bool>(file_); }

private:
    RecordReader(os::File file, std::filesystem::path path, std::string role);

    os::File file_;
    std::filesystem::path path_;
    std::string role_;
    std::uint64_t measured_ = 0;
};

} // namespace varnolo
