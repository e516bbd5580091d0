#pragma once

#include "data/database.h"
#include "data/dm.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

namespace zop::test {

enum class Engine { Sqlite, Postgres };

// The throwaway PostgreSQL server that CTest starts on 127.0.0.1. Throws
// zop::Error when it is not there: such a test fails, it never skips.
db::ServerLocation pgServer(const QString& database = QStringLiteral("postgres"));
// A new empty database on that server, with a unique name.
QString createPgDatabase();
void dropPgDatabase(const QString& name);
// A login role that may read and write every table of the database but
// owns none of them, as a shop's terminals connect; dropped by the caller.
db::ServerLocation createShopRole(const QString& database);
void dropPgRole(const QString& name, const QString& database);
// An open connection of its own to a database of that server, as its
// superuser; the caller removes it. Throws zop::Error when it cannot open.
QSqlDatabase pgConnection(const QString& connectionName, const QString& database = QStringLiteral("postgres"));
// Runs one statement as the test server's superuser in a database.
void pgSuperuser(const QString& database, const QString& sql);

// A terminal in a temporary working folder: the data module, and `path`
// pointed at a system database on either engine.
class TestTerminal {
public:
    TestTerminal();
    ~TestTerminal();

    QString workingFolder() const { return work_.path(); }
    Tdm& dm() { return *dm_; }

    // path.local = true, path.dados = folder (made when missing).
    void pointAtFolder(const QString& folder);
    // path.local = false and the server's address, port, user, password and database.
    void pointAtServer(const db::ServerLocation& where);
    // A fresh system database on the engine, made as the admin command makes
    // a new shop's, path pointed at it, and conectabd() run. Throws when the
    // connection fails.
    void connectFresh(Engine engine);
    // A new shop's database in a data folder, as the admin command makes it.
    static void provisionFolder(const QString& folder);
    QString dataFolder() const { return data_.path(); }
    QString pgDatabase() const { return pgDatabase_; }

    // Writes fields of `path` with plain field texts ("" leaves null).
    void setPath(const QList<QPair<QString, QString>>& fields);

private:
    QTemporaryDir work_;
    QTemporaryDir data_;
    std::unique_ptr<Tdm> dm_;
    QString pgDatabase_;
};

QString engineName(Engine e);

// For a data-driven test: the column "engine" and one row per engine.
void addEngineRows();

} // namespace zop::test

Q_DECLARE_METATYPE(zop::test::Engine)
