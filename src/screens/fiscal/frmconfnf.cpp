/*
 * Edits the fiscal settings the shop shares and this terminal's way to its certificate, held in
 * two datasets and reached through four binders. load() reopens both datasets, fills the boxes and
 * turns to the page of the certificate kind in use; save() writes the boxes back and closes the
 * window. The status lines, the test e-mail and the SEFAZ test take their entries from the boxes,
 * so they also work on what has not been saved. Typing in a certificate box restarts a timer, and
 * the status is worked out when it runs out.
 */
#include "frmconfnf.h"

#include "common/outsidetext.h"
#include "ui_frmconfnf.h"

#include "common/certificates/certificatestatus.h"
#include "common/guarded.h"
#include "common/numbers.h"
#include "common/pickers.h"
#include "common/network/smtptest.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "data/dmacbr.h"
#include "fiscalbindings.h"
#include "frmconfignf.h"
#include "frmtestasefaz.h"
#include "screens/framework/controls.h"
#include "screens/framework/keys.h"

#include <QTimer>

namespace zop::screens {

namespace {

constexpr int statusPauseMs = 400;

// Sets colour and weight on every call, so a good status clears the red and bold of an earlier
// warning. The normal colour comes from a default palette because the line's own may still be red.
void showStatus(QLabel& line, const CertificateStatus& status)
{
    showOutsideText(line, status.text);
    QPalette p = line.palette();
    p.setColor(QPalette::WindowText, status.warning ? QColor(0xC0, 0, 0) : QPalette().color(QPalette::WindowText));
    line.setPalette(p);
    QFont f = line.font();
    f.setBold(status.warning);
    line.setFont(f);
}

// The timer is a child of `owner`, which deletes it. With `owner` also as the connection's
// context, the action cannot run once the owner is gone.
QTimer* pauseTimer(QObject* owner, std::function<void()> action)
{
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(statusPauseMs);
    QObject::connect(timer, &QTimer::timeout, owner, [action = std::move(action)] { guarded(action); });
    return timer;
}

// The fixed-width fields of `confignf` come back padded with blanks, which
// can therefore be part of no stored value.
QString unpadded(const QString& text)
{
    QString t = text;
    // Takes off trailing blanks only: "  ab  " becomes "  ab", so a password keeps the blanks it
    // begins with.
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

} // namespace

Tfrmconfnf::Tfrmconfnf(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfnf>()),
      confignf_(dm().tblconfignf),
      path_(dm().tblpath),
      regime_(bind(confignf_, fiscal::issuerRegime)),
      certificateAccess_(bind(path_, fiscal::certificateAccess)),
      settings_(bind(confignf_, fiscal::issuerSettings)),
      taxReform_(bind(confignf_, fiscal::taxReform)),
      serialStatusTimer_(pauseTimer(this, [this] { showSerialStatus(); })),
      fileStatusTimer_(pauseTimer(this, [this] { showFileStatus(); }))
{
    // The widgets exist only from here on; the masks, key rules, focus order and connections below
    // all need them.
    ui_->setupUi(this);
    showMaskAs(*this, {QStringLiteral("edtSmtpPass"), QStringLiteral("edtsenhapayer"), QStringLiteral("edtsenha")},
               QLatin1Char('#'));
    attachKeyRules();
    setFocusOrder(*this, fiscal::issuerFocusOrder);

    onClick(ui_->btsalvacli, [this] { save(); });
    onClick(ui_->btvolta, [this] { reject(); });
    onClick(ui_->btconfig, [this] { openSubScreen<Tfrmconfignf>(false); });
    onClick(ui_->btcertificadonfe, [this] { chooseCertificate(); });
    onClick(ui_->bttestaemail, [this] { sendTestEmail(); });
    onClick(ui_->bttestasefaz, [this] { testSefaz(); });

    // start() on a running timer begins the wait again: with keys at 0 and 300 ms, the status is
    // worked out once, at 700 ms.
    auto restart = [](QTimer* timer) { return [timer] { timer->start(); }; };
    connect(ui_->edtserie_certificado_nfe, &QLineEdit::textChanged, this, restart(serialStatusTimer_));
    connect(ui_->edtcertificado_arquivo, &QLineEdit::textChanged, this, restart(fileStatusTimer_));
    connect(ui_->edtsenha, &QLineEdit::textChanged, this, restart(fileStatusTimer_));
}

Tfrmconfnf::~Tfrmconfnf() = default;

void Tfrmconfnf::attachKeyRules()
{
    // Esc in a box is "ESC - Voltar".
    attachBoundRows(ui_->btvolta);
    for (const QString& name : fiscal::issuerIdle)
        showIdleColour(*findControl<QWidget>(*this, name));

    KeyRules retype;
    // The hook hangs on each box in issuerRetypeTaxes, so it can run on leaving a box other than
    // the taxes box it rewrites.
    retype.onLeave.push_back([this] { retypeNationalTaxes(); });
    attachKeys(*this, fiscal::issuerRetypeTaxes, retype);
}

// The datasets are reopened before any binder loads, so the boxes show the rows as they are now
// and not as they were when the window was built.
void Tfrmconfnf::load()
{
    ui_->pgccert->setCurrentIndex(0);
    confignf_.reopen();
    path_.reopen();
    regime_.load();
    certificateAccess_.load();
    settings_.load();

    // Read after the loads above, so that page and cursor follow the stored choice. The page is
    // turned before setFocus() because a box on a hidden page cannot take the focus yet.
    const bool byFile = ui_->rbarquivo->isChecked();
    QLineEdit* first = byFile ? ui_->edtcertificado_arquivo : ui_->edtserie_certificado_nfe;
    ui_->pgccert->setCurrentWidget(byFile ? ui_->tsarquivo : ui_->tsserie);
    first->selectAll();
    first->setFocus();

    taxReform_.load();

    // Shown at once for the stored values; typing refreshes them after a pause.
    serialStatusTimer_->stop();
    fileStatusTimer_->stop();
    showSerialStatus();
    showFileStatus();
}

void Tfrmconfnf::save()
{
    // The three tables of `confignf` form the first step and the one of `path` the second. The
    // window closes only when saveInSteps returns normally.
    saveInSteps({
        {{&regime_, &settings_, &taxReform_}},
        {{&certificateAccess_}},
    });
    accept();
}

void Tfrmconfnf::retypeNationalTaxes()
{
    showText(*ui_->edttrib_nacionais, ajustavalor(ui_->edttrib_nacionais->text()));
}

void Tfrmconfnf::chooseCertificate()
{
    const auto chosen = buscacertificado(dm().appSettings().certificateDatabaseFolder(),
                                         ui_->edtserie_certificado_nfe->text(), this);
    // A store that could not be read is no choice: the serial shown stays.
    if (chosen)
        showText(*ui_->edtserie_certificado_nfe, *chosen);
}

// Judges the serial in the box against the current UTC time, so the line can differ from what the
// stored serial would give.
void Tfrmconfnf::showSerialStatus()
{
    showStatus(*ui_->lbstatus_serie,
               serialCertificateStatus(dm().appSettings().certificateDatabaseFolder(),
                                       ui_->edtserie_certificado_nfe->text(), QDateTime::currentDateTimeUtc()));
}

void Tfrmconfnf::showFileStatus()
{
    showStatus(*ui_->lbstatus_arquivo,
               fileCertificateStatus(ui_->edtcertificado_arquivo->text(), ui_->edtsenha->text(),
                                     QDateTime::currentDateTimeUtc()));
}

// Builds the account from the boxes, so it can be tried before saving. Each text loses its padding
// first, since a blank at the end of a host or password would be taken as part of it.
void Tfrmconfnf::sendTestEmail()
{
    SmtpSettings account;
    account.host = unpadded(ui_->edtSmtpHost->text());
    account.port = unpadded(ui_->edtSmtpPort->text());
    account.user = unpadded(ui_->edtSmtpUser->text());
    account.password = unpadded(ui_->edtSmtpPass->text());
    account.sender = unpadded(ui_->edtemail->text());
    account.ssl = ui_->cbEmailSSL->isChecked();
    account.tls = ui_->cbtls->isChecked();

    // Off while the call waits for its result, so that a second press cannot ask for another
    // message.
    ui_->bttestaemail->setEnabled(false);
    const SmtpTestResult result = sendTestEmailWaiting(account);
    ui_->bttestaemail->setEnabled(true);
    if (result.ok) {
        ui().alerta(QStringLiteral("E-mail de teste enviado para %1 !").arg(account.sender.trimmed()), 0);
        return;
    }
    say(QStringLiteral("O e-mail de teste não foi enviado:\n%1").arg(result.error));
}

// The test uses what the screens hold now, saved or not: the certificate
// page chosen by the radio group, "Operação", and the transmission settings
// in memory.
void Tfrmconfnf::testSefaz()
{
    sefaz::StatusTestSettings settings;
    // Only position 1 selects production; any other, also -1 for no choice, queries homologation.
    settings.environment =
        ui_->cbambiente->currentIndex() == 1 ? sefaz::Environment::Production : sefaz::Environment::Homologation;
    settings.certificate.byFile = ui_->rbarquivo->isChecked();
    settings.certificate.databaseFolder = dm().appSettings().certificateDatabaseFolder();
    // The serial is trimmed, but file name and password go as typed, since blanks can belong to
    // them.
    settings.certificate.serial = ui_->edtserie_certificado_nfe->text().trimmed();
    settings.certificate.file = ui_->edtcertificado_arquivo->text();
    settings.certificate.password = ui_->edtsenha->text();
    const auto& transmission = dmacbr().tblconf_nf().record();
    settings.tlsPosition = transmission.fieldValue(QStringLiteral("NFCE_NFE_TLS_Protocolo")).toInt();
    settings.timeoutMs = transmission.fieldValue(QStringLiteral("TimeOut")).toInt();
    settings.extraRootsFolder = dm().appSettings().sefazRootsFolder();

    auto& shop = dm().tblsistema;
    // Reopened so that the UF comes from the current row. With no row it stays empty, and the
    // dialog then lets the operator choose the state.
    shop.close();
    shop.open();
    const QString shopUf = shop.isEmpty() ? QString() : shop.fieldText(QStringLiteral("uf"));

    Tfrmtestasefaz test(settings, shopUf, this);
    ui().execModal(test);
}

} // namespace zop::screens
