// The file calls on Windows, through its wide calls (the narrow ones would
// take names in the ANSI code page); an open file is a C runtime descriptor
// of a Windows handle. A folder is held by a handle that lets no one rename
// or remove it meanwhile, beside its absolute path, through which the names
// in it are reached; a file is named into it by that handle. Each call that
// fails notes Windows' own error beside errno.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <string>
#include <system_error>
#include <windows.h>
#include <winternl.h>

#include "engine/os/calls.h"
#include "engine/os/win32_error.h"
#include "engine/text/code_page.h"
#include "engine/text/utf8.h"

namespace varnolo::os {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One call reads or writes at most 1 GiB, which every system takes.
constexpr std::size_t callBytes(std::size_t size)
{
    return size > std::size_t{1} << 30 ? std::size_t{1} << 30 : size;
}

HANDLE handleOf(const File& file)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(static_cast<int>(file.native())));
}

// Fails the call with the calling thread's last Windows error.
template <typename Result>
Result failed(Result result)
{
    errno = failedWith(::GetLastError());
    return result;
}

// The file of a handle that CreateFileW gave, or the failure it reported.
File fileOf(HANDLE handle, int flags)
{
    if (handle == INVALID_HANDLE_VALUE)
        return failed(File());
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
        return File();
    }
    return File(fd);
}

std::filesystem::path in(const Folder& folder, const std::filesystem::path& name)
{
    return folder.native().path / name;
}

// Names that are hidden on POSIX.
bool startsWithDot(const std::filesystem::path& name)
{
    return !name.empty() && name.native().front() == L'.';
}

FileId idOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return {};
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

unsigned modeOf(DWORD attributes)
{
    return attributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
}

// Sets the attributes of `mask` in `file` to those of `values`.
bool setAttributes(HANDLE file, DWORD mask, DWORD values)
{
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        return false;
    const DWORD attributes = (basic.FileAttributes & ~mask) | (values & mask);
    if (attributes == basic.FileAttributes)
        return true;
    FILE_BASIC_INFO changed{}; // no time changes
    changed.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &changed, sizeof changed);
}

bool setAttribute(HANDLE file, DWORD attribute, bool set)
{
    return setAttributes(file, attribute, set ? attribute : 0);
}

// Marks `file` to go once its last handle is closed, or takes that back.
bool setPendingRemoval(HANDLE file, bool pending)
{
    FILE_DISPOSITION_INFO disposition{pending};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

HANDLE folderHandle(const Folder& folder)
{
    return reinterpret_cast<HANDLE>(folder.native().handle);
}

// Gives the open `file` the name `name` in the folder held, through the
// folder's handle, so that it lands in that folder whatever its path leads
// to now; `replace` lets it take the place of a file of that name. Wine's
// SetFileInformationByHandle takes no folder's handle: this is the system's
// own call beneath it.
bool renameOpen(HANDLE file, const Folder& folder, const std::filesystem::path& name, bool replace)
{
    const std::wstring& text = name.native();
    std::string buffer(sizeof(FILE_RENAME_INFORMATION) + (text.size() + 1) * sizeof(wchar_t), '\0');
    auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    rename->ReplaceIfExists = replace;
    rename->RootDirectory = folderHandle(folder);
    rename->FileNameLength = static_cast<ULONG>(text.size() * sizeof(wchar_t));
    text.copy(rename->FileName, text.size());
    constexpr auto renameInformation = static_cast<FILE_INFORMATION_CLASS>(10); // FileRenameInformation
    IO_STATUS_BLOCK status{};
    const NTSTATUS result =
        ::NtSetInformationFile(file, &status, rename, static_cast<ULONG>(buffer.size()), renameInformation);
    if (NT_SUCCESS(result))
        return true;
    ::SetLastError(::RtlNtStatusToDosError(result));
    return false;
}

// The absolute name of `path` as Windows makes it, keeping "\\?\", "\\.\"
// and UNC names as they are (std::filesystem::absolute would make
// "\\srv\share" a folder of the current drive).
bool fullPathOf(const std::filesystem::path& path, std::filesystem::path& full)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            buffer.resize(length);
            full = std::move(buffer);
            return true;
        }
        buffer.resize(length);
    }
}

// Opens the folder `path` to hold it: with the right to add a file, so
// that its names can be flushed, where this user has it; sharing neither
// deletion nor renaming, so that it stays where it is while it is held,
// unless another program holds it for that already.
HANDLE holdFolder(const std::filesystem::path& path)
{
    constexpr DWORD reach = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    HANDLE folder = INVALID_HANDLE_VALUE;
    for (const DWORD share : {DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}, shareAll}) {
        for (const DWORD access : {DWORD{reach | FILE_ADD_FILE}, reach}) {
            folder = ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (folder != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_ACCESS_DENIED)
                break;
        }
        if (folder != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION)
            break;
    }
    return folder;
}

