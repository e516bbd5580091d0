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
#include <QTcpSocket>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QStringList serverAddresses{QStringLiteral("127.0.0.40"), QStringLiteral("127.0.0.200")};

// A silent host: a listener whose accept queue is already full, so the
// kernel drops the probe's connection request and the probe waits its
// whole time-out, as with a computer that is off.
std::vector<std::unique_ptr<QObject>> silenceOthers(quint16 port, int* count)
{
    std::vector<std::unique_ptr<QObject>> keep;
    *count = 0;
    for (int n = 2; n <= 255; ++n) {
        const QString address = QStringLiteral("127.0.0.%1").arg(n);
        if (serverAddresses.contains(address))
            continue;
        auto listener = std::make_unique<QTcpServer>();
        listener->setListenBacklogSize(0);
        if (!listener->listen(QHostAddress(address), port))
            continue;
        auto filler = std::make_unique<QTcpSocket>();
        filler->connectToHost(listener->serverAddress(), port);
        if (filler->waitForConnected(1000))
            ++*count;
        keep.push_back(std::move(listener));
        keep.push_back(std::move(filler));
    }
    return keep;
}

void search(zop::test::ScriptedUi& ui, const char* what)
{
    QStringList offered;
    ui.modalHandlers.enqueue([&](QDialog& d) {
        auto* lista = d.findChild<QListWidget*>(QStringLiteral("lista"));
        for (int i = 0; i < lista->count(); ++i)
            offered << lista->item(i)->text();
        lista->item(0)->setSelected(true);
        d.findChild<QPushButton*>(QStringLiteral("btok"))->click();
    });
    QElapsedTimer clock;
    clock.start();
    const QString chosen = buscaservidor();
    std::printf("%s: %lld ms; servers offered: %s; chosen: %s\n", what, static_cast<long long>(clock.elapsed()),
                qPrintable(offered.join(QStringLiteral(", "))), qPrintable(chosen));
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

    std::printf("search of 127.0.0.2-255, servers on %s; the one-by-one scan takes about 127000 ms\n",
                qPrintable(serverAddresses.join(QStringLiteral(" and "))));
    search(ui, "other addresses refusing");
    int silent = 0;
    const auto keep = silenceOthers(12004, &silent);
    search(ui, qPrintable(QStringLiteral("other %1 addresses silent").arg(silent)));
    return 0;
}
