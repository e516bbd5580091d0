/*
 * Spells column definitions for the SQLite and PostgreSQL engines, which share commonType and
 * differ in the key column and, for SQLite, in floating-point columns.
 */
#include "engine.h"

namespace zop::db {

namespace {

// A String field of width 20 gives VARCHAR(20), or CHAR(20) when fixed. AutoInc gives a plain
// INTEGER here, because the self-numbering clause comes from keyColumn.
QString commonType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::String:
        return QStringLiteral("%1(%2)").arg(f.fixed ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR")).arg(f.width);
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Float: return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

class Sqlite : public Engine {
public:
    QString driver() const override { return QStringLiteral("QSQLITE"); }
    // The SQLite driver reports a column's kind from its declared type,
    // and it knows REAL but not DOUBLE PRECISION.
    QString columnType(const FieldDef& f) const override
    {
        return f.type == FieldType::Float ? QStringLiteral("REAL") : commonType(f);
    }
    QString keyColumn(const QString& name) const override
    {
        // SQLite accepts AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so the type
        // word cannot change to INT.
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
};

class Postgres : public Engine {
public:
    QString driver() const override { return QStringLiteral("QPSQL"); }
    QString columnType(const FieldDef& f) const override { return commonType(f); }
    QString keyColumn(const QString& name) const override
    {
        return name + QStringLiteral(" SERIAL PRIMARY KEY");
    }
};

} // namespace

const Engine& sqliteEngine()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Sqlite e;
    return e;
}

const Engine& postgresEngine()
{
    static const Postgres e;
    return e;
}

} // namespace zop::db
