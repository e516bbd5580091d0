#pragma once

#include "common/uiservices.h"

#include <QDialog>

class QLineEdit;

namespace zop {

// "Database Login": offered when the database server refuses the user or
// password of the settings record. What is typed serves one connection.
class DatabaseLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatabaseLoginDialog(const DatabaseLogin& proposed, QWidget* parent = nullptr);

    DatabaseLogin login() const;

    QLineEdit* database() const { return database_; }
    QLineEdit* user() const { return user_; }
    QLineEdit* password() const { return password_; }

private:
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* password_;
};

} // namespace zop
