#include "grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace zop::screens {

Grid::Grid(QTableView& view, db::RecordSet& records, std::vector<db::RecordSetModel::Column> columns,
           int spareColumn)
    : QObject(&view), view_(view), records_(records), model_(records, std::move(columns)),
      spare_(spareColumn < 0 ? int(model_.columns().size()) - 1 : spareColumn)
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
    view_.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_.horizontalHeader()->setStretchLastSection(false);
    connect(&model_, &QAbstractItemModel::modelReset, this, &Grid::fitColumns);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, &Grid::fitColumns);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &Grid::fitColumns);
    connect(&model_, &QAbstractItemModel::dataChanged, this, &Grid::fitColumns);
    view_.viewport()->installEventFilter(this);
    fitColumns();
    showCurrent();
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the view is destroyed its viewport still sends
    // events, and the view is no longer one to ask for its viewport.
    if (event->type() == QEvent::Resize && watched == view_.viewport())
        fitColumns();
    return QObject::eventFilter(watched, event);
}

void Grid::fitColumns()
{
    QHeaderView* header = view_.horizontalHeader();
    if (header->count() == 0)
        return;
    // Contents and captions whole; the spare column fills the rest of the
    // view so no room is left empty beside a cut text.
    view_.resizeColumnsToContents();
    int used = 0;
    for (int c = 0; c < header->count(); ++c)
        used += header->sectionSize(c);
    const int room = view_.viewport()->width() - used;
    if (room > 0 && spare_ >= 0 && spare_ < header->count())
        header->resizeSection(spare_, header->sectionSize(spare_) + room);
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
