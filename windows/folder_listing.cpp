#include "windows/folder_listing.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace varnolo {

namespace {

// Names cross between Qt and std::filesystem as the bytes the file system
// uses: a POSIX path's own bytes, or UTF-8 of a Windows path.
std::filesystem::path pathOf(const QByteArray& bytes)
{
#ifdef _WIN32
    return std::filesystem::path(QString::fromUtf8(bytes).toStdWString());
#else
    return std::filesystem::path(bytes.toStdString());
#endif
}

QByteArray bytesOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.generic_wstring()).toUtf8();
#else
    return QByteArray::fromStdString(path.native());
#endif
}

bool isHidden(const std::filesystem::directory_entry& entry, const QByteArray& name)
{
#ifdef _WIN32
    return QFileInfo(QString::fromStdWString(entry.path().native())).isHidden();
#else
    (void)entry;
    return name.startsWith('.');
#endif
}

QString readablePart(QByteArrayView part)
{
    // Most names are plain ASCII, which reads the same in every code page.
    if (std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(part);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(part);
    if (!utf8.hasError())
        return text;
    QStringDecoder codePage("windows-1252");
    if (!codePage.isValid())
        codePage = QStringDecoder(QStringConverter::Latin1);
    return codePage(part);
}

// Wildcard match of `name` against one pattern, both case-folded.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FolderListing readFolder(const QByteArray& folder, std::error_code& error)
{
    FolderListing listing;
    for (std::filesystem::directory_iterator it(pathOf(folder), error), end; !error && it != end;
         it.increment(error)) {
        QByteArray name = bytesOf(it->path().filename());
        if (isHidden(*it, name))
            continue;
        std::error_code typeError;
        QList<ListedName>* list = it->is_directory(typeError)      ? &listing.folders
                                  : it->is_regular_file(typeError) ? &listing.files
                                                                   : nullptr;
        if (list) {
            QString text = readableName(name);
            list->append({std::move(name), std::move(text)});
        }
    }
    if (error)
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

FilePattern::FilePattern(const QString& pattern)
{
    for (const QString& one : pattern.toCaseFolded().split(u';', Qt::SkipEmptyParts))
        patterns_.append(one.trimmed());
}

bool FilePattern::matches(const QString& name) const
{
    const QString folded = name.toCaseFolded();
    // A name without a dot matches as if it ended in one, so that "*.*"
    // takes every name and "*." the names without an extension.
    const QString dotted = folded.contains(u'.') ? QString() : folded + u'.';
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const QString& pattern) {
        return wildcardMatch(folded, pattern) || (!dotted.isEmpty() && wildcardMatch(dotted, pattern));
    });
}

QList<ListedName> matchingFiles(const QList<ListedName>& files, const QString& pattern)
{
    const FilePattern filter(pattern);
    QList<ListedName> result;
    for (const ListedName& file : files) {
        if (filter.matches(file.text))
            result.append(file);
    }
    return result;
}

void sortIgnoringCase(QList<ListedName>& names)
{
    struct Keyed {
        QString key;
        ListedName name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (ListedName& name : names)
        keyed.push_back({name.text.toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int order = QStringView(a.key).compare(b.key))
            return order < 0;
        if (const int order = QStringView(a.name.text).compare(b.name.text))
            return order < 0;
        return a.name.bytes < b.name.bytes;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[static_cast<qsizetype>(i)] = std::move(keyed[i].name);
}

} // namespace varnolo
