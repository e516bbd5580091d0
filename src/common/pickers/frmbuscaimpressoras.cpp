#include "frmbuscaimpressoras.h"

#include "common/outsidetext.h"
#include "ui_frmbuscaimpressoras.h"

QString defaultPrinterMark()
{
    return QStringLiteral(" (padrão)");
}

Tfrmbuscaimpressoras::Tfrmbuscaimpressoras(const zop::PrinterList& printers, const QString& current,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::Tfrmbuscaimpressoras>())
{
    ui_->setupUi(this);
    int selected = -1;
    for (const zop::PrinterEntry& printer : printers.printers) {
        // The name itself travels with the line, so the mark never becomes part of it.
        auto* item = new QListWidgetItem(printer.isDefault ? printer.name + defaultPrinterMark() : printer.name,
                                         ui_->portas);
        item->setData(Qt::UserRole, printer.name);
        if (printer.isDefault) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setToolTip(QStringLiteral("Impressora padrão deste computador"));
        }
        if (selected < 0 && !current.isEmpty() && printer.name == current)
            selected = ui_->portas->count() - 1;
    }
    ui_->portas->setCurrentRow(selected);
    zop::showOutsideText(*ui_->lbaviso, printers.unavailable);
    ui_->lbaviso->setVisible(!printers.unavailable.isEmpty());
    connect(ui_->btok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btvolta, &QPushButton::clicked, this, &Tfrmbuscaimpressoras::reject);
    connect(ui_->portas, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    setFixedSize(size());
}

Tfrmbuscaimpressoras::~Tfrmbuscaimpressoras() = default;

QListWidget* Tfrmbuscaimpressoras::portas() const { return ui_->portas; }
QPushButton* Tfrmbuscaimpressoras::btok() const { return ui_->btok; }
QPushButton* Tfrmbuscaimpressoras::btvolta() const { return ui_->btvolta; }
QLabel* Tfrmbuscaimpressoras::lbaviso() const { return ui_->lbaviso; }

QString Tfrmbuscaimpressoras::printerName(int row, const QListWidget& list)
{
    const QListWidgetItem* item = list.item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString Tfrmbuscaimpressoras::selectedPrinter() const
{
    const QList<QListWidgetItem*> selected = ui_->portas->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void Tfrmbuscaimpressoras::reject()
{
    ui_->portas->clearSelection();
    ui_->portas->setCurrentRow(-1);
    QDialog::reject();
}
