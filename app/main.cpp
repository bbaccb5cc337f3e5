// Varnolo: reports on the levels of a LaserTank level file and its high
// scores. The program opens its main window; everything else happens in the
// windows' handlers.
#include <QApplication>

#include <cstdio>

#include "app/qt_platform.h"
#include "engine/interrupt_cleanup.h"
#include "windows/ghsload.h"

namespace {

// Whether Qt has a desktop to open windows on. Without one Qt would abort
// the program with a core dump.
bool hasDesktop()
{
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (!hasDesktop()) {
        std::fputs("Varnolo needs a graphical desktop: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
        return 1;
    }
    // An interrupted report leaves nothing behind. Qt's threads, started
    // with the application, leave the interrupts to the main thread.
    varnolo::installInterruptCleanup();
    QApplication app(argc, argv);
    varnolo::takeInterruptsHere();
    // The program ends when a handler says so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    varnolo::QtPlatform platform;
    varnolo::GHSLoad load(platform);
    load.show();
    return QApplication::exec();
}
