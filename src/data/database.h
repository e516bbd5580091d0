#pragma once

#include "common/errors.h"
#include "engine.h"
#include "schema.h"
#include "servermessages.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace zop::db {

// How the records of a table are told apart: the table's own key, SQLite's
// rowid, or, on PostgreSQL, the row's physical id checked against a digest
// of the values read, so that a row another terminal changed or moved is
// noticed instead of overwritten.
struct RowIdentity {
    QString alias;     // the table's alias in statements ("" for none)
    QString select;    // the key as selected, and as returned by insert/update
    QString condition; // where-clause matching one key
    bool returned = false; // the engine returns the new key (else lastInsertId)
    bool changesOnUpdate = false; // an update gives the record a new key
    QVariantList values(const QVariant& key) const;
};

// Another program holds the SQLite file (its lock outlasted the wait).
class LockedError : public Error {
public:
    using Error::Error;
};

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

    // Whether this connection is open on that file (still the same file) or
    // that server login, and still answers: a new connection is not needed.
    bool stillOpenOn(const QString& fileName);
    bool stillOpenOn(const ServerLocation& location);
    // Closes what was read through this connection and keeps the connection.
    void closeDatasets();
    // A server connection the server ended (a restart) is opened again on the
    // same login, keeping what was read through it; a server that takes no
    // connection throws ConnectionError with its sentence.
    void reconnectIfLost();

    bool isOpen() const;
    // Throws unless open: a server session that ended under it (libpq then
    // calls it closed) is told as the dropped connection it is.
    void requireOpen() const;
    bool isRemote() const { return engine_ == &postgresEngine(); }
    const Engine& engine() const { return *engine_; }
    QSqlDatabase handle() const;

    RowIdentity rowIdentity(const TableDef& table) const;

    // The columns the database has, read from its catalogue once per
    // connection in one query over the tables this program declares (lower
    // case); a table that does not exist has none.
    bool hasTable(const QString& table);
    // Whether any of these tables exists now, asked of the database itself
    // (the catalogue read above is left as it is).
    bool hasAnyTable(const QStringList& tables);
    bool hasColumn(const QString& table, const QString& column);
    // "table" or "table.field" of what the layout declares and the
    // database lacks, among the given stored fields (all when none given).
    QStringList missing(const TableDef& table, const QStringList& fields = {});
    // After the tables were changed on this connection.
    void forgetCatalogue();
    // The tables may have been changed by another program since the catalogue
    // was read: what it says is missing is looked up again, once.
    void doubtCatalogue() { catalogueDoubted_ = true; }
    // Changes whenever the catalogue read may differ (a new connection, a
    // change of tables); never 0 while it is read.
    quint64 catalogueGeneration();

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
    void readCatalogue();
    bool answers();

    QString name_;
    const Engine* engine_ = &sqliteEngine();
    bool loginRefused_ = false;
    bool catalogueRead_ = false;
    bool catalogueDoubted_ = false;
    QString openedOn_;      // what the connection was opened on ("" when closed)
    QByteArray fileIdentity_; // the SQLite file's device and inode at opening
    quint64 generation_ = 0;
    QHash<QString, QSet<QString>> catalogue_; // table -> columns, lower case
};


// Whether a failed server connection was a refused user or password (which
// the login dialog can mend), not a server that turns this computer away.
bool isLoginRefusal(const QSqlError& error);

// What a screen says when the database lacks what it needs.
QString missingMessage(const QStringList& missing);

} // namespace zop::db
