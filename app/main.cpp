// Varnolo: reports on the levels of a LaserTank level file and its high
// scores. The program opens its main window; everything else happens in the
// windows' handlers.
#include <QApplication>

#include <cstdio>
#include <optional>

#include "app/desktop_start.h"
#include "app/qt_platform.h"
#include "engine/os/interrupt.h"
#include "windows/design_face.h"
#include "windows/ghsload.h"

int main(int argc, char* argv[])
{
    if (!varnolo::hasDesktop()) {
        std::fputs("Varnolo needs a graphical desktop: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
        return 1;
    }
    // An interrupted report leaves nothing behind. Qt's threads, started
    // with the application, leave the interrupts to the main thread.
    varnolo::os::installInterruptCleanup();
    // A style the user names on the command line wins over Fusion.
    const bool styleGiven = varnolo::namesStyle(argc, argv);
    std::optional<varnolo::DesktopStart> start(std::in_place);
    QApplication app(argc, argv);
    start.reset();
    // Docks and window lists match the window with its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varnolo.Varnolo"));
    varnolo::useDesignFace(styleGiven);
    varnolo::os::takeInterruptsHere();
    // The program ends when a handler says so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    varnolo::QtPlatform platform;
    varnolo::GHSLoad load(platform);
    load.show();
    return QApplication::exec();
}
