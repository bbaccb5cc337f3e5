// The files and folders of the system, as the engine and the windows use
// them: files and folders held open, what a file is, and the calls on them.
//
// Each system implements the calls in a file of its own (os/file_posix.cpp,
// os/file_win32.cpp), which the build chooses; every call goes through the
// table of os/calls.h, so that a test can fail any of them. A call that fails
// returns false, -1 or a closed file and leaves the reason in errno,
// whatever the system's own error was; failureReason() words it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/os/names.h"

namespace varnolo::os {

// An open file, closed when the object goes.
class File {
public:
    File() = default;
    // Takes over the system's own handle `native`; -1 is none.
    explicit File(std::intptr_t native)
        : native_(native)
    {}
    ~File();
    File(File&& other) noexcept
        : native_(other.release())
    {}
    File& operator=(File&& other) noexcept;

    explicit operator bool() const { return native_ != -1; }
    // Closes the file now; false when closing reports an error. The file is
    // closed either way.
    bool close();

    // The system's own handle, for the implementations of these calls.
    std::intptr_t native() const { return native_; }
    std::intptr_t release();

private:
    std::intptr_t native_ = -1;
};

enum class FileKind { Regular, Folder, Link, Other };

// Which file an open file or a name is: two names or open files of one
// file have the same identity.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t length = 0;
    unsigned mode = 0;       // the permission bits, setuid, setgid and sticky among them
    std::uint32_t owner = 0; // the user and group the file belongs to, where the system has them
    std::uint32_t group = 0;
    // How many names the file has: always counted for an open file
    // (describe), else 0 where the system does not say.
    std::uint64_t links = 0;
    FileId id;
};

// A folder held open, so that the names in it stay in that folder whatever
// is renamed or swapped on the way to it meanwhile, where the system can
// hold a folder so.
class Folder {
public:
    // What a system keeps of an open folder: a handle of its own (POSIX: a
    // descriptor), and a path where it needs one (Windows keeps its absolute
    // path beside a handle that lets no one rename or remove the folder while
    // it is held).
    struct Native {
        std::intptr_t handle = -1;
        std::filesystem::path path;
    };

    Folder() = default;
    explicit Folder(Native native)
        : native_(std::move(native))
    {}
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;

    // Opens the folder `name`, resolved as the system resolves it; a
    // relative name from the folder `from`, else from the current one. An
    // empty name is the folder itself.
    bool open(const std::filesystem::path& name);
    bool open(const Folder& from, const std::filesystem::path& name);
    // What the open folder is.
    bool describe(FileInfo& info) const;
    explicit operator bool() const { return native_.handle != -1 || !native_.path.empty(); }

    // For the implementations of these calls.
    const Native& native() const { return native_; }

private:
    Native native_;
};

// Opens `name` for reading without waiting for a writer (a pipe would make
// a plain open hang) and without making it the controlling terminal. A
// folder fails with EISDIR where the system cannot open one for reading.
File openForReading(const std::filesystem::path& name);
// Makes reads from `file` wait for their data again.
bool makeBlocking(const File& file);
// What the open file is and how long it is now.
bool describe(const File& file, FileInfo& info);
// What `name` is; a link is described itself, not followed.
bool describeName(const std::filesystem::path& name, FileInfo& info);
// What `name` in `folder` is; a link is described itself, not followed.
bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info);
// The text of the link `name` in `folder`.
bool readLinkIn(const Folder& folder, const std::filesystem::path& name, std::filesystem::path& text);
// Reads up to `size` bytes from the file's byte `offset` on; 0 at the end of
// the file. Whether the file's own position moves is the system's affair.
long readSomeAt(const File& file, void* data, std::size_t size, std::uint64_t offset);
// Writes up to `size` bytes at the file's position; how many were written.
// A console (Windows) shows them as text in the code page (code_page.h).
long writeSome(const File& file, const void* data, std::size_t size);
bool setMode(const File& file, unsigned mode);
// Gives `file` to the user `owner` and the group `group`, where the system
// lets this process (POSIX: root may, a user only to a group of its own);
// nothing to do on Windows.
bool setOwner(const File& file, std::uint32_t owner, std::uint32_t group);
// Reports the errors that closing `file` would report, keeping it open.
bool flush(const File& file);
// Has the disk start on what was written to `file` and is not yet on its
// way there, without waiting for it, where the system offers that (Linux);
// elsewhere there is nothing to do. It only saves sync() time: whether it
// failed is of no account, sync() still tells whether the bytes got there.
bool startWriteback(const File& file);
// Returns once what was written to `file` is on the disk, with what is
// needed to read it back. Fails with EINVAL where the file system cannot
// sync its files.
bool sync(const File& file);
// Marks `file` as in use, so that another process can tell it from a file
// that no process holds: takes a lock on it and returns a new handle of it
// that keeps the lock until that handle is closed, however `file` is
// closed meanwhile, or the process ends. Fails with EWOULDBLOCK when
// another process (or opening of the file) holds it, and with another error
// where the file system or the system has no such locks. On Windows the
// file is hidden too, where `file` may change its attributes.
File markInUse(const File& file);
// Opens the file `name` in `folder` to read it and perhaps remove it
// (removeOpenIn), without following a link and without waiting for a
// writer, where no other process marks it in use: it is marked so itself
// until it is closed. Fails with EWOULDBLOCK when another process marks
// it, or (Windows) holds it open to write or remove it; with another error
// where it cannot be marked or opened (on Windows a file whose removal is
// pending cannot).
File openUnusedIn(const Folder& folder, const std::filesystem::path& name);
// Removes the name `name` from `folder` while it names `file`, opened by
// openUnusedIn(); fails with ENOENT where it names no file or another one.
bool removeOpenIn(const Folder& folder, const std::filesystem::path& name, const File& file);
// Gives `to` the access control list of the file `name` in `folder`, the
// rights beyond its permission bits (POSIX: its extended attribute
// system.posix_acl_access), or takes away one that `to` has where that file
// has none. True where the file system keeps no such lists; nothing to do
// on Windows, where a new file takes its folder's rights.
bool copyAccessIn(const Folder& folder, const std::filesystem::path& name, const File& to);

