// Started where there is no graphical desktop, the program says so in one
// line and ends with status 1, instead of being aborted by Qt.
#include <gtest/gtest.h>

#include <QProcess>

namespace varnolo {
namespace {

TEST(NoDisplay, TheProgramSaysWhatIsMissingAndEndsWithStatusOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VARNOLO_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.readAllStandardError().toStdString(),
              "Varnolo needs a graphical desktop: set DISPLAY or WAYLAND_DISPLAY\n");
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}

} // namespace
} // namespace varnolo
