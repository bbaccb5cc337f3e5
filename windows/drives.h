// The drives the main window offers: the drive letters on Windows; on other
// systems "/" and the mount points of the mounted volumes, without the
// pseudo file systems (proc, sysfs, tmpfs and the like).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varnolo {

QStringList driveRoots();

// The mount points worth browsing in the text of /proc/self/mounts, "/"
// first and the rest sorted.
QStringList browsableMountPoints(const QByteArray& mounts);

// The root among `roots` that holds `folder`: the longest one it lies in.
QString driveOf(const QString& folder, const QStringList& roots);

// The chain of folders from `root` down to `folder`, both included, as the
// file system's bytes.
QList<QByteArray> folderChain(const QByteArray& root, const QByteArray& folder);

} // namespace varnolo
