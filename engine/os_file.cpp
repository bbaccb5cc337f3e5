#include "engine/os_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace varnolo::os {

namespace {

constexpr unsigned newFileMode = 0666; // narrowed by the umask

} // namespace

FileHandle::~FileHandle()
{
    close();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

#ifdef _WIN32

bool FileHandle::close()
{
    return fd_ < 0 || ::_close(release()) == 0;
}

// Names go through the wide calls: the narrow ones would take them in the
// ANSI code page.
// A folder cannot be opened here: it fails with EISDIR.
int openForReading(const std::filesystem::path& name)
{
    const int fd = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return fd;
}

bool makeBlocking(int)
{
    return true;
}

bool describe(int fd, FileInfo& info)
{
    struct _stat64 status {};
    if (::_fstat64(fd, &status) != 0)
        return false;
    info.kind = (status.st_mode & _S_IFREG)   ? FileKind::Regular
                : (status.st_mode & _S_IFDIR) ? FileKind::Folder
                                              : FileKind::Other;
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 0777;
    return true;
}

long readSome(int fd, void* data, std::size_t size)
{
    return ::_read(fd, data, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
}

long readSomeAt(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (::ReadFile(file, data, static_cast<DWORD>(size > 1u << 30 ? 1u << 30 : size), &got, &at))
        return static_cast<long>(got);
    if (::GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    errno = EIO;
    return -1;
}

long writeSome(int fd, const void* data, std::size_t size)
{
    return ::_write(fd, data, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
}

bool setMode(int, unsigned)
{
    return true;
}

int createUnnamed(const std::filesystem::path&)
{
    errno = ENOTSUP;
    return -1;
}

bool nameUnnamed(int, const std::filesystem::path&)
{
    errno = ENOTSUP;
    return false;
}

int createNew(const std::filesystem::path& name)
{
    return ::_wopen(name.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

#else

bool FileHandle::close()
{
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    return fd_ < 0 || ::close(release()) == 0;
}

int openForReading(const std::filesystem::path& name)
{
    return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool makeBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

bool describe(int fd, FileInfo& info)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    info.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
                : S_ISDIR(status.st_mode) ? FileKind::Folder
                                          : FileKind::Other;
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 07777;
    return true;
}

long readSome(int fd, void* data, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, data, size);
    while (got == -1 && errno == EINTR);
    return static_cast<long>(got);
}

long readSomeAt(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    ssize_t got;
    do
        got = ::pread(fd, data, size, static_cast<off_t>(offset));
    while (got == -1 && errno == EINTR);
    return static_cast<long>(got);
}

long writeSome(int fd, const void* data, std::size_t size)
{
    ssize_t put;
    do
        put = ::write(fd, data, size);
    while (put == -1 && errno == EINTR);
    return static_cast<long>(put);
}

bool setMode(int fd, unsigned mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

int createUnnamed(const std::filesystem::path& folder)
{
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newFileMode);
    // Kernels and file systems without unnamed files answer in several ways.
    if (fd == -1 && (errno == EISDIR || errno == EOPNOTSUPP || errno == EINVAL))
        errno = ENOTSUP;
    return fd;
#else
    (void)folder;
    errno = ENOTSUP;
    return -1;
#endif
}

bool nameUnnamed(int fd, const std::filesystem::path& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

int createNew(const std::filesystem::path& name)
{
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, newFileMode);
}

#endif

} // namespace varnolo::os
