#pragma once

#include <QDialog>
#include <memory>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace Ui {
class Tfrmbuscapasta;
}

// The folder picker: a tree of the computer's folders. "&OK" takes the
// selected folder, "ESC - Cancelar" (or Esc) empties the choice, the close
// box leaves it as it was given.
class Tfrmbuscapasta : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscapasta(QWidget* parent = nullptr);
    ~Tfrmbuscapasta() override;

    QString pasta_selecionada;

    QTreeView* selecao() const;
    QPushButton* btok() const;
    QPushButton* btcancela() const;
    QFileSystemModel* model() const { return model_; }
    // The folder the tree has selected, with the system's separators; "" when none.
    QString selectedFolder() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btokClick();
    void btcancelaClick();

    std::unique_ptr<Ui::Tfrmbuscapasta> ui_;
    QFileSystemModel* model_;
};
