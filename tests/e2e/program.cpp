#include "program.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace varnolo::testing {

void setProgram(QProcess& process)
{
    const QString command = qEnvironmentVariable("VARNOLO_E2E_PROGRAM");
    if (command.isEmpty()) {
        process.setProgram(QStringLiteral(VARNOLO_PROGRAM));
        process.setArguments({});
        return;
    }
    QStringList words = QProcess::splitCommand(command);
    process.setProgram(words.takeFirst());
    process.setArguments(words);
}

void endProgram(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    const QString pid = QString::number(process.processId());
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (children.open(QIODevice::ReadOnly)) {
        for (const QByteArray& child : children.readAll().split(' ')) {
            bool ok = false;
            const int childPid = child.trimmed().toInt(&ok);
            if (ok && childPid > 0)
                ::kill(childPid, SIGKILL);
        }
    }
    process.kill();
    process.waitForFinished();
}

} // namespace varnolo::testing
