// Started where no Qt platform plugin can open a window (no desktop named, a
// display that does not answer, a plugin that is not there), the program
// says so in one line and ends with status 1, instead of being aborted by
// Qt. Where one can, what Qt wrote while it started is passed on.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <filesystem>
#include <string>

namespace varnolo {
namespace {

struct Desktop {
    const char* what;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* line;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.what;
}

// An X display that no server has taken: neither its socket nor its lock
// file is there.
const char* unusedDisplay()
{
    static const std::string name = [] {
        int number = 9999;
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            ++number;
        return ":" + std::to_string(number);
    }();
    return name.c_str();
}

class NoDisplay : public ::testing::TestWithParam<Desktop> {};

TEST_P(NoDisplay, TheProgramSaysWhatIsMissingAndEndsWithStatusOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : GetParam().environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VARNOLO_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.readAllStandardError().toStdString(), GetParam().line);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}

const Desktop desktops[] = {
    {"none named", {}, "Varnolo needs a graphical desktop: set DISPLAY or WAYLAND_DISPLAY\n"},
    {"an X display that does not answer",
     {{"DISPLAY", unusedDisplay()}},
     "Varnolo cannot open a window: no Qt platform plugin could start (xcb)\n"},
    {"a Wayland display that does not answer",
     {{"WAYLAND_DISPLAY", "varnolo-no-such-display"}},
     "Varnolo cannot open a window: no Qt platform plugin could start (wayland, xcb)\n"},
    {"a platform plugin that is not there",
     {{"QT_QPA_PLATFORM", "nosuchplatform"}},
     "Varnolo cannot open a window: no Qt platform plugin could start (nosuchplatform)\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplay, ::testing::ValuesIn(desktops));

// Without XDG_RUNTIME_DIR, as under su, Qt warns while it starts.
TEST(DesktopStart, WhatQtWroteWhileItStartedIsPassedOn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(VARNOLO_PROGRAM), QStringList());
    const QByteArray warning = "QStandardPaths: XDG_RUNTIME_DIR not set";
    QByteArray said;
    const QDeadlineTimer deadline(20000);
    while (!said.contains(warning) && program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        program.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        said += program.readAllStandardError();
    }
    const bool running = program.state() != QProcess::NotRunning;
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(running) << "the program ended";
    EXPECT_TRUE(said.contains(warning)) << said.toStdString();
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}

} // namespace
} // namespace varnolo
