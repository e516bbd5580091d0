#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QPushButton;
class QTableView;

namespace zop::db {
class TableDataset;
}

namespace Ui {
class Tfrmmodelos;
}

namespace zop::screens {

// A receipt-printer model as the picker hands it back; code 0 when
// nothing was chosen.
struct ChosenModel {
    qint64 codigo = 0;
    QString descricao;
};

// The model picker: the models of `iescpos`, read-only. "&Ok", a double
// click, Enter and the close box choose the model the grid stands on;
// "ESC - Voltar" and Esc choose nothing. The choice is the picker's own:
// the model table is neither filtered nor left on another record for it.
class Tfrmmodelos : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmmodelos(db::TableDataset& models, QWidget* parent = nullptr);
    ~Tfrmmodelos() override;

    ChosenModel choice() const { return choice_; }

    QTableView* dbgridmodelos() const;
    QPushButton* btok() const;
    QPushButton* btvolta() const;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::Tfrmmodelos> ui_;
    db::TableDataset& models_;
    ChosenModel choice_;
};

// Shows the picker over the data module's model table and returns its choice.
ChosenModel buscamodelo(QWidget* parent = nullptr);

} // namespace zop::screens
