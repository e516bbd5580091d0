// The issuer screen worked as an operator works it, on a folder database
// and on a database server, read back with plain SQL; its certificate
// chooser over a throwaway NSS database, its status lines over real
// certificates and its e-mail test against an SMTP server on 127.0.0.1.
#include "../../common/certificatefactory.h"
#include "common/workingfolder.h"
#include "data/dmacbr.h"
#include "screens/fiscal/frmconfnf.h"
#include "screens/registry.h"
#include "support/roundtrip.h"
#include "support/shop.h"
#include "support/sefaz/sefazpeer.h"
#include "support/smtp/smtppeer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <QTest>
#include <QToolButton>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmconfnf;

// Lets a `SmtpPeer::Behaviour` travel in a QVariant, which is how `testEmail_data` hands its
// column to QFETCH in `testEmail`. The macro specialises a Qt template, so it has to stand at
// global scope, ahead of the anonymous namespace and of the first use.
Q_DECLARE_METATYPE(SmtpPeer::Behaviour)

namespace {

// Windows' clInactiveBorder, the idle colour of the edit boxes.
const QColor idle(0xF4, 0xF7, 0xFC);

// One confignf record holding the given fields.
void addConfignf(Shop& shop, const QVariantMap& fields)
{
    // One placeholder per field. A QVariantMap returns `keys()` and `values()` in the same key
    // order, so names and values pair up however the caller wrote them: {operacao: 1, crt: 2}
    // becomes "insert into confignf (crt,operacao) values (?,?)" with 2, 1. Only the values are
    // bound; the names go into the statement as text. The map must not be empty, as "() values ()"
    // is no valid insert here.
    QStringList marks(fields.size(), "?");
    shop.systemSql(QString("insert into confignf (%1) values (%2)").arg(fields.keys().join(","), marks.join(",")),
                   fields.values());
}

// Controls the tab chain reaches, from the first listed, as Tab moves on.
QStringList tabChain(QWidget& form, const QString& from, int count)
{
    // `from` must name an existing child, since it is used without a null check. It counts as the
    // first stop whatever its own focus policy, and the filter below applies to the widgets after
    // it.
    QStringList names;
    QWidget* w = form.findChild<QWidget*>(from);
    names << w->objectName();
    // Ends after `count` names or after one turn of the ring, whichever comes first. A result
    // shorter than `count` therefore means that the form has fewer stops than the caller expected.
    while (names.size() < count) {
        w = w->nextInFocusChain();
        // The focus chain is a ring. Without this exit a form with fewer than `count` stops would
        // be walked for ever.
        if (w->objectName() == from)
            break;
        // `nextInFocusChain()` also returns labels, containers and hidden widgets, so the
        // conditions for a real Tab stop are tested by hand. `isVisibleTo` drops the boxes of a
        // tab page that is not in front, and a widget with a focus proxy is left out because the
        // focus goes to the proxy.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&form) && w->isEnabled() && !w->focusProxy())
            names << w->objectName();
    }
    return names;
}

// Names the NSS database folder in the settings file the shop reads. `certificateChooser` calls it
// once before the form opens and once with the form already on screen, to take the database away.
void useCertificateFolder(Shop& shop, const QString& folder)
{
    // The QSettings object lives only for this function: its destructor writes pending changes
    // out, so the file holds the new folder when the caller goes on.
    QSettings ini(shop.dm().appSettings().fileName(), QSettings::IniFormat);
    ini.setValue("Certificados/PastaNSS", folder);
}

// The chooser's rows, as "holder / state", and the row of a holder.
QStringList chooserRows(QDialog& dialog)
{
    // Takes the first table found in the dialog, by type and not by name. Column 0 is read as the
    // holder and column 5 as the state; both cells need an item in each row, or `text()` is called
    // on a null pointer.
    auto* table = dialog.findChild<QTableWidget*>();
    QStringList rows;
    // Goes by table order, so an index in the returned list is also the row number that
    // `chooseRow` expects.
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + " / " + table->item(row, 5)->text();
    return rows;
}

// Picks a row by its zero-based number and confirms with `btok`. It is meant to be called from a
// modal handler, while the chooser is open.
void chooseRow(QDialog& dialog, int row)
{
    // The selection has to come before the click, because the dialog takes its choice from the
    // selected row.
    dialog.findChild<QTableWidget*>()->selectRow(row);
    click(dialog, "btok");
}

// An issuer's PFX file and a loopback stand-in for the authorizer whose
// authority is trusted through a roots folder, as an installer sets them up.
struct SefazStandIn {
    // Declared first because the two factories below build their paths from it, and members are
    // initialised in declaration order. Destruction runs the other way, so the peer goes before
    // the folder that holds its certificate and key.
    QTemporaryDir dir;
    // Two separate authorities: this one signs the shop's certificate, the next one the server's.
    // Each side of the TLS connection is thus checked against the other side's authority, and
    // mixing up the two files makes the handshake fail.
    CertificateFactory issuers{dir.filePath("emissores")};
    CertificateFactory server{dir.filePath("servidor")};
    // Null until `make()` has started the server, so `pointAt` and any look at `peer` must come
    // after a successful `make()`.
    std::unique_ptr<SefazPeer> peer;

    // Creates the certificates, publishes the server's authority and starts the peer, in that
    // order because each step uses files of the one before. Returns an empty string on success and
    // otherwise a text naming what failed, which the tests show as their failure message.
    QString make()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The folders have to be there before certificates are written into them, and QFile::copy
        // creates no missing folder. `mkpath` also succeeds when a folder already exists.
        if (!QDir().mkpath(dir.filePath("emissores")) || !QDir().mkpath(dir.filePath("servidor"))
            || !QDir().mkpath(dir.filePath("raizes")))
            return "mkdir";
        // The `||` chain stops at the first failure, so the certificate is made only once there is
        // an authority to sign it, and the PFX is exported only from a finished certificate. The
        // validity starts a day back, so the certificate is already valid when the test uses it.
        if (!issuers.makeAuthority("AC EMISSORES TESTE")
            || !issuers.makeCertificate("emissor", "LOJA TESTE LTDA:12345678000195", "1A2B", now.addDays(-1),
                                        now.addYears(1))
            || !issuers.exportPkcs12("emissor", "emissor.pfx", "s3nha"))
            return issuers.error();
        // The server's certificate comes from its own factory, so `server.error()` is the text to
        // report here and not that of `issuers`.
        if (!server.makeAuthority("AC SERVIDOR TESTE") || !server.issueServerCertificate("servidor"))
            return server.error();
        // Only the authority's certificate goes into the roots folder, not its key. QFile::copy
        // does not overwrite, so `make()` works once per object.
        if (!QFile::copy(server.path("ac.crt"), dir.filePath("raizes/ac.crt")))
            return "copy";
        // The server shows its own certificate and checks the client's against the issuers'
        // authority. That is what lets `sefazTest` read the shop's common name back from the peer.
        SefazPeer::Options options;
        options.certificateFile = server.path("servidor.crt");
        options.keyFile = server.path("servidor.key");
        options.clientAuthorityFile = issuers.path("ac.crt");
        peer = std::make_unique<SefazPeer>(options);
        // Creating the peer does not prove that it got its port, so the listening state decides
        // between the empty string and the peer's error.
        return peer->listening() ? QString() : peer->error();
    }

    // The shop's settings file sends `uf`'s test here.
    void pointAt(Shop& shop, const QString& uf) const
    {
        // The address is stored under one key per state, for instance "SEFAZ/StatusServico_SP", so
        // a test of another state does not reach this peer. As in `useCertificateFolder`, the
        // values are on disk when the function returns.
        QSettings ini(shop.dm().appSettings().fileName(), QSettings::IniFormat);
        ini.setValue("SEFAZ/StatusServico_" + uf, peer->url());
        ini.setValue("SEFAZ/PastaRaizes", dir.filePath("raizes"));
    }
};

