#include "engine/os_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace varnolo::os {

namespace {

constexpr unsigned newFileMode = 0666; // narrowed by the umask

// One call reads or writes at most 1 GiB, which every system takes.
constexpr std::size_t callBytes(std::size_t size)
{
    return size > std::size_t{1} << 30 ? std::size_t{1} << 30 : size;
}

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

namespace {

// The errno that stands for a Windows error code, so that messages give the
// system's reason.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_INVALID_NAME: return EINVAL;
    default: return EIO;
    }
}

FileKind kindOf(unsigned short mode)
{
    return (mode & _S_IFMT) == _S_IFREG   ? FileKind::Regular
           : (mode & _S_IFMT) == _S_IFDIR ? FileKind::Folder
                                          : FileKind::Other;
}

FileId idOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return {};
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

} // namespace

bool FileHandle::close()
{
    return fd_ < 0 || ::_close(release()) == 0;
}

bool Folder::open(const std::filesystem::path& name)
{
    return open(Folder(), name);
}

bool Folder::open(const Folder& from, const std::filesystem::path& name)
{
    const std::filesystem::path folder = from.path_ / (name.empty() ? std::filesystem::path(L".") : name);
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = errnoOf(::GetLastError());
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
    }
    std::error_code error;
    path_ = std::filesystem::absolute(folder, error);
    if (error) {
        errno = ENOENT;
        return false;
    }
    return true;
}

Folder::operator bool() const
{
    return !path_.empty();
}

bool Folder::describe(FileInfo& info) const
{
    return describeIn(*this, L".", info);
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
    info.kind = kindOf(status.st_mode);
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 0777;
    info.id = idOf(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
    return true;
}

bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info)
{
    const std::filesystem::path path = folder.path() / name;
    struct _stat64 status {};
    if (::_wstat64(path.c_str(), &status) != 0)
        return false;
    info.kind = kindOf(status.st_mode);
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 0777;
    info.id = {};
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        info.id = idOf(file);
        ::CloseHandle(file);
    }
    return true;
}

bool readLinkIn(const Folder&, const std::filesystem::path&, std::string&)
{
    errno = EINVAL; // links are never described as links here
    return false;
}

long readSomeAt(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (::ReadFile(file, data, static_cast<DWORD>(callBytes(size)), &got, &at))
        return static_cast<long>(got);
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF)
        return 0;
    errno = errnoOf(error);
    return -1;
}

long writeSome(int fd, const void* data, std::size_t size)
{
    return ::_write(fd, data, static_cast<unsigned>(callBytes(size)));
}

bool setMode(int, unsigned)
{
    return true;
}

bool flush(int)
{
    return true;
}

bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    FileHandle file(::_wopen((folder.path() / name).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT));
    return static_cast<bool>(file);
}

int createUnnamedIn(const Folder&)
{
    errno = ENOTSUP;
    return -1;
}

bool nameUnnamedIn(int, const Folder&, const std::filesystem::path&)
{
    errno = ENOTSUP;
    return false;
}

int createNewIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::_wopen((folder.path() / name).c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::MoveFileExW((folder.path() / from).c_str(), (folder.path() / to).c_str(),
                      MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = errnoOf(::GetLastError());
    return false;
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::_wunlink((folder.path() / name).c_str()) == 0;
}

#else

namespace {

FileInfo infoOf(const struct stat& status)
{
    FileInfo info;
    info.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
                : S_ISDIR(status.st_mode) ? FileKind::Folder
                : S_ISLNK(status.st_mode) ? FileKind::Link
                                          : FileKind::Other;
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 07777;
    info.id = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return info;
}

#ifdef O_PATH
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC; // needs no right to list it
#else
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

} // namespace

bool FileHandle::close()
{
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    return fd_ < 0 || ::close(release()) == 0;
}

bool Folder::open(const std::filesystem::path& name)
{
    return open(Folder(), name);
}

bool Folder::open(const Folder& from, const std::filesystem::path& name)
{
    FileHandle fd(::openat(from ? from.fd() : AT_FDCWD, name.empty() ? "." : name.c_str(), folderFlags));
    if (!fd)
        return false;
    fd_ = std::move(fd);
    return true;
}

Folder::operator bool() const
{
    return static_cast<bool>(fd_);
}

bool Folder::describe(FileInfo& info) const
{
    return os::describe(fd(), info);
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
    info = infoOf(status);
    return true;
}

bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info)
{
    struct stat status {};
    if (::fstatat(folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    info = infoOf(status);
    return true;
}

bool readLinkIn(const Folder& folder, const std::filesystem::path& name, std::string& text)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t got = ::readlinkat(folder.fd(), name.c_str(), buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(got));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

long readSomeAt(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    ssize_t got;
    do
        got = ::pread(fd, data, callBytes(size), static_cast<off_t>(offset));
    while (got == -1 && errno == EINTR);
    return static_cast<long>(got);
}

long writeSome(int fd, const void* data, std::size_t size)
{
    ssize_t put;
    do
        put = ::write(fd, data, callBytes(size));
    while (put == -1 && errno == EINTR);
    return static_cast<long>(put);
}

bool setMode(int fd, unsigned mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool flush(int fd)
{
    // Every close of a descriptor of the file reports what the file system
    // could not write (NFS does so), the copy's as the original's.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 && ::close(copy) == 0;
}

bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    FileHandle file(
        ::openat(folder.fd(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    return static_cast<bool>(file);
}

int createUnnamedIn(const Folder& folder)
{
#ifdef O_TMPFILE
    return ::openat(folder.fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode);
#else
    (void)folder;
    errno = ENOTSUP;
    return -1;
#endif
}

bool nameUnnamedIn(int fd, const Folder& folder, const std::filesystem::path& name)
{
#ifdef AT_EMPTY_PATH
    if (::linkat(fd, "", folder.fd(), name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
#endif
    // Where the system wants a right for the call above, its /proc names the
    // file as a link; a system without /proc has neither way.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), folder.fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

int createNewIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                    newFileMode);
}

bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    return ::renameat(folder.fd(), from.c_str(), folder.fd(), to.c_str()) == 0;
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::unlinkat(folder.fd(), name.c_str(), 0) == 0;
}

#endif

} // namespace varnolo::os
