#include "databaselogindialog.h"

#include "entermoveson.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zop {

DatabaseLoginDialog::DatabaseLoginDialog(const DatabaseLogin& proposed, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Database Login"));

    database_ = new QLineEdit(proposed.database, this);
    database_->setObjectName(QStringLiteral("edtdatabase"));
    database_->setReadOnly(true);
    user_ = new QLineEdit(proposed.user, this);
    user_->setObjectName(QStringLiteral("edtuser"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("edtpassword"));
    password_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Banco de dados:"), database_);
    form->addRow(QStringLiteral("Usuário:"), user_);
    form->addRow(QStringLiteral("Senha:"), password_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new EnterMovesOn({database_, user_, password_}, buttons->button(QDialogButtonBox::Ok), this);

    (proposed.user.isEmpty() ? user_ : password_)->setFocus();
}

DatabaseLogin DatabaseLoginDialog::login() const
{
    return {database_->text(), user_->text(), password_->text()};
}

} // namespace zop