bool openFolder(const Folder* from, const std::filesystem::path& name, Folder& folder)
{
    const std::filesystem::path base = from && *from ? from->native().path : std::filesystem::path();
    const std::filesystem::path path = base / (name.empty() ? std::filesystem::path(L".") : name);
    std::filesystem::path absolute;
    if (!fullPathOf(path, absolute))
        return failed(false);
    const HANDLE held = holdFolder(absolute);
    if (held == INVALID_HANDLE_VALUE)
        return failed(false);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(held, &information)) {
        errno = failedWith(::GetLastError());
        ::CloseHandle(held);
        return false;
    }
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(held);
        errno = ENOTDIR;
        return false;
    }
    folder = Folder(Folder::Native{reinterpret_cast<std::intptr_t>(held), std::move(absolute)});
    return true;
}

void closeFolder(const Folder::Native& folder)
{
    if (folder.handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(folder.handle));
}

bool describePath(const std::filesystem::path& path, FileInfo& info)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return failed(false);
    info.kind = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
    info.length = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    info.mode = modeOf(data.dwFileAttributes);
    info.id = {};
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        info.id = idOf(file);
        ::CloseHandle(file);
    }
    return true;
}

bool describeFolder(const Folder& folder, FileInfo& info)
{
    return describePath(folder.native().path, info);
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

// The kind of what `path` leads to, a link followed.
FileKind followedKind(const std::filesystem::path& path)
{
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FileKind::Other;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool described = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    if (!described)
        return FileKind::Other;
    return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
}

bool listPath(const std::filesystem::path& folder, Hidden hidden,
              const std::function<void(NameView name, FileKind kind)>& take)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A drive's root may hold nothing at all, not even "." and "..".
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (error == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return true;
        errno = failedWith(error);
        return false;
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L".." ||
            (hidden == Hidden::Left && (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)))
            continue;
        const FileKind kind = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT
                                  ? followedKind(folder / name)
                              : entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder
                                                                                  : FileKind::Regular;
        take(name, kind);
    } while (::FindNextFileW(find, &entry));
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    if (error == ERROR_NO_MORE_FILES)
        return true;
    errno = failedWith(error);
    return false;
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

