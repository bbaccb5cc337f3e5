// The file calls on POSIX: folders held open as descriptors, every name
// resolved from one, so that nothing renamed on the way to a folder moves
// the files in it.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

#include "engine/os/calls.h"

namespace varnolo::os {

namespace {

constexpr unsigned newFileMode = 0666; // narrowed by the umask
constexpr unsigned ownerOnlyMode = 0600;

// One call reads or writes at most 1 GiB, which every system takes.
constexpr std::size_t callBytes(std::size_t size)
{
    return size > std::size_t{1} << 30 ? std::size_t{1} << 30 : size;
}

int fdOf(const File& file)
{
    return static_cast<int>(file.native());
}

int fdOf(const Folder& folder)
{
    return static_cast<int>(folder.native().handle);
}

File fileOf(int fd)
{
    return File(fd < 0 ? -1 : fd);
}

FileInfo infoOf(const struct stat& status)
{
    FileInfo info;
    info.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
                : S_ISDIR(status.st_mode) ? FileKind::Folder
                : S_ISLNK(status.st_mode) ? FileKind::Link
                                          : FileKind::Other;
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 07777;
    info.owner = status.st_uid;
    info.group = status.st_gid;
    info.links = static_cast<std::uint64_t>(status.st_nlink);
    info.id = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return info;
}

#ifdef O_PATH
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC; // needs no right to list it
#else
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

bool openFolder(const Folder* from, const std::filesystem::path& name, Folder& folder)
{
    const int fd =
        ::openat(from && *from ? fdOf(*from) : AT_FDCWD, name.empty() ? "." : name.c_str(), folderFlags);
    if (fd < 0)
        return false;
    folder = Folder(Folder::Native{fd, {}});
    return true;
}

void closeFolder(const Folder::Native& folder)
{
    ::close(static_cast<int>(folder.handle));
}

bool describeDescriptor(int fd, FileInfo& info)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    info = infoOf(status);
    return true;
}

bool describe(const File& file, FileInfo& info)
{
    return describeDescriptor(fdOf(file), info);
}

bool describeFolder(const Folder& folder, FileInfo& info)
{
    return describeDescriptor(fdOf(folder), info);
}

bool describeName(const std::filesystem::path& name, FileInfo& info)
{
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0)
        return false;
    info = infoOf(status);
    return true;
}

bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info)
{
    struct stat status {};
    if (::fstatat(fdOf(folder), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    info = infoOf(status);
    return true;
}

bool readLinkIn(const Folder& folder, const std::filesystem::path& name, std::filesystem::path& text)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t got = ::readlinkat(fdOf(folder), name.c_str(), buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            text = std::string(buffer.data(), static_cast<std::size_t>(got));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// readdir tells most entries' kind itself; only links and file systems
// that do not say need a stat. Closes `dir`.
bool listEntries(DIR* dir, Hidden hidden, const std::function<void(NameView name, FileKind kind)>& take)
{
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' &&
            (hidden == Hidden::Left || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat status {};
            type = ::fstatat(::dirfd(dir), name, &status, 0) != 0 ? DT_UNKNOWN
                   : S_ISDIR(status.st_mode)                      ? DT_DIR
                   : S_ISREG(status.st_mode)                      ? DT_REG
                                                                  : DT_UNKNOWN;
        }
        take(name, type == DT_DIR ? FileKind::Folder : type == DT_REG ? FileKind::Regular : FileKind::Other);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    errno = readError;
    return readError == 0;
}

bool listFolder(const std::filesystem::path& folder, Hidden hidden,
                const std::function<void(NameView name, FileKind kind)>& take)
{
    DIR* dir = ::opendir(folder.c_str());
    return dir && listEntries(dir, hidden, take);
}

bool listIn(const Folder& folder, const std::function<void(NameView name, FileKind kind)>& take)
{
    const int fd = ::openat(fdOf(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    return listEntries(dir, Hidden::Listed, take);
}

bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    const File file = fileOf(
        ::openat(fdOf(folder), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    return static_cast<bool>(file);
}

File createUnnamedIn(const Folder& folder)
{
#ifdef O_TMPFILE
    return fileOf(::openat(fdOf(folder), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode));
#else
    (void)folder;
    errno = ENOTSUP;
    return File();
#endif
}

bool nameUnnamedIn(const File& file, const Folder& folder, const std::filesystem::path& name)
{
#ifdef AT_EMPTY_PATH
    if (::linkat(fdOf(file), "", fdOf(folder), name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
#endif
    // Where the system wants a right for the call above, its /proc names the
    // file as a link; a system without /proc has neither way.
    const std::string self = "/proc/self/fd/" + std::to_string(fdOf(file));
    return ::linkat(AT_FDCWD, self.c_str(), fdOf(folder), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

File createNewIn(const Folder& folder, const std::filesystem::path& name, NewRights rights)
{
    return fileOf(::openat(fdOf(folder), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                           rights == NewRights::OwnerOnly ? ownerOnlyMode : newFileMode));
}

bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    return ::renameat(fdOf(folder), from.c_str(), fdOf(folder), to.c_str()) == 0;
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::unlinkat(fdOf(folder), name.c_str(), 0) == 0;
}

File openForReadingIn(const Folder& folder, const std::filesystem::path& name)
{
    return fileOf(
        ::openat(fdOf(folder), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
}

bool syncDescriptor(int fd)
{
    int result;
    do
#ifdef __linux__
        result = ::fdatasync(fd); // the file's data and what reads them back, not its times
#else
        result = ::fsync(fd);
#endif
    while (result == -1 && errno == EINTR);
    return result == 0;
}

// A folder held without the right to read it cannot be synced: it is
// opened again to read.
bool syncFolder(const Folder& folder)
{
    const int fd = ::openat(fdOf(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = syncDescriptor(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

File openForReading(const std::filesystem::path& name)
{
    return fileOf(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool makeBlocking(const File& file)
{
    const int flags = ::fcntl(fdOf(file), F_GETFL);
    return flags != -1 && ::fcntl(fdOf(file), F_SETFL, flags & ~O_NONBLOCK) != -1;
}

long readSomeAt(const File& file, void* data, std::size_t size, std::uint64_t offset)
{
    ssize_t got;
    do
        got = ::pread(fdOf(file), data, callBytes(size), static_cast<off_t>(offset));
    while (got == -1 && errno == EINTR);
    return static_cast<long>(got);
}

long writeSome(const File& file, const void* data, std::size_t size)
{
    ssize_t put;
    do
        put = ::write(fdOf(file), data, callBytes(size));
    while (put == -1 && errno == EINTR);
    return static_cast<long>(put);
}

bool setMode(const File& file, unsigned mode)
{
    return ::fchmod(fdOf(file), static_cast<mode_t>(mode)) == 0;
}

bool setOwner(const File& file, std::uint32_t owner, std::uint32_t group)
{
    return ::fchown(fdOf(file), static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0;
}

bool flush(const File& file)
{
    // Every close of a descriptor of the file reports what the file system
    // could not write (NFS does so), the copy's as the original's.
    const int copy = ::fcntl(fdOf(file), F_DUPFD_CLOEXEC, 0);
    return copy >= 0 && ::close(copy) == 0;
}

// Only the start of the write-back: a wait for it here (SYNC_FILE_RANGE_WAIT_*)
// would take the file's write errors, which the final fdatasync must see.
bool startWriteback(const File& file)
{
#ifdef SYNC_FILE_RANGE_WRITE
    return ::sync_file_range(fdOf(file), 0, 0, SYNC_FILE_RANGE_WRITE) == 0; // 0, 0: the whole file
#else
    (void)file;
    return true;
#endif
}

bool sync(const File& file)
{
    return syncDescriptor(fdOf(file));
}

// The folder that names the process's open files by their numbers is known
// by its identity, whatever way led to it.
File openOwnFileIn(const Folder& folder, const std::filesystem::path& name)
{
    struct stat own {};
    struct stat held {};
    const std::string& text = name.native();
    const bool number = !text.empty() && text.size() <= 9 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number || ::stat("/proc/self/fd", &own) != 0 || ::fstat(fdOf(folder), &held) != 0 ||
        own.st_dev != held.st_dev || own.st_ino != held.st_ino) {
        errno = ENOENT;
        return File();
    }
    const int fd = std::stoi(text);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) {
        errno = ENOENT; // closed since the name was looked at
        return File();
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return File();
    }
    return fileOf(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

// A lock of the opening of the file (flock), not of the process: it stays
// while a handle of that opening is open, whichever, and goes with the
// process however it ends.
File markInUse(const File& file)
{
    if (::flock(fdOf(file), LOCK_EX | LOCK_NB) != 0)
        return File();
    return fileOf(::fcntl(fdOf(file), F_DUPFD_CLOEXEC, 0));
}

// The lock of markInUse(), on this opening alone: it goes when the file is
// closed.
File openUnusedIn(const Folder& folder, const std::filesystem::path& name)
{
    const int fd =
        ::openat(fdOf(folder), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return File();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return File();
    }
    return fileOf(fd);
}

// POSIX removes a name, not a file: the name is looked at just before.
bool removeOpenIn(const Folder& folder, const std::filesystem::path& name, const File& file)
{
    struct stat open {};
    struct stat named {};
    if (::fstat(fdOf(file), &open) != 0 ||
        ::fstatat(fdOf(folder), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (open.st_dev != named.st_dev || open.st_ino != named.st_ino) {
        errno = ENOENT;
        return false;
    }
    return ::unlinkat(fdOf(folder), name.c_str(), 0) == 0;
}

#ifdef __linux__
// The ACL that adds to a file's permission bits: its entries for other users
// and groups, and their mask, which the group's bits show.
constexpr char accessList[] = "system.posix_acl_access";

bool copyAccessIn(const Folder& folder, const std::filesystem::path& name, const File& to)
{
    const int from =
        ::openat(fdOf(folder), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (from < 0)
        return false;
    // Linux keeps no attribute of more than 64 KiB.
    std::vector<char> list(256);
    ssize_t size;
    while ((size = ::fgetxattr(from, accessList, list.data(), list.size())) < 0 && errno == ERANGE &&
           list.size() < std::size_t{1} << 16)
        list.resize(list.size() * 2);
    const int error = errno;
    ::close(from);
    if (size >= 0)
        return ::fsetxattr(fdOf(to), accessList, list.data(), static_cast<std::size_t>(size), 0) == 0 ||
               errno == ENOTSUP;
    // Where the file has none, neither has the copy (a folder's default ACL
    // may have given it one).
    if (error == ENODATA || error == ENOTSUP)
        return ::fremovexattr(fdOf(to), accessList) == 0 || errno == ENODATA || errno == ENOTSUP;
    errno = error;
    return false;
}
#else
bool copyAccessIn(const Folder&, const std::filesystem::path&, const File&)
{
    return true; // lists beyond the permission bits are not read here
}
#endif

bool closeFile(std::intptr_t native)
{
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    return ::close(static_cast<int>(native)) == 0;
}

constexpr Calls posixCalls{VARNOLO_OS_CALLS(VARNOLO_OS_OWN_CALL)};

} // namespace

bool isUnnamedFileName(NameView)
{
    return false; // the unnamed files have no names here
}

namespace {

bool localeWhenWording = false;

// As QCoreApplication sets it up on POSIX.
void setUpLocale()
{
    std::setlocale(LC_ALL, "");
    const char* codeSet = ::nl_langinfo(CODESET);
    if (std::strcmp(codeSet, "UTF-8") == 0 || std::strcmp(codeSet, "utf8") == 0)
        return;
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@")) + ".UTF-8";
    if (!std::setlocale(LC_CTYPE, name.c_str()) && !std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
}

} // namespace

void setUpLocaleWhenWording()
{
    localeWhenWording = true;
}

std::string failureReason()
{
    const int error = errno;
    if (localeWhenWording) {
        localeWhenWording = false;
        setUpLocale();
    }
    return std::generic_category().message(error);
}

const Calls& systemCalls()
{
    return posixCalls;
}

} // namespace varnolo::os
