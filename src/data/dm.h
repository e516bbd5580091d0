#pragma once

#include "connectionproblem.h"
#include "database.h"
#include "query.h"
#include "settings.h"
#include "tabledataset.h"

#include <QObject>
#include <memory>

namespace zop {

// The data module: owns every database object of the program. The local
// terminal database is opened once, when the module is created; the system
// database is connected again by conectabd() from what `path` says.
class Tdm : public QObject {
    Q_OBJECT
public:
    // Opens the local database in the working folder. A failure does not
    // throw: creationError() holds the file and the engine's text, and
    // startupProblems() every step that failed, for the start-up to tell.
    explicit Tdm(const QString& workingFolder, QObject* parent = nullptr);
    ~Tdm() override;

    QString creationError() const { return creationError_; }
    QStringList startupProblems() const;
    AppSettings& appSettings() { return settings_; }

    // Opens the local database, making it and its one `path` record when
    // missing; again after a failure (another program held the file).
    // Throws zop::Error naming the file; conectabd tries it too.
    void openLocal();
    // Whether the last openLocal failed because another program held the file.
    bool localBusy() const { return localBusy_; }

    // Rereads `path` (when the local file changed since it was read) and
    // connects the system database from it. A connection still open on the
    // same database, and answering, is kept; what was read through it is
    // closed either way.
    // On any failure: beep, the alert "Não é possível conectar o BD !!" with
    // the reason on its second line, false.
    bool conectabd();
    // Whether the last conectabd chose the database server (else a folder).
    bool remoteMode() const { return remote_; }
    // Why the last conectabd failed, with the engine's own words.
    QString lastConnectionError() const { return lastConnectionError_; }
    // The same in the operator's words: the alert's second line.
    QString lastConnectionReason() const { return lastConnectionReason_; }

    static QString localDatabaseFile() { return QStringLiteral("terminal.db"); }
    static QString systemDatabaseFile() { return QStringLiteral("sistema.db"); }

    // The two databases, as the screens name them.
    db::Database dbdados;
    db::Database dbdadosbd;

    // Local terminal database.
    db::TableDataset tblpath;
    db::TableDataset tblgaveta;
    db::Query qrul;

    // System database.
    db::TableDataset tblconfignf;
    db::TableDataset tblsistema;
    db::TableDataset tblfunc;
    db::TableDataset tbletiquetas;
    db::TableDataset tbletiq1;
    db::TableDataset tbletiq2;
    db::Query qrformas;
    db::Query qru;

private:
    void connectSystemDatabase();
    // Asks before making a new shop's database in a data folder, and for its first operator.
    void createShopDatabase(const QString& folder, const QString& file);
    void connectServer();
    // Asks before making a new shop's database on a server that lacks it,
    // and for its first operator; declined, the missing database is the reason.
    void createServerShop(const db::ServerLocation& where, const db::ConnectionError& missing);
    void addDerivedFields();
    void prepareLocal();
    void readPath();
    // Whether the system database is still open on that database: then
    // only what was read through it is closed.
    template<class Location> bool keepConnection(const Location& location);

    QString workingFolder_;
    AppSettings settings_;
    QString tempProblem_;
    QString creationError_;
    bool localBusy_ = false;
    bool remote_ = false;
    QString lastConnectionError_;
    QString lastConnectionReason_;
    QString pathStamp_; // the local file's change counters when `path` was read
};

// The running program's data module (set while one exists).
Tdm& dm();

} // namespace zop
