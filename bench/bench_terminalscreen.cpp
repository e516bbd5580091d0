// What an operator waits for most: from pressing "Terminal de Atendimento e
// vendas" on the menu to the terminal screen's window mapped and exposed by
// the X server (connect, the login window, the login lookup, the screen's
// load), on a data folder and on the PostgreSQL server, through a virtual X
// server of its own. Two cases: an operator's first open, with the system
// database's connection made afresh, against the floor of a bare
// connection, a one-row select and bare dialogs of as many controls of the
// same Qt classes, each shown until exposed; and a later open, with the
// connection kept, against a one-row select on an open connection and the
// same dialogs. In server mode the term texts come from a test file service
// on a loopback address chosen at run time. The typing of the login is done
// by script, at once. Pairs run in alternating order.
//   bench_terminalscreen [runs]
#include "app/application.h"
#include "app/frmprinc.h"
#include "app/frmsenha.h"
#include "baredialogs.h"
#include "common/errors.h"
#include "data/provisioning.h"
#include "floors.h"
#include "pairs.h"
#include "support/fileservice/fileservice.h"
#include "support/scriptedui.h"
#include "support/testdb.h"
#include "support/xvfb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <vector>
#include <QSqlQuery>
#include <QTest>

using namespace zop;
using namespace zop::test;
using namespace zop::bench;

namespace {

// A loopback address of its own, away from the tests' (127.0.0.x and
// those derived from a test's name): the file service's port is fixed.
QString serviceAddress()
{
    static const QString address = QStringLiteral("127.%1.%2.%3")
                                       .arg(QRandomGenerator::global()->bounded(1u, 255u))
                                       .arg(QRandomGenerator::global()->bounded(256u))
                                       .arg(QRandomGenerator::global()->bounded(2u, 255u));
    return address;
}

// A one-row select on the open connection of the system database.
double selectOnOpenConnectionMs(TestTerminal& t)
{
    QElapsedTimer clock;
    clock.start();
    QSqlQuery q = t.dm().dbdadosbd.run(QStringLiteral("select * from zop_versao limit 1"));
    if (!q.next())
        throw Error(QStringLiteral("the select read no row"));
    return clock.nsecsElapsed() / 1e6;
}

double pressToScreenMs(ScriptedUi& ui, Tfrmprinc& menu, std::vector<Controls>* seen = nullptr)
{
    double shownAt = -1;
    QElapsedTimer clock;
    ui.modalHandlers.enqueue([seen](QDialog& d) {
        showUntilExposed(d);
        if (seen)
            seen->push_back(controlsOf(d));
        auto& login = static_cast<Tfrmsenha&>(d);
        login.edtuser()->setText(QStringLiteral("ADM"));
        login.edtsenha()->setText(QStringLiteral("S3NHA"));
        QTest::keyClick(login.edtsenha(), Qt::Key_Return);
    });
    ui.modalHandlers.enqueue([&](QDialog& screen) {
        showUntilExposed(screen); // it loaded when it was shown
        shownAt = clock.nsecsElapsed() / 1e6;
        if (seen)
            seen->push_back(controlsOf(screen));
        screen.reject();
    });
    clock.start();
    menu.button(QStringLiteral("btta"))->click();
    if (shownAt < 0)
        throw Error(QStringLiteral("the terminal screen did not open: %1").arg(ui.alertMessages().join(u'\n')));
    return shownAt;
}

// As at the first guarded button of a run: no connection to keep.
void dropConnection(TestTerminal& t)
{
    t.dm().dbdadosbd.close();
    t.dm().tblpath.close();
}

void measure(Engine engine, const char* where, int runs)
{
    ScriptedUi ui;
    TestTerminal t;
    t.connectFresh(engine);
    db::createFirstOperator(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("Dona"), QStringLiteral("S3NHA"));
    std::unique_ptr<FileService> service;
    if (engine == Engine::Postgres) {
        service = std::make_unique<FileService>(serviceAddress());
        if (!service->listening())
            throw Error(QStringLiteral("the test file service cannot listen on %1").arg(serviceAddress()));
        t.setPath({{QStringLiteral("hostserver"), serviceAddress()}});
    } else {
        QDir(t.dataFolder()).mkpath(QStringLiteral("documentos"));
    }
    Tfrmprinc menu;
    showUntilExposed(menu);
    std::vector<Controls> dialogs;
    pressToScreenMs(ui, menu, &dialogs); // also loads what the program loads once a run
    bareDialogs(dialogs);
    const int controls = controlCount(dialogs);

    const auto first = bench::pairwise(
        runs,
        [&] {
            dropConnection(t);
            return pressToScreenMs(ui, menu);
        },
        [&] {
            QElapsedTimer clock;
            clock.start();
            bench::bareConnectAndSelectMs(t, engine);
            bareDialogs(dialogs);
            return clock.nsecsElapsed() / 1e6;
        });
    bench::printPairs(qPrintable(QStringLiteral("terminal screen, first open, %1").arg(QLatin1String(where))), "ms",
                      first, 1.5);

    pressToScreenMs(ui, menu); // the connection is made, and kept from here on
    const auto later = bench::pairwise(
        runs, [&] { return pressToScreenMs(ui, menu); },
        [&] {
            QElapsedTimer clock;
            clock.start();
            selectOnOpenConnectionMs(t);
            bareDialogs(dialogs);
            return clock.nsecsElapsed() / 1e6;
        });
    bench::printPairs(qPrintable(QStringLiteral("terminal screen, later open, %1").arg(QLatin1String(where))), "ms",
                      later, 1.5);
    std::printf("  floors: %d bare controls in %zu dialogs, shown until exposed\n", controls, dialogs.size());
}

} // namespace

int main(int argc, char** argv)
{
    return test::runOnXvfb(argc, argv, [](int count, char** arguments) {
        Application app(count, arguments); // the program's own, with its style
        const int runs = count > 1 ? std::max(1, atoi(arguments[1])) : 21;
        try {
            measure(Engine::Sqlite, "data folder", runs);
            measure(Engine::Postgres, "PostgreSQL", runs);
        } catch (const std::exception& e) {
            std::printf("%s (PostgreSQL: run through scripts/bench.sh, which starts the server)\n",
                        qPrintable(errorText(e)));
            return 1;
        }
        return 0;
    });
}
