/*
 * Finds database servers near this machine and reduces them to one name. The local address gives
 * the prefix, scanServers finds the addresses that answer, and serverNames turns those into host
 * names. Both steps call back into this thread, which keeps the notice window alive and passes on
 * its cancel button. One name is returned directly, several go to the selection dialog, and none
 * leads to an alert.
 */
#include "buscaservidor.h"

#include "common/network.h"
#include "common/uiservices.h"
#include "frmselecionabd.h"
#include "serverscan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

namespace {

// "192.168.0.10" gives "192.168.0."; a text without "." is used whole.
QString networkPrefix(const QString& address)
{
    // Without a dot the whole text goes on as the prefix; scanServers then probes nothing and the
    // alert reports no server.
    const qsizetype dot = address.lastIndexOf(u'.');
    return dot < 0 ? address : address.left(dot + 1);
}

// "Nenhum servidor encontrado" with where and how long it looked, so that a
// search of the wrong network, or one cut short, can be told apart.
QString nothingFound(const QString& prefix, qint64 elapsedMs)
{
    const zop::ServerPorts ports;
    // Brazilian format with one decimal: 1534 ms is shown as "1,5".
    const QString seconds = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(elapsedMs) / 1000.0, 'f', 1);
    return QStringLiteral("Nenhum servidor encontrado.\nEndereços examinados: %1 a %2, portas %3 e %4.\n"
                          "Tempo da busca: %5 segundos.")
        .arg(prefix + QString::number(zop::firstScannedHost), prefix + QString::number(zop::lastScannedHost))
        .arg(ports.first)
        .arg(ports.second)
        .arg(seconds);
}

} // namespace

QString buscaservidor()
{
    const QString prefix = networkPrefix(iplocal());
    QElapsedTimer searching;
    searching.start();
    auto notice = zop::ui().openNotice(QStringLiteral("Examinando computadores na rede..."),
                                       QStringLiteral("Aguarde !!!"), QString());
    // No host number is -1, so the first callback always writes the label.
    int shown = -1;
    const auto keepGoing = [&](int pending) {
        // The scan calls back many times with the same number while it waits, so the label changes
        // only when the number does.
        if (pending != shown) {
            shown = pending;
            notice->setAvisar1(QStringLiteral("Consultando IP ") + prefix + QString::number(pending));
        }
        zop::ui().processEvents();
        return !notice->cancelled();
    };
    const std::optional<QStringList> addresses = zop::scanServers(prefix, keepGoing);
    std::optional<QStringList> names;
    // A cancelled scan leaves names without a value, so a stop in either step ends at the same
    // return below.
    if (addresses)
        names = zop::serverNames(*addresses, [&] {
            zop::ui().processEvents();
            return !notice->cancelled();
        });
    notice->close();

    if (!names)
        return {}; // the operator stopped it
    if (names->isEmpty()) {
        zop::ui().alerta(nothingFound(prefix, searching.elapsed()), 0);
        return {};
    }
    if (names->size() == 1)
        return names->front();
    zop::screens::Tfrmselecionabd frmselecionabd(QApplication::activeWindow());
    frmselecionabd.setServers(*names);
    zop::ui().execModal(frmselecionabd);
    // Empty after a cancel, because the dialog's reject clears it.
    return frmselecionabd.servidor;
}
