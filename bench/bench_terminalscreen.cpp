// What an operator waits for most: from pressing "Terminal de Atendimento e
// vendas" on the menu to the terminal screen shown and loaded (connect,
// login lookup, the screen's load), on a data folder and on the PostgreSQL
// server, against the floor of a bare connection to the same database and
// a one-row select. In server mode the term texts come from a test file
// service on a loopback address of its own. The typing of the login is
// done by script, at once.
//   bench_terminalscreen [runs]
#include "app/frmprinc.h"
#include "app/frmsenha.h"
#include "common/errors.h"
#include "data/provisioning.h"
#include "floors.h"
#include "pairs.h"
#include "support/fileservice/fileservice.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zop;
using namespace zop::test;

namespace {

const QString serviceAddress = QStringLiteral("127.16.0.16");

double pressToScreenMs(ScriptedUi& ui, Tfrmprinc& menu)
{
    double shownAt = -1;
    QElapsedTimer clock;
    ui.modalHandlers.enqueue([](QDialog& d) {
        auto& login = static_cast<Tfrmsenha&>(d);
        login.edtuser()->setText(QStringLiteral("ADM"));
        login.edtsenha()->setText(QStringLiteral("S3NHA"));
        QTest::keyClick(login.edtsenha(), Qt::Key_Return);
    });
    ui.modalHandlers.enqueue([&](QDialog& screen) {
        shownAt = clock.nsecsElapsed() / 1e6; // shown: it loaded when it was shown
        screen.reject();
    });
    clock.start();
    menu.button(QStringLiteral("btta"))->click();
    if (shownAt < 0)
        throw Error(QStringLiteral("the terminal screen did not open: %1").arg(ui.alertMessages().join(u'\n')));
    return shownAt;
}

void measure(Engine engine, const char* what, int runs)
{
    ScriptedUi ui;
    TestTerminal t;
    t.connectFresh(engine);
    db::createFirstOperator(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("Dona"), QStringLiteral("S3NHA"));
    std::unique_ptr<FileService> service;
    if (engine == Engine::Postgres) {
        service = std::make_unique<FileService>(serviceAddress);
        if (!service->listening())
            throw Error(QStringLiteral("the test file service cannot listen on %1").arg(serviceAddress));
        t.setPath({{QStringLiteral("hostserver"), serviceAddress}});
    } else {
        QDir(t.dataFolder()).mkpath(QStringLiteral("documentos"));
    }
    Tfrmprinc menu;
    const auto p = bench::pairwise(
        runs, [&] { return pressToScreenMs(ui, menu); }, [&] { return bench::bareConnectAndSelectMs(t, engine); });
    bench::printPairs(what, "ms", p, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    try {
        measure(Engine::Sqlite, "menu button to terminal screen, data folder", runs);
        measure(Engine::Postgres, "menu button to terminal screen, PostgreSQL", runs);
    } catch (const std::exception& e) {
        std::printf("%s (PostgreSQL: run through scripts/bench.sh, which starts the server)\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
