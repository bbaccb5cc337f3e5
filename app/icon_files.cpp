// Writes the program's icon as image files for installing: icon_files OUT.png
// [OUT.ico]. The picture is the one the main window shows.
#include <QCoreApplication>
#include <QImage>

#include <cstdio>

#include "windows/varnolo.xpm"

int main(int argc, char* argv[])
{
    // An application object lets Qt find its image format plugins (.ico).
    QCoreApplication app(argc, argv);
    const QImage icon(varnolo_xpm);
    for (int i = 1; i < argc; ++i) {
        if (!icon.save(QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "icon_files: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
