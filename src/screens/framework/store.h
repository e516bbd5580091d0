#pragma once

#include "pendingvalue.h"

#include <QHash>
#include <optional>
#include <functional>

namespace zop::db {
class Database;
class MemoryRecord;
class Query;
class RecordView;
class TableDataset;
struct TableDef;
}

class QSqlQuery;

namespace zop::screens {

// Where a binding table's values are read from and written to. A screen
// may use several: the terminal's record, a shop-wide table written by a
// statement, a record kept in a file.
class Store {
public:
    virtual ~Store() = default;

    virtual const db::TableDef& table() const = 0;
    // The record to load from, read afresh when the store was closed.
    virtual const db::RecordView& record() = 0;
    // Reads the stored values again before a load.
    virtual void reopen() = 0;
    // Writes converted values; a failure throws and leaves the stored
    // record as it was.
    virtual void write(const std::vector<PendingValue>& values) = 0;
    // After a save that was rolled back: what was read or posted before is
    // not to be trusted, so the next load reads the stored values again.
    virtual void forget() {}
    // The database written, for a save that spans several stores in one
    // transaction; none for a file.
    virtual db::Database* database() const { return nullptr; }
    // "table" or "table.field" of the given fields that the storage lacks.
    virtual QStringList missing(const QStringList& fields) const;

    // Another terminal's change since the screen loaded: the store keeps the
    // values it showed (and later wrote), and a save compares them with what
    // is stored now. "table.field" of the fields that differ.
    virtual void noteLoaded(const QStringList&) {}
    virtual QStringList changedSinceLoad(const QStringList&) const { return {}; }
    // Inside the save's transaction, before its writes, on a database
    // server: holds the record until the transaction ends and says which of
    // the fields changedSinceLoad read have changed since, so that a save
    // committed in between is seen rather than written over.
    virtual QStringList changedSinceCheck(const QStringList&) { return {}; }

    // What the record about to be written holds now, as the text of each
    // given field (lower case; none for a record being added), read inside
    // the save's transaction for the history of changes.
    virtual QHash<QString, QString> storedTexts(const QStringList& fields);
};

// A store read through a dataset of the data module.
class DatasetBackedStore : public Store {
public:
    explicit DatasetBackedStore(db::TableDataset& dataset) : dataset_(dataset) {}

    const db::TableDef& table() const override;
    const db::RecordView& record() override;
    void reopen() override;
    void forget() override;
    db::Database* database() const override;
    QStringList missing(const QStringList& fields) const override;
    void noteLoaded(const QStringList& fields) override;
    QStringList changedSinceLoad(const QStringList& fields) const override;
    QStringList changedSinceCheck(const QStringList& fields) override;
    QHash<QString, QString> storedTexts(const QStringList& fields) override;

protected:
    // What was written becomes what the screen is known to show.
    void noteWritten(const std::vector<PendingValue>& values);
    // A statement over every record rather than a post of the current one.
    virtual bool writesWholeTable() const { return false; }

    db::TableDataset& dataset_;

private:
    // The stored values of the record the screen showed (empty texts when it
    // is gone), read under a lock when `hold`.
    QHash<QString, QString> storedValues(const QStringList& fields, bool hold) const;

    QHash<QString, QString> shown_; // field (lower case) -> value text
    mutable QHash<QString, QString> checked_; // what changedSinceLoad read
    // What the last write replaced in shown_ (none: the field was not known),
    // put back when that write is rolled back.
    QHash<QString, std::optional<QString>> beforeWrite_;
};

// A dataset's current record, written by edit, set fields, post. An empty
// table gets its first record. Switched to appending, a write adds a new
// record instead, which then becomes the current one.
class DatasetStore : public DatasetBackedStore {
public:
    using DatasetBackedStore::DatasetBackedStore;
    void write(const std::vector<PendingValue>& values) override;
    // A record being added is nobody else's yet.
    QStringList changedSinceLoad(const QStringList& fields) const override
    {
        return appending_ ? QStringList() : DatasetBackedStore::changedSinceLoad(fields);
    }
    QStringList changedSinceCheck(const QStringList& fields) override;
    QHash<QString, QString> storedTexts(const QStringList& fields) override
    {
        return appending_ ? QHash<QString, QString>() : DatasetBackedStore::storedTexts(fields);
    }

    void setAppending(bool appending) { appending_ = appending; }
    bool appending() const { return appending_; }

private:
    bool appending_ = false;
};

// What an update statement that changes no record does.
enum class WhenNoRecord { Nothing, Insert };

// A table whose every record is written by one "update <table> set a=?, b=?"
// statement with bound values (such tables hold one record); read through
// a dataset over the same table.
class StatementStore : public DatasetBackedStore {
public:
    StatementStore(db::TableDataset& source, db::Query& runner, WhenNoRecord whenNone)
        : DatasetBackedStore(source), runner_(runner), whenNone_(whenNone)
    {
    }
    void write(const std::vector<PendingValue>& values) override;

protected:
    bool writesWholeTable() const override { return true; }

private:
    db::Query& runner_;
    WhenNoRecord whenNone_;
};

// A record held in memory and kept in a file: the values are set on a copy,
// the copy is written out, and only then does it replace the record.
class MemoryStore : public Store {
public:
    using Persist = std::function<void(const db::MemoryRecord&)>;
    MemoryStore(db::MemoryRecord& record, Persist persist) : record_(record), persist_(std::move(persist)) {}

    const db::TableDef& table() const override;
    const db::RecordView& record() override;
    void reopen() override {}
    void write(const std::vector<PendingValue>& values) override;

private:
    db::MemoryRecord& record_;
    Persist persist_;
};

// Runs one statement of a query with bound values and leaves its text
// cleared; returns the number of records changed.
int runStatement(db::Query& query, const QString& sql, const QVariantList& values);

} // namespace zop::screens
