#include "windows/drives.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

#include "engine/os/drives.h"
#include "adapters/ansi_text.h"
#include "adapters/name_text.h"
#include "engine/os/names.h"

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

bool liesIn(const QString& folder, const QString& root)
{
    if (root == u'/')
        return folder.startsWith(u'/');
    const Qt::CaseSensitivity sense = os::namesIgnoreCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (!folder.startsWith(root, sense))
        return false;
    return folder.size() == root.size() || root.endsWith(u'/') || folder[root.size()] == u'/';
}

} // namespace

QStringList driveRoots()
{
    if (os::volumesMountInFolders()) {
        QList<Volume> volumes;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            volumes.append({volume.rootPath(), volume.fileSystemType()});
        return browsableRoots(volumes);
    }
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives())
        roots.append(drive.filePath());
    return roots;
}

QString driveName(const QString& root)
{
    const std::u16string name = os::driveName(pathOfName(nameBytesOfText(root)));
    return name.empty() ? QDir::toNativeSeparators(root) : qtText(name);
}

QByteArray driveCurrentFolder(const QString& root)
{
    const std::filesystem::path folder = os::driveCurrentFolder(pathOfName(nameBytesOfText(root)));
    return folder.empty() ? nameBytesOfText(root) : nameBytesOf(folder);
}

QStringList browsableRoots(const QList<Volume>& volumes)
{
    QStringList roots;
    for (const Volume& volume : volumes) {
        if (!isPseudoFileSystem(volume.type) && volume.root != u'/' && !roots.contains(volume.root))
            roots.append(volume.root);
    }
    std::sort(roots.begin(), roots.end());
    roots.prepend(QStringLiteral("/"));
    return roots;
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
