// The few operating-system calls behind the game and report files, one small
// function each, so that another system can give each its own counterpart.
// Functions that fail return false or -1 and leave the reason in errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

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

enum class FileKind { Regular, Folder, Link, Other };

// Which file an open file or a name is: two names or descriptors of one
// file have the same identity.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t length = 0;
    unsigned mode = 0; // the permission bits, setuid, setgid and sticky among them
    FileId id;
};

// A folder held open, so that the names in it stay in that folder whatever
// is renamed or swapped on the way to it meanwhile. On Windows, which has no
// such calls, it holds the folder's absolute path.
class Folder {
public:
    Folder() = default;
    // Opens the folder `name`, resolved as the system resolves it; a
    // relative name from the folder `from`, else from the current one.
    bool open(const std::filesystem::path& name);
    bool open(const Folder& from, const std::filesystem::path& name);
    // What the open folder is.
    bool describe(FileInfo& info) const;
    explicit operator bool() const;

#ifdef _WIN32
    const std::filesystem::path& path() const
    {
        return path_;
    }
#else
    int fd() const
    {
        return fd_.fd();
    }
#endif

private:
#ifdef _WIN32
    std::filesystem::path path_;
#else
    FileHandle fd_;
#endif
};

// Opens `name` for reading without waiting for a writer (a pipe would make
// a plain open hang) and without making it the controlling terminal.
int openForReading(const std::filesystem::path& name);
// Makes reads from `fd` wait for their data again.
bool makeBlocking(int fd);
// What the open file is and how long it is now.
bool describe(int fd, FileInfo& info);
// What `name` in `folder` is; a link is described itself, not followed.
bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info);
// The text of the link `name` in `folder`.
bool readLinkIn(const Folder& folder, const std::filesystem::path& name, std::string& text);
// Reads up to `size` bytes from the file's byte `offset` on; 0 at the end of
// the file. On Windows the read moves the file's own position; elsewhere
// it leaves it alone.
long readSomeAt(int fd, void* data, std::size_t size, std::uint64_t offset);
// Writes up to `size` bytes; how many were written.
long writeSome(int fd, const void* data, std::size_t size);
bool setMode(int fd, unsigned mode);
// Reports the errors that closing `fd` would report, keeping it open.
bool flush(int fd);

// Whether the existing file `name` in `folder` may be written. It opens the
// file without creating it and without waiting for a reader, and closes it.
bool canWriteIn(const Folder& folder, const std::filesystem::path& name);
// A file without a name in `folder`, for reading and writing; it vanishes
// with the process unless it is given a name.
int createUnnamedIn(const Folder& folder);
// Gives the unnamed file `fd` the new name `name` in `folder`; fails with
// EEXIST when the name is taken.
bool nameUnnamedIn(int fd, const Folder& folder, const std::filesystem::path& name);
// Creates the new file `name` in `folder` for writing; fails when it exists.
int createNewIn(const Folder& folder, const std::filesystem::path& name);
// Renames `from` to `to` in `folder`, replacing a file named `to`.
bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to);
bool removeIn(const Folder& folder, const std::filesystem::path& name);

} // namespace varnolo::os
