#include "store.h"

#include "common/errors.h"
#include "data/database.h"
#include "data/memoryrecord.h"
#include "data/query.h"
#include "data/tabledataset.h"

namespace zop::screens {

namespace {

QStringList fieldNames(const std::vector<PendingValue>& values)
{
    QStringList names;
    for (const PendingValue& v : values)
        names << v.field;
    return names;
}

QVariantList valuesOf(const std::vector<PendingValue>& values)
{
    QVariantList list;
    for (const PendingValue& v : values)
        list << v.value;
    return list;
}

} // namespace

int runStatement(db::Query& query, const QString& sql, const QVariantList& values)
{
    query.setSql(sql);
    query.setBindValues(values);
    try {
        const int changed = query.execute();
        query.clearSql();
        return changed;
    } catch (...) {
        query.clearSql();
        throw;
    }
}

const db::TableDef& DatasetBackedStore::table() const
{
    return dataset_.table();
}

const db::RecordView& DatasetBackedStore::record()
{
    if (!dataset_.isOpen())
        dataset_.open();
    return dataset_;
}

void DatasetBackedStore::reopen()
{
    dataset_.close();
    dataset_.open();
}

void DatasetBackedStore::forget()
{
    dataset_.close();
}

db::Database* DatasetBackedStore::database() const
{
    return &dataset_.database();
}

void DatasetStore::write(const std::vector<PendingValue>& values)
{
    if (appending_)
        dataset_.append();
    else
        dataset_.edit();
    try {
        for (const PendingValue& p : values)
            dataset_.setValue(p.field, p.value);
        dataset_.post();
    } catch (...) {
        // Values never stored must not linger for the next reader or writer.
        dataset_.cancel();
        throw;
    }
}

void StatementStore::write(const std::vector<PendingValue>& values)
{
    if (values.empty())
        return;
    const QStringList names = fieldNames(values);
    const QString table = QLatin1String(dataset_.table().name);
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral("=?");
    // No condition: the statement is the whole table's, which holds one record.
    const int changed = runStatement(runner_, QStringLiteral("update %1 set %2").arg(table, sets.join(QLatin1Char(','))),
                                     valuesOf(values));
    if (changed == 0 && whenNone_ == WhenNoRecord::Insert)
        runStatement(runner_,
                     QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, names.join(QLatin1Char(',')),
                              QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     valuesOf(values));
    // What the dataset shows is stale now; the next load reads it again.
    dataset_.close();
}

const db::TableDef& MemoryStore::table() const
{
    return record_.layout();
}

const db::RecordView& MemoryStore::record()
{
    return record_;
}

void MemoryStore::write(const std::vector<PendingValue>& values)
{
    db::MemoryRecord next = record_;
    for (const PendingValue& p : values)
        next.setValue(p.field, p.value);
    persist_(next);
    record_ = next;
}

} // namespace zop::screens
