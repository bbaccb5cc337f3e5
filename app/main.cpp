// Varnolo: reports on the levels of a LaserTank level file and its high
// scores. The program opens its main window; everything else happens in the
// windows' handlers.
#include <QApplication>

#include "app/qt_platform.h"
#include "engine/interrupt_cleanup.h"
#include "windows/ghsload.h"

int main(int argc, char* argv[])
{
    // An interrupted report leaves nothing behind.
    varnolo::installInterruptCleanup();
    QApplication app(argc, argv);
    // The program ends when a handler says so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    varnolo::QtPlatform platform;
    varnolo::GHSLoad load(platform);
    load.show();
    return QApplication::exec();
}
