#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zop::screens::transfer {

class TerminalImport;

// Copies this terminal's settings to a file, or another terminal's from a
// file to this one: the file's values are first compared with what is
// stored, screen by screen and field by field, and only the screens ticked
// are written; the fields that identify this terminal only when ticked.
class Tfrmcopiaterminal : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcopiaterminal(QWidget* parent = nullptr);
    ~Tfrmcopiaterminal() override;

    // Columns of the comparison.
    enum Column { CaptionColumn, CurrentColumn, ImportedColumn };

private:
    void chooseFile();
    void exportFile();
    void compare();
    void apply();
    void showComparison();
    bool chosen(const QString& screen, const QString& key) const;

    QLineEdit* edtarquivo_;
    QLineEdit* edtsenha_;
    QLineEdit* edtconfirmasenha_;
    QPushButton* btaplicar_;
    QTreeWidget* trvcomparacao_;
    QLabel* lbavisos_;
    std::unique_ptr<TerminalImport> import_;
};

// Opens it modally through the UI services.
void openTerminalCopy(QWidget* parent);

} // namespace zop::screens::transfer
