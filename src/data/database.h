#pragma once

#include "engine.h"
#include "schema.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace zop::db {

struct ServerLocation {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
};

// One connection (a local SQLite file or a PostgreSQL database). Every
// failure throws zop::Error with the engine's own text.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(const QString& connectionName, QObject* parent = nullptr);
    ~Database() override;

    // Opens (creating when missing) an SQLite file; a file that is not a
    // database fails here rather than at the first screen.
    void openSqlite(const QString& fileName);
    void openPostgres(const ServerLocation& location);
    void close();

    bool isOpen() const;
    bool isRemote() const { return engine_ == &postgresEngine(); }
    const Engine& engine() const { return *engine_; }
    QSqlDatabase handle() const;

    // Creates the missing tables and columns of a scope and runs pending upgrades.
    void ensureSchema(Scope scope);
    // How a table's records are told apart: its autoinc field, the hidden
    // key, or SQLite's rowid for an older table without the hidden key.
    QString keyExpression(const TableDef& table) const;

    // Runs one statement with bound values; throws on refusal.
    QSqlQuery run(const QString& sql, const QVariantList& values = {});

    void startTransaction();
    // Commits with the data forced to disk before returning.
    void commitForced();
    void rollback();

    // True when the last openPostgres failed because the server refused the login.
    bool loginRefused() const { return loginRefused_; }

signals:
    void aboutToClose();

private:
    void prepareSqlite();
    void createTable(const TableDef& table);
    void addMissingColumns(const TableDef& table);
    void runUpgrades(Scope scope);

    QString name_;
    const Engine* engine_ = &sqliteEngine();
    bool loginRefused_ = false;
    QStringList tablesWithRowid_;
};

QString sqlErrorText(const QSqlError& error);

} // namespace zop::db
