#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace zop::test {

// A loopback port where nothing listens: taken from the system, then let go.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

} // namespace zop::test
