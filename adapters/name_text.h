// A file name's bytes and the text the windows show for it: the readable
// text of a name the file system gave, and the bytes of a name the user
// typed. The bytes are the engine's (os::nameBytes): on POSIX the file
// system's own, on Windows the UTF-8 of its wide names.
#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace varnolo {

struct ListedName {
    QByteArray bytes;
    QString text; // readableName(bytes)
};

// A file name or path as text, each part between slashes as the system's
// names read (os::nameText): on Windows the wide name itself; elsewhere as
// UTF-8 when it is valid UTF-8, otherwise in the game's code page,
// Windows-1252 ("\xE9t\xE9.lvl" shows as "été.lvl").
QString readableName(QByteArrayView bytes);

// Between a name's bytes and the system's own name, as the engine opens it;
// the windows split names at '/', on Windows too.
std::filesystem::path pathOfName(QByteArrayView bytes);
QByteArray nameBytesOf(const std::filesystem::path& path);

// The bytes of a name typed as text, or of a drive's root: its UTF-8, as
// POSIX names are in a UTF-8 locale and as Windows' are held.
QByteArray nameBytesOfText(const QString& text);

// The bytes of the name a text box shows: `picked`'s own while the box
// still shows its text, otherwise those of the text (typed by the user).
QByteArray typedNameBytes(const QString& shown, const ListedName& picked);

} // namespace varnolo
