// The few operating-system calls behind the game and report files, one small
// function each, so that another system can give each its own counterpart.
// Functions that fail return false or -1 and leave the reason in errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace varnolo::os {

// An open file descriptor, closed when the handle goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd)
        : fd_(fd)
    {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept
        : fd_(other.release())
    {}
    FileHandle& operator=(FileHandle&& other) noexcept;

    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    // Closes the file now; false when closing reports an error.
    bool close();

private:
    int fd_ = -1;
};

enum class FileKind { Regular, Folder, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t length = 0;
    unsigned mode = 0; // the permission bits
};

// Opens `name` for reading without waiting for a writer (a pipe would make
// a plain open hang) and without making it the controlling terminal.
int openForReading(const std::filesystem::path& name);
// Makes reads from `fd` wait for their data again.
bool makeBlocking(int fd);
// What the open file is and how long it is now.
bool describe(int fd, FileInfo& info);
// Reads up to `size` bytes; 0 at the end of the file.
long readSome(int fd, void* data, std::size_t size);
// Reads up to `size` bytes from the file's byte `offset` on, leaving the
// place readSome() reads from alone; 0 at the end of the file. Several
// threads may read one file so at once.
long readSomeAt(int fd, void* data, std::size_t size, std::uint64_t offset);
// Writes up to `size` bytes; how many were written.
long writeSome(int fd, const void* data, std::size_t size);
bool setMode(int fd, unsigned mode);

// A file without a name in `folder`, for writing; it vanishes with the
// process unless it is given a name. -1 with errno ENOTSUP where the system
// or the file system has no such files.
int createUnnamed(const std::filesystem::path& folder);
// Gives the unnamed file `fd` the new name `name`.
bool nameUnnamed(int fd, const std::filesystem::path& name);
// Creates the new file `name` for writing; fails when it exists.
int createNew(const std::filesystem::path& name);

} // namespace varnolo::os
