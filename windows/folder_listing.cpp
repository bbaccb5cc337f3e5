#include "windows/folder_listing.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <cwctype>

#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "engine/native_path.h"

namespace varnolo {

namespace {

// Names cross between Qt and std::filesystem as the bytes the engine opens;
// the windows split them at '/', on Windows too.
std::filesystem::path pathOf(const QByteArray& bytes)
{
    return nativePath(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray bytesOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QByteArray::fromStdString(nameBytes(path.generic_wstring()));
#else
    return QByteArray::fromStdString(nameBytes(path));
#endif
}

enum class EntryKind { Folder, File, Other };

// Calls `take` with the name and kind of every entry of `folder` that is
// not hidden, links followed; returns false, with `error` set, when the
// folder cannot be read.
template <typename Take>
bool forEachEntry(const QByteArray& folder, std::error_code& error, Take take)
{
#ifdef _WIN32
    for (std::filesystem::directory_iterator it(pathOf(folder), error), end; !error && it != end;
         it.increment(error)) {
        if (QFileInfo(QString::fromStdWString(it->path().native())).isHidden())
            continue;
        std::error_code typeError;
        take(bytesOf(it->path().filename()), it->is_directory(typeError)      ? EntryKind::Folder
                                             : it->is_regular_file(typeError) ? EntryKind::File
                                                                              : EntryKind::Other);
    }
    return !error;
#else
    // readdir tells most entries' kind itself; only links and file systems
    // that do not say need a stat.
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        error.assign(errno, std::generic_category());
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat status {};
            type = ::fstatat(::dirfd(dir), entry->d_name, &status, 0) != 0 ? DT_UNKNOWN
                   : S_ISDIR(status.st_mode)                               ? DT_DIR
                   : S_ISREG(status.st_mode)                               ? DT_REG
                                                                           : DT_UNKNOWN;
        }
        take(QByteArray(entry->d_name), type == DT_DIR   ? EntryKind::Folder
                                        : type == DT_REG ? EntryKind::File
                                                         : EntryKind::Other);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        error.assign(readError, std::generic_category());
    return readError == 0;
#endif
}

// `text` case-folded, as UTF-8.
std::string foldedKey(const QString& text)
{
    std::string key;
    key.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toCaseFolded().toStdString();
        const char ascii = static_cast<char>(c.unicode());
        key.push_back(ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii);
    }
    return key;
}

} // namespace

FolderListing readFolder(const QByteArray& folder, std::error_code& error)
{
    FolderListing listing;
    const bool read = forEachEntry(folder, error, [&](QByteArray name, EntryKind kind) {
        if (kind == EntryKind::Other)
            return;
        QString text = readableName(name);
        (kind == EntryKind::Folder ? listing.folders : listing.files)
            .append({std::move(name), std::move(text)});
    });
    if (!read)
        return {};
    sortIgnoringCase(listing.folders);
    sortIgnoringCase(listing.files);
    return listing;
}

QByteArray currentFolder()
{
    std::error_code error;
    return bytesOf(std::filesystem::current_path(error));
}

void enterFolder(const QByteArray& folder, std::error_code& error)
{
    std::filesystem::current_path(pathOf(folder), error);
#ifdef _WIN32
    // Windows keeps each drive's current directory in a variable named
    // "=C:" and so on, as the command prompt sets it; changing the process's
    // current directory alone would not.
    std::error_code ignored;
    const std::wstring now = std::filesystem::current_path(ignored).native();
    if (!error && now.size() >= 2 && now[1] == L':') {
        const wchar_t name[] = {L'=', static_cast<wchar_t>(std::towupper(now[0])), L':', L'\0'};
        SetEnvironmentVariableW(name, now.c_str());
    }
#endif
}

void sortIgnoringCase(QList<ListedName>& names)
{
    // Each name's key is made once: its case-folded text as UTF-8, whose
    // bytes compare as the text's characters do; short keys stay inside
    // the string, so comparing them reads no other memory. The sort moves
    // keys and places only; the names are put in order once at the end.
    struct Keyed {
        std::string key;
        qsizetype place;
    };
    ListedName* const name = names.data();
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.push_back({foldedKey(name[i].text), i});
    std::sort(keyed.begin(), keyed.end(), [name](const Keyed& a, const Keyed& b) {
        if (const int order = a.key.compare(b.key))
            return order < 0;
        const ListedName& first = name[a.place];
        const ListedName& second = name[b.place];
        if (const int order = QStringView(first.text).compare(second.text))
            return order < 0;
        return first.bytes < second.bytes;
    });
    QList<ListedName> sorted;
    sorted.reserve(names.size());
    for (const Keyed& k : keyed)
        sorted.append(std::move(name[k.place]));
    names = std::move(sorted);
}

} // namespace varnolo
