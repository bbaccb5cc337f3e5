// The program on a desktop with Wayland alone, no X: Qt's Wayland plugin
// opens the main window, whose app id names the desktop entry. Runs a
// headless weston of its own and reads the program's side of the Wayland
// conversation (WAYLAND_DEBUG).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/wait_until.h"

namespace varnolo {
namespace {

constexpr char socketName[] = "varnolo-test";

// A folder for the compositor's socket. A socket's path holds at most 107
// bytes, so where the temporary folder's is too long for it the folder goes
// in /tmp.
QString runtimeTemplate()
{
    const QString inTemp = QDir::tempPath() + QStringLiteral("/varnolo-runtime-XXXXXX");
    const qsizetype socketPath = inTemp.toLocal8Bit().size() + 1 + qsizetype(sizeof socketName) - 1;
    return socketPath <= 107 ? inTemp : QStringLiteral("/tmp/varnolo-runtime-XXXXXX");
}

class WaylandOnly : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty())
            GTEST_SKIP() << "weston is not installed";
        ASSERT_TRUE(runtime.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        compositor.setProcessEnvironment(environment);
        compositor.start(weston, {"--backend=headless-backend.so", QStringLiteral("--socket=") + socketName,
                                  "--idle-time=0"});
        ASSERT_TRUE(compositor.waitForStarted());
        ASSERT_TRUE(testing::waitUntil([&] {
            return QFile::exists(runtime.filePath(QString::fromLatin1(socketName)));
        })) << "weston did not start";

        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(socketName));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(runtime.path());
        program.start(QStringLiteral(VARNOLO_PROGRAM), QStringList());
        ASSERT_TRUE(program.waitForStarted());
    }

    void TearDown() override
    {
        // The program goes first, while its compositor still lives.
        for (QProcess* process : {&program, &compositor}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    QTemporaryDir runtime{runtimeTemplate()};
    QProcess compositor;
    QProcess program;
};

TEST_F(WaylandOnly, TheMainWindowOpensWithTheDesktopEntrysAppId)
{
    QByteArray said;
    const QDeadlineTimer deadline(20000);
    while (!said.contains("set_title(\"LOAD\")") && program.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        // Qt waits here on standard output, the default read channel, while also collecting
        // standard error; the 200 ms limit brings the loop back to look at it.
        program.waitForReadyRead(200);
        // Appended, since a message may arrive split over two reads.
        said += program.readAllStandardError();
    }
    ASSERT_TRUE(said.contains("set_title(\"LOAD\")")) << said.right(2000).toStdString();
    EXPECT_TRUE(said.contains("set_app_id(\"org.varnolo.Varnolo\")"));
    EXPECT_EQ(program.state(), QProcess::Running);
}

} // namespace
} // namespace varnolo