// The eighteen stops that both certificate pages share, starting at `edtSmtpHost`; `focusOrder`
// adds the boxes of the visible page and the last four controls. A new Tab stop between two of
// these shifts the rest, so it has to be entered here at its place.
const QStringList issuerFocusOrder{
    "edtSmtpHost", "edtSmtpPort", "edtemail", "edtSmtpUser", "edtSmtpPass", "edtcc",
    "cbEmailSSL", "cbtls", "cbenviar", "edthostncm", "btsalvacli", "btvolta",
    "cbcrt", "cbambiente", "edttrib_nacionais", "btconfig", "rbnumeroserie", "rbarquivo",
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` supplies the rows for the
// slot of the same name. The tests share no members: each builds its own shop or terminal and then
// the form, in that order, so that the form finds its data when it is constructed and is destroyed
// before the shop it uses. The screen's questions, errors and dialogs are answered and recorded
// through `shop.ui`.
class TstFrmconfnf : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, when the test's local forms are
    // already destroyed. A window still visible here was therefore left by something other than
    // those locals.
    void cleanup()
    {
        // `topLevelWidgets()` also lists hidden windows, so only visible ones count as a failure.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    // Compares wording and structure only, so it needs a terminal but no database, and the form is
    // constructed without being shown.
    void controlsAsDocumented()
    {
        TestTerminal terminal;
        Tfrmconfnf form;
        QCOMPARE(form.windowTitle(), QString("Configurações básicas da NF"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("Configurações gerais para documentos fiscais eletrônicos"));
        QCOMPARE(items(child<QComboBox>(form, "cbcrt")),
                 QStringList({"1 - Simples Nacional", "2 - Simples Nacional - Excesso de sublimite da receita bruta",
                              "3 - Regime normal"}));
        QCOMPARE(items(child<QComboBox>(form, "cbambiente")), QStringList({"Homologação", "Produção"}));
        // A list that cannot be typed into can only yield one of its items, and the tests below
        // rely on the stored number being the position of an item.
        for (const char* list : {"cbcrt", "cbambiente"})
            QVERIFY2(!child<QComboBox>(form, list)->isEditable(), list);
        auto* group = child<QGroupBox>(form, "rgtipocert");
        QCOMPARE(group->title(), QString("Acessar o certificado por"));
        // The order of the buttons matters as well as their texts: the other tests find
        // `tipo_certificado` 0 with the serial number button and 1 with the file button.
        QCOMPARE(zop::screens::radioButtons(group).size(), 2);
        QCOMPARE(zop::screens::radioButtons(group)[0]->text(), QString("Número de Série"));
        QCOMPARE(zop::screens::radioButtons(group)[1]->text(), QString("Arquivo"));
        auto* pages = child<QTabWidget>(form, "pgccert");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QString("Usar certificado instalado - Pelo número de série"));
        QCOMPARE(pages->tabText(1), QString("Usar certificado em Arquivo ( Padrão A1)"));
        QCOMPARE(child<QGroupBox>(form, "gbemail")->title(), QString("Configuração para emissão de E-mail"));
        QCOMPARE(child<QGroupBox>(form, "gbpayer")->title(), QString("Conta Payer"));
        QCOMPARE(child<QGroupBox>(form, "gbpadroes")->title(), QString("Configuração dos padrões gerais de emissão"));

        // Each box is paired with the name the operator sees beside it. The name is also used in
        // messages: `nationalTaxesNotANumberWritesNothing` expects its error to start with
        // "Tributos Nacionais".
        const QList<QPair<const char*, const char*>> labels{
            {"cbcrt", "Código do Regime Tributário (CRT)"},
            {"cbambiente", "Operação"},
            {"edtserie_certificado_nfe", "Número de série do certificado digital"},
            {"edtcertificado_arquivo", "Arquivo de certificado digital"},
            {"edtsenha", "Senha do certificado digital"},
            {"edtSmtpHost", "Servidor SMTP"},
            {"edtSmtpPort", "Porta"},
            {"edtemail", "Email ( De )"},
            {"edtSmtpUser", "Usuário"},
            {"edtSmtpPass", "Senha"},
            {"edtcc", "Com cópia para - Email"},
            {"edtloginpayer", "Login"},
            {"edtsenhapayer", "Senha"},
            {"edthostncm", "Endereço para atualizar NCM"},
            {"edttrib_nacionais", "Tributos Nacionais"},
        };
        for (const auto& [control, label] : labels)
            QCOMPARE(zop::screens::boxName(*child<QWidget>(form, control)), QString(label));
        // Captions are compared with their "&", which `text()` returns along with the rest.
        // "&Salvar" thus checks the Alt+S shortcut too, and losing the mark fails the test.
        const QList<QPair<const char*, const char*>> captions{
            {"btcertificadonfe", "Carregar certificado"},
            {"cbEmailSSL", "Exige conexão segura (SSL)"},
            {"cbtls", "Auto TLS"},
            {"cbenviar", "&Enviar email a cada NFe/CTe emitida"},
            {"bttestaemail", "Testar e-mail"},
            {"bttestasefaz", "Testar comunicação com a SEFAZ"},
            {"cbresp_tecnico", "Incluir os dados do responsável técnico no XML de NFC-e e NF-e"},
            {"cb_reformatrib2026",
             "Reforma Tributária, usar alíquotas de 0,9 para CBS e 0,1 para IBS UF (Regras para 2026)"},
            {"btconfig", "Configuração avançada de transmissão"},
            {"btsalvacli", "&Salvar"},
            {"btvolta", "ESC - Voltar"},
        };
        for (const auto& [control, caption] : captions)
            QCOMPARE(child<QAbstractButton>(form, control)->text(), QString(caption));
        // This button is only looked up by name and type, with no caption compared;
        // `certificateFileStatus` clicks it.
        QVERIFY(child<QToolButton>(form, "btbuscacertpfx"));
    }

    // Typing limits (never past the field's width) and the three masked boxes.
    void limitsAndMasks()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfnf form;
        form.show();
        // Limits are read through `typingLimit` and not as `maxLength`, because the program may
        // set a longer text than the operator may type. `edttrib_nacionais` takes 8 typed
        // characters but shows money 14 characters wide, which QLineEdit would cut if its
        // `maxLength` were 8.
        const QList<QPair<const char*, int>> limits{
            {"edtsenha", 20}, {"edtemail", 40}, {"edthostncm", 100}, {"edttrib_nacionais", 8},
            {"edtSmtpHost", 40}, {"edtSmtpPort", 10}, {"edtserie_certificado_nfe", 100},
        };
        for (const auto& [control, limit] : limits)
            QCOMPARE(zop::screens::typingLimit(*child<QLineEdit>(form, control)), limit);
        // The Password echo mode changes only what is painted. `text()` still returns the real
        // characters, which is why other tests can compare these boxes directly.
        for (const char* secret : {"edtsenha", "edtSmtpPass", "edtsenhapayer"})
            QCOMPARE(child<QLineEdit>(form, secret)->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(form, "edtSmtpUser")->echoMode(), QLineEdit::Normal);
        click(form, "btvolta");
    }

    // Empty fields show the first item of each list and are stored as 0; a
    // confignf table without a record gets one.
    void emptyTablesShowFirstItemsAndSaveZero_data()
    {
        // Supplies the `engine` column that the test fetches, so the same steps run on each engine
        // listed there.
        addEngineRows();
    }

    void emptyTablesShowFirstItemsAndSaveZero()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // "#rows" is the number of records, carried in the same map as the columns. Checking for 0
        // first shows that the single record found after the save was created by it.
        QCOMPARE(shop.confignf().value("#rows").toInt(), 0);
        Tfrmconfnf form;
        form.show();
        // Loading problems are reported through the shop's interface and do not stop the test, so
        // the error list is checked before any control is read. The joined texts become the
        // failure message.
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(child<QComboBox>(form, "cbcrt")->currentText(), QString("1 - Simples Nacional"));
        QCOMPARE(child<QComboBox>(form, "cbambiente")->currentText(), QString("Homologação"));
        QVERIFY(child<QRadioButton>(form, "rbnumeroserie")->isChecked());
        QCOMPARE(child<QTabWidget>(form, "pgccert")->currentIndex(), 0);
        // The box in focus belongs to the page that the certificate type opens: the serial box
        // here, the file box in `storedValuesLoad`.
        QCOMPARE(form.focusWidget(), child<QLineEdit>(form, "edtserie_certificado_nfe"));
        QVERIFY(!child<QCheckBox>(form, "cb_reformatrib2026")->isChecked());
        QCOMPARE(child<QLabel>(form, "lbstatus_serie")->text(), QString());
        QCOMPARE(child<QLabel>(form, "lbstatus_arquivo")->text(), QString());

        // Saved with nothing touched, so what is stored below comes from the defaults the form was
        // showing.
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QCOMPARE(confignf.value("crt").toInt(), 0);
        // `toInt()` gives 0 for a null QVariant as well, so the comparison before this one cannot
        // tell a stored 0 from an empty column. The null check is what proves that a 0 was
        // written; `operacao` and `tipo_certificado` get the same pair of checks.
        QVERIFY(!confignf.value("crt").isNull());
        QCOMPARE(confignf.value("operacao").toInt(), 0);
        QVERIFY(!confignf.value("operacao").isNull());
        QCOMPARE(confignf.value("tributos_nacionais").toDouble(), 0.0);
        QVERIFY(!confignf.value("aliqfixasreformatrib2026").toBool());
        // The certificate type is kept in `path` and not in `confignf`, so one save has to write
        // both tables.
        QCOMPARE(shop.pathValue("tipo_certificado").toInt(), 0);
        QVERIFY(!shop.pathValue("tipo_certificado").isNull());
    }

    void storedValuesLoad_data()
    {
        addEngineRows();
    }

    void storedValuesLoad()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // The lists store a zero-based position and not the number in the caption: `crt` 2 is the
        // third item, "3 - Regime normal", and `operacao` 1 is the second, "Produção". `smtp_ssl`
        // and `smtp_tls` get opposite values, so two swapped check boxes would show.
        addConfignf(shop, {{"crt", 2}, {"operacao", 1}, {"serie", "0A1B2C"}, {"email_nf", "nfe@loja.com.br"},
                           {"smtp_host", "smtp.loja.com.br"}, {"smtp_porta", "587"}, {"smtp_user", "nfe"},
                           {"smtp_senha", "segredo"}, {"smtp_cc", "copia@loja.com.br"}, {"smtp_ssl", true},
                           {"smtp_tls", false}, {"smtp_enviar", true}, {"IBPT_HOST_Atualizar_NCM", "http://ibpt"},
                           {"NFCE_Informar_Responsavel_Tecnico", true}, {"PAYER_login", "loja"},
                           {"PAYER_Senha", "payer"}, {"tributos_nacionais", 4.5},
                           {"aliqfixasreformatrib2026", true}});
        // These three belong to the `path` table and go in through the terminal. Type 1 selects
        // the certificate file, so the second page has to open.
        shop.terminal.setPath({{"tipo_certificado", "1"}, {"Pasta_arquivo_PFX", "/certificados/loja.pfx"},
                               {"Senha_Certificado_PFX", "1234"}});

        Tfrmconfnf form;
        form.show();
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(child<QComboBox>(form, "cbcrt")->currentText(), QString("3 - Regime normal"));
        QCOMPARE(child<QComboBox>(form, "cbambiente")->currentText(), QString("Produção"));
        QVERIFY(child<QRadioButton>(form, "rbarquivo")->isChecked());
        // 4.5 is shown as "4,5", with a decimal comma and no added zero. The money form with two
        // decimals appears only after one of the retyping boxes has been left.
        const QList<QPair<const char*, const char*>> texts{
            {"edtserie_certificado_nfe", "0A1B2C"},
            {"edtcertificado_arquivo", "/certificados/loja.pfx"},
            {"edtsenha", "1234"},
            {"edthostncm", "http://ibpt"},
            {"edtloginpayer", "loja"},
            {"edtsenhapayer", "payer"},
            // Its plain text until first left.
            {"edttrib_nacionais", "4,5"},
        };
        for (const auto& [control, text] : texts)
            QCOMPARE(child<QLineEdit>(form, control)->text(), QString(text));
        // Fixed-width fields are shown without their padding.
        QCOMPARE(child<QLineEdit>(form, "edtSmtpHost")->text(), QString("smtp.loja.com.br"));
        QCOMPARE(child<QLineEdit>(form, "edtSmtpPort")->text(), QString("587"));
        QCOMPARE(child<QLineEdit>(form, "edtemail")->text(), QString("nfe@loja.com.br"));
        QCOMPARE(child<QLineEdit>(form, "edtSmtpPass")->text(), QString("segredo"));
        QVERIFY(child<QCheckBox>(form, "cbEmailSSL")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "cbtls")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbenviar")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbresp_tecnico")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cb_reformatrib2026")->isChecked());

        // The file page opens, its box focused with the whole text selected.
        QCOMPARE(child<QTabWidget>(form, "pgccert")->currentIndex(), 1);
        // Selected text means that the operator's first key replaces the whole path, so both the
        // focus and the selection are checked.
        auto* file = child<QLineEdit>(form, "edtcertificado_arquivo");
        QCOMPARE(form.focusWidget(), file);
        QCOMPARE(file->selectedText(), QString("/certificados/loja.pfx"));
        // The file does not exist: the line says so, and a save is not stopped by it.
        const QLabel* status = child<QLabel>(form, "lbstatus_arquivo");
        QVERIFY2(status->text().startsWith("Atenção:"), qPrintable(status->text()));

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The text "4,5" is read back with its comma and stored as 4.5, so showing the number and
        // saving it does not change it.
        QCOMPARE(shop.confignf().value("tributos_nacionais").toDouble(), 4.5);
        QCOMPARE(shop.pathValue("tipo_certificado").toInt(), 1);
    }

    void operatorSavesEverything_data()
    {
        addEngineRows();
    }

    void operatorSavesEverything()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // A record is already there, so the save has to update it. The "#rows" check after the
        // save would give 2 if it inserted another.
        addConfignf(shop, {{"crt", 0}, {"operacao", 0}});
        Tfrmconfnf form;
        form.show();
        // Focus changes only take effect in an active window. Without this wait the boxes might
        // get no focus events, and the retyping that happens on leaving a box would not run.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        child<QComboBox>(form, "cbcrt")->setCurrentIndex(2);
        child<QComboBox>(form, "cbambiente")->setCurrentIndex(1);
        // QTest clicks the middle of a widget by default, which can lie beyond the caption of a
        // wide radio button, where the click is ignored. The point (4, 4) falls near the indicator
        // at the left edge; the check boxes below are clicked the same way.
        QTest::mouseClick(child<QRadioButton>(form, "rbarquivo"), Qt::LeftButton, {}, QPoint(4, 4));
        const QList<QPair<const char*, const char*>> typed{
            {"edtserie_certificado_nfe", "C2A1B2C3"},
            {"edtcertificado_arquivo", "/certificados/loja.pfx"},
            {"edtsenha", "s3nha'"},
            {"edtSmtpHost", "smtp.loja.com.br"},
            {"edtSmtpPort", "587"},
            {"edtemail", "nfe@loja.com.br"},
            {"edtSmtpUser", "nfe"},
            {"edtSmtpPass", "segredo"},
            {"edtcc", "copia@loja.com.br"},
            {"edtloginpayer", "loja"},
            {"edtsenhapayer", "payer"},
            {"edthostncm", "http://ibpt.loja"},
            {"edttrib_nacionais", "4"},
        };
        auto* pages = child<QTabWidget>(form, "pgccert");
        // The order of the table counts: `edthostncm` comes just before `edttrib_nacionais`, so
        // the taxes box is rewritten before its own turn comes.
        for (const auto& [control, text] : typed) {
            // A box on a hidden tab page cannot take the focus, so its page is brought to the
            // front first. For a box outside the tabs no page is its ancestor and the current page
            // stays. The serial number is typed on the first page although the file button is
            // chosen.
            auto* box = child<QLineEdit>(form, control);
            // The certificate boxes are reached on their own page.
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(box))
                    pages->setCurrentIndex(i);
            // Moving the focus here also makes the previous box lose it, so the work done on
            // leaving a box runs between two entries, as with an operator.
            box->setFocus();
            // Leaving the NCM address has already retyped the taxes box: typed over.
            box->selectAll();
            // Real key events pass through the form's key handling, which `setText` would skip.
            // The quote in "s3nha'" depends on that difference.
            QTest::keyClicks(box, text);
        }
        // The record was inserted without values for these five, so they start unticked and one
        // click each turns them on. The loop after the save expects all five to be true.
        for (const char* box : {"cbEmailSSL", "cbtls", "cbenviar", "cbresp_tecnico", "cb_reformatrib2026"})
            QTest::mouseClick(child<QCheckBox>(form, box), Qt::LeftButton, {}, QPoint(4, 4));
        // Leaving the national taxes box retypes it as money.
        child<QLineEdit>(form, "edtcc")->setFocus();
        // The money text is right-aligned in 14 characters: "4" becomes "4,00" with ten blanks in
        // front.
        QCOMPARE(child<QLineEdit>(form, "edttrib_nacionais")->text(), QString("          4,00"));

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap c = shop.confignf();
        QCOMPARE(c.value("#rows").toInt(), 1);
        QCOMPARE(c.value("crt").toInt(), 2);
        QCOMPARE(c.value("operacao").toInt(), 1);
        QCOMPARE(c.value("serie").toString(), QString("C2A1B2C3"));
        // Fixed-width fields are stored at their width, padded with blanks.
        QCOMPARE(c.value("smtp_host").toString(), QString("smtp.loja.com.br").leftJustified(40));
        // The database value is compared with its padding: "587" is followed by seven blanks to
        // fill the 10 of the port. Trimming it before the comparison would hide a field saved at
        // the wrong width.
        QCOMPARE(c.value("smtp_porta").toString(), QString("587").leftJustified(10));
        QCOMPARE(c.value("email_nf").toString(), QString("nfe@loja.com.br").leftJustified(40));
        QCOMPARE(c.value("smtp_user").toString(), QString("nfe").leftJustified(40));
        QCOMPARE(c.value("smtp_senha").toString(), QString("segredo").leftJustified(40));
        QCOMPARE(c.value("smtp_cc").toString(), QString("copia@loja.com.br").leftJustified(40));
        // The payer fields and the NCM address are compared without padding, unlike the mail
        // fields above.
        QCOMPARE(c.value("payer_login").toString(), QString("loja"));
        QCOMPARE(c.value("payer_senha").toString(), QString("payer"));
        QCOMPARE(c.value("ibpt_host_atualizar_ncm").toString(), QString("http://ibpt.loja"));
        // The box held "          4,00" at the save, so this also shows that the leading blanks do
        // not stop the text from being read as a number.
        QCOMPARE(c.value("tributos_nacionais").toDouble(), 4.0);
        for (const char* f : {"smtp_ssl", "smtp_tls", "smtp_enviar", "nfce_informar_responsavel_tecnico",
                              "aliqfixasreformatrib2026"})
            QVERIFY2(c.value(f).toBool(), f);
        const QVariantMap p = shop.path();
        QCOMPARE(p.value("tipo_certificado").toInt(), 1);
        QCOMPARE(p.value("pasta_arquivo_pfx").toString(), QString("/certificados/loja.pfx"));
        // The certificate password box has no key handling: the quote reaches it.
        QCOMPARE(p.value("senha_certificado_pfx").toString(), QString("s3nha'"));
    }

    // Every control the tables bind for saving gets another value: exactly
    // these columns change, in `confignf` and in `path`.
    void everyBoundColumnRoundTrips_data()
    {
        addEngineRows();
    }

    void everyBoundColumnRoundTrips()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // The columns not named here start out empty, and the controls filled below have to change
        // them all.
        addConfignf(shop, {{"crt", 0}, {"operacao", 0}, {"smtp_ssl", false}});
        // This list is the agreement between screen and tables. A control newly bound to a column
        // needs its column added here, and one no longer bound needs it removed, because the
        // comparison at the end is exact in both directions.
        QStringList expected;
        for (const char* f : {"crt", "operacao", "serie", "email_nf", "smtp_host", "smtp_porta", "smtp_user",
                              "smtp_senha", "smtp_cc", "smtp_ssl", "smtp_tls", "smtp_enviar", "tributos_nacionais",
                              "ibpt_host_atualizar_ncm", "nfce_informar_responsavel_tecnico", "payer_login",
                              "payer_senha", "aliqfixasreformatrib2026"})
            expected << QString("confignf.") + f;
        for (const char* f : {"tipo_certificado", "pasta_arquivo_pfx", "senha_certificado_pfx"})
            expected << QString("path.") + f;
        // QStringList comparison goes by position, so the names are brought into sorted order to
        // match the list of changed columns.
        expected.sort();

        Tfrmconfnf form;
        form.show();
        // Taken after the form has opened, so the comparison covers only what the filling and the
        // save changed. `untouchedSaveStoresWhatWasThere` takes its snapshot before opening and
        // covers that part.
        const QVariantMap before = shop.pathAndConfignf();
        fillEveryBoundControl(form);
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // A column missing from the result was not saved; an extra one was written although no
        // listed control belongs to it. Either fails the test.
        QCOMPARE(changedColumns(before, shop.pathAndConfignf()), expected);
    }

    // Leaving any of the three boxes retypes the national taxes as money;
    // leaving another box does not.
    void leavingRetypesNationalTaxes_data()
    {
        // `left` is the box that loses the focus and `shown` the text expected in the taxes box
        // afterwards. The `edtSmtpHost` row is the counter-example, where 12.5 stays "12,5"; the
        // others give "12,50" behind nine blanks, 14 characters in all.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("shown");
        QTest::newRow("edttrib_nacionais") << "edttrib_nacionais" << "         12,50";
        QTest::newRow("edtemail") << "edtemail" << "         12,50";
        QTest::newRow("edthostncm") << "edthostncm" << "         12,50";
        QTest::newRow("edtSmtpHost") << "edtSmtpHost" << "12,5";
    }

    void leavingRetypesNationalTaxes()
    {
        QFETCH(QString, left);
        QFETCH(QString, shown);
        Shop shop(Engine::Sqlite);
        addConfignf(shop, {{"tributos_nacionais", 12.5}});
        Tfrmconfnf form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(child<QLineEdit>(form, "edttrib_nacionais")->text(), QString("12,5"));
        // The first call puts the focus into the box under test and the second takes it away,
        // which is the event that counts. `edtcc` is a fitting target because it is not one of the
        // boxes under test.
        form.findChild<QLineEdit*>(left)->setFocus();
        child<QLineEdit>(form, "edtcc")->setFocus();
        QCOMPARE(child<QLineEdit>(form, "edttrib_nacionais")->text(), shown);
        click(form, "btvolta");
    }

    // A national taxes text that is no number stops the save before the
    // first write and names the box.
    void nationalTaxesNotANumberWritesNothing_data()
    {
        addEngineRows();
    }

    void nationalTaxesNotANumberWritesNothing()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addConfignf(shop, {{"crt", 1}, {"tributos_nacionais", 3.0}});
        // Both tables get known values, because the save writes to both and either could be the
        // one changed too early.
        shop.terminal.setPath({{"tipo_certificado", "0"}, {"Pasta_arquivo_PFX", "antes.pfx"}});
        const QVariantMap confignfBefore = shop.confignf();
        const QVariantMap pathBefore = shop.path();
        Tfrmconfnf form;
        form.show();
        // One change for `confignf` and one for `path` wait on the screen. Without them the
        // unchanged tables at the end would prove nothing, as there would be nothing to write.
        child<QComboBox>(form, "cbcrt")->setCurrentIndex(2);
        child<QLineEdit>(form, "edtcertificado_arquivo")->setText("depois.pfx");
        // Set by program and not typed, so the text reaches the save whatever the box does with
        // keys.
        child<QLineEdit>(form, "edttrib_nacionais")->setText("dez");
        click(form, "btsalvacli");
        // Exactly one message: the save stops at the bad text and does not go on to report more.
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY2(shop.ui.errors[0].startsWith("Tributos Nacionais: "), qPrintable(shop.ui.errors[0]));
        QVERIFY(form.isVisible());
        // Whole records are compared, record count included, so a partial write to any column
        // shows. The form also has to stay open so that the operator can correct the text.
        QCOMPARE(shop.confignf(), confignfBefore);
        QCOMPARE(shop.path(), pathBefore);
        click(form, "btvolta");
    }

    // A stored position that no item shows is saved back as it was, unless
    // the operator chooses an item.
    void positionOutsideTheListIsKept()
    {
        Shop shop(Engine::Sqlite);
        // `cbcrt` has three items, at positions 0 to 2, so 5 matches none of them. `operacao` 1 is
        // an ordinary value beside it.
        addConfignf(shop, {{"crt", 5}, {"operacao", 1}});
        {
            Tfrmconfnf form;
            form.show();
            // Index -1 means that nothing is selected. Saving that index as it stands would
            // replace the stored 5 with -1, so the save has to keep the loaded value for as long
            // as the index is untouched.
            QCOMPARE(child<QComboBox>(form, "cbcrt")->currentIndex(), -1);
            click(form, "btsalvacli");
            QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(shop.confignf().value("crt").toInt(), 5);
        }
        Tfrmconfnf form;
        form.show();
        // Choosing an item ends the keeping of the old value: the first item stores its position,
        // 0. The form before it was closed with its block, so this one loads the 5 afresh from the
        // table.
        child<QComboBox>(form, "cbcrt")->setCurrentIndex(0);
        click(form, "btsalvacli");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.confignf().value("crt").toInt(), 0);
    }

    void untouchedSaveStoresWhatWasThere_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        // The rows are built for both engines, with the engine in front of the row name so that a
        // failure tells which one it was.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            // The values are picked to be damaged by a careless save. 7 and -1 lie outside their
            // lists, the padded texts would lose their blanks if stored as shown, and 4.125 has a
            // third decimal that the money format with two would drop. 4.125 is also exact in
            // binary, so the comparison needs no tolerance.
            QTest::newRow(n + "crt 7") << e << "crt" << QVariant(7);
            QTest::newRow(n + "operacao -1") << e << "operacao" << QVariant(-1);
            QTest::newRow(n + "smtp_host padded") << e << "smtp_host" << QVariant(QString("127.0.0.1").leftJustified(40));
            QTest::newRow(n + "smtp_porta padded") << e << "smtp_porta" << QVariant(QString("465").leftJustified(10));
            QTest::newRow(n + "smtp_senha padded") << e << "smtp_senha" << QVariant(QString("s3nh4").leftJustified(40));
            QTest::newRow(n + "email_nf padded") << e << "email_nf" << QVariant(QString("nf@loja").leftJustified(40));
            QTest::newRow(n + "tributos 4.125") << e << "tributos_nacionais" << QVariant(4.125);
        }
    }

    // Opened and saved with nothing touched, every column is what it was.
    void untouchedSaveStoresWhatWasThere()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        Shop shop(engine);
        // The ordinary values that surround the one under test. The padded texts are given at full
        // width, as a save leaves them, so that the padding itself does not count as a change.
        QVariantMap fields{{"crt", 1}, {"operacao", 1}, {"smtp_host", QString("smtp.loja").leftJustified(40)},
                           {"smtp_porta", QString("587").leftJustified(10)},
                           {"smtp_user", QString("loja").leftJustified(40)},
                           {"smtp_senha", QString("segredo").leftJustified(40)},
                           {"smtp_cc", QString("cc@loja").leftJustified(40)},
                           {"email_nf", QString("nfe@loja").leftJustified(40)}, {"smtp_ssl", true},
                           {"smtp_tls", false}, {"smtp_enviar", true}, {"NFCE_Informar_Responsavel_Tecnico", false},
                           {"aliqfixasreformatrib2026", false}, {"tributos_nacionais", 4.5}, {"serie", "0A1B"},
                           {"IBPT_HOST_Atualizar_NCM", "http://ibpt"}, {"PAYER_login", "loja"},
                           {"PAYER_Senha", "payer"}};
        // Replaces the ordinary value of that one field. Map keys are case-sensitive, so `field`
        // has to be spelled as in the map above; another spelling would add a second entry and
        // name the column twice in the insert.
        fields.insert(field, stored);
        addConfignf(shop, fields);
        shop.terminal.setPath({{"tipo_certificado", "0"}, {"Pasta_arquivo_PFX", "/certificados/loja.pfx"},
                               {"Senha_Certificado_PFX", "1234"}});
        // Taken before the form exists, so a write made on opening would show as well as one made
        // by the save.
        const QVariantMap before = shop.pathAndConfignf();
        Tfrmconfnf form;
        form.show();
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // An empty list: no column of either table may differ, not just the one the row is about.
        QCOMPARE(changedColumns(before, shop.pathAndConfignf()), QStringList());
    }

    void typingIntoReloadedFixedBoxes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        // `stored` is written without padding and is shorter than `width` in each row, which
        // leaves room for the character typed later.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "host") << e << "edtSmtpHost" << "smtp_host" << "127.0.0.1" << 40;
            QTest::newRow(n + "port") << e << "edtSmtpPort" << "smtp_porta" << "58" << 10;
            QTest::newRow(n + "user") << e << "edtSmtpUser" << "smtp_user" << "loja" << 40;
            QTest::newRow(n + "password") << e << "edtSmtpPass" << "smtp_senha" << "segred" << 40;
            QTest::newRow(n + "copy") << e << "edtcc" << "smtp_cc" << "cc@loja.com.b" << 40;
            QTest::newRow(n + "sender") << e << "edtemail" << "email_nf" << "nfe@loja.com.b" << 40;
        }
    }

    // A box of a fixed-width field, saved once and opened again, shows its
    // text and takes typing at its end.
    void typingIntoReloadedFixedBoxes()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(int, width);
        Shop shop(engine);
        // Goes in without padding; the first open and save below bring the field to its full
        // width, so the second form loads the padded text.
        addConfignf(shop, {{field, stored}});
        {
            Tfrmconfnf form;
            form.show();
            click(form, "btsalvacli");
            QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        }
        QCOMPARE(shop.confignf().value(field).toString(), stored.leftJustified(width));
        Tfrmconfnf form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // `child` takes a plain C string, and the temporary byte array lives until the end of this
        // statement, which is long enough for the lookup.
        auto* e = child<QLineEdit>(form, box.toLatin1().constData());
        QCOMPARE(e->text(), stored);
        // A password box paints one mark per character, so blanks left at the end would appear as
        // extra marks. The length of the painted text is therefore checked besides the text
        // itself.
        if (e->echoMode() == QLineEdit::Password)
            QCOMPARE(e->displayText().size(), stored.size());
        e->setFocus();
        // Puts the cursor behind the text without selecting it, so the next key is added and
        // replaces nothing. If the padding were still in the box, it would already be at its
        // typing limit and the key would be lost.
        e->end(false);
        QTest::keyClicks(e, "8");
        QCOMPARE(e->text(), stored + "8");
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // The longer text is padded to the same width again: "58" becomes "588" with seven blanks,
        // 10 in all.
        QCOMPARE(shop.confignf().value(field).toString(), (stored + "8").leftJustified(width));
    }

    // Esc leaves from every box, with navigation keys or without; asked
    // first, the operator drops the change.
    void escapeKey_data()
    {
        // A mix of boxes: mail boxes, the two certificate boxes on their different pages, and a
        // check box, which has no text handling of its own.
        QTest::addColumn<QString>("box");
        QTest::newRow("edtcc") << "edtcc";
        QTest::newRow("edtSmtpPort") << "edtSmtpPort";
        QTest::newRow("edtserie_certificado_nfe") << "edtserie_certificado_nfe";
        QTest::newRow("edtsenha") << "edtsenha";
        QTest::newRow("cbEmailSSL") << "cbEmailSSL";
    }

    void escapeKey()
    {
        QFETCH(QString, box);
        Shop shop(Engine::Sqlite);
        addConfignf(shop, {{"smtp_cc", "antes@loja.com.br"}});
        const QVariantMap before = shop.confignf();
        Tfrmconfnf form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // An unsaved change, which is what makes the form ask before closing. The stored address
        // has to survive it.
        child<QLineEdit>(form, "edtcc")->setText("depois@loja.com.br");
        child<QRadioButton>(form, "rbarquivo")->setChecked(true);
        // `edtsenha` is on the second page and the serial box on the first. The page has to be in
        // front, or the box could not take the focus.
        child<QTabWidget>(form, "pgccert")->setCurrentIndex(box == "edtsenha" ? 1 : 0);
        QWidget* w = form.findChild<QWidget*>(box);
        w->setFocus();
        // The prepared answers are emptied first, so the one `true` added next is the answer that
        // the question about the change receives.
        shop.ui.alertAnswers.clear();
        shop.ui.alertAnswers << true;
        // Sent to the box and not to the form, so the key has to find its way past the handling of
        // each kind of control.
        QTest::keyClick(w, Qt::Key_Escape);
        // Exactly one question is asked. The form must then be closed as rejected, with the record
        // as it was before.
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(shop.confignf(), before);
    }

    // The documented key behaviours, box by box.
    void keyBehaviours()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfnf form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Focuses a box, empties it, types with real key events and returns what arrived. Emptying
        // first keeps each result independent of earlier typing.
        auto typeInto = [&](const char* name, const QString& keys) {
            auto* box = child<QLineEdit>(form, name);
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, keys);
            return box->text();
        };
        // Quote filter: the single quote never reaches the text; the double one does.
        for (const char* box : {"edtemail", "edtSmtpHost", "edtSmtpUser", "edtSmtpPass", "edtcc", "edthostncm",
                                "edtloginpayer", "edtsenhapayer"})
            QCOMPARE(typeInto(box, "a'b\"c"), QString("ab\"c"));
        // The port keeps only the digits: of "5a8'7" the letter and the quote are dropped and
        // "587" remains.
        QCOMPARE(typeInto("edtSmtpPort", "5a8'7"), QString("587"));
        // The certificate boxes take both kinds of quote, unlike the boxes above. A certificate
        // password may contain a quote and would be useless without it.
        for (const char* box : {"edtserie_certificado_nfe", "edtsenha"})
            QCOMPARE(typeInto(box, "a'b\"c"), QString("a'b\"c"));
        child<QTabWidget>(form, "pgccert")->setCurrentIndex(1);
        QCOMPARE(typeInto("edtcertificado_arquivo", "a'b"), QString("a'b"));
        QCOMPARE(typeInto("edttrib_nacionais", "7'"), QString("7'"));
        // Puts a proper number back. `edtemail` is left further down, which retypes this box as
        // money, and "7'" is not a number.
        child<QLineEdit>(form, "edttrib_nacionais")->setText("7");

        // Enter and Down move on, Up moves back, in the documented order.
        auto* host = child<QLineEdit>(form, "edtSmtpHost");
        // The focus goes host, port, sender with Return and Down, then back to the port with Up.
        // This is also the start of `issuerFocusOrder`, so both tests have to change together.
        host->setFocus();
        QTest::keyClick(host, Qt::Key_Return);
        QCOMPARE(form.focusWidget(), child<QWidget>(form, "edtSmtpPort"));
        QTest::keyClick(form.focusWidget(), Qt::Key_Down);
        QCOMPARE(form.focusWidget(), child<QWidget>(form, "edtemail"));
        QTest::keyClick(form.focusWidget(), Qt::Key_Up);
        QCOMPARE(form.focusWidget(), child<QWidget>(form, "edtSmtpPort"));

        // Focus colour on the ten boxes; the certificate boxes keep the idle one.
        auto* email = child<QLineEdit>(form, "edtemail");
        // Without the focus the box has the idle colour; the next check only asks for a different
        // one, so the focus colour itself is not fixed here.
        QCOMPARE(email->palette().color(QPalette::Base), idle);
        email->setFocus();
        QVERIFY(email->palette().color(QPalette::Base) != idle);
        auto* password = child<QLineEdit>(form, "edtsenha");
        // Brings the password's page to the front before the focus is set. The check on the
        // focused widget then makes sure that the idle colour is that of a focused box.
        child<QTabWidget>(form, "pgccert")->setCurrentIndex(1);
        password->setFocus();
        QCOMPARE(form.focusWidget(), password);
        QCOMPARE(password->palette().color(QPalette::Base), idle);
        // The sender box lost the focus to the password box, so its colour has to be back to idle
        // as well.
        QCOMPARE(email->palette().color(QPalette::Base), idle);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        click(form, "btvolta");
    }

    // The documented focus order; the radio group stands for its buttons and
    // only the boxes of the visible certificate page are reached.
    void focusOrder_data()
    {
        // One row per certificate page, with the boxes expected while that page is in front.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("certificateBoxes");
        QTest::newRow("serial page") << 0 << QStringList{"edtserie_certificado_nfe"};
        QTest::newRow("file page") << 1 << QStringList{"edtcertificado_arquivo", "edtsenha"};
    }

    void focusOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, certificateBoxes);
        Shop shop(Engine::Sqlite);
        Tfrmconfnf form;
        form.show();
        child<QTabWidget>(form, "pgccert")->setCurrentIndex(page);
        // The serial page gives 18 + 1 + 4 = 23 stops and the file page 18 + 2 + 4 = 24. The
        // length of this list is also the number of stops that `tabChain` collects.
        const QStringList expected = issuerFocusOrder + certificateBoxes
            + QStringList{"cbresp_tecnico", "edtsenhapayer", "edtloginpayer", "cb_reformatrib2026"};
        QCOMPARE(tabChain(form, "edtSmtpHost", int(expected.size())), expected);
        click(form, "btvolta");
    }

    // The chooser lists the personal certificates of the NSS database named
    // in the settings file; the choice replaces the serial; backing out
    // empties it; a store that cannot be read says so and keeps the serial.
    void certificateChooser()
    {
        QTemporaryDir certs;
        CertificateFactory factory(certs.path());
        const QDateTime today = QDateTime::currentDateTimeUtc();
        // The authority comes first because it signs the three certificates below. Those differ in
        // what the chooser has to tell apart: one valid, one expired five days ago, and one valid
        // but without its private key.
        QVERIFY2(factory.makeAuthority(), qPrintable(factory.error()));
        QVERIFY2(factory.makeCertificate("valido", "EMPRESA VALIDA LTDA:12345678000195", "0AAA11", today.addDays(-10),
                                         today.addDays(300)),
                 qPrintable(factory.error()));
        QVERIFY2(factory.makeCertificate("vencido", "EMPRESA VENCIDA LTDA:98765432000110", "0BBB22",
                                         today.addDays(-400), today.addDays(-5)),
                 qPrintable(factory.error()));
        QVERIFY2(factory.makeCertificate("semchave", "SEM CHAVE LTDA:11222333000181", "0CCC33", today.addDays(-1),
                                         today.addDays(100)),
                 qPrintable(factory.error()));
        // The database has to exist before anything is imported. The third certificate goes in
        // without its key and must be absent from the chooser's list.
        QVERIFY2(factory.createDatabase("nssdb"), qPrintable(factory.error()));
        QVERIFY2(factory.importWithKey("nssdb", "valido"), qPrintable(factory.error()));
        QVERIFY2(factory.importWithKey("nssdb", "vencido"), qPrintable(factory.error()));
        QVERIFY2(factory.importWithoutKey("nssdb", "semchave"), qPrintable(factory.error()));

        Shop shop(Engine::Sqlite);
        // Set before the form is built, because the status line for the stored serial is read from
        // this database when the form opens.
        useCertificateFolder(shop, factory.path("nssdb"));
        addConfignf(shop, {{"serie", "0AAA11"}});
        Tfrmconfnf form;
        form.show();
        auto* serial = child<QLineEdit>(form, "edtserie_certificado_nfe");
        auto* status = child<QLabel>(form, "lbstatus_serie");
        QCOMPARE(serial->text(), QString("0AAA11"));
        // The line shows the holder without the digits after the colon, which appear as a
        // formatted CNPJ: 12345678000195 becomes 12.345.678/0001-95.
        QVERIFY2(status->text().startsWith("EMPRESA VALIDA LTDA - CNPJ 12.345.678/0001-95 - válido de"),
                 qPrintable(status->text()));
        // Typed but not saved, as a marker: if the chooser made the form load its record again,
        // this text would be gone afterwards.
        child<QLineEdit>(form, "edtemail")->setText("digitado@loja.com.br");

        QStringList listed;
        // The handler has to be queued before the click, because the click returns only when the
        // dialog has closed. The rows are copied to a variable outside, since the dialog is gone
        // by the time they are compared.
        shop.ui.modalHandlers << [&](QDialog& chooser) {
            listed = chooserRows(chooser);
            // As a dialog may leave it: the chooser puts the working folder back.
            QDir::setCurrent(certs.path());
            chooseRow(chooser, 1);
        };
        click(form, "btcertificadonfe");
        QCOMPARE(QDir::currentPath(), zop::workingFolder());
        // Two rows in this order, so row 1 chosen above is the expired certificate. It can be
        // picked all the same, and the status line gives the warning.
        QCOMPARE(listed, (QStringList{"EMPRESA VALIDA LTDA / Válido", "EMPRESA VENCIDA LTDA / Vencido"}));
        QCOMPARE(serial->text(), QString("0BBB22"));
        // The line is updated some time after the serial changes, so the check is repeated until
        // it holds or Qt's time limit passes. The same goes for the later checks of this kind.
        QTRY_VERIFY2(status->text().startsWith("Atenção: certificado vencido em"), qPrintable(status->text()));
        QVERIFY(status->text().contains("EMPRESA VENCIDA LTDA"));
        // The chooser reloads nothing: the typing stays.
        QCOMPARE(child<QLineEdit>(form, "edtemail")->text(), QString("digitado@loja.com.br"));

        // Leaves without a choice. The serial becomes empty, which differs from the failure below,
        // where it is kept.
        shop.ui.modalHandlers << [](QDialog& chooser) { click(chooser, "btvolta"); };
        click(form, "btcertificadonfe");
        QCOMPARE(serial->text(), QString());
        QTRY_COMPARE(status->text(), QString());

        // Puts a serial back, so that keeping it can be told apart from emptying it when the
        // folder is missing.
        serial->setText("0AAA11");
        const QString missing = certs.filePath("outra");
        useCertificateFolder(shop, missing);
        // No handler is queued this time: the missing folder is reported by an alert, and no
        // dialog opens. The list of titles below still holds only the two earlier openings.
        click(form, "btcertificadonfe");
        QCOMPARE(shop.ui.alertMessages(),
                 QStringList{QString("A pasta do banco de certificados \"%1\" não existe.").arg(missing)});
        QCOMPARE(shop.ui.beeps, 1);
        QCOMPARE(serial->text(), QString("0AAA11"));
        QCOMPARE(shop.ui.modalTitles, (QStringList{"Certificados digitais", "Certificados digitais"}));

        // Nothing is stored until the save; the save stores the serial shown.
        QCOMPARE(shop.confignf().value("serie").toString(), QString("0AAA11"));
        // The table still has the first serial at this point, after two choices and a failure.
        // Only the save that follows replaces it with the second.
        serial->setText("0BBB22");
        click(form, "btsalvacli");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.confignf().value("serie").toString(), QString("0BBB22"));
    }

    // The file page's line follows the file and its password, and never
    // stops a save.
    void certificateFileStatus()
    {
        QTemporaryDir certs;
        CertificateFactory factory(certs.path());
        const QDateTime today = QDateTime::currentDateTimeUtc();
        QVERIFY2(factory.makeAuthority(), qPrintable(factory.error()));
        // Valid from ten days ago until twelve days ahead, near enough to its end for the status
        // line to warn although the certificate is still valid.
        QVERIFY2(factory.makeCertificate("loja", "LOJA CENTRO LTDA:12345678000195", "0DDD44", today.addDays(-10),
                                         today.addDays(12)),
                 qPrintable(factory.error()));
        QVERIFY2(factory.exportPkcs12("loja", "loja.pfx", "s3nha"), qPrintable(factory.error()));
        // A file with the right extension but plain text inside, to see what the line says about a
        // file that is no certificate.
        QFile notPkcs12(factory.path("texto.pfx"));
        QVERIFY(notPkcs12.open(QIODevice::WriteOnly));
        notPkcs12.write("isto não é um certificado");
        notPkcs12.close();

        Shop shop(Engine::Sqlite);
        // The stored password is wrong on purpose, so the form opens with a warning that names the
        // password.
        shop.terminal.setPath({{"tipo_certificado", "1"}, {"Pasta_arquivo_PFX", factory.path("loja.pfx")},
                               {"Senha_Certificado_PFX", "errada"}});
        Tfrmconfnf form;
        form.show();
        auto* status = child<QLabel>(form, "lbstatus_arquivo");
        QVERIFY2(status->text().startsWith("Atenção:"), qPrintable(status->text()));
        QVERIFY2(status->text().contains("senha"), qPrintable(status->text()));
        // Remembered from a warning, to check further down that the line drops this colour when
        // there is nothing to warn about.
        const QColor warning = status->palette().color(QPalette::WindowText);

        auto* password = child<QLineEdit>(form, "edtsenha");
        password->setText("s3nha");
        // The end lies twelve days after the time taken at the start, and the line still says 12
        // although a moment has passed since then.
        QTRY_VERIFY2(status->text().startsWith("Atenção: certificado vence em 12 dias"), qPrintable(status->text()));
        QVERIFY(status->text().contains("LOJA CENTRO LTDA - CNPJ 12.345.678/0001-95"));

        child<QLineEdit>(form, "edtcertificado_arquivo")->setText(factory.path("texto.pfx"));
        // Waits for the holder's name to disappear, because the text before it also started with
        // "Atenção:" and would satisfy the next check at once.
        QTRY_VERIFY2(!status->text().contains("LOJA CENTRO"), qPrintable(status->text()));
        QVERIFY2(status->text().startsWith("Atenção:"), qPrintable(status->text()));

        // No file is no problem: the line becomes empty and the colour goes back from the warning
        // one.
        child<QLineEdit>(form, "edtcertificado_arquivo")->clear();
        QTRY_COMPARE(status->text(), QString());
        QVERIFY(status->palette().color(QPalette::WindowText) != warning);

        // The picker for certificate files fills the box.
        shop.ui.fileAnswers << factory.path("loja.pfx");
        // The answer for the file picker is queued before this click, as with the modal handlers.
        // The password box still holds the right password, so the line can name the holder without
        // further typing.
        click(form, "btbuscacertpfx");
        QCOMPARE(shop.ui.fileFilters, QStringList{"Certificado digital (PFX)|*.pfx;*.p12"});
        QCOMPARE(child<QLineEdit>(form, "edtcertificado_arquivo")->text(), factory.path("loja.pfx"));
        QTRY_VERIFY2(status->text().contains("LOJA CENTRO LTDA"), qPrintable(status->text()));

        click(form, "btsalvacli");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The save stores what the screen shows: the picked file and the corrected password in
        // place of the wrong one.
        QCOMPARE(shop.pathValue("Pasta_arquivo_PFX").toString(), factory.path("loja.pfx"));
        QCOMPARE(shop.pathValue("Senha_Certificado_PFX").toString(), QString("s3nha"));
    }

    // A holder name is the certificate's, not the program's: markup in it is
    // shown as text and a direction override as a visible sign.
    void hostileHolderShownAsText()
    {
        QTemporaryDir certs;
        CertificateFactory factory(certs.path());
        const QDateTime today = QDateTime::currentDateTimeUtc();
        // No "/", so no closing tags (the certificate maker takes the subject as "/CN=...") and
        // within the 64 characters of a common name.
        const QString holder = QStringLiteral("<b>L<img src='a'><a href='x'>Y\u202EZ");
        // The holder text is 32 characters, and the colon with the 14 digits adds 15, so the
        // common name has 47 of the 64 allowed.
        QVERIFY2(factory.makeAuthority(), qPrintable(factory.error()));
        QVERIFY2(factory.makeCertificate("loja", holder + ":12345678000195", "0EEE55", today.addDays(-10),
                                         today.addDays(300)),
                 qPrintable(factory.error()));
        QVERIFY2(factory.exportPkcs12("loja", "loja.pfx", "s3nha"), qPrintable(factory.error()));

        Shop shop(Engine::Sqlite);
        shop.terminal.setPath({{"tipo_certificado", "1"}, {"Pasta_arquivo_PFX", factory.path("loja.pfx")},
                               {"Senha_Certificado_PFX", "s3nha"}});
        Tfrmconfnf form;
        form.show();
        auto* status = child<QLabel>(form, "lbstatus_arquivo");
        // U+202E reverses the direction of the text that follows it, which could make a name read
        // differently. The line has to show it as the visible "<U+202E>", with the tags around it
        // left as they are.
        QTRY_VERIFY2(status->text().contains("<b>L<img src='a'><a href='x'>Y<U+202E>Z"),
                     qPrintable(status->text()));
        // By default a QLabel decides for itself whether a text is markup, and the tags in this
        // name could make it choose rich text. The format is therefore checked besides the
        // content.
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QVERIFY(!status->text().contains(QChar(0x202E)));
        form.close();
    }

    // "Testar e-mail" sends through what the screen shows, saved or not, and
    // tells the outcome or the server's own reply; nothing is stored.
    void testEmail_data()
    {
        // One row for each kind of ending: success, a refusal in the server's own words, and a
        // server that does not answer, where the reason has to come from the program.
        QTest::addColumn<SmtpPeer::Behaviour>("behaviour");
        QTest::addColumn<QString>("alert"); // what the alert starts with
        QTest::newRow("accepted") << SmtpPeer::Behaviour::Accept << "E-mail de teste enviado para nfe@loja.com.br !";
        QTest::newRow("login refused") << SmtpPeer::Behaviour::RefuseLogin
                                       << "O e-mail de teste não foi enviado:\n535 5.7.8 Usuario ou senha invalidos";
        QTest::newRow("silent") << SmtpPeer::Behaviour::Silent << "O e-mail de teste não foi enviado:\nO servidor SMTP";
    }

    void testEmail()
    {
        QFETCH(SmtpPeer::Behaviour, behaviour);
        QFETCH(QString, alert);
        SmtpPeer::Options options;
        options.behaviour = behaviour;
        // The peer listens before the record is written, because its port number goes into
        // `smtp_porta`.
        SmtpPeer peer("127.0.0.1", options);
        QVERIFY(peer.listening());

        Shop shop(Engine::Sqlite);
        // Stored values come back padded to their fields' width.
        addConfignf(shop, {{"smtp_host", "127.0.0.1"}, {"smtp_porta", QString::number(peer.port())},
                           {"email_nf", "nfe@loja.com.br"}, {"smtp_user", "nfe@loja.com.br"},
                           {"smtp_senha", "antiga"}});
        const QVariantMap before = shop.confignf();
        Tfrmconfnf form;
        form.show();
        auto* password = child<QLineEdit>(form, "edtSmtpPass");
        // Differs from the stored "antiga", so the login the server receives shows whether the
        // screen or the table was used.
        password->setText("S3nha#Nova"); // typed, not saved

        QElapsedTimer clock;
        // The click returns only when the test is over, so the clock measures how long the
        // operator waits. With the silent server, the program's own time limit has to end it
        // within 20 seconds.
        clock.start();
        click(form, "bttestaemail");
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY2(shop.ui.alerts[0].message.startsWith(alert), qPrintable(shop.ui.alerts[0].message));
        QCOMPARE(shop.ui.alerts[0].kind, 0);
        // A failure beeps once and a success not at all, while the kind of alert is the same for
        // both.
        QCOMPARE(shop.ui.beeps, behaviour == SmtpPeer::Behaviour::Accept ? 0 : 1);
        // Holds for each row, the refused login included: an error text must not repeat the
        // password.
        QVERIFY(!shop.ui.alerts[0].message.contains("S3nha#Nova"));
        if (behaviour == SmtpPeer::Behaviour::Accept) {
            // Only the accepted run delivers a message, so only there is the peer's record
            // compared. Sender and recipient are the same address: the test mail goes to the
            // issuer's own mailbox.
            const SmtpPeer::Record r = peer.record();
            QCOMPARE(r.mailFrom, QByteArray("nfe@loja.com.br"));
            QCOMPARE(r.rcptTo, QByteArray("nfe@loja.com.br"));
            QCOMPARE(r.user, QString("nfe@loja.com.br"));
            QCOMPARE(r.password, QString("S3nha#Nova"));
        }
        QVERIFY(form.isVisible());
        QCOMPARE(password->text(), QString("S3nha#Nova"));
        // The new password is still on the screen but the record is unchanged, so sending did not
        // save on the way.
        QCOMPARE(shop.confignf(), before);
        click(form, "btvolta");
    }

    // "Testar comunicação com a SEFAZ" queries the service status with what
    // the screens hold now, saved or not, against a loopback stand-in that
    // the settings file names for the shop's state; a second test of the
    // same state and environment within the minute is refused unsent.
    void sefazTest()
    {
        // Declared before the shop and the form, so the server and its folders outlive both.
        SefazStandIn standIn;
        const QString problem = standIn.make();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        CertificateFactory& issuers = standIn.issuers;
        SefazPeer& peer = *standIn.peer;

        Shop shop(Engine::Sqlite);
        Tdmacbr dmacbr(shop.terminal.workingFolder());
        // Set in the record before the form opens, so the test query uses this protocol setting.
        dmacbr.tblconf_nf().record().setValue("NFCE_NFE_TLS_Protocolo", 5); // LT_TLSv1_2
        // The state comes from this record. With it the test's window shows SP and locks the list;
        // `sefazTestAsksForTheState` leaves the record out.
        shop.systemSql("insert into sistema (codigo, uf) values (1, 'SP')");
        // Needs the address of the running peer, so it comes after `make()`. The state has to be
        // the one in the record, as the address is stored per state.
        standIn.pointAt(shop, "SP");
        const QVariantMap pathBefore = shop.path();
        Tfrmconfnf form;
        form.show();
        auto* button = child<QPushButton>(form, "bttestasefaz");
        QVERIFY(button->isVisible());
        // A button narrower than its size hint cuts its caption. The check after it converts the
        // button's corner to the form's coordinates, because the button may sit inside other
        // containers.
        QVERIFY2(button->width() >= button->sizeHint().width(), "the caption is cut");
        QVERIFY(form.rect().contains(QRect(button->mapTo(&form, QPoint(0, 0)), button->size())));
        child<QRadioButton>(form, "rbarquivo")->setChecked(true);
        child<QLineEdit>(form, "edtcertificado_arquivo")->setText(issuers.path("emissor.pfx"));
        child<QLineEdit>(form, "edtsenha")->setText("s3nha"); // typed, not saved

        QStringList sentences, details;
        // A failed check inside the handler returns from the handler only and not from the test.
        // The texts are therefore collected here and compared after the dialog has closed.
        shop.ui.modalHandlers << [&](QDialog& test) {
            QCOMPARE(test.windowTitle(), QString("Testar comunicação com a SEFAZ"));
            auto* uf = child<QComboBox>(test, "cbuf");
            QCOMPARE(uf->currentText(), QString("SP"));
            QVERIFY(!uf->isEnabled()); // the shop's record says it
            child<QComboBox>(test, "cbmodelo")->setCurrentIndex(1); // NFC-e
            auto* result = child<QLabel>(test, "lbresultado");
            auto* detail = child<QLabel>(test, "lbdetalhe");
            QCOMPARE(result->textFormat(), Qt::PlainText);
            QCOMPARE(detail->textFormat(), Qt::PlainText);
            // The same query twice in a row: the first run is sent and the second falls within the
            // waiting time for the same state and environment.
            for (int run = 0; run < 2; ++run) {
                click(test, "bttestar");
                // The query runs while the event loop goes on, with the button disabled until it
                // ends. The button's return is thus the sign that the result labels hold the new
                // texts.
                QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(test, "bttestar")->isEnabled(), 20000);
                sentences << result->text();
                details << detail->text();
            }
            click(test, "btfechar");
        };
        click(form, "bttestasefaz");
        QCOMPARE(shop.ui.modalTitles, QStringList{"Testar comunicação com a SEFAZ"});
        QCOMPARE(sentences.size(), 2);
        QCOMPARE(sentences[0], QString("Comunicação com a SEFAZ (SP) funcionando: serviço em operação."));
        // The detail has to name the status code, the certificate's holder and the choices made:
        // model 1 in the list is NFC-e, and the environment is the main form's, still on
        // "Homologação".
        QVERIFY2(details[0].contains("cStat 107 - Serviço em Operação") && details[0].contains("LOJA TESTE LTDA")
                     && details[0].contains("NFC-e, UF SP, homologação"),
                 qPrintable(details[0]));
        QVERIFY2(sentences[1].startsWith("A SEFAZ pede que a consulta de status da mesma UF e ambiente não se repita"),
                 qPrintable(sentences[1]));
        // Two clicks but one request at the server: the second was refused before anything was
        // sent.
        QCOMPARE(peer.seen().size(), 1);
        // The environment's code is not the list position: "Homologação" is position 0 on the
        // screen and 2 in the request. 35 is the official code for SP.
        QCOMPARE(peer.seen()[0].tpAmb, QString("2"));
        QCOMPARE(peer.seen()[0].cUF, QString("35"));
        // The name comes from the certificate the client presented, so the unsaved file and
        // password were the ones used for the connection.
        QCOMPARE(peer.seen()[0].clientCommonName, QString("LOJA TESTE LTDA:12345678000195"));
        QVERIFY(form.isVisible());
        QCOMPARE(shop.path(), pathBefore); // nothing stored
        click(form, "btvolta");
    }

    // A shop whose record has no state chooses one in the test's window;
    // without a choice nothing is sent.
    void sefazTestAsksForTheState()
    {
        SefazStandIn standIn;
        const QString problem = standIn.make();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        Shop shop(Engine::Sqlite);
        Tdmacbr dmacbr(shop.terminal.workingFolder());
        dmacbr.tblconf_nf().record().setValue("NFCE_NFE_TLS_Protocolo", 5); // LT_TLSv1_2
        // Only RJ has an address here. The shop's own record has no state, so the query can reach
        // the peer only after RJ is chosen in the window.
        standIn.pointAt(shop, "RJ");
        Tfrmconfnf form;
        form.show();
        child<QRadioButton>(form, "rbarquivo")->setChecked(true);
        child<QLineEdit>(form, "edtcertificado_arquivo")->setText(standIn.issuers.path("emissor.pfx"));
        child<QLineEdit>(form, "edtsenha")->setText("s3nha");
        // "Produção" is position 1 on the screen and also 1 in the request, where `sefazTest` has
        // 0 and 2.
        child<QComboBox>(form, "cbambiente")->setCurrentIndex(1); // Produção

        QStringList sentences;
        shop.ui.modalHandlers << [&](QDialog& test) {
            auto* uf = child<QComboBox>(test, "cbuf");
            QVERIFY(uf->isEnabled());
            QCOMPARE(uf->currentText(), QString());
            // First without a state, then with one, in the same window. The first click only
            // brings the request to choose, and the button is free again for the second.
            for (const QString& choice : {QString(), QString("RJ")}) {
                uf->setCurrentText(choice);
                click(test, "bttestar");
                QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(test, "bttestar")->isEnabled(), 20000);
                sentences << child<QLabel>(test, "lbresultado")->text();
            }
            click(test, "btfechar");
        };
        click(form, "bttestasefaz");
        // The sentence names SVRS, the authorizer that serves RJ, although the address was set
        // under the state's own letters.
        QCOMPARE(sentences, QStringList({"Escolha a UF da loja.",
                                         "Comunicação com a SEFAZ (SVRS) funcionando: serviço em operação."}));
        // One request for two clicks, so the click without a state sent nothing. 33 is the
        // official code for RJ.
        QCOMPARE(standIn.peer->seen().size(), 1);
        QCOMPARE(standIn.peer->seen()[0].cUF, QString("33"));
        QCOMPARE(standIn.peer->seen()[0].tpAmb, QString("1"));
        click(form, "btvolta");
    }

    // "Configuração avançada de transmissão" opens the transmission screen;
    // this screen is unchanged by it.
    void transmissionScreenOpens()
    {
        Shop shop(Engine::Sqlite);
        // Holds the settings that the transmission screen edits, so it has to exist before that
        // screen opens; the saved value is read from it at the end.
        Tdmacbr dmacbr(shop.terminal.workingFolder());
        Tfrmconfnf form;
        form.show();
        // An unsaved text as a marker, as in `certificateChooser`: it has to be there after the
        // other screen has saved and closed.
        child<QLineEdit>(form, "edtSmtpHost")->setText("digitado");
        shop.ui.modalHandlers << [](QDialog& sub) {
            QCOMPARE(sub.windowTitle(), QString("Configurações avançadas para a transmissão das notas fiscais"));
            child<QLineEdit>(sub, "edttimeout")->setText("20000");
            click(sub, "btsalvar");
        };
        click(form, "btconfig");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(shop.ui.modalTitles, QStringList{"Configurações avançadas para a transmissão das notas fiscais"});
        QCOMPARE(child<QLineEdit>(form, "edtSmtpHost")->text(), QString("digitado"));
        // The other screen's save is seen in the data module's record, while this form was neither
        // saved nor reloaded.
        QCOMPARE(dmacbr.tblconf_nf().record().fieldValue("TimeOut").toInt(), 20000);
        click(form, "btvolta");
    }

    // The menu's entry creates this screen.
    void menuEntryOpensTheScreen()
    {
        Shop shop(Engine::Sqlite);
        // The entry is looked up by class name, the same text that `openScreen` gets below, so
        // both checks concern the same registration.
        const auto& entry = zop::screens::screenEntry("Tfrmconfnf");
        QVERIFY(entry.menu);
        QCOMPARE(QString(entry.menu->control), QString("btnfe"));
        QVERIFY(entry.menu->guarded);
        // Queued before `openScreen`, which blocks until the screen closes. The cast checks the
        // real type of the window, as a title alone could belong to another class.
        shop.ui.modalHandlers << [](QDialog& screen) {
            QVERIFY(qobject_cast<Tfrmconfnf*>(&screen));
            click(screen, "btvolta");
        };
        // The screen is left with `btvolta`, so nothing was accepted and the result is false.
        QVERIFY(!zop::screens::openScreen("Tfrmconfnf", nullptr));
        QCOMPARE(shop.ui.modalTitles, QStringList{"Configurações básicas da NF"});
    }
};

#include "support/testmain.h"
// Generates `main`, which creates the application object and runs the private slots. The class is
// declared in a .cpp file, so its moc output has to be included at the end under this file's own
// base name, or the program does not link.
QTEST_MAIN(TstFrmconfnf)
#include "tst_frmconfnf.moc"
