#pragma once

#include <QStringList>
#include <functional>
#include <optional>

namespace zop {

// The two ports a database server of the suite answers on, and how long
// each probe waits for a connection.
struct ServerPorts {
    int first = 12004;
    int firstTimeoutMs = 500;
    int second = 12005;
    int secondTimeoutMs = 1000;
};

// The host numbers a scan probes in its /24 network.
inline constexpr int firstScannedHost = 2;
inline constexpr int lastScannedHost = 255;

// Probes addresses 2 to 255 of a /24 prefix ("192.168.0.") all at once, on
// a worker thread: first port, and the second only where the first
// answered. So a network where nothing answers takes about the first
// time-out, and one where servers answer about the sum of both.
// `keepGoing` is called on the caller's thread while it waits, with the
// lowest address number not yet settled; false stops the scan (nullopt).
// The result holds the addresses that answered both, in address order. A
// prefix that does not make dotted IPv4 addresses probes nothing.
std::optional<QStringList> scanServers(const QString& prefix, const std::function<bool(int pending)>& keepGoing,
                                       const ServerPorts& ports = {});

// Reverse names of the addresses, looked up in parallel, each within
// `timeoutMs`; an address without a name stands for itself. nullopt when
// `keepGoing` says stop.
std::optional<QStringList> serverNames(const QStringList& addresses, const std::function<bool()>& keepGoing,
                                       int timeoutMs = 2000);

} // namespace zop
