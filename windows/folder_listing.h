// What the main window's lists show of a folder: its subfolders and its
// files, each sorted ignoring case, hidden ones left out; and the file-type
// patterns that choose among the files.
#pragma once

#include <QString>
#include <QStringList>

#include <system_error>

namespace varnolo {

struct FolderListing {
    QStringList folders;
    QStringList files;
};

// Reads `folder` once. Sets `error` when it cannot be read.
FolderListing readFolder(const QString& folder, std::error_code& error);

// A file-type pattern as on Windows: it matches ignoring case, "*" stands
// for any run of characters and "?" for any one, "*.*" takes every name and
// "*." the names without an extension; several patterns may be given,
// separated by ";".
class FilePattern {
public:
    explicit FilePattern(const QString& pattern);
    bool matches(const QString& name) const;

private:
    QStringList patterns_; // case-folded
};

QStringList matchingFiles(const QStringList& files, const QString& pattern);

// `names` sorted ignoring case.
void sortIgnoringCase(QStringList& names);

} // namespace varnolo
