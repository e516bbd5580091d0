#include "frmcertificados.h"

#include "ui_frmcertificados.h"

#include <QHeaderView>

using zop::CertificateState;
using zop::CertificateSummary;

namespace {

enum Column { Holder, Document, Issuer, From, Until, State };

QColor stateColor(CertificateState state)
{
    switch (state) {
    case CertificateState::Expired:
        return QColor(0xB0, 0x00, 0x00);
    case CertificateState::ExpiresSoon:
        return QColor(0xA0, 0x58, 0x00);
    case CertificateState::Valid:
        break;
    }
    return {};
}

} // namespace

Tfrmcertificados::Tfrmcertificados(const QList<CertificateSummary>& certificates, const QString& current,
                                   const QDateTime& now, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::Tfrmcertificados>())
{
    ui_->setupUi(this);
    QTableWidget* table = ui_->certificados;
    table->setRowCount(int(certificates.size()));
    int currentRow = certificates.isEmpty() ? -1 : 0;
    for (int row = 0; row < certificates.size(); ++row) {
        const CertificateSummary& c = certificates[row];
        const QStringList texts = {c.holder, zop::formatDocument(c.document), c.issuer, zop::certificateDate(c.notBefore),
                                   zop::certificateDate(c.notAfter), stateText(c, now)};
        const QColor color = stateColor(c.stateAt(now));
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (color.isValid())
                item->setForeground(color);
            table->setItem(row, column, item);
        }
        table->item(row, Holder)->setData(Qt::UserRole, c.serial);
        if (!current.isEmpty() && zop::sameSerial(c.serial, current))
            currentRow = row;
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(Holder, QHeaderView::Stretch);
    if (currentRow >= 0)
        table->selectRow(currentRow);
    ui_->lbaviso->setVisible(certificates.isEmpty());
    table->setFocus();

    connect(ui_->btok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btvolta, &QPushButton::clicked, this, &Tfrmcertificados::reject);
    connect(table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

Tfrmcertificados::~Tfrmcertificados() = default;

QTableWidget* Tfrmcertificados::certificados() const { return ui_->certificados; }
QPushButton* Tfrmcertificados::btok() const { return ui_->btok; }
QPushButton* Tfrmcertificados::btvolta() const { return ui_->btvolta; }

QString Tfrmcertificados::selectedSerial() const
{
    const QList<QTableWidgetItem*> selected = ui_->certificados->selectedItems();
    if (selected.isEmpty())
        return {};
    return ui_->certificados->item(selected.first()->row(), Holder)->data(Qt::UserRole).toString();
}

QString Tfrmcertificados::stateText(const CertificateSummary& certificate, const QDateTime& now)
{
    switch (certificate.stateAt(now)) {
    case CertificateState::Expired:
        return QStringLiteral("Vencido");
    case CertificateState::ExpiresSoon:
        return QStringLiteral("Vence ") + zop::expiryPhrase(certificate.daysLeftAt(now));
    case CertificateState::Valid:
        break;
    }
    return QStringLiteral("Válido");
}

void Tfrmcertificados::reject()
{
    ui_->certificados->clearSelection();
    QDialog::reject();
}
