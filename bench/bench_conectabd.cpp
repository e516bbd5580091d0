// conectabd followed by reading the `path` record, on a data folder and on
// the PostgreSQL server, against its floor: a bare connection to the same
// database and a one-row select, closed again. The server is the throwaway
// one that scripts/bench.sh starts on 127.0.0.1.
#include "common/errors.h"
#include "pairs.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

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

// The same database, opened bare, one row read, closed.
double bareMs(TestTerminal& t, Engine engine)
{
    QElapsedTimer clock;
    clock.start();
    {
        QSqlDatabase db;
        if (engine == Engine::Sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
            db.setDatabaseName(QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db")));
        } else {
            const auto where = pgServer(t.pgDatabase());
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bare"));
            db.setHostName(where.host);
            db.setPort(where.port);
            db.setUserName(where.user);
            db.setPassword(where.password);
            db.setDatabaseName(where.database);
        }
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("select * from zop_versao limit 1")) || !q.next())
            throw Error(QStringLiteral("bare connection failed"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return clock.nsecsElapsed() / 1e6;
}

void measure(Engine engine, const char* what, int runs)
{
    TestTerminal t;
    t.connectFresh(engine);
    const auto p = bench::pairwise(
        runs, [&] { return conectabdMs(t); }, [&] { return bareMs(t, engine); });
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
