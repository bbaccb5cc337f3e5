// What the main window's lists show of a folder: its subfolders and its
// files, each sorted ignoring case, hidden ones left out.
//
// Every name keeps the bytes the file system gave it, so that a name that
// is not valid UTF-8 opens the very file or folder it stands for; its text
// is only for showing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <system_error>

namespace varnolo {

struct ListedName {
    QByteArray bytes;
    QString text; // readableName(bytes)
};

struct FolderListing {
    QList<ListedName> folders;
    QList<ListedName> files;
};

// Reads `folder` once. Sets `error` when it cannot be read.
FolderListing readFolder(const QByteArray& folder, std::error_code& error);

// The process's current folder, and making `folder` the current one.
QByteArray currentFolder();
void enterFolder(const QByteArray& folder, std::error_code& error);

// A file name or path as text: on Windows in the ANSI code page; elsewhere
// each part between slashes as UTF-8 when it is valid UTF-8, otherwise in
// the game's code page, Windows-1252
// ("\xE9t\xE9.lvl" shows as "été.lvl").
QString readableName(QByteArrayView bytes);

// The bytes of the name a text box shows: `picked`'s own while the box
// still shows its text, otherwise those of the text (typed by the user).
QByteArray nameBytes(const QString& shown, const ListedName& picked);

// `names` sorted by their text ignoring case, then by their bytes.
void sortIgnoringCase(QList<ListedName>& names);

} // namespace varnolo
