// The main() of the tests that need Qt: one QApplication on the offscreen
// platform, in US English whatever the machine's own locale is, with the
// face and style the program gives its windows. --scale=FACTOR draws the
// windows at that scale, as Windows does at more dots per inch (Qt's
// QT_SCALE_FACTOR, which Wine does not pass on to a Windows program).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>

#include "windows/design_face.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "en_US.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_TIME");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) == 0)
            qputenv("QT_SCALE_FACTOR", argv[i] + 8);
    }
    QApplication app(argc, argv);
    varnolo::useDesignFace(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
