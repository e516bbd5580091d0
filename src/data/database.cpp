#include "database.h"

#include "common/errors.h"
#include "upgrades.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace zop::db {

namespace {

const QString versionTable = QStringLiteral("zop_versao");

bool isLoginRefusal(const QSqlError& e)
{
    const QString t = e.databaseText() + QLatin1Char(' ') + e.driverText();
    return t.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
        || e.nativeErrorCode() == QLatin1String("28P01") || e.nativeErrorCode() == QLatin1String("28000");
}

} // namespace

QString sqlErrorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        return QStringLiteral("Erro do banco de dados");
    // SQLite gave up waiting for another terminal's write.
    if (text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive))
        return QStringLiteral("O banco de dados está em uso por outro terminal; tente novamente. (%1)").arg(text);
    return text;
}

Database::Database(const QString& connectionName, QObject* parent)
    : QObject(parent), name_(connectionName)
{
}

Database::~Database()
{
    close();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(name_, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(name_) && handle().isOpen();
}

void Database::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    emit aboutToClose();
    {
        QSqlDatabase db = handle();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    tablesWithRowid_.clear();
}

void Database::openSqlite(const QString& fileName)
{
    close();
    engine_ = &sqliteEngine();
    loginRefused_ = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(engine_->driver(), name_);
    db.setDatabaseName(fileName);
    // Another terminal writing: wait a little, then fail with a clear error.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        const QString text = sqlErrorText(db.lastError());
        db = QSqlDatabase(); // let go of the handle before it is removed
        close();
        throw Error(QStringLiteral("Não foi possível abrir %1: %2").arg(fileName, text));
    }
    try {
        prepareSqlite();
    } catch (...) {
        db = QSqlDatabase();
        close();
        throw;
    }
}

void Database::prepareSqlite()
{
    // Reading the catalogue is what tells a file that is not a database.
    run(QStringLiteral("select count(*) from sqlite_master"));
    run(QStringLiteral("PRAGMA synchronous=FULL"));
}

void Database::openPostgres(const ServerLocation& where)
{
    close();
    engine_ = &postgresEngine();
    loginRefused_ = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(engine_->driver(), name_);
    db.setHostName(where.host);
    db.setPort(where.port);
    db.setUserName(where.user);
    db.setPassword(where.password);
    db.setDatabaseName(where.database);
    // A server that does not answer must not hang the program.
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        loginRefused_ = isLoginRefusal(e);
        db = QSqlDatabase(); // let go of the handle before it is removed
        close();
        throw Error(QStringLiteral("Não foi possível conectar ao servidor %1: %2").arg(where.host, sqlErrorText(e)));
    }
}

QSqlQuery Database::run(const QString& sql, const QVariantList& values)
{
    if (!isOpen())
        throw Error(QStringLiteral("O banco de dados não está aberto."));
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    // PostgreSQL prepares only data statements; one without values runs as it is.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw Error(sqlErrorText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw Error(sqlErrorText(q.lastError()));
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Error(sqlErrorText(q.lastError()));
    return q;
}

void Database::startTransaction()
{
    if (!handle().transaction())
        throw Error(sqlErrorText(handle().lastError()));
}

void Database::commitForced()
{
    // SQLite runs with synchronous=FULL and PostgreSQL flushes its log at
    // commit, so a successful commit is on disk.
    if (!handle().commit())
        throw Error(sqlErrorText(handle().lastError()));
}

void Database::rollback()
{
    if (isOpen())
        handle().rollback();
}

QString Database::keyExpression(const TableDef& table) const
{
    if (tablesWithRowid_.contains(QLatin1String(table.name), Qt::CaseInsensitive))
        return QStringLiteral("rowid");
    return table.keyField();
}

void Database::ensureSchema(Scope scope)
{
    const QStringList existing = handle().tables();
    auto exists = [&](const QString& name) { return existing.contains(name, Qt::CaseInsensitive); };

    for (const TableDef* t : allTables()) {
        if (t->scope != scope)
            continue;
        if (exists(QLatin1String(t->name)))
            addMissingColumns(*t);
        else
            createTable(*t);
    }
    if (!exists(versionTable)) {
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (versao INTEGER)").arg(versionTable));
        run(QStringLiteral("INSERT INTO %1 (versao) VALUES (?)").arg(versionTable), {1});
    }
    runUpgrades(scope);
}

void Database::createTable(const TableDef& table)
{
    QStringList columns;
    if (!table.hasOwnKey())
        columns << engine_->keyColumn(QLatin1String(hiddenKey));
    for (const FieldDef& f : table.fields) {
        if (!f.stored())
            continue;
        if (f.type == FieldType::AutoInc)
            columns << engine_->keyColumn(QLatin1String(f.name));
        else
            columns << QStringLiteral("%1 %2").arg(QLatin1String(f.name), engine_->columnType(f));
    }
    run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(QLatin1String(table.name), columns.join(QStringLiteral(", "))));
    if (QLatin1String(table.name) == QLatin1String("etiq1"))
        run(QStringLiteral("CREATE INDEX IF NOT EXISTS etiq1_numero ON etiq1 (numero)"));
}

void Database::addMissingColumns(const TableDef& table)
{
    const QSqlRecord present = handle().record(QLatin1String(table.name));
    const QString tableName = QLatin1String(table.name);
    if (!table.hasOwnKey() && present.indexOf(QLatin1String(hiddenKey)) < 0) {
        // A table made by another program of the suite: PostgreSQL can add a
        // key column to it; SQLite cannot, so there the row id serves.
        if (isRemote())
            run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 SERIAL").arg(tableName, QLatin1String(hiddenKey)));
        else
            tablesWithRowid_ << tableName;
    }
    for (const FieldDef& f : table.fields) {
        if (!f.stored() || present.indexOf(QLatin1String(f.name)) >= 0)
            continue;
        const QString type = f.type == FieldType::AutoInc
            ? (isRemote() ? QStringLiteral("SERIAL") : QStringLiteral("INTEGER"))
            : engine_->columnType(f);
        run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tableName, QLatin1String(f.name), type));
    }
}

void Database::runUpgrades(Scope scope)
{
    QSqlQuery q = run(QStringLiteral("SELECT MAX(versao) FROM %1").arg(versionTable));
    const int stored = q.next() ? q.value(0).toInt() : 0;
    int reached = stored;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.scope != scope || step.version <= stored)
            continue;
        step.apply(*this);
        reached = std::max(reached, step.version);
    }
    reached = std::max(reached, schemaVersion);
    if (reached != stored)
        run(QStringLiteral("UPDATE %1 SET versao = ?").arg(versionTable), {reached});
}

} // namespace zop::db
