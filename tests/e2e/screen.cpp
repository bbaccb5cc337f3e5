#include "screen.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <stdexcept>

#include "support/wait_until.h"
#include "x_display.h"

namespace varnolo::testing {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const QString command = program + u' ' + arguments.join(u' ');
    EXPECT_TRUE(process.waitForFinished(20000)) << command.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << command.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString xdotool(const QStringList& arguments)
{
    return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments)).trimmed();
}

QString waitForWindow(const QString& caption)
{
    std::vector<WindowId> found;
    if (!waitUntil([&] { return !(found = visibleWindows(caption.toStdString())).empty(); }))
        throw std::runtime_error("no window \"" + caption.toStdString() + "\" showed within 20 s");
    return QString::number(found.front());
}

bool isVisible(const QString& caption)
{
    return !visibleWindows(caption.toStdString()).empty();
}

void waitUntilGone(const QString& caption)
{
    EXPECT_TRUE(waitUntil([&] { return !isVisible(caption); }))
        << "the window \"" << caption.toStdString() << "\" is still there after 20 s";
}

void click(const QString& windowId, int x, int y)
{
    // One xdotool, so that the server takes the move before the click.
    // (Its mousemove --sync to where the pointer already is waits 15 s.)
    xdotool({"mousemove", "--window", windowId, QString::number(x), QString::number(y), "click", "1"});
}

void keys(const QString& windowId, const QStringList& names)
{
    xdotool({"windowfocus", "--sync", windowId});
    xdotool(QStringList{"key", "--delay", "50"} + names);
}

void type(const QString& windowId, const QString& text)
{
    xdotool({"windowfocus", "--sync", windowId});
    xdotool({"type", "--delay", "20", text});
}

} // namespace varnolo::testing
