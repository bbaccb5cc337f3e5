// Writes the program's icon as image files for installing:
//   icon_files [--size N] OUT.png [OUT.ico]
// The picture is the one the main window shows; --size draws it N pixels
// wide, each of its pixels a square block, so that it stays sharp.
#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "windows/varnolo.xpm"

int main(int argc, char* argv[])
{
    // An application object lets Qt find its image format plugins (.ico).
    QCoreApplication app(argc, argv);
    QImage icon(varnolo_xpm);
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        const int size = std::atoi(argv[2]);
        if (size <= 0 || size % icon.width() != 0) {
            std::fprintf(stderr, "icon_files: the size must be a multiple of %d\n", icon.width());
            return 1;
        }
        icon = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        if (!icon.save(QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "icon_files: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
