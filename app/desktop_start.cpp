#include "app/desktop_start.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "engine/os/process.h"

namespace varnolo {

namespace {

QtMessageHandler previousHandler = nullptr;
QStringList triedPlugins;      // the platform plugins Qt named while starting
std::FILE* keptBack = nullptr; // what Qt wrote to standard error meanwhile

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression plugin(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QRegularExpressionMatch named = plugin.match(message);
    if (named.hasMatch() && !triedPlugins.contains(named.captured(1)))
        triedPlugins.append(named.captured(1));
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    os::restoreStandardError();
    QByteArray line = "Varnolo cannot open a window: no Qt platform plugin could start";
    if (!triedPlugins.isEmpty())
        line += " (" + triedPlugins.join(QStringLiteral(", ")).toLocal8Bit() + ")";
    line += "\n";
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

bool hasDesktop()
{
    if (os::desktopIsAlwaysThere())
        return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

DesktopStart::DesktopStart()
{
    // Qt's plugins, and libraries under them, write to standard error
    // directly: all of it goes to a file for now.
    keptBack = os::keepBackStandardError();
    previousHandler = qInstallMessageHandler(onStartMessage);
}

DesktopStart::~DesktopStart()
{
    qInstallMessageHandler(previousHandler);
    os::restoreStandardError();
    if (!keptBack)
        return;
    std::rewind(keptBack);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, keptBack)) > 0;)
        std::fwrite(buffer, 1, got, stderr);
    std::fflush(stderr);
    std::fclose(keptBack);
    keptBack = nullptr;
}

} // namespace varnolo
