#pragma once

#include "data/recordsetmodel.h"

#include <QObject>

class QTableView;

namespace zop::screens {

// A read-only grid over a dataset: the view's current row and the
// dataset's current record follow each other both ways, and the rows
// follow the dataset as it is read again or changed.
class Grid : public QObject {
    Q_OBJECT
public:
    Grid(QTableView& view, db::RecordSet& records, std::vector<db::RecordSetModel::Column> columns);

    db::RecordSetModel& model() { return model_; }

private:
    void showCurrent();

    QTableView& view_;
    db::RecordSet& records_;
    db::RecordSetModel model_;
    bool following_ = false;
};

} // namespace zop::screens
