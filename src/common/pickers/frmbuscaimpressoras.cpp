#include "frmbuscaimpressoras.h"

#include "ui_frmbuscaimpressoras.h"

Tfrmbuscaimpressoras::Tfrmbuscaimpressoras(const QStringList& printers, const QString& current,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::Tfrmbuscaimpressoras>())
{
    ui_->setupUi(this);
    ui_->portas->addItems(printers);
    const int row = printers.indexOf(current);
    if (row >= 0 && !current.isEmpty())
        ui_->portas->setCurrentRow(row);
    else
        ui_->portas->setCurrentRow(-1);
    connect(ui_->btok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btvolta, &QPushButton::clicked, this, &Tfrmbuscaimpressoras::reject);
    connect(ui_->portas, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    setFixedSize(size());
}

Tfrmbuscaimpressoras::~Tfrmbuscaimpressoras() = default;

QListWidget* Tfrmbuscaimpressoras::portas() const { return ui_->portas; }
QPushButton* Tfrmbuscaimpressoras::btok() const { return ui_->btok; }
QPushButton* Tfrmbuscaimpressoras::btvolta() const { return ui_->btvolta; }

QString Tfrmbuscaimpressoras::selectedPrinter() const
{
    const QList<QListWidgetItem*> selected = ui_->portas->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void Tfrmbuscaimpressoras::reject()
{
    ui_->portas->clearSelection();
    ui_->portas->setCurrentRow(-1);
    QDialog::reject();
}
