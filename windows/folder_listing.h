// What the main window's lists show of a folder: its subfolders and its
// files, each sorted ignoring case, hidden ones left out.
//
// Every name keeps the bytes the file system gave it, so that a name that
// is not valid UTF-8 opens the very file or folder it stands for; its text
// is only for showing.
#pragma once

#include <QByteArray>
#include <QList>

#include <system_error>

#include "adapters/name_text.h"

namespace varnolo {

} // namespace varnolo

// Both members move as plain bytes, so lists of names grow and sort by
// moving memory rather than name by name.
Q_DECLARE_TYPEINFO(varnolo::ListedName, Q_RELOCATABLE_TYPE);

namespace varnolo {

struct FolderListing {
    QList<ListedName> folders;
    QList<ListedName> files;
};

// Reads `folder` once. Sets `error` when it cannot be read.
FolderListing readFolder(const QByteArray& folder, std::error_code& error);

// The process's current folder, and making `folder` the current one.
QByteArray currentFolder();
void enterFolder(const QByteArray& folder, std::error_code& error);

// `names` sorted by their text ignoring case, then by their bytes.
void sortIgnoringCase(QList<ListedName>& names);

} // namespace varnolo
