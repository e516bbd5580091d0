#pragma once

#include "data/recordsetmodel.h"

#include <QObject>

class QTableView;

namespace zop::screens {

// A read-only grid over a dataset: the view's current row and the
// dataset's current record follow each other both ways, and the rows
// follow the dataset as it is read again or changed. Columns are as wide
// as their contents and captions; the spare column (the last one unless
// given) takes what room is left, so nothing is cut while there is room.
class Grid : public QObject {
    Q_OBJECT
public:
    Grid(QTableView& view, db::RecordSet& records, std::vector<db::RecordSetModel::Column> columns,
         int spareColumn = -1);

    db::RecordSetModel& model() { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    void fitColumns();

    QTableView& view_;
    db::RecordSet& records_;
    db::RecordSetModel model_;
    int spare_;
    bool following_ = false;
};

} // namespace zop::screens
