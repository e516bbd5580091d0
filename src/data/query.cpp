#include "query.h"

#include "common/errors.h"
#include "database.h"
#include "values.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace zop::db {

namespace {

FieldType typeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short: return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    default: return FieldType::Memo;
    }
}

} // namespace

Query::Query(Database& database, QObject* parent) : RecordSet(database, parent)
{
    connect(&database, &Database::aboutToClose, this, [this] { close(); });
}

void Query::setSql(const QString& sql)
{
    if (isOpen())
        close();
    sql_ = sql;
    values_.clear();
}

void Query::clearSql()
{
    setSql(QString());
}

void Query::addBindValue(const QVariant& value)
{
    values_ << value;
}

void Query::prepare()
{
    database_.requireOpen();
    QSqlQuery q(database_.handle());
    if (!q.prepare(sql_))
        throw Error(sqlErrorText(q.lastError()));
}

void Query::open()
{
    if (isOpen())
        close();
    QSqlQuery q = database_.run(sql_, values_);
    const QSqlRecord rec = q.record();
    QVector<Column> columns;
    for (int i = 0; i < rec.count(); ++i)
        columns.append({rec.fieldName(i), typeOf(rec.field(i).metaType())});
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            row[i] = columns[i].type == FieldType::Memo ? (v.isNull() ? QVariant() : v) : normalized(v, columns[i].type);
        }
        rows.append(row);
    }
    setRows(columns, rows);
}

int Query::execute()
{
    QSqlQuery q = database_.run(sql_, values_);
    return q.numRowsAffected();
}

} // namespace zop::db
