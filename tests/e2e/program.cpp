#include "program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <vector>

#include "support/wait_until.h"
#include "x_display.h"

namespace varnolo::testing {

namespace {

// The process and every process below it, from /proc.
std::vector<int> processTree(int pid)
{
    std::vector<int> tree{pid};
    for (std::size_t at = 0; at < tree.size(); ++at) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(tree[at]);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks + u'/' + task + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& child : children.readAll().split(' ')) {
                bool ok = false;
                const int childPid = child.trimmed().toInt(&ok);
                if (ok && childPid > 0)
                    tree.push_back(childPid);
            }
        }
    }
    return tree;
}

// Whether every thread of the process has ended: what is left of it at
// most waits for its parent to collect its status.
bool hasEnded(int pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + u'/' + task + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ...": the name may hold any character.
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        if (state < line.size() && line[state] != 'Z' && line[state] != 'X')
            return false;
    }
    return true;
}

} // namespace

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
    if (process.state() != QProcess::NotRunning) {
        const std::vector<int> tree = processTree(int(process.processId()));
        for (const int pid : tree)
            ::kill(pid, SIGKILL);
        process.waitForFinished();
        EXPECT_TRUE(waitUntil([&] { return std::all_of(tree.begin(), tree.end(), hasEnded); }))
            << "the program's processes did not end within 20 s";
    }
    // The server takes the windows of a program that has ended, by itself
    // or killed, off the screen a moment later.
    EXPECT_TRUE(waitUntil([] { return visibleWindowsOf(hasEnded).empty(); }))
        << "the windows of an ended program stayed on the screen for 20 s";
}

} // namespace varnolo::testing
