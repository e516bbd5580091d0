#pragma once

#include <QDialog>
#include <memory>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace Ui {
class Tfrmbuscapasta;
}

// The folder picker: a tree of the computer's folders, opened on the folder
// given (its nearest existing parent when it does not exist yet) or on the
// home folder, expanded. "&OK" takes the selected folder, "ESC - Cancelar"
// (or Esc) empties the choice, the close box leaves it as it was given;
// "Nova pasta" makes a folder inside the selected one and selects it.
class Tfrmbuscapasta : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscapasta(QWidget* parent = nullptr);
    ~Tfrmbuscapasta() override;

    QString pasta_selecionada;

    QTreeView* selecao() const;
    QPushButton* btok() const;
    QPushButton* btcancela() const;
    QPushButton* btnovapasta() const;
    QFileSystemModel* model() const { return model_; }
    // The folder the tree has selected, with the system's separators; "" when none.
    QString selectedFolder() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btokClick();
    void btcancelaClick();
    void btnovapastaClick();
    void openOn(const QString& folder);

    QString proposedName_; // the given folder's first missing part, for "Nova pasta"
    std::unique_ptr<Ui::Tfrmbuscapasta> ui_;
    QFileSystemModel* model_;
};
