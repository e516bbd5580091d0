#include "buscaservidor.h"

#include "common/network.h"
#include "common/uiservices.h"
#include "frmselecionabd.h"
#include "serverscan.h"

#include <QApplication>

namespace {

// "192.168.0.10" gives "192.168.0."; a text without "." is used whole.
QString networkPrefix(const QString& address)
{
    const qsizetype dot = address.lastIndexOf(u'.');
    return dot < 0 ? address : address.left(dot + 1);
}

} // namespace

QString buscaservidor()
{
    const QString prefix = networkPrefix(iplocal());
    auto notice = zop::ui().openNotice(QStringLiteral("Examinando computadores na rede..."),
                                       QStringLiteral("Aguarde !!!"), QString());
    int shown = -1;
    const auto keepGoing = [&](int pending) {
        if (pending != shown) {
            shown = pending;
            notice->setAvisar1(QStringLiteral("Consultando IP ") + prefix + QString::number(pending));
        }
        zop::ui().processEvents();
        return !notice->cancelled();
    };
    const std::optional<QStringList> addresses = zop::scanServers(prefix, keepGoing);
    std::optional<QStringList> names;
    if (addresses)
        names = zop::serverNames(*addresses, [&] {
            zop::ui().processEvents();
            return !notice->cancelled();
        });
    notice->close();

    if (!names || names->isEmpty())
        return {};
    if (names->size() == 1)
        return names->front();
    zop::screens::Tfrmselecionabd frmselecionabd(QApplication::activeWindow());
    frmselecionabd.setServers(*names);
    zop::ui().execModal(frmselecionabd);
    return frmselecionabd.servidor;
}
