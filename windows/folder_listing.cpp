#include "windows/folder_listing.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace varnolo {

namespace {

bool isHidden(const std::filesystem::directory_entry& entry, const QString& name)
{
#ifdef _WIN32
    return QFileInfo(QString::fromStdWString(entry.path().native())).isHidden();
#else
    (void)entry;
    return name.startsWith(u'.');
#endif
}

QString nameOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.filename().native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native()));
#endif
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

FolderListing readFolder(const QString& folder, std::error_code& error)
{
    FolderListing listing;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        const QString name = nameOf(it->path());
        if (isHidden(*it, name))
            continue;
        std::error_code typeError;
        if (it->is_directory(typeError))
            listing.folders.append(name);
        else if (it->is_regular_file(typeError))
            listing.files.append(name);
    }
    if (error)
        return {};
    sortIgnoringCase(listing.folders);
    sortIgnoringCase(listing.files);
    return listing;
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

QStringList matchingFiles(const QStringList& files, const QString& pattern)
{
    const FilePattern filter(pattern);
    QStringList result;
    for (const QString& file : files) {
        if (filter.matches(file))
            result.append(file);
    }
    return result;
}

void sortIgnoringCase(QStringList& names)
{
    struct Keyed {
        QString key;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (QString& name : names)
        keyed.push_back({name.toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int order = QStringView(a.key).compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[static_cast<qsizetype>(i)] = std::move(keyed[i].name);
}

} // namespace varnolo
