#include "frmmodelos.h"

#include "ui_frmmodelos.h"

#include "common/uiservices.h"
#include "data/dm.h"
#include "screens/framework/grid.h"
#include "screens/framework/placement.h"

#include <QCloseEvent>
#include <QHeaderView>

namespace zop::screens {

Tfrmmodelos::Tfrmmodelos(db::TableDataset& models, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::Tfrmmodelos>()), models_(models)
{
    ui_->setupUi(this);
    // The grid belongs to its view.
    new Grid(*ui_->dbgridmodelos, models_,
             {{"descricao", QStringLiteral("Modelo de equipamento")},
             {"gaveta", QStringLiteral("Gaveta")},
             {"guilhotina", QStringLiteral("Guilhotina")},
             {"barras", QStringLiteral("Cod. Barras")}},
             0);
    connect(ui_->btok, &QPushButton::clicked, this, &Tfrmmodelos::accept);
    connect(ui_->btvolta, &QPushButton::clicked, this, &Tfrmmodelos::reject);
    connect(ui_->dbgridmodelos, &QTableView::doubleClicked, this, &Tfrmmodelos::accept);
    setFixedSize(size());
    centreOnOpener(*this);
}

Tfrmmodelos::~Tfrmmodelos() = default;

QTableView* Tfrmmodelos::dbgridmodelos() const { return ui_->dbgridmodelos; }
QPushButton* Tfrmmodelos::btok() const { return ui_->btok; }
QPushButton* Tfrmmodelos::btvolta() const { return ui_->btvolta; }

void Tfrmmodelos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every model is listed afresh, whatever anyone left on the table.
    models_.close();
    models_.setFilter(QString());
    models_.setFiltered(false);
    models_.open();
    models_.first();
    ui_->dbgridmodelos->setFocus();
}

void Tfrmmodelos::accept()
{
    choice_ = {};
    if (models_.isOpen() && models_.recNo() >= 0) {
        choice_.codigo = models_.asInteger(QStringLiteral("codigo"));
        choice_.descricao = models_.fieldText(QStringLiteral("descricao"));
    }
    QDialog::accept();
}

void Tfrmmodelos::reject()
{
    choice_ = {};
    QDialog::reject();
}

// The close box chooses like "&Ok".
void Tfrmmodelos::closeEvent(QCloseEvent* event)
{
    if (isVisible())
        accept();
    event->accept();
}

ChosenModel buscamodelo(QWidget* parent)
{
    Tfrmmodelos picker(dm().tblgaveta, parent);
    ui().execModal(picker);
    return picker.choice();
}

} // namespace zop::screens
