#include "recordsetmodel.h"

namespace zop::db {

RecordSetModel::RecordSetModel(RecordSet& records, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), records_(records), columns_(std::move(columns))
{
    connect(&records_, &RecordSet::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : records_.recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= int(columns_.size()))
        return {};
    return records_.textAt(index.row(), QLatin1String(columns_[std::size_t(index.column())].field));
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns_[std::size_t(section)].caption;
}

} // namespace zop::db
