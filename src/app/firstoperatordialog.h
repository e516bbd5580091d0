#pragma once

#include "common/uiservices.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zop {

// Asked once, when a new shop's database is created from the program: the
// operator who will hold the right to open every settings area. Code and
// password type in capitals, as the login boxes do; the password twice.
class FirstOperatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstOperatorDialog(QWidget* parent = nullptr);

    NewOperator newOperator() const;
    // Why what is typed cannot be used yet ("" when it can).
    QString problem() const;

    QLineEdit* code() const { return code_; }
    QLineEdit* name() const { return name_; }
    QLineEdit* password() const { return password_; }
    QLineEdit* again() const { return again_; }

private:
    void tryAccept();

    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* again_;
    QLabel* problem_;
};

} // namespace zop
