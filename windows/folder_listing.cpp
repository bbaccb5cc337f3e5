#include "windows/folder_listing.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

namespace varnolo {

namespace {

// Names cross between Qt and std::filesystem as the bytes the engine opens:
// a POSIX path's own bytes, or a Windows path in the ANSI code page.
std::filesystem::path pathOf(const QByteArray& bytes)
{
#ifdef _WIN32
    return std::filesystem::path(QString::fromLocal8Bit(bytes).toStdWString());
#else
    return std::filesystem::path(bytes.toStdString());
#endif
}

QByteArray bytesOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.generic_wstring()).toLocal8Bit();
#else
    return QByteArray::fromStdString(path.native());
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

QString readablePart(QByteArrayView part)
{
    // Most names are plain ASCII, which reads the same in every code page.
    if (std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(part);
#ifdef _WIN32
    // The bytes Windows' narrow calls take: the ANSI code page.
    return QString::fromLocal8Bit(part);
#endif
    // Stateless: a sequence cut off at the end is an error, not bytes kept
    // back for more input.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = utf8(part);
    if (!utf8.hasError())
        return text;
    QStringDecoder codePage("windows-1252");
    if (!codePage.isValid())
        codePage = QStringDecoder(QStringConverter::Latin1);
    return codePage(part);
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

QString readableName(QByteArrayView bytes)
{
    QString text;
    for (qsizetype start = 0;;) {
        const qsizetype slash = bytes.indexOf('/', start);
        text += readablePart(bytes.sliced(start, (slash < 0 ? bytes.size() : slash) - start));
        if (slash < 0)
            return text;
        text += u'/';
        start = slash + 1;
    }
}

QByteArray nameBytes(const QString& shown, const ListedName& picked)
{
    if (!picked.bytes.isEmpty() && shown == picked.text)
        return picked.bytes;
    return QFile::encodeName(shown);
}

void sortIgnoringCase(QList<ListedName>& names)
{
    // Each name's key is made once: its case-folded text as UTF-8, whose
    // bytes compare as the text's characters do; short keys stay inside
    // the string, so comparing them reads no other memory.
    struct Keyed {
        std::string key;
        ListedName name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (ListedName& name : names)
        keyed.push_back({foldedKey(name.text), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int order = a.key.compare(b.key))
            return order < 0;
        if (const int order = QStringView(a.name.text).compare(b.name.text))
            return order < 0;
        return a.name.bytes < b.name.bytes;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[static_cast<qsizetype>(i)] = std::move(keyed[i].name);
}

} // namespace varnolo
