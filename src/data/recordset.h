#pragma once

#include "recordview.h"
#include "schema.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QHash>
#include <QVector>
#include <functional>

namespace zop::db {

class Database;

// Rows read from the database, walked one record at a time. Tables and
// queries share this navigation, the filter, and the text of a field.
class RecordSet : public QObject, public RecordView {
    Q_OBJECT
public:
    explicit RecordSet(Database& database, QObject* parent = nullptr);

    virtual void open() = 0;
    virtual void close();
    Database& database() const { return database_; }
    bool isOpen() const { return open_; }

    void first();
    void next();
    bool eof() const;
    bool isEmpty() const { return visible_.isEmpty(); }
    int recordCount() const { return int(visible_.size()); }
    // Position of the current record among the visible ones, -1 when none.
    int recNo() const { return pos_ >= 0 && pos_ < visible_.size() ? pos_ : -1; }
    // Makes the visible record at that position the current one.
    void moveTo(int position);
    // Exact, case-sensitive match on one field, among the visible records.
    bool locate(const QString& field, const QVariant& value);

    // A filter is a conjunction of comparisons: field = 'text' and n > 2.
    // Operators: = <> < > <= >=. It is applied in memory while switched on.
    void setFilter(const QString& expression);
    QString filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    bool hasField(const QString& name) const;
    // Null is an invalid QVariant; lookups and calculated fields included.
    QVariant fieldValue(const QString& name) const override;
    QString fieldText(const QString& name) const override;
    // The text of a field of the visible record at a position, without
    // moving to it (for grids).
    QString textAt(int position, const QString& name) const;

    // Derived fields, computed whenever asked.
    void setDisplayText(const QString& field, std::function<QString(const QVariant&)> text);
    void addCalculated(const QString& name, std::function<QString(const RecordSet&)> text);
    // name = source.resultField of the source record whose sourceKey equals keyField.
    void addLookup(const QString& name, RecordSet& source, const QString& keyField,
                   const QString& sourceKey, const QString& resultField);

signals:
    void scrolled(); // the current record changed, or the rows were read again
    void rowsChanged(); // records were read, added, changed, removed or filtered

protected:
    struct Column {
        QString name;
        FieldType type;
    };

    int columnIndex(const QString& name) const;
    int requireColumn(const QString& name) const; // throws naming a missing field
    // The values of the current record, as the subclass shows them.
    virtual QVariant currentValue(int column) const;
    // A field the layout declares although the rows lack it: it reads null.
    virtual bool declares(const QString&) const { return false; }
    void setRows(QVector<Column> columns, QVector<QVector<QVariant>> rows);
    void clearRows();
    void applyFilter();
    int currentRow() const; // index into rows_, -1 when none
    void moveToRow(int row);

    Database& database_;
    QVector<Column> columns_;
    QVector<QVector<QVariant>> rows_;
    QVector<int> visible_;
    int pos_ = -1; // index into visible_
    bool open_ = false;

private:
    struct Derived {
        QString name;
        std::function<QVariant(const RecordSet&)> value;
        std::function<QString(const RecordSet&)> text;
    };
    const Derived* derived(const QString& name) const;
    bool matchesFilter(const QVector<QVariant>& row) const;

    struct Condition {
        QString field;
        QString op;
        QVariant value;
    };
    QString filterText_;
    QVector<Condition> conditions_;
    bool filtered_ = false;
    QVector<Derived> derived_;
    QHash<QString, std::function<QString(const QVariant&)>> displayTexts_;
};

} // namespace zop::db
