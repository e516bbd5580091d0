#pragma once

#include "recordset.h"

#include <QAbstractTableModel>
#include <vector>

namespace zop::db {

// A read-only table model over a dataset or query: one row per visible
// record, one column per declared field (lookup and calculated fields
// included). It follows the records as they are read again, added, changed
// or removed.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        const char* field;
        QString caption;
    };

    RecordSetModel(RecordSet& records, std::vector<Column> columns, QObject* parent = nullptr);

    RecordSet& records() const { return records_; }
    const std::vector<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    RecordSet& records_;
    std::vector<Column> columns_;
};

} // namespace zop::db
