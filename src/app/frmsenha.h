#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tfrmsenha;
}
class QLineEdit;
class QPushButton;

namespace zop {

// The login window of one authorization: an operator code and password,
// or a scanned badge. One attempt per window: the check closes it.
class Tfrmsenha : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsenha(QWidget* parent = nullptr);
    ~Tfrmsenha() override;

    int acesso = 0;          // the access right asked for
    bool autorizado = false; // result
    int quem = 0;            // funcion.codigo of the authorized operator
    QString nomequem;        // funcion.nome of the authorized operator

    QLineEdit* edtuser() const;
    QLineEdit* edtsenha() const;
    QPushButton* btok() const;
    QPushButton* btcancela() const;

    // "ENTER - Ok": checks the code and password against funcion and acessos.
    void btokClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool boxKeyPress(QLineEdit* box, int key);
    void enterPressed(QLineEdit* box);
    // Badge login: the code in edtuser is a badge when it starts with "56"
    // and is a valid GTIN; true when it was one (and has been handled).
    bool badgeLogin();

    std::unique_ptr<Ui::Tfrmsenha> ui_;
};

} // namespace zop
