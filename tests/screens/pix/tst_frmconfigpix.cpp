// The PIX screen's frame, its general page and its PIN pad page, worked as
// an operator works them, with `path` read back by plain SQL. The provider
// pages have their own test.
#include "pixscreen.h"

#include "data/dm.h"
#include "screens/pix/serialports.h"
#include "screens/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSerialPortInfo>
#include <QSqlQuery>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using namespace zop;
using namespace zop::test;
using zop::screens::pix::SerialPort;

namespace {

// Keeps the list order, so comparing the result also pins each entry's index, which is what the
// list columns are derived from when the page is saved.
QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Joins the object name and caption of each tab, as in "tabgeral=Geral", so that one comparison
// checks names, captions and tab order together.
QStringList pageNames(const QTabWidget* tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->widget(i)->objectName() + "=" + tabs->tabText(i);
    return names;
}

// Works on its own copy, which leaves the constant column lists as written. Those lists follow the
// order of the page, while changedColumns is compared as a sorted list.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Goes by the label's buddy, not by its position on the form. A control without a label bound to
// it gives an empty string, so a lost buddy fails the comparison.
QString labelOf(QWidget& form, const QWidget* control)
{
    for (auto* l : form.findChildren<QLabel*>())
        if (l->buddy() == control)
            return l->text();
    return {};
}

// Every column of the general page, as the test knows them.
const QStringList generalColumns{
    "path.pix_psp_atual", "path.pix_timeout", "path.pix_nomerecebedor", "path.pix_cep", "path.pix_cidade",
    "path.pix_uf", "path.pix_timeout_cobranca", "path.pix_autenticacaomanual", "path.pix_proxy_host",
    "path.pix_proxy_porta", "path.pix_proxy_usuario", "path.pix_proxy_senha", "path.pix_qrcode", "path.tela2_pix",
};

// The names carry the "path." prefix and lower case of the snapshot's keys. A column added to the
// PIN pad page has to be added here too, or the tests that compare the exact set of changed
// columns fail.
const QStringList pinPadColumns{
    "path.pinpad_porta", "path.pinpad_baud", "path.pinpad_databits", "path.pinpad_paridade",
    "path.pinpad_stop_bits", "path.pinpad_hardflow", "path.pinpad_softflow", "path.pinpad_handshake",
};

// Sets the source of the serial port list for one test. The destructor puts back an empty source
// even when a failed QCOMPARE returns early, so one test's ports do not leak into the next. It
// does not bring back an earlier source, so scopes must not be nested.
struct PortSourceScope {
    explicit PortSourceScope(screens::pix::PortSource s) { screens::pix::setPortSource(std::move(s)); }
    ~PortSourceScope() { screens::pix::setPortSource({}); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that need a terminal build their own, so none relies on what
// another stored.
class TstFrmconfigpix : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test and every data row, when the test's locals are already
    // destroyed. A window still visible here is therefore charged to the test that left it open.
    void cleanup() { QCOMPARE(visibleWindows(), QStringList()); }

    // The object names matter as much as the captions: the other tests, and PixScreen itself, look
    // controls up by them.
    void framesPagesAndCaptionsAsDocumented()
    {
        PixScreen s;
        QCOMPARE(s.form->windowTitle(), QString("Configurações do PIX Integrado"));
        QCOMPARE(pageNames(s.at<QTabWidget>("pgintegracoes")), QStringList({"TabSheet25=PIX", "TabSheet28=Pin Pad"}));
        QCOMPARE(s.at<QTabWidget>("pgintegracoes")->currentIndex(), 0);
        QCOMPARE(pageNames(s.pixPages()),
                 QStringList({"tabgeral=Geral", "tabshipay=Shipay", "tabbb=Banco Do Brasil", "tabitau=Itaú",
                              "tabsantander=Santander", "tabsicredi=Sicredi", "tabsicoob=Sicoob",
                              "tabpagseguro=PagSeguro", "tabgerencianet=GerenciaNet", "tabbradesco=Bradesco",
                              "tabpixpdv=PIX PDV", "tabinter=Inter", "tabailos=Ailos", "tabmatera=Matera",
                              "tabcielo=Cielo", "tabmp=Mercado Pago", "tabgate=Gate2All",
                              "Tabbanrisul=Banrisul"}));
        QCOMPARE(s.pixPages()->currentIndex(), 0);
        // The two spaces in "Chave  e Certificado" are part of the expected caption, as the texts
        // are compared character by character.
        QCOMPARE(pageNames(s.at<QTabWidget>("pgPSPItau")),
                 QStringList({"tsItauChave=Chave e Client ID", "tsItauChaveCertificado=Chave  e Certificado"}));
        QCOMPARE(s.at<QPushButton>("btnsalvaconfigspix")->text(), QString("&Salvar configuração"));
        QCOMPARE(s.at<QPushButton>("btncancelaconfigspix")->text(), QString("ESC - Fechar"));
        QCOMPARE(s.at<QPushButton>("btnsalvapinpad")->text(), QString("&Salvar configuração"));
        QCOMPARE(s.at<QPushButton>("btncancelapinpad")->text(), QString("ESC - Cancelar"));
        QCOMPARE(s.at<QPushButton>("btndetectapinpad")->text(), QString("Detectar PIN PAD"));

        // "Nenhum" comes first, so the stored provider number is one less than the index:
        // Santander is index 4 and stored as 3. Inserting an entry in the middle would change the
        // meaning of the records already stored.
        QCOMPARE(itemsOf(s.at<QComboBox>("cbxPSPAtual")),
                 QStringList({"Nenhum", "Shipay", "Banco do Brasil", "Itaú", "Santander", "Sicredi", "Sicoob",
                              "PagSeguro", "Gerencia Net", "Bradesco", "PIX PDV", "Inter", "Ailos", "Matera",
                              "Cielo", "Mercado Pago", "Gate2All", "Banrisul"}));
        // Unlike the provider list, this one is stored by its plain index: "Imprimir" is index 2
        // and stored as 2.
        QCOMPARE(itemsOf(s.at<QComboBox>("cbxqrcode")),
                 QStringList({"Exibir na tela", "Exibir no Pin Pad", "Imprimir"}));
        // All three boxes accept 0, but it means different things: for the proxy port it is the
        // default, while a time typed as 0 is refused at the save.
        for (const char* box : {"seTimeout", "seCobrancaExpiracao", "seProxyPorta"}) {
            QCOMPARE(s.at<QSpinBox>(box)->minimum(), 0);
            QCOMPARE(s.at<QSpinBox>(box)->maximum(), 999999);
        }
        QCOMPARE(s.at<QSpinBox>("seTimeout")->singleStep(), 10);
        QCOMPARE(s.at<QSpinBox>("seCobrancaExpiracao")->singleStep(), 10);
        QCOMPARE(labelOf(*s.form, s.at<QComboBox>("cbxPSPAtual")), QString("PSP Atual"));
        QCOMPARE(s.at<QCheckBox>("cbtela2")->text(),
                 QString("Usar 2º Tela para exibição do QR Code (necessário usá-lo no modo estendido)"));
        QCOMPARE(s.at<QCheckBox>("cbAutenticacaoManual")->text(), QString("Controlar Autenticação Manual"));
    }

    void pinPadListsAndLabelsAsDocumented()
    {
        PixScreen s;
        QCOMPARE(itemsOf(s.at<QComboBox>("cmbBaudRate")),
                 QStringList({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
                              "56000", "57600", "115200"}));
        // The list only suggests speeds. The box has to stay editable because a speed outside it,
        // such as 250000, can be typed and stored.
        QVERIFY(s.at<QComboBox>("cmbBaudRate")->isEditable());
        // The column keeps the index, not the number shown: "8" is index 3 and stored as 3. The
        // same goes for parity, stop bits and handshaking, so the order of these lists is part of
        // the stored format.
        QCOMPARE(itemsOf(s.at<QComboBox>("cmbDataBits")), QStringList({"5", "6", "7", "8"}));
        QCOMPARE(itemsOf(s.at<QComboBox>("cmbParity")), QStringList({"None", "Odd", "Even", "Mark", "Space"}));
        QCOMPARE(itemsOf(s.at<QComboBox>("cmbStopBits")), QStringList({"1", "1,5", "2"}));
        QCOMPARE(itemsOf(s.at<QComboBox>("cmbHandShaking")),
                 QStringList({"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"}));
        // The ampersand marks the shortcut key and belongs to the label's text, so it is expected
        // here, although the error message for a bad speed names the box without it.
        const QList<QPair<const char*, const char*>> labels{
            {"edt_porta_pinpad", "&Porta Serial"},
            {"cmbBaudRate", "&Baud rate (Bits por Segundo)"},
            {"cmbDataBits", "&Data Bits (Bits de Dados)"},
            {"cmbParity", "&Parity (Paridade)"},
            {"cmbStopBits", "&Stop Bits (Bits de Parada)"},
            {"cmbHandShaking", "&Handshaking (Controle de Fluxo)"},
        };
        for (const auto& [control, caption] : labels)
            QCOMPARE(labelOf(*s.form, s.at<QWidget>(control)), QString(caption));
        QCOMPARE(s.at<QCheckBox>("chHardFlow")->text(), QString("HardFlow"));
        QCOMPARE(s.at<QCheckBox>("chSoftFlow")->text(), QString("SoftFlow"));
        // The port name is cut to what `path` keeps.
        QCOMPARE(screens::typingLimit(*s.at<QLineEdit>("edt_porta_pinpad")), 20);
    }

    // The first row opens over a record in which only idpdv1 was written. The second hands
    // PixScreen an empty list, so setPath is not called and the screen opens over the blank record
    // that the start makes.
    void freshRecordShowsTheDefaults_data()
    {
        QTest::addColumn<bool>("withRecord");
        QTest::newRow("empty fields") << true;
        QTest::newRow("no record") << false;
    }

    void freshRecordShowsTheDefaults()
    {
        QFETCH(bool, withRecord);
        // make_unique cannot deduce a type from empty braces, so the empty list is written out
        // with its full type.
        const auto screen = withRecord ? std::make_unique<PixScreen>()
                                       : std::make_unique<PixScreen>(std::initializer_list<PixScreen::Field>{});
        PixScreen& s = *screen;
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        // An unset provider shows as Shipay, index 1, just as a stored 0 would. "Nenhum" appears
        // only for a stored -1.
        QCOMPARE(s.at<QComboBox>("cbxPSPAtual")->currentText(), QString("Shipay"));
        QCOMPARE(s.at<QSpinBox>("seTimeout")->value(), 3600);
        QCOMPARE(s.at<QSpinBox>("seCobrancaExpiracao")->value(), 3600);
        QCOMPARE(s.at<QLineEdit>("edtrecebedorUF")->text(), QString("RS"));
        QCOMPARE(s.at<QComboBox>("cbxqrcode")->currentText(), QString("Exibir na tela"));
        QCOMPARE(s.at<QSpinBox>("seProxyPorta")->value(), 0);
        QVERIFY(!s.at<QCheckBox>("cbAutenticacaoManual")->isChecked());
        QVERIFY(!s.at<QCheckBox>("cbtela2")->isChecked());

        s.showPinPad();
        // The speed is the one PIN pad list with a default. The other four stay without a choice,
        // index -1, instead of showing their first entry as if it had been chosen.
        QCOMPARE(s.at<QComboBox>("cmbBaudRate")->currentText(), QString("9600"));
        for (const char* list : {"cmbDataBits", "cmbParity", "cmbStopBits", "cmbHandShaking"})
            QVERIFY2(s.at<QComboBox>(list)->currentIndex() == -1, list);
    }

    // Every control of the page, typed and clicked; exactly its columns change.
    void generalPageStoresWhatIsShown()
    {
        // The Banco do Brasil key belongs to another page and must come through the save
        // untouched. The values typed below have to differ from the record's starting ones,
        // because a column that keeps its value would be missing from the list of changes.
        PixScreen s({{"idpdv1", "PDV"}, {"Pix_PSPBB_Chave", "BB"}, {"pix_psp_atual", "3"}});
        QCOMPARE(s.at<QComboBox>("cbxPSPAtual")->currentText(), QString("Santander"));
        const QVariantMap before = s.path();

        // Selecting everything first makes the keystrokes replace the text already in the box,
        // such as the default "RS", instead of adding to it.
        auto type = [&](const char* edit, const QString& text) {
            auto* e = s.at<QLineEdit>(edit);
            e->selectAll();
            QTest::keyClicks(e, text);
        };
        type("edtRecebedorNome", "Loja d'Água; --");
        type("edtRecebedorCidade", "Porto Alegre");
        type("edtRecebedorCEP", "90010-000");
        // Typed in lower case on purpose: the record must hold "SC".
        type("edtrecebedorUF", "sc");
        type("edtProxyHost", "127.0.0.9");
        type("edtProxyUser", "proxy");
        type("edtProxySenha", "s'e\"nha");
        // Index 17 is Banrisul, the last entry, so 17 - 1 = 16 is the number expected in the
        // record.
        s.at<QComboBox>("cbxPSPAtual")->setCurrentIndex(17);
        s.at<QSpinBox>("seTimeout")->setValue(120);
        s.at<QSpinBox>("seCobrancaExpiracao")->setValue(7200);
        s.at<QSpinBox>("seProxyPorta")->setValue(3128);
        s.at<QCheckBox>("cbAutenticacaoManual")->setChecked(true);
        s.at<QComboBox>("cbxqrcode")->setCurrentIndex(2);
        s.at<QCheckBox>("cbtela2")->setChecked(true);
        s.save();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        // A successful save leaves the screen open, which lets this test go on to save a second
        // time.
        QVERIFY(s.form->isVisible());

        const QVariantMap after = s.path();
        // Equality checks both directions: a column of this page that was not written fails, and
        // so does a column of another page that was.
        QCOMPARE(changedColumns(before, after), sorted(generalColumns));
        QCOMPARE(after["path.pix_psp_atual"].toInt(), 16);
        QCOMPARE(after["path.pix_timeout"].toInt(), 120);
        // The apostrophe, semicolon and dashes come back unchanged, which shows that the text
        // reached the database as a value and not as part of a statement.
        QCOMPARE(after["path.pix_nomerecebedor"].toString(), QString("Loja d'Água; --"));
        QCOMPARE(after["path.pix_cidade"].toString(), QString("Porto Alegre"));
        QCOMPARE(after["path.pix_cep"].toString(), QString("90010-000"));
        QCOMPARE(after["path.pix_uf"].toString(), QString("SC"));
        QCOMPARE(after["path.pix_timeout_cobranca"].toInt(), 7200);
        QCOMPARE(after["path.pix_autenticacaomanual"].toBool(), true);
        QCOMPARE(after["path.pix_proxy_host"].toString(), QString("127.0.0.9"));
        QCOMPARE(after["path.pix_proxy_porta"].toInt(), 3128);
        QCOMPARE(after["path.pix_proxy_usuario"].toString(), QString("proxy"));
        QCOMPARE(after["path.pix_proxy_senha"].toString(), QString("s'e\"nha"));
        QCOMPARE(after["path.pix_qrcode"].toInt(), 2);
        QCOMPARE(after["path.tela2_pix"].toBool(), true);

        // Cleared again, the booleans are stored false rather than left.
        s.at<QCheckBox>("cbAutenticacaoManual")->setChecked(false);
        s.at<QCheckBox>("cbtela2")->setChecked(false);
        s.save();
        QCOMPARE(s.column("pix_autenticacaomanual").toBool(), false);
        // A null also reads as false through toBool, so this check is what tells a stored false
        // from an empty column.
        QVERIFY(!s.column("tela2_pix").isNull());
        QCOMPARE(s.column("tela2_pix").toBool(), false);
    }

    // The round trip of the shared helper, one page at a time.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("pinPad");
        QTest::newRow("Geral") << false;
        QTest::newRow("Pin Pad") << true;
    }

