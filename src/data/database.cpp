#include "database.h"

#include "common/errors.h"
#include "connectionproblem.h"
#include "servermessages.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace zop::db {

namespace {

// SQLITE_BUSY and SQLITE_LOCKED.
bool isLocked(const QSqlError& e)
{
    return e.nativeErrorCode() == QLatin1String("5") || e.nativeErrorCode() == QLatin1String("6");
}

// A server's refusal is told as what happened, its own text below.
[[noreturn]] void fail(const QSqlError& e, bool remote)
{
    if (remote)
        throw Error(serverRefusalText(e));
    if (isLocked(e))
        throw LockedError(sqlErrorText(e));
    throw Error(sqlErrorText(e));
}

// The file's device and inode: a file put in its place (a backup put back,
// a database removed) is another file. Empty where unknown.
QByteArray fileIdentity(const QString& fileName)
{
#ifdef Q_OS_UNIX
    struct stat st{};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0)
        return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
#else
    Q_UNUSED(fileName);
#endif
    return {};
}

QString serverKey(const ServerLocation& w)
{
    return QStringList{w.host, QString::number(w.port), w.user, w.password, w.database}.join(QChar(0));
}

} // namespace

bool isLoginRefusal(const QSqlError& e)
{
    // Not a server that turns this computer away, which no other password mends.
    return serverConnectionProblem(e) == ConnectionProblem::LoginRefused;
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

void Database::requireOpen() const
{
    if (isOpen())
        return;
    if (isRemote() && QSqlDatabase::contains(name_))
        throw Error(serverSentence(QStringLiteral("08006"), QString()));
    throw Error(QStringLiteral("O banco de dados não está aberto."));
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
    openedOn_.clear();
    fileIdentity_.clear();
    forgetCatalogue();
}

bool Database::stillOpenOn(const QString& fileName)
{
    if (!isOpen() || isRemote() || openedOn_ != fileName)
        return false;
    const QByteArray identity = fileIdentity(fileName);
    return !identity.isEmpty() && identity == fileIdentity_ && answers();
}

bool Database::stillOpenOn(const ServerLocation& where)
{
    // A server restarted since has ended this session.
    return isOpen() && isRemote() && openedOn_ == serverKey(where) && answers();
}

bool Database::answers()
{
    try {
        return run(QStringLiteral("select 1")).next();
    } catch (const Error&) {
        return false;
    }
}

void Database::reconnectIfLost()
{
    if (!isRemote() || !QSqlDatabase::contains(name_) || (isOpen() && answers()))
        return;
    QSqlDatabase db = handle();
    db.close();
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const ConnectionProblem problem = serverConnectionProblem(e);
        throw ConnectionError(problem, serverProblemSentence(problem, db.hostName(), db.port(), db.userName(), db.databaseName()),
                              sqlErrorText(e));
    }
}

void Database::closeDatasets()
{
    if (isOpen())
        emit aboutToClose();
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
    } catch (const LockedError& e) {
        db = QSqlDatabase();
        close();
        throw LockedError(QStringLiteral("Não foi possível abrir %1: %2").arg(fileName, e.text()));
    } catch (const Error& e) {
        db = QSqlDatabase();
        close();
        throw Error(QStringLiteral("Não foi possível abrir %1: %2").arg(fileName, e.text()));
    }
    openedOn_ = fileName;
    fileIdentity_ = fileIdentity(fileName);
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
        const ConnectionProblem problem = serverConnectionProblem(e);
        throw ConnectionError(problem, serverProblemSentence(problem, where.host, where.port, where.user, where.database),
                              sqlErrorText(e));
    }
    openedOn_ = serverKey(where);
}

QSqlQuery Database::run(const QString& sql, const QVariantList& values)
{
    requireOpen();
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    // PostgreSQL prepares only data statements; one without values runs as it is.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError(), isRemote());
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError(), isRemote());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError(), isRemote());
    return q;
}

void Database::startTransaction()
{
    requireOpen();
    if (!handle().transaction())
        fail(handle().lastError(), isRemote());
}

void Database::commitForced()
{
    // SQLite runs with synchronous=FULL and PostgreSQL flushes its log at
    // commit, so a successful commit is on disk.
    if (!handle().commit())
        fail(handle().lastError(), isRemote());
}

void Database::rollback()
{
    if (isOpen())
        handle().rollback();
}

