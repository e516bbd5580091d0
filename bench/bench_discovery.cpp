// Time of a server search over a loopback /24 chosen at run time (local
// address 127.A.B.1), with two servers among the 254 addresses, the way the
// search button runs it: with every other address refusing at once, and
// with 16, 64 and 252 of them silent (a computer that is off) and the rest
// refusing. Floor: the same probes made bare, all at once with non-blocking
// sockets and one poll. Pairs run in alternating order.
//   bench_discovery [runs]
// Only loopback addresses are ever probed.
#include "common/network.h"
#include "pairs.h"
#include "screens/database/buscaservidor.h"
#include "screens/database/serverscan.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int serverHosts[] = {40, 200};

// The network's first three numbers, e.g. 127.83.17 (host order).
quint32 network = 0;

sockaddr_in loopback(int host, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl((network << 8) | unsigned(host));
    return a;
}

QString addressOf(int host)
{
    return QHostAddress((network << 8) | unsigned(host)).toString();
}

bool isServer(int host)
{
    return host == serverHosts[0] || host == serverHosts[1];
}

// A silent host: a plain listening socket whose accept queue is already
// full and that nobody ever accepts from (no event loop can touch it), so
// the kernel drops the probe's connection request and the probe waits its
// whole time-out, as with a computer that is off.
struct Silencer {
    int listener = -1;
    int filler = -1;
    ~Silencer()
    {
        if (filler >= 0)
            close(filler);
        if (listener >= 0)
            close(listener);
    }
};

// The first `count` hosts that are not servers, silent on the first port.
std::vector<std::unique_ptr<Silencer>> silence(int count, quint16 port)
{
    std::vector<std::unique_ptr<Silencer>> keep;
    for (int n = zop::firstScannedHost; n <= zop::lastScannedHost && int(keep.size()) < count; ++n) {
        if (isServer(n))
            continue;
        auto s = std::make_unique<Silencer>();
        const sockaddr_in a = loopback(n, port);
        s->listener = socket(AF_INET, SOCK_STREAM, 0);
        if (bind(s->listener, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(s->listener, 0) != 0)
            continue;
        // One connection fills the queue; it is never accepted.
        s->filler = socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(s->filler, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
            continue;
        keep.push_back(std::move(s));
    }
    return keep;
}

// The floor: the same probes made bare, all at once with non-blocking
// sockets and one poll, first port then the second where the first answered.
double bareProbeMs(const zop::ServerPorts& ports)
{
    QElapsedTimer clock;
    clock.start();
    auto probe = [](const std::vector<int>& hosts, quint16 port, int timeoutMs) {
        std::vector<int> fds, answered;
        std::vector<pollfd> polls;
        for (int n : hosts) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            const sockaddr_in a = loopback(n, port);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
            fds.push_back(fd);
            polls.push_back({fd, POLLOUT, 0});
        }
        QElapsedTimer t;
        t.start();
        size_t settled = 0;
        std::vector<bool> done(fds.size(), false);
        while (settled < fds.size() && t.elapsed() < timeoutMs) {
            poll(polls.data(), polls.size(), int(timeoutMs - t.elapsed()));
            for (size_t i = 0; i < polls.size(); ++i) {
                if (done[i] || !polls[i].revents)
                    continue;
                done[i] = true;
                ++settled;
                int error = 0;
                socklen_t len = sizeof error;
                getsockopt(fds[i], SOL_SOCKET, SO_ERROR, &error, &len);
                if (error == 0)
                    answered.push_back(hosts[i]);
                polls[i].fd = -1;
            }
        }
        for (int fd : fds)
            close(fd);
        return answered;
    };
    std::vector<int> all;
    for (int n = zop::firstScannedHost; n <= zop::lastScannedHost; ++n)
        all.push_back(n);
    probe(probe(all, quint16(ports.first), ports.firstTimeoutMs), quint16(ports.second), ports.secondTimeoutMs);
    return clock.nsecsElapsed() / 1e6;
}

double search(zop::test::ScriptedUi& ui, QStringList* offered)
{
    offered->clear();
    ui.modalHandlers.enqueue([&](QDialog& d) {
        auto* lista = d.findChild<QListWidget*>(QStringLiteral("lista"));
        for (int i = 0; i < lista->count(); ++i)
            *offered << lista->item(i)->text();
        lista->item(0)->setSelected(true);
        d.findChild<QPushButton*>(QStringLiteral("btok"))->click();
    });
    QElapsedTimer clock;
    clock.start();
    buscaservidor();
    return clock.nsecsElapsed() / 1e6;
}

void measure(zop::test::ScriptedUi& ui, const QString& what, int runs, double goal)
{
    QStringList offered;
    const auto p = zop::bench::pairwise(runs, [&] { return search(ui, &offered); }, [] { return bareProbeMs({}); });
    zop::bench::printPairs(qPrintable(what), "ms", p, goal);
    if (offered.size() != 2)
        std::printf("  servers offered: %s (two expected: the figure means nothing)\n",
                    qPrintable(offered.join(QStringLiteral(", "))));
}

// Servers on both ports of the two server hosts of a network free now.
std::vector<std::unique_ptr<QTcpServer>> serversOnAFreeNetwork()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        network = (127u << 16) | (1 + QRandomGenerator::global()->bounded(254u)) << 8
                  | QRandomGenerator::global()->bounded(256u);
        std::vector<std::unique_ptr<QTcpServer>> servers;
        for (int host : serverHosts)
            for (quint16 port : {12004, 12005}) {
                auto s = std::make_unique<QTcpServer>();
                if (s->listen(QHostAddress(addressOf(host)), port))
                    servers.push_back(std::move(s));
            }
        if (servers.size() == 4)
            return servers;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zop::test::ScriptedUi ui;
    const auto servers = serversOnAFreeNetwork();
    if (servers.empty()) {
        std::printf("no free loopback network for the servers\n");
        return 1;
    }
    zop::setLocalAddressSource([] { return addressOf(1); });
    // Names from a table: a reverse lookup must not leave this computer.
    zop::setReverseLookup([](const QString& a) { return QStringLiteral("servidor-") + a.section(u'.', 3); });

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    std::printf("search of %s-255, servers on .%d and .%d; floor: the same probes made bare with one poll\n",
                qPrintable(addressOf(2)), serverHosts[0], serverHosts[1]);
    // Refusals come at once: what is left is the search's own work.
    measure(ui, QStringLiteral("search, others refusing"), runs, 2.0);
    // Both sides wait the first probe's time-out; the goal bounds what the
    // search adds to it.
    for (int count : {16, 64, 252}) {
        const auto keep = silence(count, 12004);
        measure(ui, QStringLiteral("search, %1 silent, others refusing").arg(keep.size()), runs, 1.1);
    }
    return 0;
}
