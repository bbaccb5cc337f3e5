// The main() of the tests that need Qt: one QApplication on the offscreen
// platform, in US English whatever the machine's own locale is, with the
// face and style the program gives its windows.
#include <gtest/gtest.h>

#include <QApplication>

#include "windows/design_face.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "en_US.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_TIME");
    QApplication app(argc, argv);
    varnolo::useDesignFace(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
