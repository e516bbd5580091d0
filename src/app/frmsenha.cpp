/*
 * Asks for an operator's code and password, or a scanned badge, and checks them against the right
 * in acesso, which the caller sets before the window runs. Enter travels from eventFilter()
 * through boxKeyPress() to enterPressed(), which tries the code as a badge before it falls back to
 * the plain check. Both ways end in btokClick(), which fills autorizado, quem and nomequem and
 * closes the window.
 */
#include "frmsenha.h"

#include "ui_frmsenha.h"

#include "common/gtin.h"
#include "common/guarded.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "screens/framework/keys.h"

#include <QKeyEvent>

namespace zop {

namespace {

// The same rows as the historic statement; the code, the password and the
// right are bound, so quotes or SQL typed into the boxes only fail to match.
const QString loginSql = QStringLiteral(
    "select funcion.codigo,funcion.nome,acessos.acesso from funcion,acessos"
    " where acessos.codigo=funcion.codigo and acesso=? and funcion.codenome=? and funcion.senha=?");

} // namespace

Tfrmsenha::Tfrmsenha(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::Tfrmsenha>())
{
    ui_->setupUi(this);
    setFixedSize(size());
    screens::KeyRules boxes;
    boxes.highlight = true;
    boxes.upperCase = true;
    boxes.swallow = screens::enterEscDoubleQuote;
    screens::attachKeys(*this, {QStringLiteral("edtuser"), QStringLiteral("edtsenha")}, boxes);
    // Installed last, so it sees Enter, Esc, Up and Down first.
    ui_->edtuser->installEventFilter(this);
    ui_->edtsenha->installEventFilter(this);
    onClick(ui_->btok, [this] { btokClick(); });
    connect(ui_->btcancela, &QPushButton::clicked, this, &QDialog::reject);
    ui_->edtuser->setFocus();
}

Tfrmsenha::~Tfrmsenha() = default;

QLineEdit* Tfrmsenha::edtuser() const { return ui_->edtuser; }
QLineEdit* Tfrmsenha::edtsenha() const { return ui_->edtsenha; }
QPushButton* Tfrmsenha::btok() const { return ui_->btok; }
QPushButton* Tfrmsenha::btcancela() const { return ui_->btcancela; }

// An empty box counts as a refusal without asking the database. The window closes on either
// outcome, so the caller reads the result from the dialog code or from autorizado.
void Tfrmsenha::btokClick()
{
    const QString user = ui_->edtuser->text();
    const QString senha = ui_->edtsenha->text();
    if (!user.isEmpty() && !senha.isEmpty()) {
        db::Query& qru = dm().qru;
        qru.setSql(loginSql);
        // The values fill the question marks by position, so this order must follow loginSql:
        // right, code, password.
        qru.addBindValue(acesso);
        qru.addBindValue(user);
        qru.addBindValue(senha);
        qru.open();
        qru.first();
        if (!qru.eof() && !qru.isNull(QStringLiteral("codigo"))) {
            autorizado = true;
            quem = int(qru.asInteger(QStringLiteral("codigo")));
            nomequem = qru.fieldText(QStringLiteral("nome"));
        }
        // The query belongs to the data module and not to this window, so it is closed whether or
        // not a row was found.
        qru.close();
    }
    done(autorizado ? Accepted : Rejected);
}

// The return value says that the code was a badge, not that the login succeeded: an unknown badge
// also gives true, which keeps enterPressed() from running the plain check on it.
bool Tfrmsenha::badgeLogin()
{
    const QString code = ui_->edtuser->text();
    if (!code.startsWith(QLatin1String("56")) || !validagtin(code))
        return false;
    db::TableDataset& tblfunc = dm().tblfunc;
    // The table is shared through the data module; a filter left on it could hide the badge's row
    // from locate().
    tblfunc.close();
    tblfunc.setFilter(QString());
    tblfunc.setFiltered(false);
    tblfunc.open();
    if (tblfunc.locate(QStringLiteral("id"), code)) {
        // The badge only supplies the code and password; going through btokClick() makes it pass
        // the same test of the access right as typed ones.
        ui_->edtuser->setText(tblfunc.fieldText(QStringLiteral("codenome")));
        ui_->edtsenha->setText(tblfunc.fieldText(QStringLiteral("senha")));
        btokClick();
    } else {
        // Unlike a failed btokClick(), an unknown badge leaves the window open with empty boxes
        // for another scan.
        ui().beep();
        ui().alerta(QStringLiteral("Usuário não encontrado !"), 0);
        ui_->edtuser->clear();
        ui_->edtsenha->clear();
        ui_->edtuser->setFocus();
    }
    return true;
}

void Tfrmsenha::enterPressed(QLineEdit* box)
{
    if (box == ui_->edtuser) {
        // The focus moves before the badge test, because an unknown badge puts it back on edtuser.
        ui_->edtsenha->setFocus();
        badgeLogin();
        return;
    }
    // A badge left in the code box decides on its own; otherwise this is "ENTER - Ok".
    if (!badgeLogin())
        btokClick();
}

bool Tfrmsenha::boxKeyPress(QLineEdit* box, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded([&] { enterPressed(box); });
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
        screens::moveFocus(box, false);
        return true;
    case Qt::Key_Down:
        screens::moveFocus(box, true);
        return true;
    default:
        return false;
    }
}

bool Tfrmsenha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == ui_->edtuser || watched == ui_->edtsenha)) {
        if (boxKeyPress(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zop