// A read-only file may not be written, as Windows' own programs refuse it,
// even where it could be opened for writing (by root, under Wine).
bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    const HANDLE file =
        ::CreateFileW(in(folder, name).c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failed(false);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool readOnly = ::GetFileInformationByHandle(file, &information) &&
                          (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    ::CloseHandle(file);
    if (readOnly) {
        errno = failedWith(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// The names of the unnamed files: a fixed prefix and suffix around six
// digits.
constexpr std::wstring_view unnamedPrefix = L".unnamed-";
constexpr std::wstring_view unnamedSuffix = L".tmp";
constexpr std::size_t unnamedDigits = 6;

bool isUnnamedName(NameView name)
{
    if (name.size() != unnamedPrefix.size() + unnamedDigits + unnamedSuffix.size() ||
        !name.starts_with(unnamedPrefix) || !name.ends_with(unnamedSuffix))
        return false;
    const NameView digits = name.substr(unnamedPrefix.size(), unnamedDigits);
    return std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A hidden file of a fresh name, marked to go when it is closed: by the
// program or by the end of the process, however it ends.
File createUnnamedIn(const Folder& folder)
{
    static std::minstd_rand random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path =
            in(folder, std::wstring(unnamedPrefix) + std::to_wstring(100000 + random() % 900000) +
                           std::wstring(unnamedSuffix));
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, shareAll,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS)
            continue;
        if (file != INVALID_HANDLE_VALUE && !setPendingRemoval(file, true)) {
            // A file system that cannot remove it so has no such files.
            ::CloseHandle(file);
            ::DeleteFileW(path.c_str());
            errno = ENOTSUP;
            return File();
        }
        return fileOf(file, 0);
    }
    errno = EEXIST;
    return File();
}

// The named file is shown: it is hidden again only while it is marked in
// use (markInUse), as an unfinished one.
bool nameUnnamedIn(const File& file, const Folder& folder, const std::filesystem::path& name)
{
    const HANDLE handle = handleOf(file);
    if (!setPendingRemoval(handle, false))
        return failed(false);
    if (setAttribute(handle, FILE_ATTRIBUTE_HIDDEN, false) && renameOpen(handle, folder, name, false))
        return true;
    errno = failedWith(::GetLastError());
    setAttribute(handle, FILE_ATTRIBUTE_HIDDEN, true);
    setPendingRemoval(handle, true);
    return false;
}

// Another program may remove the file while it is open, as an interrupt's
// cleanup does.
File createNewIn(const Folder& folder, const std::filesystem::path& name, NewRights)
{
    return fileOf(::CreateFileW(in(folder, name).c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                                startsWithDot(name) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr),
                  0);
}

// The marks that a file taking the place of `replaced` (its attributes)
// keeps of it: hidden and system, as Windows' ReplaceFile keeps them.
constexpr DWORD keptMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The renamed file has the hidden and system marks of the file it replaces,
// and none where it replaces none. A read-only file is not replaced, as
// Windows' own rename refuses it (root, under Wine, would not be refused).
bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    const DWORD replaced = ::GetFileAttributesW(in(folder, to).c_str());
    if (replaced != INVALID_FILE_ATTRIBUTES && (replaced & FILE_ATTRIBUTE_READONLY)) {
        errno = failedWith(ERROR_ACCESS_DENIED);
        return false;
    }
    const DWORD marks = replaced == INVALID_FILE_ATTRIBUTES ? 0 : replaced & keptMarks;
    const HANDLE source = ::CreateFileW(in(folder, from).c_str(),
                                        DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                                        shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return failed(false);
    FILE_BASIC_INFO before{};
    const bool described = ::GetFileInformationByHandleEx(source, FileBasicInfo, &before, sizeof before);
    const bool renamed =
        described && setAttributes(source, keptMarks, marks) && renameOpen(source, folder, to, true);
    const DWORD error = ::GetLastError();
    if (!renamed && described)
        setAttributes(source, keptMarks, before.FileAttributes);
    ::CloseHandle(source);
    if (renamed)
        return true;
    errno = failedWith(error);
    return false;
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    return ::DeleteFileW(in(folder, name).c_str()) || failed(false);
}

// A link is followed here: Windows' links are never described as links.
File openForReadingIn(const Folder& folder, const std::filesystem::path& name)
{
    return fileOf(::CreateFileW(in(folder, name).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr),
                  _O_RDONLY);
}

File openOwnFileIn(const Folder&, const std::filesystem::path&)
{
    errno = ENOENT; // Windows names no open file by its number
    return File();
}

// Through the folder's handle, which needs the right to add a file to it.
bool syncFolder(const Folder& folder)
{
    return ::FlushFileBuffers(folderHandle(folder)) || failed(false);
}

// A folder cannot be opened here: it fails with EISDIR.
File openForReading(const std::filesystem::path& name)
{
    File file = fileOf(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                       _O_RDONLY);
    if (!file && errno == EACCES) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return file;
}

bool makeBlocking(const File&)
{
    return true;
}

// A pipe, a console or a device is Other, of no length.
bool describe(const File& file, FileInfo& info)
{
    const HANDLE handle = handleOf(file);
    info = {};
    ::SetLastError(NO_ERROR);
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        return failed(false);
    if (type != FILE_TYPE_DISK)
        return true;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information))
        return failed(false);
    info.kind =
        information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
    info.length = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    info.mode = modeOf(information.dwFileAttributes);
    info.links = information.nNumberOfLinks;
    info.id = {information.dwVolumeSerialNumber,
               (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    return true;
}

// The read moves the file's own position.
long readSomeAt(const File& file, void* data, std::size_t size, std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (::ReadFile(handleOf(file), data, static_cast<DWORD>(callBytes(size)), &got, &at))
        return static_cast<long>(got);
    if (::GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    return failed(-1L);
}

// A console shows characters, not bytes: there the bytes, text in the code
// page, are shown as their characters (WriteFile would show them in the
// console's own code page, "R\xF6mer" as "R\u00F7mer" in 437). All of them
// are taken.
long writeToConsole(HANDLE console, const void* data, std::size_t size)
{
    const std::u16string text = fromCodePage({static_cast<const char*>(data), size});
    constexpr std::size_t unitsPerCall = 8192;
    for (std::size_t at = 0; at < text.size();) {
        DWORD put = 0;
        const auto units = static_cast<DWORD>(std::min(unitsPerCall, text.size() - at));
        if (!::WriteConsoleW(console, text.data() + at, units, &put, nullptr) || put == 0)
            return failed(-1L);
        at += put;
    }
    return static_cast<long>(callBytes(size));
}

long writeSome(const File& file, const void* data, std::size_t size)
{
    const HANDLE handle = handleOf(file);
    if (DWORD mode = 0; ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode))
        return writeToConsole(handle, data, callBytes(size));
    DWORD put = 0;
    if (::WriteFile(handle, data, static_cast<DWORD>(callBytes(size)), &put, nullptr))
        return static_cast<long>(put);
    return failed(-1L);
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

// Windows writes the cache back at its own pace; only a flush waits.
bool startWriteback(const File&)
{
    return true;
}

bool sync(const File& file)
{
    return ::FlushFileBuffers(handleOf(file)) || failed(false);
}

// The mark of markInUse() on `held`, which is closed where it cannot be
// had.
File markedOrClosed(HANDLE held)
{
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFE;
    at.OffsetHigh = 0x7FFFFFFF;
    if (!::LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(held);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            errno = EWOULDBLOCK;
            return File();
        }
        errno = failedWith(error);
        return File();
    }
    return fileOf(held, _O_RDONLY);
}

// The lock is one byte far beyond any report's end, so that it holds no
// write back, taken through a handle of its own: closing `file` keeps it.
// Every handle of the program's files shares deletion, so that another run
// may remove the file once the lock is gone.
File markInUse(const File& file)
{
    const HANDLE held = ::ReOpenFile(handleOf(file), GENERIC_READ, shareAll, 0);
    if (held == INVALID_HANDLE_VALUE)
        return failed(File());
    // An unfinished file is hidden, where this handle may mark it so.
    setAttribute(handleOf(file), FILE_ATTRIBUTE_HIDDEN, true);
    return markedOrClosed(held);
}

// Shared for reading alone: the file cannot be opened so while another
// process holds it open to write or remove it, and no other can do so while
// it is open here. It is removed through this handle.
File openUnusedIn(const Folder& folder, const std::filesystem::path& name)
{
    const HANDLE held = ::CreateFileW(in(folder, name).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_SHARING_VIOLATION) {
            errno = EWOULDBLOCK;
            return File();
        }
        return failed(File());
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(held, &information)) {
        errno = failedWith(::GetLastError());
        ::CloseHandle(held);
        return File();
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        ::CloseHandle(held);
        errno = ELOOP; // a link is not followed
        return File();
    }
    return markedOrClosed(held);
}

// The file goes once the handle is closed, whatever names it then.
bool removeOpenIn(const Folder&, const std::filesystem::path&, const File& file)
{
    return setPendingRemoval(handleOf(file), true) || failed(false);
}

// A new file takes its folder's rights.
bool copyAccessIn(const Folder&, const std::filesystem::path&, const File&)
{
    return true;
}

bool closeFile(std::intptr_t native)
{
    return ::_close(static_cast<int>(native)) == 0;
}

constexpr Calls windowsCalls{VARNOLO_OS_CALLS(VARNOLO_OS_OWN_CALL)};

// The Windows error noted with the errno it stands for.
struct Noted {
    int errnoValue = 0;
    DWORD error = 0;
};
thread_local Noted noted;

// Windows' own words for `error`, without the line end and full stop that
// end them, in UTF-8; empty where it has none.
std::string systemText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text ? text : L"", length);
    ::LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    if (!words.empty() && words.back() == L'.')
        words.pop_back();
    return toUtf8({reinterpret_cast<const char16_t*>(words.data()), words.size()});
}

} // namespace

bool isUnnamedFileName(NameView name)
{
    return isUnnamedName(name);
}

// So that messages give the system's reason.
int errnoOf(unsigned long error)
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

int errnoOf(const std::error_code& error)
{
    return error.category() == std::system_category() ? errnoOf(static_cast<DWORD>(error.value()))
                                                      : error.value();
}

int failedWith(unsigned long error)
{
    noted = {errnoOf(error), error};
    return noted.errnoValue;
}

int failedWith(const std::error_code& error)
{
    if (error.category() == std::system_category())
        return failedWith(static_cast<DWORD>(error.value()));
    return error.value();
}

// Windows words its failures in the user's language whatever the C
// library's locale.
void setUpLocaleWhenWording()
{}

std::string failureReason()
{
    const int reason = errno;
    if (noted.error != 0 && noted.errnoValue == reason) {
        if (std::string text = systemText(noted.error); !text.empty())
            return text;
    }
    return std::generic_category().message(reason);
}

const Calls& systemCalls()
{
    return windowsCalls;
}

} // namespace varnolo::os
