#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tfrmselecionabd;
}

namespace zop::screens {

// The choice among the database servers a search found. Enter acts as
// "ENTER - Ok", Esc as "ESC - Cancelar"; Ok with no line chosen cancels.
class Tfrmselecionabd : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmselecionabd(QWidget* parent = nullptr);
    ~Tfrmselecionabd() override;

    void setServers(const QStringList& servers);
    QString servidor;

    void reject() override;

private:
    void btokClick();

    std::unique_ptr<Ui::Tfrmselecionabd> ui_;
};

} // namespace zop::screens
