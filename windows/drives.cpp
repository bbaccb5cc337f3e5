#include "windows/drives.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>

#ifdef _WIN32
#include <filesystem>

#include <windows.h>
#include <shellapi.h>
#endif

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

#ifdef _WIN32

QStringList driveRoots()
{
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives())
        roots.append(drive.filePath());
    return roots;
}

QString driveName(const QString& root)
{
    SHFILEINFOW info{};
    const std::wstring path = QDir::toNativeSeparators(root).toStdWString();
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME) && info.szDisplayName[0])
        return QString::fromWCharArray(info.szDisplayName);
    return QDir::toNativeSeparators(root);
}

QByteArray driveCurrentFolder(const QString& root)
{
    // "C:" alone names the drive's current directory; a root that is no
    // drive letter has none.
    if (root.size() != 3 || root[1] != u':')
        return QFile::encodeName(root);
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(root.left(2).toStdWString()), error);
    if (error)
        return QFile::encodeName(root);
    QString shown = QString::fromStdWString(folder.generic_wstring());
    if (shown.size() > 3 && shown.endsWith(u'/'))
        shown.chop(1);
    return shown.toLocal8Bit();
}

#else

QStringList driveRoots()
{
    QList<Volume> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        volumes.append({volume.rootPath(), volume.fileSystemType()});
    return browsableRoots(volumes);
}

QString driveName(const QString& root)
{
    return root;
}

QByteArray driveCurrentFolder(const QString& root)
{
    return QFile::encodeName(root);
}

#endif

QStringList browsableRoots(const QList<Volume>& volumes)
{
    QStringList roots;
    for (const Volume& volume : volumes) {
        if (!isPseudoFileSystem(volume.type) && volume.root != u'/' && !roots.contains(volume.root))
            roots.append(volume.root);
    }
    std::sort(roots.begin(), roots.end());
#ifndef _WIN32
    roots.prepend(QStringLiteral("/"));
#endif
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
