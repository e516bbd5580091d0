#pragma once

// The floors of the connection benchmarks: a bare connection to the shop's
// database of a test terminal, one row read, closed again; and one row read
// on a bare connection kept open.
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

// The floor of a connection that is kept: a one-row select on a bare
// connection to the same database, opened once beforehand.
class BareOpenConnection {
public:
    BareOpenConnection(test::TestTerminal& t, test::Engine engine)
    {
        db_ = QSqlDatabase::addDatabase(engine == test::Engine::Sqlite ? QStringLiteral("QSQLITE")
                                                                       : QStringLiteral("QPSQL"),
                                        name);
        if (engine == test::Engine::Sqlite) {
            db_.setDatabaseName(QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db")));
        } else {
            const auto where = test::pgServer(t.pgDatabase());
            db_.setHostName(where.host);
            db_.setPort(where.port);
            db_.setUserName(where.user);
            db_.setPassword(where.password);
            db_.setDatabaseName(where.database);
        }
        if (!db_.open())
            throw Error(QStringLiteral("bare connection failed"));
    }
    ~BareOpenConnection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    BareOpenConnection(const BareOpenConnection&) = delete;
    BareOpenConnection& operator=(const BareOpenConnection&) = delete;

    double selectMs()
    {
        QElapsedTimer clock;
        clock.start();
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("select * from zop_versao limit 1")) || !q.next())
            throw Error(QStringLiteral("bare select failed"));
        return clock.nsecsElapsed() / 1e6;
    }

private:
    static inline const QString name = QStringLiteral("bareopen");
    QSqlDatabase db_;
};

} // namespace zop::bench
