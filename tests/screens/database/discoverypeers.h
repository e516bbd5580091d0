#pragma once

#include "common/network.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <memory>
#include <vector>

namespace zop::test {

// Database servers as the search sees them: listeners on the two ports of
// loopback addresses, with the local address fixed at 127.0.0.1 and reverse
// names from a table, so a scan never leaves this computer.
class DiscoveryPeers {
public:
    DiscoveryPeers()
    {
        setLocalAddressSource([] { return QStringLiteral("127.0.0.1"); });
        setReverseLookup([this](const QString& address) { return names_.value(address); });
    }
    ~DiscoveryPeers()
    {
        setReverseLookup({});
        setLocalAddressSource({});
    }

    // Listens on 12004 and, unless told otherwise, 12005 of the address.
    bool add(const QString& address, const QString& name, bool secondPort = true)
    {
        names_.insert(address, name);
        for (int port : {12004, 12005}) {
            if (port == 12005 && !secondPort)
                continue;
            auto server = std::make_unique<QTcpServer>();
            if (!server->listen(QHostAddress(address), quint16(port)))
                return false;
            servers_.push_back(std::move(server));
        }
        return true;
    }

private:
    QHash<QString, QString> names_;
    std::vector<std::unique_ptr<QTcpServer>> servers_;
};

} // namespace zop::test
