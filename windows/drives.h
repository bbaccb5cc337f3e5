// The drives the main window offers: the drive letters on Windows; on other
// systems "/" and the mount points of the mounted volumes, without the
// pseudo file systems (proc, sysfs, tmpfs and the like).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varnolo {

// A mounted volume: where it is mounted and its file system's type.
struct Volume {
    QString root;
    QByteArray type;
};

QStringList driveRoots();

// How the drive list names the drive whose root is `root`: on Windows as
// Windows itself names it ("Local Disk (C:)"), elsewhere its root.
QString driveName(const QString& root);

// The folder a drive opens at: on Windows the drive's current directory,
// which Windows keeps for each drive; elsewhere its root.
QByteArray driveCurrentFolder(const QString& root);

// The roots worth browsing on a system whose volumes are mounted in folders
// under "/": "/" first, then those of `volumes`, each once and sorted.
QStringList browsableRoots(const QList<Volume>& volumes);

// The root among `roots` that holds `folder`: the longest one it lies in.
QString driveOf(const QString& folder, const QStringList& roots);

// The chain of folders from `root` down to `folder`, both included, as the
// file system's bytes.
QList<QByteArray> folderChain(const QByteArray& root, const QByteArray& folder);

} // namespace varnolo
