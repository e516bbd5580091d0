#pragma once

// The floor of the connection benchmarks: a bare connection to the shop's
// database of a test terminal, one row read, closed again.
#include "common/errors.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zop::bench {

inline double bareConnectAndSelectMs(test::TestTerminal& t, test::Engine engine)
{
    QElapsedTimer clock;
    clock.start();
    {
        QSqlDatabase db;
        if (engine == test::Engine::Sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
            db.setDatabaseName(QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db")));
        } else {
            const auto where = test::pgServer(t.pgDatabase());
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

} // namespace zop::bench
