/*
 * Gives tests a fresh database on either engine and a terminal connected to it. For PostgreSQL,
 * pgServer() finds the test server through files in a folder named by the environment, and
 * adminStatement() runs each administrative statement on a short-lived connection.
 * TestTerminal::connectFresh() ties this together: it creates the database and its tables, writes
 * the connection settings and then connects. Its destructor drops the PostgreSQL database it made,
 * while databases and roles made directly through the free functions are for their callers to
 * drop.
 */
#include "testdb.h"

#include "common/errors.h"
#include "data/schemaupgrade.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace zop::test {

namespace {

QString readFile(const QString& name)
{
    QFile f(name);
    // A missing file is taken as the sign that no test server is running, hence the wording of the
    // error.
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("PostgreSQL test server not running (no %1): run the tests through ctest").arg(name));
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

// The connection stays registered under its name, so the caller has to remove it once the last
// query and handle that use it are gone.
QSqlDatabase pgConnection(const QString& connectionName, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    const auto s = pgServer(database);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(s.database);
    if (!db.open())
        throw Error(QStringLiteral("PostgreSQL test server: %1").arg(db.lastError().text()));
    return db;
}

namespace {

void adminStatement(const QString& sql, const QString& database = QStringLiteral("postgres"))
{
    // A random name per call keeps this connection from replacing another one registered with Qt.
    const QString connection = QStringLiteral("zop_test_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The inner block ends the query and the connection handle before removeDatabase(), which
        // must not be called while either is still in use.
        QSqlQuery q(pgConnection(connection, database));
        if (!q.exec(sql))
            throw Error(QStringLiteral("PostgreSQL test server: %1").arg(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

db::ServerLocation pgServer(const QString& database)
{
    const QString dir = qEnvironmentVariable("ZOP_TEST_PG_DIR");
    if (dir.isEmpty())
        throw Error(QStringLiteral("ZOP_TEST_PG_DIR is not set: run the tests through ctest"));
    db::ServerLocation s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = readFile(dir + QStringLiteral("/port")).toInt();
    s.user = QStringLiteral("zoptest");
    s.password = readFile(dir + QStringLiteral("/password"));
    s.database = database;
    return s;
}

QString createPgDatabase()
{
    // Names are made here, never taken from outside.
    const QString name = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    // A database name cannot be a bound value, so it goes into the text. It has just lower-case
    // hex digits after "t_", so it needs no quotes and keeps its spelling.
    adminStatement(QStringLiteral("CREATE DATABASE %1").arg(name));
    return name;
}

void dropPgDatabase(const QString& name)
{
    // FORCE ends sessions still connected, which would otherwise make the drop fail; IF EXISTS
    // lets it be called for a database already gone.
    adminStatement(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

void pgSuperuser(const QString& database, const QString& sql)
{
    adminStatement(sql, database);
}

// Call this after the tables exist: the grants on ALL TABLES and ALL SEQUENCES cover those present
// at that moment and not later ones. The result is the same server and database with the new login
// filled in.
db::ServerLocation createShopRole(const QString& database)
{
    // Names and password are made here, never taken from outside.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(16);
    auto where = pgServer(database);
    where.user = QStringLiteral("loja_") + id;
    where.password = QStringLiteral("p") + id;
    adminStatement(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(where.user, where.password));
    adminStatement(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, where.user));
    for (const QString& grant : {QStringLiteral("GRANT USAGE ON SCHEMA public TO %1"),
                                 QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"),
                                 QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1")})
        adminStatement(grant.arg(where.user), database);
    return where;
}

void dropPgRole(const QString& name, const QString& database)
{
    // Its rights live in the shop's database; the role itself in the cluster.
    adminStatement(QStringLiteral("DROP OWNED BY %1 CASCADE").arg(name), database);
    // DROP OWNED reaches the current database and shared objects, so it runs once in each
    // database. DROP ROLE refuses while any right or owned object is left.
    adminStatement(QStringLiteral("DROP OWNED BY %1 CASCADE").arg(name));
    adminStatement(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
}

void addEngineRows()
{
    QTest::addColumn<Engine>("engine");
    for (Engine e : {Engine::Sqlite, Engine::Postgres})
        QTest::newRow(qPrintable(engineName(e))) << e;
}

QString engineName(Engine e)
{
    return e == Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

TestTerminal::TestTerminal() : dm_(std::make_unique<Tdm>(work_.path()))
{
    // A throw here skips the destructor, but there is no server database to drop yet, since
    // connectFresh() is what makes one.
    if (!dm_->creationError().isEmpty())
        throw Error(dm_->creationError());
}

TestTerminal::~TestTerminal()
{
    // The Tdm goes first, so that it is not left using a database that has been dropped.
    dm_.reset();
    if (!pgDatabase_.isEmpty()) {
        // An exception leaving a destructor would end the whole test program, so a failed drop is
        // let pass and may leave the database on the server.
        try {
            dropPgDatabase(pgDatabase_);
        } catch (...) {
        }
    }
}

void TestTerminal::setPath(const QList<QPair<QString, QString>>& fields)
{
    auto& t = dm_->tblpath;
    t.close();
    t.open();
    t.edit();
    // Changes just the named fields and posts them together.
    for (const auto& [name, text] : fields)
        t.setText(name, text);
    t.post();
}

void TestTerminal::pointAtFolder(const QString& folder)
{
    QDir().mkpath(folder);
    setPath({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("dados"), folder}});
}

void TestTerminal::pointAtServer(const db::ServerLocation& where)
{
    setPath({{QStringLiteral("local"), QStringLiteral("False")},
             {QStringLiteral("ipserver"), where.host},
             {QStringLiteral("hostserver"), where.host},
             {QStringLiteral("portabanco"), QString::number(where.port)},
             {QStringLiteral("user"), where.user},
             {QStringLiteral("pw"), where.password},
             {QStringLiteral("banco"), where.database}});
}

void TestTerminal::provisionFolder(const QString& folder)
{
    QDir().mkpath(folder);
    db::Database admin(QStringLiteral("zop_test_provision"));
    // The file name comes from Tdm, so the terminal later looks for the same file that gets its
    // tables here.
    admin.openSqlite(QDir(folder).filePath(Tdm::systemDatabaseFile()));
    db::upgradeSchema(admin, db::Scope::System);
}

void TestTerminal::connectFresh(Engine engine)
{
    // A new shop's database gets its tables as the admin command makes them,
    // never from connecting.
    if (engine == Engine::Sqlite) {
        provisionFolder(data_.path());
        pointAtFolder(data_.path());
    } else {
        // Stored before the steps that may throw, so the destructor still drops the database if
        // one fails. It holds a single name, so connect a terminal this way only once.
        pgDatabase_ = createPgDatabase();
        pointAtServer(pgServer(pgDatabase_));
        db::Database admin(QStringLiteral("zop_test_provision"));
        admin.openPostgres(pgServer(pgDatabase_));
        db::upgradeSchema(admin, db::Scope::System);
    }
    // conectabd() reports failure by its result; turning it into an Error stops the test here,
    // with the engine named.
    if (!dm_->conectabd())
        throw Error(QStringLiteral("conectabd failed on %1: %2").arg(engineName(engine), dm_->lastConnectionError()));
}

} // namespace zop::test
