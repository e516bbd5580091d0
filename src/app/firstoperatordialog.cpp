#include "firstoperatordialog.h"

#include "common/outsidetext.h"
#include "data/provisioning.h"
#include "entermoveson.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zop {

namespace {

QLineEdit* capitalsBox(QWidget* parent, const char* name, int limit, bool masked)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(limit);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const int cursor = box->cursorPosition();
        box->setText(text.toUpper());
        box->setCursorPosition(cursor);
    });
    return box;
}

} // namespace

FirstOperatorDialog::FirstOperatorDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Primeiro operador"));
    code_ = capitalsBox(this, "edtcodigo", db::operatorCodeWidth(), false);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edtnome"));
    name_->setMaxLength(30);
    password_ = capitalsBox(this, "edtsenha", db::operatorCodeWidth(), true);
    again_ = capitalsBox(this, "edtsenha2", db::operatorCodeWidth(), true);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lbproblema"));
    problem_->setStyleSheet(QStringLiteral("color: red;"));

    auto* intro = new QLabel(QStringLiteral("O banco de dados novo precisa de um operador com acesso a todas as configurações."), this);
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Código:"), code_);
    form->addRow(QStringLiteral("Nome:"), name_);
    form->addRow(QStringLiteral("Senha:"), password_);
    form->addRow(QStringLiteral("Repita a senha:"), again_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btok"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstOperatorDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    new EnterMovesOn({code_, name_, password_, again_}, buttons->button(QDialogButtonBox::Ok), this);
    code_->setFocus();
}

NewOperator FirstOperatorDialog::newOperator() const
{
    return {code_->text().trimmed(), name_->text().trimmed(), password_->text()};
}

QString FirstOperatorDialog::problem() const
{
    if (code_->text().trimmed().isEmpty())
        return QStringLiteral("Informe o código do operador.");
    if (password_->text().isEmpty())
        return QStringLiteral("Informe a senha.");
    if (password_->text() != again_->text())
        return QStringLiteral("As duas senhas não são iguais.");
    return {};
}

void FirstOperatorDialog::tryAccept()
{
    const QString why = problem();
    showOutsideText(*problem_, why);
    if (why.isEmpty())
        accept();
}

} // namespace zop
