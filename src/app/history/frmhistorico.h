#pragma once

#include "data/history/changelist.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zop::db {
class Database;
}

namespace zop {

// "Histórico de alterações": the changes kept in this terminal's database
// and in the shop's, newest first, narrowed by screen, field, operator,
// period and a text.
class Tfrmhistorico : public QDialog {
    Q_OBJECT
public:
    // Reads the history of both databases (the shop's when it keeps one).
    Tfrmhistorico(db::Database& terminal, db::Database* shop, QWidget* parent = nullptr);

    QComboBox* cbtela() const { return cbtela_; }
    QComboBox* cbcampo() const { return cbcampo_; }
    QComboBox* cboperador() const { return cboperador_; }
    QDateEdit* dtinicio() const { return dtinicio_; }
    QDateEdit* dtfim() const { return dtfim_; }
    QLineEdit* edtbusca() const { return edtbusca_; }
    QTableView* grade() const { return grade_; }
    QPushButton* btvolta() const { return btvolta_; }

    // What the list shows now, as the filters leave it.
    const std::vector<history::Change>& shown() const { return shown_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillChoices();
    void applyFilter();
    history::Filter filter() const;

    std::vector<history::Change> all_;
    std::vector<history::Change> shown_;
    QComboBox* cbtela_;
    QComboBox* cbcampo_;
    QComboBox* cboperador_;
    QDateEdit* dtinicio_;
    QDateEdit* dtfim_;
    QLineEdit* edtbusca_;
    QTableView* grade_;
    QStandardItemModel* model_;
    QLabel* lbtotal_;
    QPushButton* btvolta_;
};

// Opens the window over the main form, on the data module's databases.
void openHistory(QWidget* parent);

} // namespace zop
