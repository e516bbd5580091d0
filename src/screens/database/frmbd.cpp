#include "frmbd.h"

#include "ui_frmbd.h"

#include "buscaservidor.h"
#include "databasebindings.h"
#include "common/guarded.h"
#include "data/dm.h"
#include "data/schema.h"
#include "screens/framework/keys.h"

#include <QStyle>

namespace zop::screens {

namespace {

// What an empty server box gets after a search found a server.
const QString defaultDatabase = QStringLiteral("tr71-k");
const QString defaultUser = QStringLiteral("ygmyb5");

void fillWhenEmpty(QLineEdit& edit, const QString& value)
{
    if (edit.text().isEmpty())
        showText(edit, value);
}

} // namespace

Tfrmbd::Tfrmbd(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmbd>()),
      path_(dm().tblpath)
{
    bind(path_, database::location);
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->btbuscabd->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                             style()->standardIcon(QStyle::SP_FileDialogContentsView)));

    // F3 in any edit toggles the local switch.
    KeyRules f3;
    f3.functionKeys.emplace_back(Qt::Key_F3, [this] { ui_->cblocal->toggle(); });
    attachBoundRows(ui_->btvolta, f3);
    setFocusOrder(*this, database::focusOrder);

    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btvolta, [this] { reject(); });
    onClick(ui_->btbuscabd, [this] { searchServer(); });

    setFixedSize(sizeHint());
}

Tfrmbd::~Tfrmbd() = default;

void Tfrmbd::load()
{
    path_.reopen();
    loadAll();
    ui_->edtipserver->setFocus();
}

void Tfrmbd::save()
{
    saveAll(&dm().dbdados);
    // Closed as saved, not as cancelled: the caller learns the location changed.
    accept();
}

void Tfrmbd::searchServer()
{
    const QString server = buscaservidor();
    if (server.isEmpty())
        return;
    showText(*ui_->edtipserver, server);
    ui_->cblocal->setChecked(false);
    fillWhenEmpty(*ui_->edtbancoserver, defaultDatabase);
    fillWhenEmpty(*ui_->edtusuarioserver, defaultUser);
    fillWhenEmpty(*ui_->edtpwserver, dm().appSettings().defaultServerPassword());
}

} // namespace zop::screens
