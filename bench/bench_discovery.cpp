// Time of a server search over the loopback /24 (local address 127.0.0.1)
// with two servers among the 254 addresses, the way the search button runs
// it: once with the other addresses refusing at once, once with them silent.
#include "common/network.h"
#include "screens/database/buscaservidor.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>

#include "pairs.h"
#include "screens/database/serverscan.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

const QStringList serverAddresses{QStringLiteral("127.0.0.40"), QStringLiteral("127.0.0.200")};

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

sockaddr_in loopback(int last, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl((127u << 24) | unsigned(last));
    return a;
}

std::vector<std::unique_ptr<Silencer>> silenceOthers(quint16 port, int* count)
{
    std::vector<std::unique_ptr<Silencer>> keep;
    *count = 0;
    for (int n = 2; n <= 255; ++n) {
        if (serverAddresses.contains(QStringLiteral("127.0.0.%1").arg(n)))
            continue;
        auto s = std::make_unique<Silencer>();
        const sockaddr_in a = loopback(n, port);
        s->listener = socket(AF_INET, SOCK_STREAM, 0);
        if (bind(s->listener, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(s->listener, 0) != 0)
            continue;
        // One connection fills the queue; it is never accepted.
        s->filler = socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(s->filler, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0)
            ++*count;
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
    auto probe = [](const std::vector<int>& lasts, quint16 port, int timeoutMs) {
        std::vector<int> fds, answered;
        std::vector<pollfd> polls;
        for (int n : lasts) {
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
                    answered.push_back(lasts[i]);
                polls[i].fd = -1;
            }
        }
        for (int fd : fds)
            close(fd);
        return answered;
    };
    std::vector<int> all;
    for (int n = 2; n <= 255; ++n)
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
    std::printf("  servers offered: %s\n", qPrintable(offered.join(QStringLiteral(", "))));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zop::test::ScriptedUi ui;
    zop::setLocalAddressSource([] { return QStringLiteral("127.0.0.1"); });
    // Names from a table: a reverse lookup must not leave this computer.
    zop::setReverseLookup([](const QString& a) { return QStringLiteral("servidor-") + a.section(u'.', 3); });

    std::vector<std::unique_ptr<QTcpServer>> servers;
    for (const QString& address : serverAddresses)
        for (quint16 port : {12004, 12005}) {
            auto s = std::make_unique<QTcpServer>();
            if (!s->listen(QHostAddress(address), port)) {
                std::printf("cannot listen on %s:%u\n", qPrintable(address), port);
                return 1;
            }
            servers.push_back(std::move(s));
        }

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::printf("search of 127.0.0.2-255, servers on %s; floor: the same probes made bare with one poll\n",
                qPrintable(serverAddresses.join(QStringLiteral(" and "))));
    measure(ui, QStringLiteral("search, other addresses refusing"), runs, 0);
    int silent = 0;
    const auto keep = silenceOthers(12004, &silent);
    measure(ui, QStringLiteral("search, other %1 addresses silent").arg(silent), runs, 1.3);
    return 0;
}