    // Only the boxes of one page are filled, so any column of another page among the changes means
    // that the save reached too far.
    void roundTrip()
    {
        QFETCH(bool, pinPad);
        PixScreen s;
        // The page has to be shown before it is filled: changing pages with unsaved edits raises a
        // question, and a page that comes back is loaded again from the record.
        if (pinPad)
            s.showPinPad();
        const QVariantMap before = s.path();
        const auto& page = pinPad ? screens::pix::pinPadPage : screens::pix::generalPage;
        // controlsOutside names the controls to leave alone, which are those of all binding tables
        // except this page's.
        fillEveryBoundControl(*s.form, controlsOutside({page}));
        // The two pages save through different buttons, and each button writes only its own page's
        // columns.
        pinPad ? s.savePinPad() : s.save();
        QCOMPARE(changedColumns(before, s.path()), sorted(pinPad ? pinPadColumns : generalColumns));
    }

    // Uses the same two rows, so the hostile texts also run once for each page.
    void hostileTextIsStoredAsTyped_data() { roundTrip_data(); }

    // Quotes, a statement and a long text in every box: stored as typed or
    // cut to the column's width, and nothing else changes.
    void hostileTextIsStoredAsTyped()
    {
        QFETCH(bool, pinPad);
        PixScreen s;
        if (pinPad)
            s.showPinPad();
        const QVariantMap before = s.path();
        const auto typed = typeHostileTexts(s, pinPad ? screens::pix::pinPadPage : screens::pix::generalPage);
        pinPad ? s.savePinPad() : s.save();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        const QVariantMap after = s.path();
        // The typed text carries a statement that would set idpdv1 to 'HACK'. The old value still
        // being there shows that it was not run.
        QCOMPARE(after["path.idpdv1"].toString(), QString("PDV"));
        QCOMPARE(notStoredAsTyped(after, typed), QStringList());
        // Here the changes need only lie within the page's columns. Only its text boxes were
        // filled, so a list or number column may or may not differ from before.
        for (const QString& c : changedColumns(before, after))
            QVERIFY2((pinPad ? pinPadColumns : generalColumns).contains(c), qPrintable(c));
    }

