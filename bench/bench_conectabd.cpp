// conectabd followed by reading the `path` record, on a data folder and on
// the PostgreSQL server, as the first call of a run, against a bare
// connection to the same database and a one-row select, closed again; and
// again (a connection that still serves is kept), against a one-row select
// on a bare connection kept open. Pairs run in alternating order. The
// server is the throwaway one that scripts/bench.sh starts on 127.0.0.1.
#include "common/errors.h"
#include "floors.h"
#include "pairs.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

using namespace zop;
using namespace zop::test;

namespace {

// `fresh`: as the first call of a run, with no connection to keep and
// `path` not read yet.
double conectabdMs(TestTerminal& t, bool fresh)
{
    if (fresh) {
        t.dm().dbdadosbd.close();
        t.dm().tblpath.close();
    }
    QElapsedTimer clock;
    clock.start();
    if (!t.dm().conectabd())
        throw Error(t.dm().lastConnectionError());
    t.dm().tblpath.fieldText(QStringLiteral("dados"));
    return clock.nsecsElapsed() / 1e6;
}

void measure(Engine engine, const char* where, int runs)
{
    TestTerminal t;
    t.connectFresh(engine);
    bench::BareOpenConnection open(t, engine);
    for (const bool fresh : {true, false}) {
        // A connection made afresh against one made bare; one kept against a select on one kept open.
        const auto p = bench::pairwise(
            runs, [&] { return conectabdMs(t, fresh); },
            [&] { return fresh ? bench::bareConnectAndSelectMs(t, engine) : open.selectMs(); });
        const QString what = QStringLiteral("conectabd + path, %1, %2")
                                 .arg(QLatin1String(where), fresh ? QStringLiteral("first") : QStringLiteral("again"));
        // No goal of its own: it is part of an operator's first guarded
        // screen, whose goal bench_terminalscreen measures; beside a bare
        // select it also reads `path` again and checks the kept connection.
        bench::printPairs(qPrintable(what), "ms", p, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    ScriptedUi ui;
    try {
        measure(Engine::Sqlite, "folder", runs);
        measure(Engine::Postgres, "server", runs);
    } catch (const std::exception& e) {
        std::printf("%s (PostgreSQL: run through scripts/bench.sh, which starts the server)\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
