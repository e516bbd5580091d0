#pragma once

#include "database.h"
#include "recordset.h"

#include <QSet>

namespace zop::db {

// One table of a database, all its records read on open, in the order of
// its key (the table's natural order). A record is changed in an edit
// buffer and written by post(), which binds every value.
class TableDataset : public RecordSet {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    TableDataset(Database& database, const TableDef& table, QObject* parent = nullptr);

    const TableDef& table() const { return table_; }
    void open() override;
    void close() override;
    // Reads the rows again and stays on the same record when it still exists.
    void refresh();

    State state() const { return state_; }
    // An empty table gets its first record instead.
    void edit();
    void append();
    void post();
    void cancel();
    void remove();

    void setText(const QString& field, const QString& text);
    void setBoolean(const QString& field, bool value);
    void setInteger(const QString& field, qint64 value);
    void setFloat(const QString& field, double value);
    void setNull(const QString& field);
    // A value already of the field's type (see valueFromText).
    void setValue(const QString& field, const QVariant& value);

    // Detail of a master: only the records whose detailField equals the
    // master's masterField, ordered by detailField; follows the master.
    void setMasterLink(RecordSet& master, const QString& masterField, const QString& detailField);

protected:
    QVariant currentValue(int column) const override;
    bool declares(const QString& name) const override;

private:
    QString target(const RowIdentity& id) const; // the table, with its alias
    const FieldDef& storedField(const QString& name) const;
    void requireEditing() const;

    const TableDef& table_;
    // The columns and select list of the last open, kept while the
    // connection's catalogue stays the one they were made from.
    quint64 shapeGeneration_ = 0;
    QVector<Column> shapeColumns_;
    QString shapeSelect_;
    State state_ = State::Browse;
    QVector<QVariant> buffer_;
    QSet<int> changed_;
    RecordSet* master_ = nullptr;
    QString masterField_;
    QString detailField_;
};

} // namespace zop::db
