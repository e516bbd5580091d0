#include "processidle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace zop::test {

namespace {

// utime + stime of the process; -1 once it is gone.
long long cpuTicksOf(long long pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // After the command's closing parenthesis: the state, ten fields, then utime and stime.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

} // namespace

bool waitUntilIdle(long long pid, int quietMs, int boundMs)
{
    QElapsedTimer clock, still;
    clock.start();
    still.start();
    long long last = cpuTicksOf(pid);
    while (last >= 0 && clock.elapsed() < boundMs) {
        QThread::msleep(10);
        const long long now = cpuTicksOf(pid);
        if (now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

} // namespace zop::test
