#pragma once

#include <QHostAddress>

#include <atomic>
#include <functional>
#include <vector>

namespace zop {

// One TCP connection attempt to an IPv4 address, bounded by its time-out.
struct ConnectProbe {
    QHostAddress address;
    quint16 port = 0;
    int timeoutMs = 0;
    int tag = 0;   // the caller's: which host
    int stage = 0; // the caller's: which of its probes of that host
};

// Runs the probes all at once on the calling thread, with plain
// non-blocking sockets and one poll over them: hundreds of attempts cost
// little more than one. `ended(probe, connected)` is called as each ends,
// in the order they end, and may return probes to start at once (a second
// port of a host that answered the first). Returns when every probe has
// ended, or within a fiftieth of a second once `stop` is set (what still
// runs is dropped unreported).
using ProbeEnded = std::function<std::vector<ConnectProbe>(const ConnectProbe& probe, bool connected)>;
void runConnectProbes(std::vector<ConnectProbe> probes, const std::atomic<bool>& stop, const ProbeEnded& ended);

} // namespace zop
