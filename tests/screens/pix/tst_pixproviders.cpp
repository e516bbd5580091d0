// The seventeen provider pages of the PIX screen, driven from the screen's
// own declarations for what to fill and checked against the test's own list
// of the columns each page writes.
#include "pixscreen.h"

#include "screens/pix/pixkeycheck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace zop;
using namespace zop::test;
using zop::screens::Rule;
using zop::screens::pix::ProviderPage;

namespace {

// What one page is expected to do, written by hand and apart from the screen's declarations, so
// that a mistake in a declaration shows up as a difference.
struct Expected {
    // Object name of the page, compared with its letter case: the last entry is "Tabbanrisul",
    // with a capital.
    const char* tab;
    // In lower case and without the "path." prefix, which changedExpected adds.
    QStringList columns; // besides the key type
    // Whether saving the page also writes Pix_TipoChave, one column shared by the pages that have
    // a key type list.
    bool writesKeyType;
    // Whether showing the page sets its list from that column. A page can write the type without
    // loading it, as tabitau does; no entry loads without writing.
    bool loadsKeyType;
};

// The order matters: everyPageIsDeclaredOnceInOrder compares it with providerPages. A column added
// to a page must be added here as well, or pages() fails for that tab.
const QList<Expected> expected{
    {"tabshipay", {"pix_pspshipay_clienteid", "pix_pspshipay_secretkey", "pix_pspshipay_accesskey"}, false, false},
    {"tabbb",
     {"pix_pspbb_chave", "pix_pspbb_clienteid", "pix_pspbb_clientsecret", "pix_pspbb_devkey", "pix_pspbb_arq_pfx",
      "pix_pspbb_senha"},
     true, true},
    {"tabitau", {"pix_pspitau_chave", "pix_pspitau_clientid", "pix_pspitau_clientsecret"}, true, false},
    {"tabsantander",
     {"pix_pspsantander_chave", "pix_pspsantander_consumerkey", "pix_pspsantander_consumersecret",
      "pix_pspsantander_arqpfx", "pix_pspsantander_senhapfx"},
     true, true},
    {"tabsicredi",
     {"pix_pspsicredi_chave", "pix_pspsicredi_clienteid", "pix_pspsicredi_clientsecret",
      "pix_pspsicredi_arqchavepriv", "pix_pspsicredi_arqcert"},
     true, false},
    {"tabsicoob",
     {"pix_pspsicoob_chave", "pix_pspsicoob_clienteid", "pix_pspsicoob_arqchavepriv", "pix_pspsicoob_arqcert"},
     true, false},
    {"tabpagseguro",
     {"pix_psppagseguro_chave", "pix_psppagseguro_clientid", "pix_psppagseguro_clientsecret",
      "pix_psppagseguro_arqchavepriv", "pix_psppagseguro_arqcert"},
     true, true},
    {"tabgerencianet",
     {"pix_pspgerencia_chave", "pix_pspgerencia_clientid", "pix_pspgerencia_clientsecret", "pix_pspgerencia_arqpfx"},
     true, true},
    {"tabbradesco",
     {"pix_pspbradesco_chave", "pix_pspbradesco_clientid", "pix_pspbradesco_clientsecret", "pix_pspbradesco_arqpfx",
      "pix_pspbradesco_senhapfx"},
     true, true},
    {"tabpixpdv", {"pix_psppixpdv_cnpj", "pix_psppixpdv_token", "pix_psppixpdv_secretkey"}, false, false},
    {"tabinter",
     {"pix_pspinter_chave", "pix_pspinter_clientid", "pix_pspinter_clientsecret", "pix_pspinter_chavepriv",
      "pix_pspinter_cert"},
     true, true},
    {"tabailos",
     {"pix_pspailos_chave", "pix_pspailos_clientid", "pix_pspailos_clientsecret", "pix_pspailos_chavepriv",
      "pix_pspailos_cert", "pix_pspailos_certroot"},
     true, true},
    {"tabmatera",
     {"pix_pspmatera_chave", "pix_pspmatera_clientid", "pix_pspmatera_clientsecret", "pix_pspmatera_secretkey",
      "pix_pspmatera_accountid", "pix_pspmatera_mediatorfee", "pix_pspmatera_arqchavepriv",
      "pix_pspmatera_arqcert"},
     false, false},
    {"tabcielo",
     {"pix_pspcielo_chave", "pix_pspcielo_clientid", "pix_pspcielo_clientsecret", "pix_pspcielo_arqchavepriv",
      "pix_pspcielo_arqcert"},
     true, true},
    {"tabmp", {"pix_pspmp_chave", "pix_pspmp_token"}, true, true},
    {"tabgate", {"pix_pspgate_api", "pix_pspgate_key"}, false, false},
    {"Tabbanrisul",
     {"pix_pspbanri_chave", "pix_pspbanri_clientid", "pix_pspbanri_clientsecret", "pix_pspbanri_arqpfx",
      "pix_pspbanri_senhapfx"},
     true, true},
};

// Masked boxes, as the test knows them: every secret, key, token and password.
const QStringList maskedBoxes{
    "edtProxySenha", "edtShipaySecretKey", "edtShipayAccessKey", "edtBBClientSecret", "edBBSenhaPFX",
    "edtItauClientSecret", "edtSantanderConsumerSecret", "edtSantanderSenhaCertificadoPFX",
    "edSicrediClientSecret", "edPagSeguroClientSecret", "edGerenciaNetClientSecret", "edBradescoClientSecret",
    "edBradescoSenhaPFX", "edPixPDVToken", "edPixPDVSecretKey", "edInterClientSecret", "edAilosClientSecret",
    "edMateraClientID", "edMateraClientSecret", "edMateraSecretKey", "edCieloClientSecret",
    "edMercadoPagoAccessToken", "edGate2AllAuthenticationKey", "edBanrisulClientSecret", "edBanrisulSenhaPFX",
    // passwords of the extraction pages, which store nothing
    "edtSantanderExtrairSenha", "edSicoobExtrairSenha",
};

// Gives a reference into the list above. An unknown tab ends the whole run through qFatal, which
// does not return, so no value is needed after it.
const Expected& expectedOf(const QString& tab)
{
    for (const Expected& e : expected)
        if (tab == e.tab)
            return e;
    qFatal("no expectation for %s", qPrintable(tab));
}

// Builds the list in the form changedColumns gives, so both can be compared whole. For tabmp that
// is path.pix_pspmp_chave, path.pix_pspmp_token and path.pix_tipochave.
QStringList changedExpected(const Expected& e)
{
    QStringList list;
    for (const QString& c : e.columns)
        list << "path." + c;
    if (e.writesKeyType)
        list << "path.pix_tipochave";
    // The columns stand in the table in page order, and the key type is appended last; sorting
    // makes the comparison independent of both.
    list.sort();
    return list;
}

// Finds the page's key type list through the column it is bound to, since the control names follow
// no single pattern. Empty for a page without one, such as tabmatera, which has a key but no type.
QString keyTypeControl(const ProviderPage& p)
{
    // The field name is compared with its letter case, so a declaration spelling the column
    // differently would count as a page without a key type.
    for (const auto& f : p.rows.fields)
        if (QString(f.binding.field) == "Pix_TipoChave")
            return f.binding.control;
    return {};
}

} // namespace

