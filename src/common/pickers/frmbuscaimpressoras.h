#pragma once

#include <QDialog>
#include <memory>

class QListWidget;
class QPushButton;

namespace Ui {
class Tfrmbuscaimpressoras;
}

// The printer picker: the printers the printing system lists, the current
// one selected. "ENTER - Ok" (Enter) or a double click keeps the selection;
// "ESC - Voltar" (Esc) clears it.
class Tfrmbuscaimpressoras : public QDialog {
    Q_OBJECT
public:
    Tfrmbuscaimpressoras(const QStringList& printers, const QString& current, QWidget* parent = nullptr);
    ~Tfrmbuscaimpressoras() override;

    QListWidget* portas() const;
    QPushButton* btok() const;
    QPushButton* btvolta() const;
    // The selected line's name; "" when none.
    QString selectedPrinter() const;

public slots:
    // Every way out other than "ENTER - Ok" and the double click clears the choice.
    void reject() override;

private:
    std::unique_ptr<Ui::Tfrmbuscaimpressoras> ui_;
};