    void noneIsStoredAsMinusOne()
    {
        // A stored 5 shows as index 6, Sicoob. Choosing index 0 must then store 0 - 1 = -1.
        PixScreen s({{"pix_psp_atual", "5"}});
        s.at<QComboBox>("cbxPSPAtual")->setCurrentIndex(0);
        s.save();
        QCOMPARE(s.column("pix_psp_atual").toInt(), -1);
        // Opening the screen again checks the way back: -1 + 1 = 0 selects "Nenhum", instead of
        // leaving the list without a choice.
        s.reopen();
        QCOMPARE(s.at<QComboBox>("cbxPSPAtual")->currentText(), QString("Nenhum"));
        QCOMPARE(s.at<QComboBox>("cbxPSPAtual")->currentIndex(), 0);
    }

    void timesNotAboveZeroAreAnHour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("empty") << "";
    }

    // A bad time already in the record is replaced by 3600 on screen, and a save that touches
    // nothing then writes the 3600. This differs from a 0 typed by the operator, which stops the
    // save.
    void timesNotAboveZeroAreAnHour()
    {
        QFETCH(QString, stored);
        // A Field holds bare character pointers, so the bytes need an owner that lives until
        // PixScreen has been built.
        const QByteArray text = stored.toUtf8();
        PixScreen s({{"pix_TimeOut", text.constData()}, {"pix_timeout_cobranca", text.constData()}});
        QCOMPARE(s.at<QSpinBox>("seTimeout")->value(), 3600);
        QCOMPARE(s.at<QSpinBox>("seCobrancaExpiracao")->value(), 3600);
        s.save();
        QCOMPARE(s.column("pix_TimeOut").toInt(), 3600);
        QCOMPARE(s.column("pix_timeout_cobranca").toInt(), 3600);
    }

