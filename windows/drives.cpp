#include "windows/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace varnolo {

namespace {

bool isPseudoFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> pseudo = {
        "autofs",     "binfmt_misc", "bpf",      "cgroup",          "cgroup2",     "configfs", "debugfs",
        "devpts",     "devtmpfs",    "efivarfs", "fuse.gvfsd-fuse", "fuse.portal", "fusectl",  "hugetlbfs",
        "mqueue",     "nsfs",        "proc",     "pstore",          "ramfs",       "rootfs",   "rpc_pipefs",
        "securityfs", "selinuxfs",   "squashfs", "sysfs",           "tmpfs",       "tracefs",
    };
    return pseudo.contains(type);
}

// Mount points in /proc/self/mounts write blanks and the like as "\040".
QString unescapeMountPoint(const QByteArray& field)
{
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                path.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        path.append(field[i]);
    }
    return QFile::decodeName(path);
}

bool liesIn(const QString& folder, const QString& root)
{
    if (root == u'/')
        return folder.startsWith(u'/');
    const Qt::CaseSensitivity sense =
#ifdef _WIN32
        Qt::CaseInsensitive;
#else
        Qt::CaseSensitive;
#endif
    if (!folder.startsWith(root, sense))
        return false;
    return folder.size() == root.size() || root.endsWith(u'/') || folder[root.size()] == u'/';
}

} // namespace

QStringList driveRoots()
{
#ifdef _WIN32
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives())
        roots.append(drive.absoluteFilePath());
    return roots;
#else
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {QStringLiteral("/")};
    return browsableMountPoints(mounts.readAll());
#endif
}

QStringList browsableMountPoints(const QByteArray& mounts)
{
    QStringList points;
    for (const QByteArray& line : mounts.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || isPseudoFileSystem(fields[2]))
            continue;
        const QString point = unescapeMountPoint(fields[1]);
        if (point != u'/' && !points.contains(point))
            points.append(point);
    }
    std::sort(points.begin(), points.end());
    points.prepend(QStringLiteral("/"));
    return points;
}

QString driveOf(const QString& folder, const QStringList& roots)
{
    QString best;
    for (const QString& root : roots) {
        if (liesIn(folder, root) && root.size() > best.size())
            best = root;
    }
    return best.isEmpty() && !roots.isEmpty() ? roots.first() : best;
}

QList<QByteArray> folderChain(const QByteArray& root, const QByteArray& folder)
{
    QList<QByteArray> chain{root};
    QByteArray path = root;
    for (const QByteArray& part : folder.mid(root.size()).split('/')) {
        if (part.isEmpty())
            continue;
        if (!path.endsWith('/'))
            path += '/';
        path += part;
        chain.append(path);
    }
    return chain;
}

} // namespace varnolo
