/*
 * Edits the stored location of the database and can try it out before it is kept. The bindings
 * table links boxes and fields: load fills the boxes from the store, and save writes them back
 * through saveAll. Saving and the test button share testLocation, which reads the boxes and not
 * the stored row. The server search only fills boxes, so its result still has to be saved.
 */
#include "frmbd.h"

#include "ui_frmbd.h"

#include "buscaservidor.h"
#include "databasebindings.h"
#include "common/guarded.h"
#include "common/responsive.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "data/schema.h"
#include "screens/framework/keys.h"

#include <QStyle>

namespace zop::screens {

namespace {

// What an empty server box gets after a search found a server.
const QString defaultDatabase = QStringLiteral("tr71-k");
const QString defaultUser = QStringLiteral("ygmyb5");

const QString connectionAlert = QStringLiteral("Não é possível conectar o BD !!");

void fillWhenEmpty(QLineEdit& edit, const QString& value)
{
    // Only a truly empty box is filled; one holding a single space counts as typed and stays.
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
    // Comes after setupUi, which creates the button passed here and the boxes that the bindings
    // name.
    attachBoundRows(ui_->btvolta, f3);
    setFocusOrder(*this, database::focusOrder);

    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btvolta, [this] { reject(); });
    onClick(ui_->btbuscabd, [this] { searchServer(); });
    onClick(ui_->bttestar, [this] { testConnection(); });

    setFixedSize(sizeHint());
}

// Defined here because the header only declares Ui::Tfrmbd, and unique_ptr needs the full type to
// delete it.
Tfrmbd::~Tfrmbd() = default;

void Tfrmbd::load()
{
    // Reopened first, so that loadAll fills the boxes from fresh rows.
    path_.reopen();
    loadAll();
    ui_->edtipserver->setFocus();
}

void Tfrmbd::save()
{
    // A local folder is saved without being tried; only a server location goes through the test.
    if (!ui_->cblocal->isChecked()) {
        // A bad value stops the save, naming its box, before the server is asked.
        for (const Binder* binder : binders())
            binder->collect();
        const db::ConnectionReport report = testLocation();
        if (!report.ok) {
            ui().beep();
            // When the operator declines, the return comes before saveAll: nothing is stored and
            // the dialog stays open for a correction.
            if (!ui().alerta(connectionAlert + QLatin1Char('\n') + report.text + QStringLiteral("\nSalvar mesmo assim ?!"), 1))
                return;
        }
    }
    saveAll(&dm().dbdados);
    // Closed as saved, not as cancelled: the caller learns the location changed.
    accept();
}

void Tfrmbd::searchServer()
{
    const QString server = buscaservidor();
    // Empty means that nothing was found or the search was cancelled; every box then keeps its
    // content.
    if (server.isEmpty())
        return;
    showText(*ui_->edtipserver, server);
    // Clearing the switch makes testLocation and save treat the location as a server, not as a
    // folder.
    ui_->cblocal->setChecked(false);
    fillWhenEmpty(*ui_->edtbancoserver, defaultDatabase);
    fillWhenEmpty(*ui_->edtusuarioserver, defaultUser);
    fillWhenEmpty(*ui_->edtpwserver, dm().appSettings().defaultServerPassword());
}

db::ConnectionReport Tfrmbd::testLocation() const
{
    if (ui_->cblocal->isChecked()) {
        // The text is copied here because the lambda runs off the window's thread, where widgets
        // must not be touched. The server branch copies its whole location for the same reason.
        const QString folder = ui_->edtdados->text();
        return runResponsive([folder] { return db::testFolder(folder); });
    }
    db::ServerLocation where;
    where.host = ui_->edtipserver->text().trimmed();
    const QString port = ui_->edtportaserver->text();
    // An empty port box is tried as 5432. A port that serverPort refuses becomes a failed report,
    // so callers handle it like a refused connection and no server is contacted.
    try {
        where.port = db::serverPort(port.isEmpty() ? QLatin1String(database::defaultServerPort) : port);
    } catch (const db::ConnectionError& e) {
        return {false, e.problem(), e.sentence()};
    }
    where.user = ui_->edtusuarioserver->text();
    where.password = ui_->edtpwserver->text();
    where.database = ui_->edtbancoserver->text();
    return runResponsive([where] { return db::testServer(where); });
}

void Tfrmbd::testConnection()
{
    const db::ConnectionReport report = testLocation();
    if (!report.ok)
        ui().beep();
    // A success shows the report's own text; a failure puts the general sentence on the line above
    // it.
    ui().alerta(report.ok ? report.text : connectionAlert + QLatin1Char('\n') + report.text, 0);
}

} // namespace zop::screens
