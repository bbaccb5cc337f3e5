#include "app/desktop_start.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace varnolo {

namespace {

QtMessageHandler previousHandler = nullptr;
QStringList triedPlugins; // the platform plugins Qt named while starting
#if !defined(_WIN32)
int heldError = -1; // the real standard error while Qt's is kept back
#endif
std::FILE* keptBack = nullptr;

void restoreError()
{
#if !defined(_WIN32)
    if (heldError < 0)
        return;
    std::fflush(stderr);
    ::dup2(heldError, 2);
    ::close(heldError);
    heldError = -1;
#endif
}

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
    restoreError();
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

DesktopStart::DesktopStart()
{
#if !defined(_WIN32)
    // Qt's plugins, and libraries under them, write to standard error
    // directly: all of it goes to a file for now.
    std::fflush(stderr);
    keptBack = std::tmpfile();
    if (keptBack) {
        heldError = ::dup(2);
        if (heldError < 0 || ::dup2(::fileno(keptBack), 2) < 0) {
            if (heldError >= 0)
                ::close(heldError);
            heldError = -1;
            std::fclose(keptBack);
            keptBack = nullptr;
        }
    }
#endif
    previousHandler = qInstallMessageHandler(onStartMessage);
}

DesktopStart::~DesktopStart()
{
    qInstallMessageHandler(previousHandler);
    restoreError();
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