    void typedZeroTimeIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::newRow("timeout") << "seTimeout" << "Timeout";
        QTest::newRow("expiry") << "seCobrancaExpiracao" << "Expiração";
    }

    // A time the operator sets to 0 is not stored as an hour without a
    // word: the save stops, naming the box, and writes nothing.
    void typedZeroTimeIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, label);
        // Both times start above zero, so the 0 can only come from the keystrokes, and the box not
        // under test cannot cause the error.
        PixScreen s({{"pix_TimeOut", "120"}, {"pix_timeout_cobranca", "240"}});
        const QVariantMap before = s.path();
        auto* spin = s.at<QSpinBox>(box.toLatin1().constData());
        spin->selectAll();
        QTest::keyClicks(spin, "0");
        // Confirms that the box really took the 0. Otherwise the refusal checked below could have
        // another cause.
        QCOMPARE(spin->value(), 0);
        s.save();
        QCOMPARE(s.ui.errors.size(), 1);
        QVERIFY2(s.ui.errors[0].startsWith(label + ": "), qPrintable(s.ui.errors[0]));
        // The whole record is compared, so a partial save, such as storing the valid time and
        // refusing the other, would fail as well.
        QCOMPARE(s.path(), before);
    }

    void typedValuesAreStored_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        // 64 + 1 + 8 + 4 = 77 characters, the longest text that the length check in the test
        // accepts.
        const QString longest = QString("a").repeated(64) + "@" + QString("b").repeated(8) + ".com";
        QTest::newRow("BB e-mail key of 77") << "edtBBChavePIX" << "Pix_PSPBB_Chave" << longest;
        QTest::newRow("Itaú e-mail key") << "edtItauChavePIX" << "Pix_PSPItau_chave"
                                         << "financeiro.loja.centro@supermercadosunidos.com.br";
        QTest::newRow("Banrisul e-mail key") << "edBanrisulChavePIX" << "Pix_PSPBanri_chave"
                                             << "pagamentos-filial-porto-alegre@lojasdobrasil.com.br";
    }

    // Keys are stored whole, as typed.
    void typedValuesAreStored()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QCOMPARE(typed.size() <= 77, true);
        PixScreen s({{"Pix_PSPBB_Chave", "BB"}});
        s.showEveryPage(); // a provider page is built when first shown
        // The loop below climbs from the box through its parents. indexOf gives -1 for a widget
        // that is not a page of the provider tabs, so only the page holding the box is selected,
        // however deep the box sits.
        auto* e = s.at<QLineEdit>(box.toLatin1().constData());
        // Each provider's page saves on its own: show the one holding the box.
        for (QWidget* page = e; page; page = page->parentWidget())
            if (s.pixPages()->indexOf(page) >= 0)
                s.pixPages()->setCurrentWidget(page);
        e->clear();
        QTest::keyClicks(e, typed);
        // Checks the box before the save, so a typing limit that cuts the key is told apart from a
        // column that cuts it.
        QCOMPARE(e->text(), typed);
        s.save();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        QCOMPARE(s.column(column).toString(), typed);
    }

    void numberBoxesKeepToTheirRange()
    {
        PixScreen s;
        auto* port = s.at<QSpinBox>("seProxyPorta");
        // Stepping up from the maximum must stay there and not wrap round to 0.
        port->setValue(999999);
        QTest::keyClick(port, Qt::Key_Up);
        QCOMPARE(port->value(), 999999);
        port->selectAll();
        QTest::keyClicks(port, "12345678");
        QVERIFY(port->value() <= 999999);
        // This value is above the box's maximum. It is written while the general page is still
        // shown, so the page can only pick it up by reading the record again on its return.
        s.setColumn("pix_TimeOut", 5000000);
        // Asked whether to save the typed port, the operator drops it.
        s.ui.alertAnswers.clear();
        // Two questions follow: false declines to save the page, and true to the second lets the
        // page change go ahead without the typed port. Clearing first keeps leftover answers from
        // being used for them.
        s.ui.alertAnswers << false << true;
        s.showPage("tabshipay");
        QCOMPARE(s.ui.alerts.size(), 2);
        QVERIFY(s.ui.alerts[0].message.startsWith(QStringLiteral("Salvar as alterações da página")));
        s.showPage("tabgeral");
        // The box limits the stored 5000000 to its maximum of 999999, so the screen does not show
        // the number that the record holds.
        QCOMPARE(s.at<QSpinBox>("seTimeout")->value(), 999999);
    }

    void leavingThePageAndComingBackShowsTheStoredValues()
    {
        // No provider is stored here, so Shipay is what the list must return to after the unsaved
        // choice of "Nenhum" is dropped.
        PixScreen s({{"pix_nomerecebedor", "LOJA"}, {"pix_uf", "PR"}});
        s.at<QLineEdit>("edtRecebedorNome")->setText("NUNCA SALVO");
        s.at<QComboBox>("cbxPSPAtual")->setCurrentIndex(0);
        // Asked whether to save the page, the operator drops the changes.
        s.ui.alertAnswers.clear();
        s.ui.alertAnswers << false << true;
        s.showPage("tabmp");
        QCOMPARE(s.ui.alerts.size(), 2);
        // Another program changes the record meanwhile; the page shows it.
        s.setColumn("pix_uf", "SP");
        // The record was changed between leaving and returning, so "SP" appears only if the page
        // reads the database when shown and does not keep its earlier values.
        s.showPage("tabgeral");
        QCOMPARE(s.at<QLineEdit>("edtRecebedorNome")->text(), QString("LOJA"));
        QCOMPARE(s.at<QLineEdit>("edtrecebedorUF")->text(), QString("SP"));
        QCOMPARE(s.at<QComboBox>("cbxPSPAtual")->currentText(), QString("Shipay"));

        // The same when the PIX page itself comes back from the PIN pad page.
        s.at<QLineEdit>("edtRecebedorNome")->setText("OUTRO");
        s.ui.alertAnswers.clear();
        s.ui.alertAnswers << false << true;
        s.showPinPad();
        // The list of alerts grows through the whole test: two from leaving the general page, and
        // two more from leaving the PIX page.
        QCOMPARE(s.ui.alerts.size(), 4);
        s.at<QTabWidget>("pgintegracoes")->setCurrentIndex(0);
        QCOMPARE(s.at<QLineEdit>("edtRecebedorNome")->text(), QString("LOJA"));
    }

    void closingStoresNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("ESC - Fechar") << "btncancelaconfigspix";
        QTest::newRow("ESC - Cancelar") << "btncancelapinpad";
    }

    // Tries each way out with unsaved text: Esc refused, the page left with its change dropped,
    // and the closing button confirmed. The record must be the same after all of them.
    void closingStoresNothing()
    {
        QFETCH(QString, button);
        PixScreen s;
        const QVariantMap before = s.path();
        s.at<QLineEdit>("edtRecebedorNome")->setText("X");
        // Esc is "ESC - Fechar": asked, the operator stays.
        s.ui.alertAnswers.clear();
        // A single false answers "Descartar as alterações?" with no, which keeps the screen and
        // its unsaved text.
        s.ui.alertAnswers << false;
        QTest::keyClick(s.at<QLineEdit>("edtRecebedorNome"), Qt::Key_Escape);
        QVERIFY(s.form->isVisible());
        QCOMPARE(s.ui.alerts.size(), 1);
        if (button == "btncancelapinpad") {
            // Leaving the page asks too: its change dropped.
            s.ui.alertAnswers.clear();
            s.ui.alertAnswers << false << true;
            s.showPinPad();
            QCOMPARE(s.ui.alerts.size(), 3);
            // The change on the PIX page was dropped on the way here, so the PIN pad page needs a
            // change of its own for its closing button to have something to ask about.
            s.at<QLineEdit>("edt_porta_pinpad")->setText("COM9");
        }
        s.ui.alertAnswers.clear();
        s.ui.alertAnswers << true;
        QTest::mouseClick(s.at<QPushButton>(qPrintable(button)), Qt::LeftButton);
        QVERIFY(s.ui.alerts.last().message.startsWith(QStringLiteral("Descartar as alterações?")));
        QVERIFY(!s.form->isVisible());
        // Closing by either button counts as a rejected dialog, so a caller can tell that nothing
        // was confirmed.
        QCOMPARE(s.form->result(), int(QDialog::Rejected));
        QCOMPARE(s.path(), before);
    }

    // An update finds no record in an empty `path`; the save adds it
    // instead of being lost.
    void emptyPathGetsItsRecord()
    {
        PixScreen s({});
        // The start makes the record; another program may have emptied the table since.
        s.terminal.dm().dbdados.run(QStringLiteral("delete from path"));
        // The form was opened before the delete, so it has to be opened again to start from the
        // empty table.
        s.reopen();
        // Opening the screen over an empty table does not add a record by itself; only the save
        // does.
        QCOMPARE(s.path()["path.#rows"].toInt(), 0);
        s.at<QLineEdit>("edtRecebedorNome")->setText("PRIMEIRA");
        s.save();
        QCOMPARE(s.path()["path.#rows"].toInt(), 1);
        QCOMPARE(s.column("pix_nomerecebedor").toString(), QString("PRIMEIRA"));
        s.showPage("tabbb");
        s.at<QLineEdit>("edtBBChavePIX")->setText("K");
        // The second save comes from another page and must update the record just added. The row
        // count staying at 1 and the name staying in place show that it neither added a row nor
        // replaced the first.
        s.save();
        QCOMPARE(s.path()["path.#rows"].toInt(), 1);
        QCOMPARE(s.column("Pix_PSPBB_Chave").toString(), QString("K"));
        QCOMPARE(s.column("pix_nomerecebedor").toString(), QString("PRIMEIRA"));
    }

    void lockedDatabaseStopsTheSaveWithItsReason()
    {
        PixScreen s({{"pix_nomerecebedor", "ANTES"}});
        const QVariantMap before = s.path();
        {
            // A connection under its own name acts as the other program. It points at the
            // terminal's own database file, since a lock taken on another file would not hold the
            // save back.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outro-programa");
            other.setDatabaseName(QDir(s.terminal.workingFolder()).filePath(Tdm::localDatabaseFile()));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // An exclusive transaction keeps other connections from writing until it ends. It
            // changes nothing itself, so the rollback leaves the record as it was.
            QVERIFY2(lock.exec("begin exclusive"), qPrintable(lock.lastError().text()));
            s.at<QLineEdit>("edtRecebedorNome")->setText("DEPOIS");
            s.save();
            QVERIFY(lock.exec("rollback"));
        }
        // Qt requires that no database or query object still uses a connection when it is removed.
        // The inner block exists to destroy both before this call.
        QSqlDatabase::removeDatabase("outro-programa");
        QCOMPARE(s.ui.errors.size(), 1);
        QVERIFY2(s.ui.errors[0].contains("em uso por outro terminal"), qPrintable(s.ui.errors[0]));
        // The failed save keeps the screen and its text. The later save relies on that, as
        // "DEPOIS" is not typed again.
        QVERIFY(s.form->isVisible());
        QCOMPARE(s.path(), before);
        // Once free, the same save goes through.
        s.save();
        QCOMPARE(s.column("pix_nomerecebedor").toString(), QString("DEPOIS"));
    }

    void pinPadPageStoresItsFields()
    {
        // The lists are given as indexes: data bits 3 shows "8", parity 2 "Even", stop bits 1
        // "1,5" and handshaking 2 "RTS/CTS". The speed alone is stored as the number itself.
        PixScreen s({{"PINPAD_Porta", "COM2"}, {"PINPAD_Baud", "19200"}, {"PINPAD_DataBits", "3"},
                     {"PINPAD_Paridade", "2"}, {"PINPAD_Stop_bits", "1"}, {"PINPAD_HandShake", "2"},
                     {"PINPAD_HardFlow", "True"}, {"PINPAD_SoftFlow", "False"}});
        s.showPinPad();
        QCOMPARE(s.at<QLineEdit>("edt_porta_pinpad")->text(), QString("COM2"));
        QCOMPARE(s.at<QComboBox>("cmbBaudRate")->currentText(), QString("19200"));
        QCOMPARE(s.at<QComboBox>("cmbDataBits")->currentText(), QString("8"));
        QCOMPARE(s.at<QComboBox>("cmbParity")->currentText(), QString("Even"));
        QCOMPARE(s.at<QComboBox>("cmbStopBits")->currentText(), QString("1,5"));
        QCOMPARE(s.at<QComboBox>("cmbHandShaking")->currentText(), QString("RTS/CTS"));
        QVERIFY(s.at<QCheckBox>("chHardFlow")->isChecked());
        QVERIFY(!s.at<QCheckBox>("chSoftFlow")->isChecked());

        const QVariantMap before = s.path();
        auto* port = s.at<QLineEdit>("edt_porta_pinpad");
        port->selectAll();
        // Seventeen characters, within the box's limit of 20, so the name must be stored whole.
        QTest::keyClicks(port, "ttyUSB0-long-name");
        auto* baud = s.at<QComboBox>("cmbBaudRate");
        // Typing goes to the list's inner text box. 250000 is not among the suggestions, so the
        // text itself has to be stored and not an index.
        baud->lineEdit()->selectAll();
        QTest::keyClicks(baud->lineEdit(), "250000");
        s.at<QComboBox>("cmbDataBits")->setCurrentIndex(0);
        s.at<QComboBox>("cmbParity")->setCurrentIndex(4);
        s.at<QComboBox>("cmbStopBits")->setCurrentIndex(2);
        s.at<QComboBox>("cmbHandShaking")->setCurrentIndex(1);
        s.at<QCheckBox>("chHardFlow")->setChecked(false);
        s.at<QCheckBox>("chSoftFlow")->setChecked(true);
        // What the PIX pages show is not written from here.
        s.at<QLineEdit>("edtRecebedorNome")->setText("NAO");
        s.savePinPad();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        const QVariantMap after = s.path();
        QCOMPARE(changedColumns(before, after), sorted(pinPadColumns));
        QCOMPARE(after["path.pinpad_porta"].toString(), QString("ttyUSB0-long-name"));
        QCOMPARE(after["path.pinpad_baud"].toInt(), 250000);
        // Index 0 is the entry "5", so the record holds 0 and not the number of bits.
        QCOMPARE(after["path.pinpad_databits"].toInt(), 0);
        QCOMPARE(after["path.pinpad_paridade"].toInt(), 4);
        QCOMPARE(after["path.pinpad_stop_bits"].toInt(), 2);
        QCOMPARE(after["path.pinpad_handshake"].toInt(), 1);
        QCOMPARE(after["path.pinpad_hardflow"].toBool(), false);
        QCOMPARE(after["path.pinpad_softflow"].toBool(), true);
    }

    void pinPadEmptyListsStoreNoChoice()
    {
        PixScreen s;
        s.showPinPad();
        s.savePinPad();
        // Saving an untouched page stores the default speed that it shows, so the column is no
        // longer empty afterwards.
        QCOMPARE(s.column("PINPAD_Baud").toInt(), 9600);
        // A null would read as 0 through toInt, and 0 stands for the first entry of each list.
        // Expecting -1 rules out both an empty column and an unintended first choice.
        for (const char* column : {"PINPAD_DataBits", "PINPAD_Paridade", "PINPAD_Stop_bits", "PINPAD_HandShake"})
            QVERIFY2(s.column(column).toInt() == -1, column);
    }

    // The rows cover a text that is no number, and numbers beyond both ends of the accepted range.
    void badSpeedStopsThePinPadSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("not a number") << "rápido";
        QTest::newRow("too fast") << "99999999";
        QTest::newRow("too slow") << "1";
    }

    void badSpeedStopsThePinPadSave()
    {
        QFETCH(QString, typed);
        PixScreen s;
        s.showPinPad();
        const QVariantMap before = s.path();
        // A second, valid change on the same page: if the save wrote anything before it stopped at
        // the speed, the port column would show it.
        s.at<QLineEdit>("edt_porta_pinpad")->setText("COM9");
        s.at<QComboBox>("cmbBaudRate")->setEditText(typed);
        s.savePinPad();
        QCOMPARE(s.ui.errors.size(), 1);
        QVERIFY2(s.ui.errors[0].startsWith("Baud rate (Bits por Segundo):"), qPrintable(s.ui.errors[0]));
        QCOMPARE(s.path(), before);
    }

    void detectionSaysSoWhenThereIsNoPort()
    {
        // An empty port list, so the result does not depend on the computer that runs the test.
        PortSourceScope none([] { return QList<SerialPort>{}; });
        PixScreen s;
        s.showPinPad();
        s.at<QLineEdit>("edt_porta_pinpad")->setText("COM1");
        QTest::mouseClick(s.at<QPushButton>("btndetectapinpad"), Qt::LeftButton);
        QCOMPARE(s.ui.alertMessages(), QStringList{"Nenhuma porta serial foi encontrada neste computador !"});
        // With nothing to choose from, only the alert appears and no list window opens. The port
        // typed earlier stays.
        QCOMPARE(s.ui.modalTitles, QStringList());
        QCOMPARE(s.at<QLineEdit>("edt_porta_pinpad")->text(), QString("COM1"));
    }

    // Qt's port list sees no pseudo-terminal, so the ports are given.
    void detectionFillsThePortChosen_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void detectionFillsThePortChosen()
    {
        QFETCH(bool, accept);
        // The source below captures this by reference, so it has to be declared first and outlive
        // the scope that uses it.
        const SerialPort device{"ttyUSB0", "PINPAD USB", "Gertec"};
        PortSourceScope ports([&] { return QList<SerialPort>{{"COM3", "Porta de comunicação", "(Standard)"}, device}; });
        PixScreen s;
        s.showPinPad();
        s.at<QLineEdit>("edt_porta_pinpad")->setText("COM1");
        QStringList shown;
        // Queued before the button is clicked, because the handler is what works the list window
        // and closes it while the click is still being handled.
        s.ui.modalHandlers.enqueue([&](QDialog& d) {
            auto* list = child<QTreeWidget>(d, "lvportas");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1) + "|"
                             + list->topLevelItem(i)->text(2);
            // The second row is selected in both cases, so the cancelled row shows that a
            // selection alone does not change the port box.
            list->setCurrentItem(list->topLevelItem(1));
            QTest::mouseClick(child<QPushButton>(d, accept ? "btok" : "btcancela"), Qt::LeftButton);
        });
        QTest::mouseClick(s.at<QPushButton>("btndetectapinpad"), Qt::LeftButton);
        QCOMPARE(s.ui.modalTitles, QStringList{"Portas seriais deste computador"});
        QCOMPARE(shown, QStringList({"COM3|Porta de comunicação|(Standard)", "ttyUSB0|PINPAD USB|Gertec"}));
        // Only the port's name goes into the box; the description and maker serve just to
        // recognise it in the list.
        QCOMPARE(s.at<QLineEdit>("edt_porta_pinpad")->text(), accept ? device.name : QString("COM1"));
        QVERIFY(s.ui.alerts.isEmpty());
    }

    void computerPortsComeFromQtSerialPort()
    {
        const auto ports = screens::pix::computerSerialPorts();
        const auto infos = QSerialPortInfo::availablePorts();
        // Comparing the sizes first keeps the loop from reading past the shorter list. On a
        // computer without serial ports both are empty and the test still holds.
        QCOMPARE(ports.size(), infos.size());
        for (qsizetype i = 0; i < ports.size(); ++i)
            QCOMPARE(ports[i].name, infos[i].portName());
        // Without a source of its own, the detection lists those.
        screens::pix::setPortSource({});
        QCOMPARE(screens::pix::availableSerialPorts().size(), infos.size());
    }

    void theMenuButtonOpensTheScreenWithoutConnecting()
    {
        // Declared before the terminal, as in PixScreen, so that alerts are already scripted when
        // the terminal starts and still are when it goes away.
        ScriptedUi ui;
        TestTerminal terminal;
        const auto& entry = screens::screenEntry("Tfrmconfigpix");
        QVERIFY(entry.menu);
        QCOMPARE(QString(entry.menu->control), QString("btnpix"));
        QCOMPARE(QString::fromUtf8(entry.menu->caption), QString("PIX e Pin-Pad"));
        QVERIFY(!entry.menu->guarded);
        QString shownUf;
        // The text is read while the screen is open, since openScreen returns only after it has
        // closed. The click on the closing button is what lets it return.
        ui.modalHandlers.enqueue([&](QDialog& d) {
            shownUf = child<QLineEdit>(d, "edtrecebedorUF")->text();
            QTest::mouseClick(child<QPushButton>(d, "btncancelaconfigspix"), Qt::LeftButton);
        });
        // Closing without confirming gives a false result, in line with the rejected dialog of the
        // closing test.
        QVERIFY(!screens::openScreen("Tfrmconfigpix", nullptr));
        QCOMPARE(ui.modalTitles, QStringList{"Configurações do PIX Integrado"});
        // "RS" is the default for an unset state, so the screen opened through the registry had
        // already loaded its record when the handler ran.
        QCOMPARE(shownUf, QString("RS"));
        QVERIFY(ui.errors.isEmpty());
    }
};

#include "support/testmain.h"
// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class; without it the Q_OBJECT code would be missing at link time.
QTEST_MAIN(TstFrmconfigpix)
#include "tst_frmconfigpix.moc"
