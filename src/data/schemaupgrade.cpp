#include "schemaupgrade.h"

#include "database.h"
#include "history/changelog.h"
#include "upgrades.h"

#include <QSqlQuery>

namespace zop::db {

namespace {

const QString versionTable = QStringLiteral("zop_versao");

void createTable(Database& db, const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        if (!f.stored())
            continue;
        if (f.type == FieldType::AutoInc)
            columns << db.engine().keyColumn(QLatin1String(f.name));
        else
            columns << QStringLiteral("%1 %2").arg(QLatin1String(f.name), db.engine().columnType(f));
    }
    db.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table.name), columns.join(QStringLiteral(", "))));
    if (QLatin1String(table.name) == QLatin1String("etiq1"))
        db.run(QStringLiteral("CREATE INDEX IF NOT EXISTS etiq1_numero ON etiq1 (numero)"));
}

// On a server, the roles that may write the shop's settings may add to its
// history of changes and read it, but not change what it holds.
void shareHistory(Database& db)
{
    if (!db.isRemote())
        return;
    QSqlQuery q = db.run(QStringLiteral(
        "SELECT DISTINCT a.grantee FROM pg_catalog.pg_class c, aclexplode(c.relacl) a "
        "WHERE c.relname = 'confignf' AND c.relkind IN ('r', 'p') "
        "AND c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = current_schema()) "
        "AND a.privilege_type = 'INSERT' AND a.grantee <> c.relowner"));
    QStringList roles;
    while (q.next()) {
        const uint role = q.value(0).toUInt();
        if (role == 0) {
            roles << QStringLiteral("PUBLIC");
            continue;
        }
        QSqlQuery name = db.run(QStringLiteral("SELECT quote_ident(pg_catalog.pg_get_userbyid(?))"), {role});
        if (name.next())
            roles << name.value(0).toString();
    }
    const QString table = QLatin1String(history::tableName);
    for (const QString& role : roles) {
        db.run(QStringLiteral("GRANT SELECT, INSERT ON %1 TO %2").arg(table, role));
        db.run(QStringLiteral("GRANT USAGE ON SEQUENCE %1_codigo_seq TO %2").arg(table, role));
    }
}

QString addColumn(Database& db, const TableDef& table, const FieldDef& f)
{
    const QString type = f.type == FieldType::AutoInc
        ? (db.isRemote() ? QStringLiteral("SERIAL") : QStringLiteral("INTEGER"))
        : db.engine().columnType(f);
    db.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(QLatin1String(table.name), QLatin1String(f.name), type));
    return QStringLiteral("coluna %1.%2").arg(QLatin1String(table.name), QLatin1String(f.name));
}

QStringList runUpgrades(Database& db, Scope scope)
{
    QStringList done;
    if (!db.hasTable(versionTable)) {
        db.run(QStringLiteral("CREATE TABLE %1 (versao INTEGER)").arg(versionTable));
        db.run(QStringLiteral("INSERT INTO %1 (versao) VALUES (?)").arg(versionTable), {schemaVersion});
        return done;
    }
    QSqlQuery q = db.run(QStringLiteral("SELECT MAX(versao) FROM %1").arg(versionTable));
    const int stored = q.next() ? q.value(0).toInt() : 0;
    int reached = stored;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.scope != scope || step.version <= stored)
            continue;
        step.apply(db);
        reached = std::max(reached, step.version);
        done << QStringLiteral("versão %1").arg(step.version);
    }
    reached = std::max(reached, schemaVersion);
    if (reached != stored)
        db.run(QStringLiteral("UPDATE %1 SET versao = ?").arg(versionTable), {reached});
    return done;
}

} // namespace

bool schemaIsCurrent(Database& database, Scope scope)
{
    for (const TableDef* t : allTables())
        if (t->scope == scope && !database.missing(*t).isEmpty())
            return false;
    if (!database.hasTable(versionTable))
        return false;
    QSqlQuery q = database.run(QStringLiteral("SELECT MAX(versao) FROM %1").arg(versionTable));
    const int stored = q.next() ? q.value(0).toInt() : 0;
    if (stored < schemaVersion)
        return false;
    for (const UpgradeStep& step : upgradeSteps())
        if (step.scope == scope && step.version > stored)
            return false;
    return true;
}

QStringList upgradeSchema(Database& database, Scope scope)
{
    QStringList added;
    database.forgetCatalogue();
    for (const TableDef* t : allTables()) {
        if (t->scope != scope)
            continue;
        const QString name = QLatin1String(t->name);
        if (!database.hasTable(name)) {
            createTable(database, *t);
            if (t == &history::shopTable())
                shareHistory(database);
            added << QStringLiteral("tabela %1").arg(name);
            continue;
        }
        for (const FieldDef& f : t->fields)
            if (f.stored() && !database.hasColumn(name, QLatin1String(f.name)))
                added << addColumn(database, *t, f);
    }
    database.forgetCatalogue();
    added << runUpgrades(database, scope);
    database.forgetCatalogue();
    return added;
}

} // namespace zop::db
