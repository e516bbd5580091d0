// conectabd followed by reading the `path` record, on a data folder and on
// the PostgreSQL server, against its floor: a bare connection to the same
// database and a one-row select, closed again. The server is the throwaway
// one that scripts/bench.sh starts on 127.0.0.1.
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

double conectabdMs(TestTerminal& t)
{
    QElapsedTimer clock;
    clock.start();
    if (!t.dm().conectabd())
        throw Error(t.dm().lastConnectionError());
    t.dm().tblpath.fieldText(QStringLiteral("dados"));
    return clock.nsecsElapsed() / 1e6;
}

void measure(Engine engine, const char* what, int runs)
{
    TestTerminal t;
    t.connectFresh(engine);
    const auto p = bench::pairwise(
        runs, [&] { return conectabdMs(t); }, [&] { return bench::bareConnectAndSelectMs(t, engine); });
    bench::printPairs(what, "ms", p, 1.3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    ScriptedUi ui;
    try {
        measure(Engine::Sqlite, "conectabd + path, data folder", runs);
        measure(Engine::Postgres, "conectabd + path, PostgreSQL on 127.0.0.1", runs);
    } catch (const std::exception& e) {
        std::printf("%s (PostgreSQL: run through scripts/bench.sh, which starts the server)\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
