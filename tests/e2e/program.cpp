#include "program.h"

#include <QProcess>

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

} // namespace varnolo::testing
