#pragma once

#include "common/certificates/certificatesummary.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTableWidget;

namespace Ui {
class Tfrmcertificados;
}

// The certificate chooser: one read-only line per personal certificate with
// its holder, CNPJ/CPF, issuer and validity; expired and expiring ones are
// marked. "ENTER - Ok" (Enter) or a double click keeps the chosen line;
// "ESC - Voltar" (Esc) and the close box leave nothing chosen.
class Tfrmcertificados : public QDialog {
    Q_OBJECT
public:
    // `current` (a serial number) is selected when listed, else the first line.
    Tfrmcertificados(const QList<zop::CertificateSummary>& certificates, const QString& current,
                     const QDateTime& now, QWidget* parent = nullptr);
    ~Tfrmcertificados() override;

    QTableWidget* certificados() const;
    QPushButton* btok() const;
    QPushButton* btvolta() const;
    // The chosen certificate's serial number; "" when none.
    QString selectedSerial() const;

    // The text of the "Situação" column for a certificate.
    static QString stateText(const zop::CertificateSummary& certificate, const QDateTime& now);

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::Tfrmcertificados> ui_;
};
