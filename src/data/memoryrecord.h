#pragma once

#include "recordview.h"
#include "schema.h"

#include <QVector>

namespace zop::db {

// A single record held in memory with the fields of a layout, for settings
// kept in a file rather than in a database.
class MemoryRecord : public RecordView {
public:
    explicit MemoryRecord(const TableDef& layout);

    const TableDef& layout() const { return *layout_; }
    QVariant fieldValue(const QString& name) const override;
    QString fieldText(const QString& name) const override;
    // A value of the field's type (see valueFromText); null clears it.
    void setValue(const QString& name, const QVariant& value);
    void clear();

private:
    int index(const QString& name) const; // throws naming a missing field

    const TableDef* layout_;
    QVector<QVariant> values_;
};

} // namespace zop::db
