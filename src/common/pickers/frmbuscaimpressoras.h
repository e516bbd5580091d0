#pragma once

#include "common/printers.h"

#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace Ui {
class Tfrmbuscaimpressoras;
}

// The printer picker: the printers the printing system lists, the default
// one marked and the current one selected; when the printing system does
// not answer, an empty list and a line that says why. "ENTER - Ok" (Enter)
// or a double click keeps the selection; "ESC - Voltar" (Esc) clears it.
class Tfrmbuscaimpressoras : public QDialog {
    Q_OBJECT
public:
    Tfrmbuscaimpressoras(const zop::PrinterList& printers, const QString& current, QWidget* parent = nullptr);
    ~Tfrmbuscaimpressoras() override;

    QListWidget* portas() const;
    QPushButton* btok() const;
    QPushButton* btvolta() const;
    // Why the list is empty when the printing system does not answer; hidden otherwise.
    QLabel* lbaviso() const;
    // The printer name of a line, without the default's mark.
    static QString printerName(int row, const QListWidget& list);
    // The selected line's name; "" when none.
    QString selectedPrinter() const;

public slots:
    // Every way out other than "ENTER - Ok" and the double click clears the choice.
    void reject() override;

private:
    std::unique_ptr<Ui::Tfrmbuscaimpressoras> ui_;
};

// How the default printer's line reads: its name and this mark.
QString defaultPrinterMark();
