#include "grid.h"

#include <QHeaderView>
#include <QTableView>

namespace zop::screens {

Grid::Grid(QTableView& view, db::RecordSet& records, std::vector<db::RecordSetModel::Column> columns)
    : QObject(&view), view_(view), records_(records), model_(records, std::move(columns))
{
    view_.setModel(&model_);
    view_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_.setSelectionBehavior(QAbstractItemView::SelectRows);
    view_.setSelectionMode(QAbstractItemView::SingleSelection);
    view_.verticalHeader()->hide();

    connect(view_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (following_ || !current.isValid())
                    return;
                following_ = true;
                records_.moveTo(current.row());
                following_ = false;
            });
    connect(&records_, &db::RecordSet::scrolled, this, &Grid::showCurrent);
    connect(&model_, &QAbstractItemModel::modelReset, this, &Grid::showCurrent);
    showCurrent();
}

void Grid::showCurrent()
{
    if (following_)
        return;
    following_ = true;
    const int row = records_.recNo();
    if (row < 0)
        view_.selectionModel()->clearCurrentIndex();
    else
        view_.selectionModel()->setCurrentIndex(model_.index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    following_ = false;
}

} // namespace zop::screens
