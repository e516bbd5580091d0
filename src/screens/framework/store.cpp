#include "store.h"

#include "common/errors.h"
#include "data/database.h"
#include "data/memoryrecord.h"
#include "data/query.h"
#include "data/tabledataset.h"
#include "data/values.h"

#include <QSqlQuery>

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

QStringList Store::missing(const QStringList&) const
{
    return {};
}

QHash<QString, QString> Store::storedTexts(const QStringList& fields)
{
    QHash<QString, QString> texts;
    const db::RecordView& now = record();
    for (const QString& f : fields) {
        const db::FieldDef* def = table().field(f);
        const QVariant v = now.fieldValue(f);
        texts.insert(f.toLower(), def ? db::valueText(db::normalized(v, def->type), def->type) : v.toString());
    }
    return texts;
}

QStringList DatasetBackedStore::missing(const QStringList& fields) const
{
    return dataset_.database().missing(dataset_.table(), fields);
}

namespace {

QString comparable(const QVariant& value, const db::FieldDef* f)
{
    return f ? db::valueText(db::normalized(value, f->type), f->type) : value.toString();
}

} // namespace

void DatasetBackedStore::noteLoaded(const QStringList& fields)
{
    const db::RecordView& shown = record();
    for (const QString& f : fields)
        shown_.insert(f.toLower(), comparable(shown.fieldValue(f), dataset_.table().field(f)));
}

void DatasetBackedStore::noteWritten(const std::vector<PendingValue>& values)
{
    beforeWrite_.clear();
    for (const PendingValue& v : values) {
        const QString key = v.field.toLower();
        if (!beforeWrite_.contains(key))
            beforeWrite_.insert(key, shown_.contains(key) ? std::optional(shown_.value(key)) : std::nullopt);
        shown_.insert(key, comparable(v.value, dataset_.table().field(v.field)));
    }
}

QHash<QString, QString> DatasetBackedStore::storedValues(const QStringList& fields, bool hold) const
{
    db::Database& db = dataset_.database();
    const db::RowIdentity id = db.rowIdentity(dataset_.table());
    const QString table = QLatin1String(dataset_.table().name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")),
                                                         id.alias.isEmpty() ? table : table + QLatin1Char(' ') + id.alias);
    // The record the screen showed. A table of one record (one a statement
    // writes whole, or one whose row id another terminal's write moved) is
    // compared with that record wherever it now stands.
    const bool single = writesWholeTable() || dataset_.recordCount() <= 1;
    const QVariant key = dataset_.isOpen() && dataset_.recNo() >= 0 ? dataset_.fieldValue(QStringLiteral("__key")) : QVariant();
    // Held until the save's transaction ends: a terminal that saves at the
    // same moment waits, then reads what this one stored.
    const QString lock = hold ? QStringLiteral(" FOR UPDATE") : QString();
    QSqlQuery q;
    bool found = false;
    if (key.isValid() && !(single && id.changesOnUpdate)) {
        q = db.run(sql + QStringLiteral(" WHERE ") + id.condition + lock, id.values(key));
        found = q.next();
    } else if (single) {
        q = db.run(sql + lock);
        found = q.next();
    }
    // A record that is gone reads as empty: a change only where something was shown.
    QHash<QString, QString> values;
    for (int i = 0; i < fields.size(); ++i)
        values.insert(fields[i].toLower(), found ? comparable(q.value(i), dataset_.table().field(fields[i])) : QString());
    return values;
}

QStringList DatasetBackedStore::changedSinceLoad(const QStringList& fields) const
{
    checked_.clear();
    QStringList known;
    for (const QString& f : fields)
        if (shown_.contains(f.toLower()))
            known << f;
    if (known.isEmpty())
        return {};
    checked_ = storedValues(known, false);
    QStringList changed;
    const QString table = QLatin1String(dataset_.table().name);
    for (const QString& f : known)
        if (checked_.value(f.toLower()) != shown_.value(f.toLower()))
            changed << table + QLatin1Char('.') + QLatin1String(dataset_.table().field(f) ? dataset_.table().field(f)->name : "");
    return changed;
}

QStringList DatasetBackedStore::changedSinceCheck(const QStringList& fields)
{
    // SQLite has no record locks: its writers take the whole file in turn.
    if (!dataset_.database().isRemote())
        return {};
    QStringList known;
    for (const QString& f : fields)
        if (checked_.contains(f.toLower()))
            known << f;
    if (known.isEmpty())
        return {};
    const QHash<QString, QString> now = storedValues(known, true);
    QStringList changed;
    const QString table = QLatin1String(dataset_.table().name);
    for (const QString& f : known)
        if (now.value(f.toLower()) != checked_.value(f.toLower()))
            changed << table + QLatin1Char('.') + QLatin1String(dataset_.table().field(f) ? dataset_.table().field(f)->name : "");
    return changed;
}

QHash<QString, QString> DatasetBackedStore::storedTexts(const QStringList& fields)
{
    // A record that is gone (or not yet added) reads as empty texts.
    return fields.isEmpty() ? QHash<QString, QString>() : storedValues(fields, false);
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
    // A rolled-back write never reached the database: the values shown
    // before it are still the ones another terminal's change is judged by.
    for (auto it = beforeWrite_.cbegin(); it != beforeWrite_.cend(); ++it) {
        if (it.value())
            shown_.insert(it.key(), *it.value());
        else
            shown_.remove(it.key());
    }
    beforeWrite_.clear();
    dataset_.close();
}

db::Database* DatasetBackedStore::database() const
{
    return &dataset_.database();
}

QStringList DatasetStore::changedSinceCheck(const QStringList& fields)
{
    if (appending_)
        return {};
    const QStringList changed = DatasetBackedStore::changedSinceCheck(fields);
    // The one record, held now, is read again: another terminal's change
    // to fields this screen does not write moved its row id, and the post
    // must find it as it stands.
    if (changed.isEmpty() && dataset_.database().isRemote() && dataset_.recordCount() <= 1
        && dataset_.state() == db::TableDataset::State::Browse
        && dataset_.database().rowIdentity(dataset_.table()).changesOnUpdate)
        dataset_.refresh();
    return changed;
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
    noteWritten(values);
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
    noteWritten(values);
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
