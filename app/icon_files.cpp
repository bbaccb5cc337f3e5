// Writes the program's icon as image files for installing:
//   icon_files [--size N] FILE...
// A FILE named .ico holds the icon at every size Windows shows it at; any
// other FILE the icon N pixels wide (32 unless told), in the image format
// its name ends in.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ico_file.h"
#include "windows/app_icon.h"

namespace {

bool writeIco(const QString& name)
{
    QList<QImage> images;
    for (const int size : varnolo::appIconSizes)
        images.append(varnolo::appIconImage(size));
    QFile file(name);
    const QByteArray bytes = varnolo::icoFile(images);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    // An application object lets Qt find its image format plugins.
    QCoreApplication app(argc, argv);
    int size = 32;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        size = std::atoi(argv[2]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "icon_files: the size must be from 1 to 1024\n");
            return 1;
        }
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const bool written = name.endsWith(QStringLiteral(".ico"), Qt::CaseInsensitive)
                                 ? writeIco(name)
                                 : varnolo::appIconImage(size).save(name);
        if (!written) {
            std::fprintf(stderr, "icon_files: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
