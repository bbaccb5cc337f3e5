// The file calls on Windows, through the C runtime's descriptors and the
// wide calls (the narrow ones would take names in the ANSI code page).
// Windows holds no folder open: a folder is kept as its absolute path.
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

#include "engine/os_calls.h"
#include "engine/os_windows_error.h"

namespace varnolo::os {

namespace {

// One call reads or writes at most 1 GiB, which every system takes.
constexpr std::size_t callBytes(std::size_t size)
{
    // The cap keeps the count inside a DWORD and inside Windows' 32-bit long, in which readSomeAt
    // and writeSome return it. A request for 3 GiB moves 1 GiB at most, so a caller goes on from
    // the count it gets back.
    return size > std::size_t{1} << 30 ? std::size_t{1} << 30 : size;
}

int fdOf(const File& file)
{
    return static_cast<int>(file.native());
}

File fileOf(int fd)
{
    return File(fd < 0 ? -1 : fd);
}

std::filesystem::path in(const Folder& folder, const std::filesystem::path& name)
{
    // An absolute `name` replaces the folder's path instead of being added to it; that is how
    // path's `/` joins.
    return folder.native().path / name;
}

FileKind kindOf(unsigned short mode)
{
    // The type bits form one field and are compared whole under the mask. Whatever is neither a
    // regular file nor a folder, such as a pipe or a device, becomes Other.
    return (mode & _S_IFMT) == _S_IFREG   ? FileKind::Regular
           : (mode & _S_IFMT) == _S_IFDIR ? FileKind::Folder
                                          : FileKind::Other;
}

FileId idOf(HANDLE file)
{
    // When the query fails the identity is all zeros, which means unknown and not a particular
    // file.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return {};
    // The file index comes in two 32-bit halves. The high one is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined. High 1 and low 2 give 0x100000002.
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

bool openFolder(const Folder* from, const std::filesystem::path& name, Folder& folder)
{
    // A null or unopened `from` leaves the base empty, so a relative name then starts at the
    // current folder.
    const std::filesystem::path base = from && *from ? from->native().path : std::filesystem::path();
    // An empty name stands for the base itself, and "." keeps the path from being empty when there
    // is no base either.
    const std::filesystem::path path = base / (name.empty() ? std::filesystem::path(L".") : name);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = errnoOf(::GetLastError());
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        errno = ENOENT;
        return false;
    }
    // The path is made absolute so that a later change of the current folder does not move this
    // one. The handle stays -1 because nothing is held open, which is also why closeFolder has
    // nothing to do.
    folder = Folder(Folder::Native{-1, std::move(absolute)});
    return true;
}

void closeFolder(const Folder::Native&)
{}

bool describePath(const std::filesystem::path& path, FileInfo& info)
{
    struct _stat64 status {};
    if (::_wstat64(path.c_str(), &status) != 0)
        return false;
    info.kind = kindOf(status.st_mode);
    info.length = static_cast<std::uint64_t>(status.st_size);
    // st_mode also carries the file type, which kindOf has already read; only the permission bits
    // are kept.
    info.mode = status.st_mode & 0777;
    // Cleared first, so that an `info` used before does not keep another file's identity when the
    // open below fails. That failure does not fail the call: the kind and length are still good.
    info.id = {};
    // Access 0 asks for the file's metadata only, and full sharing keeps this open from blocking
    // other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened at
    // all.
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        info.id = idOf(file);
        ::CloseHandle(file);
    }
    return true;
}

bool describeFolder(const Folder& folder, FileInfo& info)
{
    return describePath(in(folder, L"."), info);
}

// Links are never described as links here.
bool describeName(const std::filesystem::path& name, FileInfo& info)
{
    return describePath(name, info);
}

bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info)
{
    return describePath(in(folder, name), info);
}

bool readLinkIn(const Folder&, const std::filesystem::path&, std::filesystem::path&)
{
    errno = EINVAL; // links are never described as links here
    return false;
}

bool listPath(const std::filesystem::path& folder, Hidden hidden,
              const std::function<void(NameView name, FileKind kind)>& take)
{
    // An error ends the loop and makes the result false, but the entries passed to `take` before
    // it are not called back.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // An entry whose attributes cannot be read is listed even when hidden ones are left out.
        const DWORD attributes = ::GetFileAttributesW(it->path().c_str());
        if (hidden == Hidden::Left && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        // Kept apart from `error`, so that an entry whose type cannot be read is listed as Other
        // and does not end the listing.
        std::error_code typeError;
        // The name views a temporary path that goes at the end of this statement: `take` must copy
        // it to keep it.
        take(it->path().filename().native(), it->is_directory(typeError)      ? FileKind::Folder
                                             : it->is_regular_file(typeError) ? FileKind::Regular
                                                                              : FileKind::Other);
    }
    if (error)
        errno = errnoOf(error);
    return !error;
}

bool listFolder(const std::filesystem::path& folder, Hidden hidden,
                const std::function<void(NameView name, FileKind kind)>& take)
{
    return listPath(folder, hidden, take);
}

bool listIn(const Folder& folder, const std::function<void(NameView name, FileKind kind)>& take)
{
    return listPath(folder.native().path, Hidden::Listed, take);
}

bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    // Without _O_CREAT a missing file makes the open fail, so asking never leaves a new file
    // behind.
    const File file = fileOf(::_wopen(in(folder, name).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT));
    return static_cast<bool>(file);
}

File createUnnamedIn(const Folder&)
{
    errno = ENOTSUP;
    return File();
}

bool nameUnnamedIn(const File&, const Folder&, const std::filesystem::path&)
{
    errno = ENOTSUP;
    return false;
}

File createNewIn(const Folder& folder, const std::filesystem::path& name)
{
    // _O_CREAT with _O_EXCL checks for the name and creates the file in one step, so two creators
    // cannot both succeed. Without _S_IWRITE the file would be read-only once closed.
    return fileOf(::_wopen(in(folder, name).c_str(),
                           _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
}

bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Written through: the move is on the disk when the call returns.
    if (::MoveFileExW(in(folder, from).c_str(), in(folder, to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // MoveFileExW reports through GetLastError alone, while callers look in errno; the runtime's
    // own calls, such as _wunlink, set errno themselves.
    errno = errnoOf(::GetLastError());
    return false;
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::_wunlink(in(folder, name).c_str()) == 0;
}

File openForReadingIn(const Folder& folder, const std::filesystem::path& name)
{
    return fileOf(::_wopen(in(folder, name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
}

File openOwnFileIn(const Folder&, const std::filesystem::path&)
{
    errno = ENOENT; // Windows names no open file by its number
    return File();
}

// The renames are written through (renameIn).
bool syncFolder(const Folder&)
{
    return true;
}

// A folder cannot be opened here: it fails with EISDIR.
File openForReading(const std::filesystem::path& name)
{
    const int fd = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // The runtime gives EACCES for a folder as well as for a file it may not read. The attributes
    // tell them apart, and a real denial keeps its EACCES.
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return fileOf(fd);
}

bool makeBlocking(const File&)
{
    return true;
}

bool describe(const File& file, FileInfo& info)
{
    struct _stat64 status {};
    if (::_fstat64(fdOf(file), &status) != 0)
        return false;
    info.kind = kindOf(status.st_mode);
    info.length = static_cast<std::uint64_t>(status.st_size);
    info.mode = status.st_mode & 0777;
    // The identity is asked of the handle already open, so it belongs to this very file even if
    // its name now leads elsewhere. The handle remains the descriptor's and is not closed here.
    info.id = idOf(reinterpret_cast<HANDLE>(::_get_osfhandle(fdOf(file))));
    return true;
}

// The read moves the file's own position.
long readSomeAt(const File& file, void* data, std::size_t size, std::uint64_t offset)
{
    // The OVERLAPPED carries the offset in two halves, so no separate seek is needed: 5 GiB,
    // 0x140000000, becomes Offset 0x40000000 and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fdOf(file)));
    if (::ReadFile(handle, data, static_cast<DWORD>(callBytes(size)), &got, &at))
        return static_cast<long>(got);
    const DWORD error = ::GetLastError();
    // A read given an offset at or past the end fails with this error instead of succeeding with
    // no bytes, so it is turned into the 0 that callers take for the end.
    if (error == ERROR_HANDLE_EOF)
        return 0;
    errno = errnoOf(error);
    return -1;
}

long writeSome(const File& file, const void* data, std::size_t size)
{
    return ::_write(fdOf(file), data, static_cast<unsigned>(callBytes(size)));
}

bool setMode(const File&, unsigned)
{
    return true;
}

// A new file belongs to its creator, and takes the folder's rights.
bool setOwner(const File&, std::uint32_t, std::uint32_t)
{
    return true;
}

bool flush(const File&)
{
    return true;
}

bool sync(const File& file)
{
    // FlushFileBuffers needs a handle opened for writing; one from openForReading is refused.
    if (::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(fdOf(file)))))
        return true;
    errno = errnoOf(::GetLastError());
    return false;
}

// Not yet: an unfinished report is closed before it is moved into place,
// which would release a lock before the move.
File markInUse(const File&)
{
    errno = ENOTSUP;
    return File();
}

bool closeFile(std::intptr_t native)
{
    return ::_close(static_cast<int>(native)) == 0;
}

// Built at compile time, so systemCalls() can hand it out even while other files' static objects
// are still being set up.
constexpr Calls windowsCalls{VARNOLO_OS_CALLS(VARNOLO_OS_OWN_CALL)};

} // namespace

// So that messages give the system's reason.
int errnoOf(unsigned long error)
{
    // Several Windows codes share one errno value, and a code not listed becomes EIO. The result
    // is never 0, not even for a code of 0.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    // A file that another program holds open without sharing it reads as access denied.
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

int errnoOf(const std::error_code& error)
{
    // Only the system category holds Windows codes; other values pass unchanged. Untranslated,
    // ERROR_PATH_NOT_FOUND, which is 3, would read as errno 3, ESRCH, instead of ENOENT.
    return error.category() == std::system_category() ? errnoOf(static_cast<DWORD>(error.value()))
                                                      : error.value();
}

const Calls& systemCalls()
{
    return windowsCalls;
}

} // namespace varnolo::os