QVariantList RowIdentity::values(const QVariant& key) const
{
    if (!changesOnUpdate)
        return {key};
    // "ctid|digest", as selected.
    const QString text = key.toString();
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return {text.left(bar), text.mid(bar + 1)};
}

RowIdentity Database::rowIdentity(const TableDef& table) const
{
    RowIdentity id;
    if (table.hasOwnKey()) {
        id.select = table.keyField();
        id.condition = id.select + QStringLiteral(" = ?");
        id.returned = isRemote();
    } else if (isRemote()) {
        id.alias = QStringLiteral("t");
        // Casts are spelled out: Qt would take "::text" for a named placeholder.
        id.select = QStringLiteral("CAST(t.ctid AS text) || '|' || md5(CAST(t AS text))");
        id.condition = QStringLiteral("t.ctid = CAST(? AS tid) AND md5(CAST(t AS text)) = ?");
        id.returned = true;
        id.changesOnUpdate = true;
    } else {
        id.select = QStringLiteral("rowid");
        id.condition = QStringLiteral("rowid = ?");
    }
    return id;
}

void Database::forgetCatalogue()
{
    catalogueRead_ = false;
    catalogueDoubted_ = false;
    catalogue_.clear();
}

quint64 Database::catalogueGeneration()
{
    readCatalogue();
    return generation_;
}

namespace {

// Table names as lower-case parameters of an IN list, and its "?, ?" marks.
std::pair<QVariantList, QString> lowerCaseParameters(const QStringList& names)
{
    QVariantList values;
    for (const QString& n : names)
        values << n.toLower();
    return {values, QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))};
}

} // namespace

void Database::readCatalogue()
{
    if (catalogueRead_)
        return;
    // Only the tables this program declares, and the system catalogue
    // itself rather than information_schema's slower views.
    QStringList names{QStringLiteral("zop_versao")};
    for (const TableDef* t : allTables())
        names << QLatin1String(t->name);
    const auto [values, marks] = lowerCaseParameters(names);
    QSqlQuery q = isRemote()
        ? run(QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_class c "
                             "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                             "WHERE c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = current_schema()) "
                             "AND c.relkind IN ('r', 'p') "
                             "AND a.attnum > 0 AND NOT a.attisdropped AND c.relname IN (%1)").arg(marks),
              values)
        : run(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                             "WHERE m.type = 'table' AND lower(m.name) IN (%1)").arg(marks),
              values);
    catalogue_.clear();
    while (q.next())
        catalogue_[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    catalogueRead_ = true;
    // Process-wide, so that a dataset never mistakes another connection's shape for this one's.
    static quint64 generations = 0;
    generation_ = ++generations;
}

bool Database::hasTable(const QString& table)
{
    readCatalogue();
    return catalogue_.contains(table.toLower());
}

bool Database::hasAnyTable(const QStringList& tables)
{
    const auto [values, marks] = lowerCaseParameters(tables);
    QSqlQuery q = isRemote()
        ? run(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c "
                             "WHERE c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = current_schema()) "
                             "AND c.relkind IN ('r', 'p') AND c.relname IN (%1)").arg(marks),
              values)
        : run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN (%1)").arg(marks),
              values);
    return q.next() && q.value(0).toInt() > 0;
}

bool Database::hasColumn(const QString& table, const QString& column)
{
    readCatalogue();
    return catalogue_.value(table.toLower()).contains(column.toLower());
}

QStringList Database::missing(const TableDef& table, const QStringList& fields)
{
    const QString name = QLatin1String(table.name);
    QStringList out;
    if (!hasTable(name)) {
        out << name;
    } else {
        for (const FieldDef& f : table.fields) {
            const QString field = QLatin1String(f.name);
            if (f.stored() && (fields.isEmpty() || fields.contains(field, Qt::CaseInsensitive)) && !hasColumn(name, field))
                out << name + QLatin1Char('.') + field;
        }
    }
    if (!out.isEmpty() && catalogueDoubted_) {
        forgetCatalogue();
        return missing(table, fields);
    }
    return out;
}

QString missingMessage(const QStringList& missing)
{
    return QStringLiteral("Faltam no banco de dados: %1. Nada foi gravado. O dono do banco de dados "
                          "acrescenta o que falta com o comando \"configsistema-admin atualizar\".")
        .arg(missing.join(QStringLiteral(", ")));
}

} // namespace zop::db