// Each test opens its own PixScreen, shows a page by its tab name, works its controls and compares
// the columns of `path` before and after a save. What to fill comes from providerPages, what must
// change from the expected list above. Tests that leave a page with unsaved changes first queue
// the answers to the two questions this raises.
class TstPixProviders : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, when the test's local PixScreen is
    // already destroyed, so a window left open fails the row that left it.
    void cleanup() { QCOMPARE(visibleWindows(), QStringList()); }

    // Comparing whole lists catches a page that is absent, repeated or moved. The other tests take
    // their rows from providerPages, so without this one a page dropped there would simply go
    // untested.
    void everyPageIsDeclaredOnceInOrder()
    {
        QStringList declared, listed;
        for (const ProviderPage& p : screens::pix::providerPages)
            declared << p.tab;
        for (const Expected& e : expected)
            listed << e.tab;
        QCOMPARE(declared, listed);
    }

    // One row per declared page, named by its tab. Two other tests call this from their own data
    // functions.
    void pages_data()
    {
        QTest::addColumn<QString>("tab");
        for (const ProviderPage& p : screens::pix::providerPages)
            QTest::newRow(p.tab) << QString(p.tab);
    }

    // Every control of the page filled, saved while the page is visible:
    // exactly its columns and the key type change, to what was shown.
    void pages()
    {
        QFETCH(QString, tab);
        const ProviderPage& page = providerPage(tab);
        const auto bindings = screens::bindingsOf(page.rows);
        PixScreen s({{"idpdv1", "PDV"}, {"pix_nomerecebedor", "LOJA"}});
        s.showPage(page.tab);
        QCOMPARE(s.pixPages()->currentWidget()->objectName(), tab);
        // Taken after the page is shown and before it is filled, so the difference covers the
        // filling and the save, not the opening.
        const QVariantMap before = s.path();
        fillEveryBoundControl(*s.form, controlsOutside({bindings}));
        s.save();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        const QVariantMap after = s.path();
        // Equality works both ways: a column that should have changed and did not fails the test,
        // and so does one written outside the page's list.
        QCOMPARE(changedColumns(before, after), changedExpected(expectedOf(tab)));

        for (const auto& b : bindings) {
            // A binding that does not save has no new value to compare; had its column changed,
            // the list comparison above would already have failed.
            if (!b.saves())
                continue;
            // The keys of the map are in lower case, while the declarations mix cases, so the
            // field name is lowered before the lookup.
            const QVariant stored = after.value(QString("path.") + QString(b.field).toLower());
            if (b.rule == Rule::Text)
                QCOMPARE(stored.toString(), s.at<QLineEdit>(b.control)->text());
            else if (b.rule == Rule::Number)
                QCOMPARE(stored.toDouble(), 12.5);
            else if (b.rule == Rule::Position)
                QCOMPARE(stored.toInt(), s.at<QComboBox>(b.control)->currentIndex());
        }
    }

    void hostileTextIsStoredAsTyped_data() { pages_data(); }

    // Quotes, a statement and a long text in every box: stored as typed, or
    // cut to the column's width, and nothing else changes.
    void hostileTextIsStoredAsTyped()
    {
        QFETCH(QString, tab);
        const ProviderPage& page = providerPage(tab);
        PixScreen s({{"idpdv1", "PDV"}});
        s.showPage(page.tab);
        const QVariantMap before = s.path();
        const auto typed = typeHostileTexts(s, screens::bindingsOf(page.rows));
        // Without this, a page where nothing was typed would pass, as the list of wrongly stored
        // texts would be empty as well.
        QVERIFY(!typed.isEmpty());
        s.save();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        const QVariantMap after = s.path();
        // The typed statement must stay mere text: the untouched column keeps its value and the
        // table still has its single row.
        QCOMPARE(after["path.idpdv1"].toString(), QString("PDV"));
        QCOMPARE(after["path.#rows"].toInt(), 1);
        QCOMPARE(notStoredAsTyped(after, typed), QStringList());
        // Containment, not equality: a column of the page may keep its value here, but none
        // outside its list may change.
        for (const QString& c : changedColumns(before, after))
            QVERIFY2(changedExpected(expectedOf(tab)).contains(c), qPrintable(c));
    }

    void keyTypeLoadsOnlyWhereThePageSaysSo_data() { pages_data(); }

    void keyTypeLoadsOnlyWhereThePageSaysSo()
    {
        QFETCH(QString, tab);
        const ProviderPage& page = providerPage(tab);
        const QString list = keyTypeControl(page);
        // A page without the list must also be expected not to write the key type; there is
        // nothing further to try on it.
        if (list.isEmpty()) {
            QVERIFY(!expectedOf(tab).writesKeyType);
            return;
        }
        // Position 3 is the e-mail type. A page that loads the type shows 3, the others start with
        // no choice, -1.
        PixScreen s({{"Pix_TipoChave", "3"}});
        s.showPage(page.tab);
        auto* type = s.at<QComboBox>(qPrintable(list));
        QCOMPARE(type->count(), 5);
        QCOMPARE(type->itemText(4), QString("Chave aleatória"));
        QCOMPARE(type->currentIndex(), expectedOf(tab).loadsKeyType ? 3 : -1);

        // An empty key type shows no choice, also over an earlier one: the
        // choice made here is dropped when the page is left.
        type->setCurrentIndex(1);
        // Empties the column behind the open page, so that coming back has an empty value to load.
        s.setColumn("Pix_TipoChave", QVariant());
        s.ui.alertAnswers.clear();
        // The answers are used in order: false to saving the page, true to discarding its changes.
        s.ui.alertAnswers << false << true;
        s.showPage("tabgeral");
        QCOMPARE(s.ui.alerts.size(), 2);
        QCOMPARE(s.pixPages()->currentWidget()->objectName(), QString("tabgeral"));
        s.showPage(page.tab);
        // On tabbb the list goes 3, 1, -1, because the empty column is loaded again. On tabitau it
        // goes -1, 1, 1, because showing the page never touches the list.
        QCOMPARE(type->currentIndex(), expectedOf(tab).loadsKeyType ? -1 : 1);
    }

    // All pages share one key type column, so each save replaces the type of the page saved
    // before: here 1, then 4, then -1.
    void keyTypeHoldsThePageSavedLast()
    {
        PixScreen s;
        s.showPage("tabpagseguro");
        s.at<QComboBox>("cbPagSeguroTipoChave")->setCurrentIndex(1);
        s.save();
        QCOMPARE(s.column("Pix_TipoChave").toInt(), 1);
        s.showPage("tabsicoob");
        // The column holds 1 by now, but this page does not load it and so starts without a
        // choice.
        QCOMPARE(s.at<QComboBox>("cbSicoobTipoChave")->currentIndex(), -1);
        s.at<QComboBox>("cbSicoobTipoChave")->setCurrentIndex(4);
        s.save();
        QCOMPARE(s.column("Pix_TipoChave").toInt(), 4);
        // A page without a choice writes "none".
        s.showPage("tabsicredi");
        // Saving with nothing chosen is not neutral: it overwrites the 4 of the page before with
        // -1, which the last page then loads as no choice.
        s.save();
        QCOMPARE(s.column("Pix_TipoChave").toInt(), -1);
        s.showPage("tabpagseguro");
        QCOMPARE(s.at<QComboBox>("cbPagSeguroTipoChave")->currentIndex(), -1);
    }

    // The general page is changed first and left without saving, so a save that gathered controls
    // from more than the current page would write "OUTRA" and position 0.
    void mercadoPagoWritesNothingOfTheGeneralPage()
    {
        PixScreen s({{"pix_nomerecebedor", "LOJA"}, {"pix_psp_atual", "2"}});
        s.at<QLineEdit>("edtRecebedorNome")->setText("OUTRA");
        s.at<QComboBox>("cbxPSPAtual")->setCurrentIndex(0);
        // Leaving the general page, the operator drops its changes.
        s.ui.alertAnswers.clear();
        s.ui.alertAnswers << false << true;
        s.showPage("tabmp");
        QCOMPARE(s.ui.alerts.size(), 2);
        s.at<QLineEdit>("edMercadoPago")->setText("loja@exemplo.com.br");
        s.at<QLineEdit>("edMercadoPagoAccessToken")->setText("APP_USR-1");
        s.at<QComboBox>("cbMercadoPagoTipoChave")->setCurrentIndex(3);
        s.save();
        // Both columns keep their seeded values although the general page's controls were changed
        // earlier; the three checks below show that the save itself did take place.
        QCOMPARE(s.column("pix_nomerecebedor").toString(), QString("LOJA"));
        QCOMPARE(s.column("pix_psp_atual").toInt(), 2);
        QCOMPARE(s.column("Pix_PSPMp_chave").toString(), QString("loja@exemplo.com.br"));
        QCOMPARE(s.column("Pix_PSPMp_Token").toString(), QString("APP_USR-1"));
        QCOMPARE(s.column("Pix_TipoChave").toInt(), 3);
    }

    void leavingAProviderPageDropsWhatWasTyped()
    {
        PixScreen s({{"Pix_PSPBB_Chave", "CHAVE"}, {"pix_PSPBB_ClientSecret", "S1"}});
        s.showPage("tabbb");
        QCOMPARE(s.at<QLineEdit>("edtBBChavePIX")->text(), QString("CHAVE"));
        s.at<QLineEdit>("edtBBChavePIX")->setText("NAO SALVA");
        s.at<QLineEdit>("edtBBClientID")->setText("NAO SALVO");
        // Asked whether to save the page, the operator drops the changes.
        s.ui.alertAnswers.clear();
        s.ui.alertAnswers << false << true;
        s.showPage("tabitau");
        QCOMPARE(s.ui.alerts.size(), 2);
        // These two texts fix the order of the questions, and with it the meaning of the answers
        // false and true queued in several tests here.
        QVERIFY(s.ui.alerts[0].message.startsWith(QStringLiteral("Salvar as alterações da página")));
        QVERIFY(s.ui.alerts[1].message.startsWith(QStringLiteral("Descartar as alterações?")));
        s.showPage("tabbb");
        QCOMPARE(s.at<QLineEdit>("edtBBChavePIX")->text(), QString("CHAVE"));
        // An empty column empties its box.
        QCOMPARE(s.at<QLineEdit>("edtBBClientID")->text(), QString());
        // The secret was not edited, so this shows that reloading the page brings back the masked
        // boxes too.
        QCOMPARE(s.at<QLineEdit>("edtBBClientSecret")->text(), QString("S1"));
    }

    // The save reopens `path`: the next page shown reads what was just written.
    void aSavedPageIsWhatTheNextPageReads()
    {
        PixScreen s;
        s.showPage("tabcielo");
        s.at<QComboBox>("cbCieloTipoChave")->setCurrentIndex(2);
        s.save();
        s.showPage("tabbb");
        // Both pages use the shared key type column and tabbb loads it; reading a copy of the row
        // from before the save would not give 2.
        QCOMPARE(s.at<QComboBox>("cbxBBTipoChave")->currentIndex(), 2);
    }

    // The values are object names of the two inner pages; the row names are just labels.
    void itauWritesTheSameColumnsFromEitherInnerPage_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::newRow("Chave e Client ID") << "tsItauChave";
        QTest::newRow("Chave  e Certificado") << "tsItauChaveCertificado";
    }

    // The certificate and private key boxes are filled too, yet their columns must stay as they
    // were, whichever inner page is in front at the save. The quote in the secret must come
    // through unharmed.
    void itauWritesTheSameColumnsFromEitherInnerPage()
    {
        QFETCH(QString, inner);
        PixScreen s({{"pix_PSPItau_arqCert", "itau.pem"}});
        s.showPage("tabitau");
        QCOMPARE(s.at<QLineEdit>("edtItauArqCertificado")->text(), QString("itau.pem"));
        s.at<QLineEdit>("edtItauChavePIX")->setText("12345678909");
        s.at<QLineEdit>("edtItauClientID")->setText("id");
        s.at<QLineEdit>("edtItauClientSecret")->setText("se'gredo");
        s.at<QComboBox>("cbxItauTipoChave")->setCurrentIndex(0);
        s.at<QLineEdit>("edtItauArqCertificado")->setText("outro.pem");
        s.at<QLineEdit>("edtItauArqChavePrivada")->setText("chave.pem");
        s.at<QTabWidget>("pgPSPItau")->setCurrentWidget(s.at<QWidget>(qPrintable(inner)));
        // Taken after the switch of inner page, so the difference shows what the save alone wrote.
        const QVariantMap before = s.path();
        s.save();
        QCOMPARE(changedColumns(before, s.path()),
                 QStringList({"path.pix_pspitau_chave", "path.pix_pspitau_clientid", "path.pix_pspitau_clientsecret",
                              "path.pix_tipochave"}));
        QCOMPARE(s.column("pix_PSPItau_ClientSecret").toString(), QString("se'gredo"));
        // The box says "outro.pem" by now, but the column is loaded and never written by this
        // page.
        QCOMPARE(s.column("pix_PSPItau_arqCert").toString(), QString("itau.pem"));
    }

    // Changing the inner page asks the same two questions as changing the provider page, and the
    // dropped text is replaced from the column on the way back.
    void itauFirstInnerPageReloadsWhenItComesBack()
    {
        PixScreen s({{"Pix_PSPItau_chave", "K1"}});
        s.showPage("tabitau");
        s.at<QLineEdit>("edtItauChavePIX")->setText("typed");
        // Asked whether to save the inner page, the operator drops the change.
        s.ui.alertAnswers.clear();
        s.ui.alertAnswers << false << true;
        s.at<QTabWidget>("pgPSPItau")->setCurrentIndex(1);
        QCOMPARE(s.ui.alerts.size(), 2);
        QCOMPARE(s.at<QTabWidget>("pgPSPItau")->currentIndex(), 1);
        s.at<QTabWidget>("pgPSPItau")->setCurrentIndex(0);
        QCOMPARE(s.at<QLineEdit>("edtItauChavePIX")->text(), QString("K1"));
    }

    // The last column is what the box shows after a reload. It is formatted from the stored
    // number, not from the typed text: "0,10" comes back as "0,1", "1.234,56" loses its separator,
    // and an empty box becomes 0.
    void materaFeeIsANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("decimal comma") << "0,10" << 0.1 << "0,1";
        QTest::newRow("thousands separator") << "1.234,56" << 1234.56 << "1234,56";
        QTest::newRow("negative") << "-2,5" << -2.5 << "-2,5";
        QTest::newRow("empty") << "" << 0.0 << "0";
    }

    void materaFeeIsANumber()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shownAgain);
        PixScreen s;
        s.showPage("tabmatera");
        s.at<QLineEdit>("edMateraMediatorFee")->setText(typed);
        s.save();
        QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join("; ")));
        // QCOMPARE allows doubles a tiny relative difference, which suits 0.1; for the empty row
        // it leaves no room, and the stored value must be exactly 0.
        QCOMPARE(s.column("Pix_PSPMatera_MediatorFee").toDouble(), stored);
        // Going to another page and back makes the box load from the column; without it the text
        // just typed would be compared.
        s.showPage("tabgeral");
        s.showPage("tabmatera");
        QCOMPARE(s.at<QLineEdit>("edMateraMediatorFee")->text(), shownAgain);
    }

    // One bad number stops the save of the whole page: the valid key "nova" is not written either,
    // a single error names the field, and the form stays open for correction.
    void materaFeeNotANumberStopsThePageSave()
    {
        PixScreen s({{"Pix_PSPMatera_MediatorFee", "0,5"}});
        s.showPage("tabmatera");
        QCOMPARE(s.at<QLineEdit>("edMateraMediatorFee")->text(), QString("0,5"));
        const QVariantMap before = s.path();
        s.at<QLineEdit>("edMateraChavePIX")->setText("nova");
        s.at<QLineEdit>("edMateraMediatorFee")->setText("dez");
        s.save();
        QCOMPARE(s.ui.errors.size(), 1);
        QVERIFY2(s.ui.errors[0].startsWith("Mediator Fee:"), qPrintable(s.ui.errors[0]));
        QCOMPARE(s.path(), before);
        QVERIFY(s.form->isVisible());
    }

    void fileButtonsChooseThroughThePicker_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        // Rows come from the declared fields that have a button; the button's name serves as row
        // name, and the field's control is the box it fills.
        for (const ProviderPage& p : screens::pix::providerPages)
            for (const auto& f : p.rows.fields)
                if (f.button)
                    QTest::newRow(f.button) << QString(p.tab) << QString(f.button) << QString(f.binding.control);
    }

    // A chosen file fills the box; a cancelled dialog leaves what
    // buscaarquivo answers for it, the name that was there. Inter's
    // certificate button chooses nothing.
    void fileButtonsChooseThroughThePicker()
    {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(QString, edit);
        PixScreen s;
        s.showPage(qPrintable(tab));
        auto* box = s.at<QLineEdit>(qPrintable(edit));
        box->setText("antes.pem");
        // The one exception is a disabled button: the click does nothing, the box keeps
        // "antes.pem" and the queued file name is left unused.
        const bool acts = button != "btbuscaarqcertificadoInter";
        s.ui.fileAnswers.enqueue("/certificados/escolhido.pfx");
        auto* b = s.at<QToolButton>(qPrintable(button));
        QCOMPARE(b->text(), QString("..."));
        QCOMPARE(b->isEnabled(), acts);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(box->text(), acts ? QString("/certificados/escolhido.pfx") : QString("antes.pem"));
        // The queue shows whether a dialog was opened: an answer that was taken leaves 0, an
        // untouched one leaves 1.
        QCOMPARE(s.ui.fileAnswers.size(), acts ? 0 : 1);
        // With no answer queued, the second click stands for a cancelled dialog.
        s.ui.fileAnswers.clear();
        if (acts) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(box->text(), QString("/certificados/escolhido.pfx"));
        }
    }

    // A provider page is built the first time it is shown: a screen opened
    // on its general page holds no provider's controls, and showing one
    // page builds that page alone, masked, with its eyes, loaded from `path`.
    void providerPageIsBuiltWhenFirstShown()
    {
        PixScreen s({{"idpdv1", "PDV"}, {"pix_PSPBB_ClienteID", "CLIENTE BB"}});
        // Lists which of a page's declared controls exist in the form at this moment. An empty
        // list means that the page has not been built.
        auto builtControls = [&](const ProviderPage& p) {
            QStringList found;
            for (const auto& b : screens::bindingsOf(p.rows))
                if (s.form->findChild<QWidget*>(b.control))
                    found << b.control;
            return found;
        };
        for (const ProviderPage& p : screens::pix::providerPages)
            QCOMPARE(builtControls(p), QStringList());
        s.showPage("tabbb");
        QCOMPARE(s.at<QLineEdit>("edtBBClientID")->text(), QString("CLIENTE BB"));
        QCOMPARE(s.at<QLineEdit>("edtBBClientSecret")->echoMode(), QLineEdit::Password);
        // The extra widgets are found by name: the box's name plus "Ver" for the eye, the key type
        // list's name plus "Dica" for the hint.
        QVERIFY(s.form->findChild<QToolButton*>("edtBBClientSecretVer"));
        QVERIFY(s.form->findChild<QLabel*>("cbxBBTipoChaveDica"));
        // The tab names are compared as text; comparing the plain pointers would depend on where
        // the literals are stored.
        for (const ProviderPage& p : screens::pix::providerPages)
            if (QLatin1String(p.tab) != QLatin1String("tabbb"))
                QCOMPARE(builtControls(p), QStringList());
    }

    void secretsAreMaskedWithStars()
    {
        PixScreen s;
        // Pages are built when first shown, so without this the search below would miss the boxes
        // of pages not opened yet.
        s.showEveryPage();
        QStringList masked;
        for (auto* e : s.form->findChildren<QLineEdit*>())
            if (e->echoMode() == QLineEdit::Password)
                masked << e->objectName();
        masked.sort();
        QStringList want = maskedBoxes;
        want.sort();
        // Exact comparison: a secret left readable fails, and so does a box masked without being
        // on the list. A new secret box must be added to maskedBoxes.
        QCOMPARE(masked, want);
        auto* secret = s.at<QLineEdit>("edBBSenhaPFX");
        // The echo mode hides the text, but the character drawn comes from the style, so the style
        // is asked for this very box.
        QCOMPARE(secret->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, secret), int('*'));
    }

    void theEyeShowsASecretWhileHeld()
    {
        PixScreen s;
        s.showPage("tabbb");
        auto* secret = s.at<QLineEdit>("edtBBClientSecret");
        secret->setText("segredo");
        auto* eye = s.at<QToolButton>("edtBBClientSecretVer");
        QTest::mousePress(eye, Qt::LeftButton);
        QCOMPARE(secret->echoMode(), QLineEdit::Normal);
        QTest::mouseRelease(eye, Qt::LeftButton);
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        // Every bound secret has one; what was typed is discarded on leaving.
        s.ui.alertAnswers.clear();
        // "segredo" is still unsaved on tabbb, so walking through the pages raises the questions
        // about saving and discarding.
        s.ui.alertAnswers << false << true;
        s.showEveryPage();
        for (const QString& name : maskedBoxes)
            if (!name.contains("Extrair"))
                QVERIFY2(s.form->findChild<QToolButton*>(name + "Ver"), qPrintable(name));
    }

    // The hint follows changes in either the key box or the type list, and it merely informs: the
    // save below stores a CPF number under the phone type.
    void keyHintSaysWhatIsWrongWithoutStoppingTheSave()
    {
        PixScreen s;
        s.showPage("tabbb");
        auto* key = s.at<QLineEdit>("edtBBChavePIX");
        auto* type = s.at<QComboBox>("cbxBBTipoChave");
        auto* hint = s.at<QLabel>("cbxBBTipoChaveDica");
        key->setText("123.456.789-09");
        QCOMPARE(hint->text(), QString()); // no type chosen yet
        // The empty label still reserves one line of text, so the controls around it do not jump
        // when a hint appears or goes.
        QVERIFY(hint->minimumHeight() >= hint->fontMetrics().lineSpacing()); // keeps its room
        type->setCurrentIndex(0);
        QVERIFY(hint->text().startsWith("CPF"));
        QVERIFY(hint->isVisible());
        key->setText("12345678909");
        QCOMPARE(hint->text(), QString());
        QVERIFY(hint->minimumHeight() >= hint->fontMetrics().lineSpacing()); // keeps its room
        type->setCurrentIndex(2);
        // The same digits that pass as a CPF lack the leading +55 of a phone key, so changing the
        // type alone brings a hint.
        QVERIFY(hint->text().startsWith("Telefone"));
        s.save();
        QVERIFY(s.ui.errors.isEmpty());
        QCOMPARE(s.column("Pix_PSPBB_Chave").toString(), QString("12345678909"));
        QCOMPARE(s.column("Pix_TipoChave").toInt(), 2);

        // Every page with a key and a key type has its hint line.
        s.showEveryPage();
        for (const ProviderPage& p : screens::pix::providerPages) {
            // Pages without a key type list are passed over, since the hint's name is built from
            // the name of that list.
            const QString list = keyTypeControl(p);
            if (!list.isEmpty())
                QVERIFY2(s.form->findChild<QLabel*>(list + "Dica"), qPrintable(list));
        }
    }
};

#include "support/testmain.h"
// The moc include that follows is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TstPixProviders)
#include "tst_pixproviders.moc"