// Whether the existing file `name` in `folder` may be written. It opens the
// file without creating it and without waiting for a reader, and closes it.
// On Windows a read-only file may not, whoever asks.
bool canWriteIn(const Folder& folder, const std::filesystem::path& name);
// A file without a name in `folder`, for reading and writing; it vanishes
// with the process unless it is given a name. Fails where the system or the
// file system has no such files. (Windows has none: there it is a hidden
// file whose removal is pending from the start, which no other program can
// open.)
File createUnnamedIn(const Folder& folder);
// Whether `name` is one that createUnnamedIn() gives its files where they
// have a name (Windows: ".unnamed-NNNNNN.tmp"), which a run ended outright
// by a power cut leaves; never where they have none.
bool isUnnamedFileName(NameView name);
// Gives the unnamed file `file` the new name `name` in `folder`; fails with
// EEXIST when the name is taken. On Windows the file is no longer hidden.
bool nameUnnamedIn(const File& file, const Folder& folder, const std::filesystem::path& name);
// Who may use a new file until setMode() says otherwise: whoever any new
// file lets (POSIX: all the umask leaves), or its owner alone.
enum class NewRights { Usual, OwnerOnly };
// Creates the new file `name` in `folder` for writing; fails with EEXIST
// when it exists. Its bytes are written as they are, line ends too. It can
// be removed while it is open. (Windows: it takes its folder's rights.)
File createNewIn(const Folder& folder, const std::filesystem::path& name,
                 NewRights rights = NewRights::Usual);
// Renames `from` to `to` in `folder`, replacing a file named `to`.
//
// A name that starts with a dot is hidden on POSIX. On Windows a file is
// hidden while it is unfinished: one that createUnnamedIn makes, one that
// createNewIn makes under a name that starts with a dot, and one marked in
// use; renamed here, it has the hidden and system marks of the file it
// replaces (none where it replaces none), and a read-only file is not
// replaced.
bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to);
bool removeIn(const Folder& folder, const std::filesystem::path& name);
// Opens the file `name` in `folder` for reading, without following a link
// and without waiting for a writer.
File openForReadingIn(const Folder& folder, const std::filesystem::path& name);
// Where `name` in `folder` names one of this process's open files by its
// number (Linux: in /proc/self/fd, where /dev/fd, /dev/stdout and
// /dev/stderr lead), a new handle of that open file, to write to. Fails with
// ENOENT where `name` is no such name, EBADF where that file is not open for
// writing.
File openOwnFileIn(const Folder& folder, const std::filesystem::path& name);
// Returns once the names given in `folder` are on the disk: on Windows by
// flushing the folder's handle, which fails where this user may not add a
// file to the folder.
bool syncFolder(const Folder& folder);

// Which entries a listing leaves out besides "." and "..".
enum class Hidden { Left, Listed };
// Calls `take` with the name and kind of every entry of `folder` (the name
// valid during the call), links
// followed (a link that leads nowhere is Other), the hidden ones (a name
// that starts with a dot on POSIX, the hidden attribute on Windows) only
// when they are Listed.
bool listFolder(const std::filesystem::path& folder, Hidden hidden,
                const std::function<void(NameView name, FileKind kind)>& take);
// The same for the folder held open, its hidden entries listed.
bool listIn(const Folder& folder, const std::function<void(NameView name, FileKind kind)>& take);

// Why the calling thread's last call that failed did, as errno says, in the
// messages' encoding (os/names.h): on Windows in Windows' own words, in the
// user's language, from the system's own error where one was noted with
// that errno.
std::string failureReason();
// Leaves the C library's locale, which words the failures on POSIX, to be
// set up as Qt's programs set it up at their start (setlocale(LC_ALL, ""),
// its characters in UTF-8) only once failureReason() first words one: a
// program that starts without Qt, and mostly words none, starts sooner.
// Nothing to do elsewhere.
void setUpLocaleWhenWording();

} // namespace varnolo::os
