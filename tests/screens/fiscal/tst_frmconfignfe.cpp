// The NF-e settings screen worked as an operator works it, on a folder
// database and on a database server; read back with plain SQL.
#include "nfescreentest.h"

#include "screens/fiscal/frmconfignfe.h"
#include "screens/fiscal/nfecodes.h"
#include "screens/fiscal/nfesettings.h"

#include <QCheckBox>

using namespace zop;
using namespace zop::test;
using namespace zop::test::nfe;
using zop::screens::Tfrmconfignfe;

// A namespace of its own: the NF-e and NFC-e tests name their facts alike.
namespace tst_frmconfignfe {

namespace {

// The statement's columns, in the documented order.
const QStringList confignfColumns{
    "obs1", "obs2", "obs3", "obs4", "obs5", "obs6", "obs7",
    "NFe_Servicos_forma", "NFe_CFOP_Servicos", "NFe_NCM_Servicos", "NFe_CSOSN_Servicos",
    "NFe_Despesas_forma", "NFe_CFOP_Despesas", "NFe_NCM_Despesas", "NFe_CSOSN_Despesas",
    "NFe_CFOP_produtos", "NFe_NCM_produtos", "NFe_CSOSN_produtos",
    "NFE_Aproveitamento_credito", "NFE_Aliquota_Aproveitamento_credito", "NFE_Reservar_Numero",
    "NFE_Serie", "obs_os", "desconto_so_prodos", "ICMS_INTER",
};

// Settings of the terminal's path record, read back with shop.pathValue. The NF-e counter is in
// neither of the two column lists: edtnumero writes nf in sistema, which the facts below name
// separately.
const QStringList pathColumns{
    "NFe_Pasta_Logo", "NFe_Pasta_Marca_Agua", "NFe_Nome_Impressora", "nfe_danfe_modelo", "nfe_preview",
    "NFE_DANFE_Margem_Esquerda", "NFE_DANFE_Margem_Direita",
};

// Boxes whose text is stored as it stands.
const QList<QuotedBox> quotedBoxes{
    {"edtlogo", "path", "NFe_Pasta_Logo", screens::fiscal::fileNamesInCapitals},
    {"edtmargaagua", "path", "NFe_Pasta_Marca_Agua", screens::fiscal::fileNamesInCapitals},
    {"edtimpressora", "path", "NFe_Nome_Impressora", false},
    {"edtobs1", "confignf", "obs1", true},
    {"edtobs2", "confignf", "obs2", true},
    {"edtobs3", "confignf", "obs3", true},
    {"edtobs4", "confignf", "obs4", true},
    {"edtobs5", "confignf", "obs5", true},
    {"edtobs6", "confignf", "obs6", true},
    {"edtobs7", "confignf", "obs7", true},
    {"edtcfopmo", "confignf", "NFe_CFOP_Servicos", true},
    {"edtncm_mo", "confignf", "NFe_NCM_Servicos", false},
    {"edtcsosn_servicos", "confignf", "NFe_CSOSN_Servicos", true},
    {"edtcfop_despesas", "confignf", "NFe_CFOP_Despesas", true},
    {"edtncm_depesas", "confignf", "NFe_NCM_Despesas", false},
    {"edtcsosn_despesas", "confignf", "NFe_CSOSN_Despesas", true},
    {"edtcfopprod", "confignf", "NFe_CFOP_produtos", true},
    {"edtncmprod", "confignf", "NFe_NCM_produtos", false},
    {"edtcsosnprod", "confignf", "NFe_CSOSN_produtos", true},
};

// The Tab order from edtlogo on. It does not follow the numbers in the names: cbaproveitamento
// stands between edtobs4 and edtobs5, and edtobs7 comes after the save and leave buttons. rgmo and
// rgdesp count as one stop each. Enter, Down and Up in keyBehaviours use this order too.
const QStringList documentedFocusOrder{
    "edtlogo", "edtmargaagua", "edtimpressora", "cbdanfe", "cbpreview", "edtnumero",
    "edtobs1", "edtobs2", "edtobs3", "edtobs4", "cbaproveitamento", "edtobs5", "edtobs6", "edtaliquotasimples",
    "rgmo", "edtcfopmo", "edtcsosn_servicos", "edtncm_mo",
    "rgdesp", "edtcfop_despesas", "edtcsosn_despesas", "edtncm_depesas",
    "edtcfopprod", "edtcsosnprod", "edtncmprod", "btsalvacli", "btvolta",
    "cbreservarnumero", "edtserie", "edtobs7", "edtpartilha", "edtmargemesquerda", "edtmargemdireita",
    "cb_obsos", "cb_desconto_so_prod",
};

// A shop with its confignf and sistema records, and this terminal's path.
void fillShop(Shop& shop)
{
    // The values are chosen away from those of an empty shop: series 3 and not 1, services on 2,
    // expenses on 1. desconto_so_prodos is the one check box value left false, so both states get
    // loaded. NFCE_token belongs to the NFC-e screen and must come through a save unchanged.
    insertRecord(shop, "confignf",
                 {{"obs1", "OBS UM"}, {"obs2", "OBS DOIS"}, {"obs3", "OBS TRES"}, {"obs4", "OBS QUATRO"},
                  {"obs5", "CREDITO DE"}, {"obs6", "VALOR DE"}, {"obs7", "NOS TERMOS DO ART. 23"},
                  {"NFe_Servicos_forma", 2}, {"NFe_CFOP_Servicos", "5933"}, {"NFe_NCM_Servicos", "00000000"},
                  {"NFe_CSOSN_Servicos", "102"}, {"NFe_Despesas_forma", 1}, {"NFe_CFOP_Despesas", "5949"},
                  {"NFe_NCM_Despesas", "99999999"}, {"NFe_CSOSN_Despesas", "400"}, {"NFe_CFOP_produtos", "5102"},
                  {"NFe_NCM_produtos", "22030000"}, {"NFe_CSOSN_produtos", "101"},
                  {"NFE_Aproveitamento_credito", true}, {"NFE_Aliquota_Aproveitamento_credito", 2.5},
                  {"NFE_Reservar_Numero", true}, {"NFE_Serie", 3}, {"obs_os", true}, {"desconto_so_prodos", false},
                  {"ICMS_INTER", 12.0}, {"NFCE_token", "CSC-GUARDADO"}});
    // nf is the counter behind edtnumero. numero_nfce and fantasia are not edited here and are
    // compared again after a save.
    insertRecord(shop, "sistema", {{"nf", 123}, {"numero_nfce", 77}, {"fantasia", "LOJA"}});
    // Path values are written as text. The model "2" is a position counted from 0 and opens as
    // "Simplificado". NFCe_Pasta_Logo is the other screen's logo and has to stay.
    shop.terminal.setPath({{"NFe_Pasta_Logo", "/srv/logos/Logo.bmp"}, {"NFe_Pasta_Marca_Agua", "/srv/logos/marca.jpg"},
                           {"NFe_Nome_Impressora", "Laser Balcão"}, {"nfe_danfe_modelo", "2"}, {"nfe_preview", "True"},
                           {"NFE_DANFE_Margem_Esquerda", "5"}, {"NFE_DANFE_Margem_Direita", "7"},
                           {"NFCe_Pasta_Logo", "/srv/nfce.bmp"}});
}

// What the shared tests need to know about this screen. An edit row gives box, text, table, column
// and expected value. A row with a faulty number ends with the caption of its box, spelled as in
// controlsAsDocumented. 2147483648 is one more than the largest signed 32-bit number, the margins
// take whole numbers, and the sharing percentage must lie between 0 and 100.
const ScreenFacts facts{
    "Tfrmconfignfe", "btconfignfe", "NFe",
    [] { return std::make_unique<Tfrmconfignfe>(); },
    pathColumns, "nf", confignfColumns, quotedBoxes, fillShop,
    {{"edtnumero", "500", "sistema", "nf", 500},
     {"edtobs1", "NOVA OBS", "confignf", "obs1", "NOVA OBS"},
     {"edtlogo", "/novo/logo.bmp", "path", "NFe_Pasta_Logo", "/novo/logo.bmp"}},
    {
        {"series not a number", "edtserie", "1A", "Série da NFe"},
        {"series beyond its column", "edtserie", "3000000000", "Série da NFe"},
        {"counter beyond its column", "edtnumero", "9999999999", "Sequência de numeração"},
        {"negative counter", "edtnumero", "-1", "Sequência de numeração"},
        {"left margin not a number", "edtmargemesquerda", "1,5", "Margem Esquerda"},
        {"right margin beyond its column", "edtmargemdireita", "2147483648", "Margem Direita"},
        {"rate not a number", "edtaliquotasimples", "abc", "Alíquota %"},
        {"rate with two commas", "edtaliquotasimples", "1,2,3", "Alíquota %"},
        {"sharing not a number", "edtpartilha", "x", "Percentual para o sistema de partilha %"},
        {"sharing above 100", "edtpartilha", "120", "Percentual para o sistema de partilha %"},
        {"sharing below 0", "edtpartilha", "-0,5", "Percentual para o sistema de partilha %"},
    },
    {"edtobs1", "edtpartilha", "edtmargemdireita"},
};

} // namespace

// The tests that are particular to the NF-e screen, added to those of SharedScreenTests. A slot
// with the ending _data supplies the rows for the slot of the same name, wherever it stands in the
// class: the rows of numbersStoredWithFiveDecimals are declared well before the test itself.
class TstFrmconfignfe : public SharedScreenTests {
    Q_OBJECT
public:
    TstFrmconfignfe() : SharedScreenTests(facts) {}

private slots:
    // Checks the screen's texts, items and length limits on an empty shop. No stored value matters
    // here, so one engine is enough.
    void controlsAsDocumented()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfe form;
        form.show();
        // The order of the groups is fixed: title, heading, box captions, check boxes, group
        // boxes, buttons, radio groups, combo items, length limits. The first text of a radio
        // group is its caption, which makes "Desconsiderar" item 3 of rgmo but item 1 of rgdesp.
        // These positions are what the database holds, so moving an item changes the meaning of
        // stored records.
        compareControls(form, {
            "Configuração de NFe",
            "Configurações para emissão da NF-e",
            {{"edtlogo", "Logotipo"}, {"edtmargaagua", "Marca d'agua"}, {"edtimpressora", "Impressora"},
             {"cbdanfe", "Formato"}, {"edtnumero", "Sequência de numeração"}, {"edtserie", "Série da NFe"},
             {"edtmargemesquerda", "Margem Esquerda"}, {"edtmargemdireita", "Margem Direita"},
             {"edtobs1", "Informações complementares"},
             {"edtobs5", "Mensagem para anteceder a alíquota"}, {"edtaliquotasimples", "Alíquota %"},
             {"edtobs6", "Mensagem para anteceder o resultado do cálculo"},
             {"edtobs7", "Mensagem para preceder o resultado do cálculo"},
             {"edtcfopmo", "CFOP para ítens de serviços"}, {"edtcsosn_servicos", "CSOSN para ítens de serviços"},
             {"edtncm_mo", "NCM para ítens de serviço"}, {"edtcfop_despesas", "CFOP para ítens de Despesas"},
             {"edtcsosn_despesas", "CSOSN para ítens de Despesas"}, {"edtncm_depesas", "NCM para ítens de Despesa"},
             {"edtcfopprod", "CFOP para produtos"}, {"edtcsosnprod", "CSOSN para produtos"},
             {"edtncmprod", "NCM para produtos"}, {"edtpartilha", "Percentual para o sistema de partilha %"}},
            {{"cbpreview", "Mostrar preview"},
             {"cb_obsos", "Usar a Observação da OS nas infos complementares da NFe "},
             {"cb_desconto_so_prod", "Aplicar o desconto de OS totalmente nos produtos da NFe "},
             {"cbaproveitamento", "Permitir aproveitamento de crédito de ICMS"},
             {"cbreservarnumero", "Incrementar numeração da NFe ao criar o registro"}},
            {{"gbservicos", "Quando houver serviços na receita"},
             {"gbdespesas", "Quando houver despesas na receita"},
             {"gbpadroes", "Padrões de emissão quando não houver definição nos ítens de venda"}},
            {{"btbuscalogo", "..."}, {"btbuscamarca", "..."}, {"btbuscaimpressora", "..."},
             {"btsalvacli", "&Salvar"}, {"btvolta", "ESC - Voltar"}},
            {{"rgmo", {"Forma de tratar os serviços da receita",
                       "Produtos - Ítens", "Serviço - Nota conjugada", "Frete", "Desconsiderar"}},
             {"rgdesp", {"Forma de tratar as despesas da receita", "Despesas (Outros)", "Desconsiderar"}}},
            {{"cbdanfe", {"Retrato", "Paisagem", "Simplificado"}}},
            {{"edtlogo", 100}, {"edtmargaagua", 100}, {"edtimpressora", 100}, {"edtnumero", 10}, {"edtserie", 9},
             {"edtmargemesquerda", 10}, {"edtmargemdireita", 10}, {"edtobs1", 100}, {"edtobs4", 100},
             {"edtobs5", 100}, {"edtobs7", 100}, {"edtaliquotasimples", 8}, {"edtcfopmo", 4},
             {"edtcsosn_servicos", 3}, {"edtncm_mo", 8}, {"edtcfop_despesas", 4}, {"edtcsosn_despesas", 3},
             {"edtncm_depesas", 8}, {"edtcfopprod", 4}, {"edtcsosnprod", 3}, {"edtncmprod", 8}, {"edtpartilha", 8}},
        });
        click(form, "btvolta");
    }

    // A shop without the records opens with the series 1 and saves what it shows.
    void emptyShopOpensWithDefaults_data()
    {
        addEngineRows();
    }

    // Opens and saves a shop that has no records yet. The first half checks what the operator
    // sees, the second what an untouched save writes.
    void emptyShopOpensWithDefaults()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        Tfrmconfignfe form;
        form.show();
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(edit(form, "edtserie")->text(), QString("1"));
        QCOMPARE(edit(form, "edtnumero")->text(), QString());
        // The percentage is padded on the left to 14 characters: ten blanks and "0,00". The rate
        // below is not padded and stays empty when nothing is stored.
        QCOMPARE(edit(form, "edtpartilha")->text(), QString("          0,00"));
        QCOMPARE(edit(form, "edtaliquotasimples")->text(), QString());
        QCOMPARE(checkedRadio(form, "rgmo"), 0);
        QCOMPARE(checkedRadio(form, "rgdesp"), 0);
        QCOMPARE(child<QComboBox>(form, "cbdanfe")->currentIndex(), 0);
        // The box name is passed on as the message, because a bare failure inside the loop would
        // not say which check box was on.
        for (const char* box : {"cb_obsos", "cb_desconto_so_prod", "cbaproveitamento", "cbreservarnumero", "cbpreview"})
            QVERIFY2(!child<QCheckBox>(form, box)->isChecked(), box);

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Without a record the statements would change nothing: the records are made.
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QCOMPARE(confignf.value("nfe_serie").toInt(), 1);
        QCOMPARE(confignf.value("icms_inter").toDouble(), 0.0);
        QCOMPARE(confignf.value("nfe_servicos_forma").toInt(), 0);
        // A missing value also reads as false, so the null check comes first. Together the two
        // lines prove that a real false was written.
        QVERIFY(!confignf.value("obs_os").isNull());
        QVERIFY(!confignf.value("obs_os").toBool());
        QCOMPARE(systemValue(shop, "sistema", "count(*)").toInt(), 1);
        // An empty counter box ends up as 0, and so do the empty margins below. The series does
        // not: it opens with 1 and is stored as 1.
        QCOMPARE(systemValue(shop, "sistema", "nf").toInt(), 0);
        QCOMPARE(shop.pathValue("nfe_danfe_modelo").toInt(), 0);
        QCOMPARE(shop.pathValue("NFE_DANFE_Margem_Esquerda").toInt(), 0);
    }

    // The stored values open as documented, and saving them untouched changes nothing.
    void storedValuesOpenAndSaveUnchanged_data()
    {
        addEngineRows();
    }

    // Reads every kind of control once with a stored value, then saves. Any column that comes back
    // different is named at the end.
    void storedValuesOpenAndSaveUnchanged()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        fillShop(shop);
        // Read before the form is made, so that it holds the state that an untouched save must
        // give back.
        const QVariantMap before = stored(shop);

        Tfrmconfignfe form;
        form.show();
        // Focus is given in an active window, and the checks below ask which box has it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(edit(form, "edtlogo")->text(), QString("/srv/logos/Logo.bmp"));
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtlogo"));
        // The first box starts with its text selected, so the first key typed replaces the whole
        // name.
        QCOMPARE(edit(form, "edtlogo")->selectedText(), QString("/srv/logos/Logo.bmp"));
        QCOMPARE(edit(form, "edtmargaagua")->text(), QString("/srv/logos/marca.jpg"));
        QCOMPARE(edit(form, "edtimpressora")->text(), QString("Laser Balcão"));
        // No hint for this printer, while hintsInformWithoutBlocking gets one for "Fantasma". The
        // printer name in fillShop therefore has to be one that the tests' printer list knows.
        QCOMPARE(child<QLabel>(form, "lbavisoimpressora")->text(), QString());
        QCOMPARE(child<QComboBox>(form, "cbdanfe")->currentText(), QString("Simplificado"));
        QVERIFY(child<QCheckBox>(form, "cbpreview")->isChecked());
        QCOMPARE(edit(form, "edtmargemesquerda")->text(), QString("5"));
        QCOMPARE(edit(form, "edtmargemdireita")->text(), QString("7"));
        QCOMPARE(edit(form, "edtnumero")->text(), QString("123"));
        QCOMPARE(edit(form, "edtserie")->text(), QString("3"));
        QCOMPARE(edit(form, "edtobs1")->text(), QString("OBS UM"));
        QCOMPARE(edit(form, "edtobs7")->text(), QString("NOS TERMOS DO ART. 23"));
        // Item 2, "Frete". The expenses group below is on item 1, "Desconsiderar".
        QCOMPARE(checkedRadio(form, "rgmo"), 2);
        QCOMPARE(checkedRadio(form, "rgdesp"), 1);
        // A stored four-digit code is shown whole.
        QCOMPARE(edit(form, "edtcfopmo")->text(), QString("5933"));
        QCOMPARE(edit(form, "edtncmprod")->text(), QString("22030000"));
        QVERIFY(child<QCheckBox>(form, "cbaproveitamento")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbreservarnumero")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cb_obsos")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "cb_desconto_so_prod")->isChecked());
        // Both numbers are shown with a comma but in two ways: the rate 2.5 as short as it can be,
        // the percentage 12 with two decimals and padded to 14 characters. The save has to read
        // both forms back to the same numbers.
        QCOMPARE(edit(form, "edtaliquotasimples")->text(), QString("2,5"));
        QCOMPARE(edit(form, "edtpartilha")->text(), QString("         12,00"));

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The list names each column that differs, so an unwanted change is reported by name.
        // Empty means that the save wrote back what it had read.
        QCOMPARE(changedColumns(before, stored(shop)), QStringList());
    }

    void operatorWorksTheScreen_data()
    {
        addEngineRows();
    }

    // A whole session on a filled shop: numbers typed and reformatted, boxes emptied, check boxes,
    // radio buttons and the model changed. After the save it checks the edited values and also
    // those that other screens own.
    void operatorWorksTheScreen()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        fillShop(shop);
        Tfrmconfignfe form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        auto* partilha = edit(form, "edtpartilha");
        partilha->setFocus();
        // The box holds the padded "12,00" with its blanks; selecting it all lets the new digits
        // replace everything.
        partilha->selectAll();
        QTest::keyClicks(partilha, "15");
        QTest::keyClick(partilha, Qt::Key_Tab);
        // The text is put into its final form when the box is left, here with Tab: "15" becomes
        // nine blanks and "15,00". The size check after it states the width of 14, which is hard
        // to count in the text itself.
        QCOMPARE(partilha->text(), QString("         15,00"));
        QCOMPARE(partilha->text().size(), 14);

        auto* aliquota = edit(form, "edtaliquotasimples");
        aliquota->setFocus();
        aliquota->selectAll();
        QTest::keyClicks(aliquota, "1.25");
        // The point became a comma while it was typed, without leaving the box. The value is
        // compared as 1.25 after the save.
        QCOMPARE(aliquota->text(), QString("1,25"));

        // With the whole text selected, one Backspace is enough to empty each box. After the save
        // the counter and the right margin are 0, but the series is 1.
        for (const char* box : {"edtnumero", "edtserie", "edtmargemdireita"}) {
            edit(form, box)->setFocus();
            edit(form, box)->selectAll();
            QTest::keyClick(edit(form, box), Qt::Key_Backspace);
            QCOMPARE(edit(form, box)->text(), QString());
        }
        edit(form, "edtobs1")->setFocus();
        edit(form, "edtobs1")->selectAll();
        QTest::keyClicks(edit(form, "edtobs1"), "venda a prazo");
        // One click each: the credit box goes from on to off, the discount box from off to on. The
        // point (4, 4) hits the indicator itself, since the middle of a wide check box can lie
        // beyond its caption and does nothing.
        QTest::mouseClick(child<QCheckBox>(form, "cbaproveitamento"), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(child<QCheckBox>(form, "cb_desconto_so_prod"), Qt::LeftButton, {}, QPoint(4, 4));
        // Item 3 of rgmo and, on the next line, item 0 of rgdesp: the last and the first position
        // of their groups, both different from the 2 and 1 that fillShop stored.
        QTest::mouseClick(radio(form, "rgmo", 3), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(radio(form, "rgdesp", 0), Qt::LeftButton, {}, QPoint(4, 4));
        child<QComboBox>(form, "cbdanfe")->setCurrentIndex(1);

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap confignf = shop.confignf();
        // The shop already had its record, so the save must change that one and not add a second.
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QCOMPARE(confignf.value("icms_inter").toDouble(), 15.0);
        QCOMPARE(confignf.value("nfe_aliquota_aproveitamento_credito").toDouble(), 1.25);
        QCOMPARE(confignf.value("nfe_serie").toInt(), 1);
        QCOMPARE(confignf.value("obs1").toString(), QString("VENDA A PRAZO"));
        QVERIFY(!confignf.value("nfe_aproveitamento_credito").toBool());
        QVERIFY(confignf.value("desconto_so_prodos").toBool());
        QCOMPARE(confignf.value("nfe_servicos_forma").toInt(), 3);
        QCOMPARE(confignf.value("nfe_despesas_forma").toInt(), 0);
        // What this screen does not edit stays.
        QCOMPARE(confignf.value("nfce_token").toString(), QString("CSC-GUARDADO"));
        // The emptied counter is 0 now, while numero_nfce in the same record still has its 77.
        QCOMPARE(systemValue(shop, "sistema", "nf").toInt(), 0);
        QCOMPARE(systemValue(shop, "sistema", "numero_nfce").toInt(), 77);
        QCOMPARE(systemValue(shop, "sistema", "fantasia").toString(), QString("LOJA"));
        QCOMPARE(shop.pathValue("nfe_danfe_modelo").toInt(), 1);
        QCOMPARE(shop.pathValue("NFE_DANFE_Margem_Direita").toInt(), 0);
        QCOMPARE(shop.pathValue("NFCe_Pasta_Logo").toString(), QString("/srv/nfce.bmp"));
    }

    // Numbers go in with five decimals, as the statement writes them.
    void numbersStoredWithFiveDecimals_data()
    {
        // The column names are in lower case because the test looks them up in the map from
        // shop.confignf, which has its keys that way.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("storedValue");
        QTest::newRow("rate 2.5 typed with a point") << "edtaliquotasimples" << "2.5" << "nfe_aliquota_aproveitamento_credito" << 2.5;
        // The sixth decimal, a 7, rounds the fifth one up, from 1.23456 to 1.23457. The typed text
        // has eight characters, as many as the box takes.
        QTest::newRow("rate rounded") << "edtaliquotasimples" << "1,234567" << "nfe_aliquota_aproveitamento_credito" << 1.23457;
        QTest::newRow("sharing 12") << "edtpartilha" << "12" << "icms_inter" << 12.0;
        // An emptied percentage is no error: it is stored as 0.
        QTest::newRow("sharing empty") << "edtpartilha" << "" << "icms_inter" << 0.0;
        QTest::newRow("sharing 2,5") << "edtpartilha" << "2,5" << "icms_inter" << 2.5;
        QTest::newRow("sharing 12.5 typed with a point") << "edtpartilha" << "12.5" << "icms_inter" << 12.5;
        // The upper limit itself is allowed, while the 120 among the facts is refused.
        QTest::newRow("sharing 100") << "edtpartilha" << "100" << "icms_inter" << 100.0;
    }

    // Codes and file names are stored as typed: CFOP codes have four digits,
    // and file names keep their case where the file system tells cases apart.
    void typedTextsStored_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("storedText");
        // The rows run on both engines, as text columns are written and read by each of them in
        // its own way.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "services CFOP 5102") << e << "edtcfopmo" << "5102" << "confignf" << "NFe_CFOP_Servicos" << "5102";
            QTest::newRow(n + "expenses CFOP 5405") << e << "edtcfop_despesas" << "5405" << "confignf" << "NFe_CFOP_Despesas" << "5405";
            // Five digits are typed here and four expected, so this row also covers the length
            // limit.
            QTest::newRow(n + "products CFOP 5102") << e << "edtcfopprod" << "51025" << "confignf" << "NFe_CFOP_produtos" << "5102";
            // Where file names are written in capitals these paths would be changed while typing,
            // so the rows exist just for builds that keep the case. The quotedBoxes flags for logo
            // and watermark follow the same constant.
            if (!screens::fiscal::fileNamesInCapitals) {
                QTest::newRow(n + "logo keeps its case") << e << "edtlogo" << "/srv/Logos/Loja.bmp" << "path" << "NFe_Pasta_Logo" << "/srv/Logos/Loja.bmp";
                QTest::newRow(n + "watermark keeps its case") << e << "edtmargaagua" << "/srv/Marca.JPG" << "path" << "NFe_Pasta_Marca_Agua" << "/srv/Marca.JPG";
            }
        }
    }

    // Types the text key by key and compares it twice with the same expected text: once in the
    // box, then in the database. This tells a filter that cut too much from a save that wrote
    // something else.
    void typedTextsStored()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, storedText);
        Shop shop(engine);
        fillShop(shop);
        Tfrmconfignfe form;
        form.show();
        auto* e = edit(form, qPrintable(box));
        // fillShop has filled these boxes, and typing alone would add to the old text or be
        // refused by a full box.
        e->clear();
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), storedText);
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // The path record is read through the terminal and the other tables with a query, so the
        // row says which of the two ways applies.
        const QVariant value = table == "path" ? shop.pathValue(column) : systemValue(shop, table, column);
        QCOMPARE(value.toString(), storedText);
    }

    void positionsNoItemShowsAreKept_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("position");
        // Each position lies outside its control: the DANFE combo has items 0 to 2, rgmo 0 to 3
        // and rgdesp 0 to 1. Combos and radio groups are both covered, because they show "no
        // choice" in different ways.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "DANFE model 9") << e << "path" << "nfe_danfe_modelo" << 9;
            QTest::newRow(n + "DANFE model -1") << e << "path" << "nfe_danfe_modelo" << -1;
            QTest::newRow(n + "services form 7") << e << "confignf" << "NFe_Servicos_forma" << 7;
            QTest::newRow(n + "expenses form -3") << e << "confignf" << "NFe_Despesas_forma" << -3;
        }
    }

    // A stored position that no item shows opens with no choice and an
    // untouched save stores it back as it was.
    void positionsNoItemShowsAreKept()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, position);
        Shop shop(engine);
        fillShop(shop);
        // The odd position goes in after fillShop, which would overwrite it. In the update the
        // column name is placed in the text, because a parameter can stand for a value but not for
        // a name. It has no condition, as fillShop makes a single confignf record.
        if (table == "path")
            shop.terminal.setPath({{column, QString::number(position)}});
        else
            shop.systemSql(QString("update confignf set %1 = ?").arg(column), {position});
        // The state now includes the odd position. A save that wrote the first item, or -1 for "no
        // choice", would show up as a changed column.
        const QVariantMap before = stored(shop);
        Tfrmconfignfe form;
        form.show();
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(changedColumns(before, stored(shop)), QStringList());
    }

    // Follows a typed number through the comma, the rounding and the column. The rows are in the
    // _data slot of the same name further up.
    void numbersStoredWithFiveDecimals()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(double, storedValue);
        Shop shop(Engine::Sqlite);
        fillShop(shop);
        Tfrmconfignfe form;
        form.show();
        auto* e = edit(form, qPrintable(box));
        e->clear();
        // For the row with the empty text this sends no keys, so the box is saved just as clear
        // left it.
        QTest::keyClicks(e, typed);
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // QCOMPARE allows a tiny relative difference between doubles, about one part in 10 to the
        // power of 12. That hides noise in the last bits but still tells 1.234567 from 1.23457.
        QCOMPARE(shop.confignf().value(column).toDouble(), storedValue);
    }

    // Types unwanted characters into one box of each kind, then checks navigation, colours and the
    // special case of the series box. Later steps depend on where the earlier ones left the focus,
    // so their order matters.
    void keyBehaviours()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfe form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // Quote filter and capitals.
        QTest::keyClicks(edit(form, "edtobs1"), "a'b\"c");
        QCOMPARE(edit(form, "edtobs1")->text(), QString("ABC"));
        QTest::keyClicks(edit(form, "edtimpressora"), "Laser 'X'");
        // The quotes are dropped here too, but the letters keep their case; a printer is looked up
        // by its exact name.
        QCOMPARE(edit(form, "edtimpressora")->text(), QString("Laser X"));
        // Digits only.
        QTest::keyClicks(edit(form, "edtnumero"), "1a2-3.");
        QCOMPARE(edit(form, "edtnumero")->text(), QString("123"));
        QTest::keyClicks(edit(form, "edtncm_mo"), "2203.00-00x");
        // Eight digits remain out of eleven keys. Points, hyphens and letters do not count towards
        // the length, so a code may be typed with its separators.
        QCOMPARE(edit(form, "edtncm_mo")->text(), QString("22030000"));
        // A CFOP has four digits; a fifth is not taken.
        QTest::keyClicks(edit(form, "edtcfopprod"), "5.1029");
        QCOMPARE(edit(form, "edtcfopprod")->text(), QString("5102"));
        // The decimal filter turns a point into a comma.
        QTest::keyClicks(edit(form, "edtaliquotasimples"), "2.5x");
        QCOMPARE(edit(form, "edtaliquotasimples")->text(), QString("2,5"));
        // The series has no filter of its own.
        edit(form, "edtserie")->clear();
        // Letter and quote both get in, the letter as a capital. That is why a text such as "1A"
        // can reach the save, where the facts expect it to be refused.
        QTest::keyClicks(edit(form, "edtserie"), "1a'");
        QCOMPARE(edit(form, "edtserie")->text(), QString("1A'"));

        // Navigation keys.
        auto* obs1 = edit(form, "edtobs1");
        obs1->setFocus();
        QTest::keyClick(obs1, Qt::Key_Return);
        // Enter and Down go forward in the focus order and Up goes back, so the focus is on
        // edtobs2 for the colour checks that follow.
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtobs2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtobs3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtobs2"));
        // Focus colour on the keyed boxes only.
        QCOMPARE(edit(form, "edtobs1")->palette().color(QPalette::Base), inactiveBorder);
        // With the focus a keyed box takes the application's normal base colour, and without it
        // the idle one.
        QCOMPARE(edit(form, "edtobs2")->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
        // The series box has no focus colour: idle with the focus or without.
        QCOMPARE(edit(form, "edtserie")->palette().color(QPalette::Base), inactiveBorder);
        edit(form, "edtserie")->setFocus();
        QCOMPARE(edit(form, "edtobs2")->palette().color(QPalette::Base), inactiveBorder);
        QCOMPARE(edit(form, "edtserie")->palette().color(QPalette::Base), inactiveBorder);
        // Enter does nothing in the series box; Esc there is the leave
        // button, which asks before dropping what was typed.
        QTest::keyClick(edit(form, "edtserie"), Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtserie"));
        // Emptied first, so that the one answer to the question is this yes. Without a yes the
        // form would stay open and the last check would fail.
        shop.ui.alertAnswers.clear();
        shop.ui.alertAnswers << true;
        QTest::keyClick(edit(form, "edtserie"), Qt::Key_Escape);
        // Exactly one question: the key must not start the leave button's work twice.
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY(!form.isVisible());
    }

    // Leaving any highlighted box retypes the sharing percentage.
    void sharingRetypedWhenAnyHighlightedBoxIsLeft()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfe form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* partilha = edit(form, "edtpartilha");
        // The focus has to be in a highlighted box before the text is set, since the next move is
        // what triggers the reformatting of "7".
        edit(form, "edtobs1")->setFocus();
        partilha->setText("7");
        edit(form, "edtobs2")->setFocus();
        QCOMPARE(partilha->text(), QString("          7,00"));
        // The series box has no key handling: leaving it retypes nothing.
        edit(form, "edtserie")->setFocus();
        partilha->setText("8");
        // The focus was in the series box, so this move leaves "8" as it is. It also puts the
        // focus on a highlighted box again, which the next step needs.
        edit(form, "edtobs3")->setFocus();
        QCOMPARE(partilha->text(), QString("8"));
        // A text that is no number stays for the save to name; no error window.
        partilha->setText("abc");
        edit(form, "edtobs4")->setFocus();
        QCOMPARE(partilha->text(), QString("abc"));
        // Leaving a box must not bring up an error for a number typed wrongly elsewhere; the text
        // is simply left alone.
        QVERIFY(shop.ui.errors.isEmpty());
        click(form, "btvolta");
    }

    void focusOrderAsDocumented()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfe form;
        form.show();
        const QStringList chain = focusChain(form, edit(form, "edtlogo"));
        // Compares the first 35 stops, as many as the documented list has. What follows in the
        // chain is not checked, but a chain that is shorter fails.
        QCOMPARE(chain.mid(0, documentedFocusOrder.size()), documentedFocusOrder);
        click(form, "btvolta");
    }

    // Each picker fills one box and must leave the rest of the form alone, including text that has
    // not been saved.
    void pickers()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfe form;
        form.show();
        edit(form, "edtobs1")->setText("NAO SALVO");

        // Queued before the click, since the picker takes its answer while the click is handled.
        // The name has a blank and mixed case, and both must survive up to the database.
        shop.ui.fileAnswers.enqueue("/srv/img/Logo Loja.bmp");
        click(form, "btbuscalogo");
        QCOMPARE(edit(form, "edtlogo")->text(), QString("/srv/img/Logo Loja.bmp"));
        edit(form, "edtmargaagua")->setText("/srv/img/marca.jpg");
        click(form, "btbuscamarca"); // cancelled: the picker answers the current name
        QCOMPARE(edit(form, "edtmargaagua")->text(), QString("/srv/img/marca.jpg"));
        // Two equal entries, one for the logo and one for the watermark. The cancelled picker
        // counts as well, because it was opened with its filter before it was left.
        QCOMPARE(shop.ui.fileFilters, QStringList(2, "Imagens BMP|*.bmp|Imagens JPEG|*.jpg"));

        shop.ui.printerAnswers.enqueue("Laser Balcão");
        click(form, "btbuscaimpressora");
        QCOMPARE(edit(form, "edtimpressora")->text(), QString("Laser Balcão"));
        // Leaving the printer picker without a choice keeps the printer.
        click(form, "btbuscaimpressora");
        QCOMPARE(edit(form, "edtimpressora")->text(), QString("Laser Balcão"));
        // A picker is no reason to read the records again.
        QCOMPARE(edit(form, "edtobs1")->text(), QString("NAO SALVO"));

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // Names that come from a picker are stored as chosen, without going through the key
        // filters.
        QCOMPARE(shop.pathValue("NFe_Pasta_Logo").toString(), QString("/srv/img/Logo Loja.bmp"));
        QCOMPARE(shop.pathValue("NFe_Nome_Impressora").toString(), QString("Laser Balcão"));
    }

    // The hint lines say what is wrong and never stop the save.
    void hintsInformWithoutBlocking_data()
    {
        addEngineRows();
    }

    // Goes through both kinds of hint: the NCM lines change with each key, the printer line when
    // its box is left. At the end the form is saved with one hint still showing.
    void hintsInformWithoutBlocking()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // Set before the form is made, so that the hint already has to be there when it opens.
        shop.terminal.setPath({{"NFe_Nome_Impressora", "Fantasma"}});
        Tfrmconfignfe form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* printerHint = child<QLabel>(form, "lbavisoimpressora");
        QVERIFY2(printerHint->text().contains("Fantasma"), qPrintable(printerHint->text()));
        QCOMPARE(printerHint->text(), printerProblem("Fantasma"));

        auto* ncm = edit(form, "edtncmprod");
        auto* ncmHint = child<QLabel>(form, "lbavisoncmprod");
        // An empty NCM means that there is no default, and that is allowed, so nothing is shown
        // yet.
        QCOMPARE(ncmHint->text(), QString());
        ncm->setFocus();
        QTest::keyClicks(ncm, "2203");
        // Four digits are too few. The four zeros typed next complete "22030000", and the hint
        // goes away without leaving the box.
        QCOMPARE(ncmHint->text(), screens::fiscal::ncmProblem("2203"));
        QVERIFY(!ncmHint->text().isEmpty());
        QTest::keyClicks(ncm, "0000");
        QCOMPARE(ncmHint->text(), QString());
        QTest::keyClicks(edit(form, "edtncm_mo"), "12");
        QVERIFY(!child<QLabel>(form, "lbavisoncm_mo")->text().isEmpty());
        // Each NCM box has a hint line of its own: the short code in the services box must not
        // show up beside the expenses.
        QCOMPARE(child<QLabel>(form, "lbavisoncm_depesas")->text(), QString());

        // Typing a printer is checked once the box is left.
        auto* printer = edit(form, "edtimpressora");
        printer->setFocus();
        printer->selectAll();
        QTest::keyClicks(printer, "PDF");
        // "PDF" is a known printer, but the old message stays while it is being typed. Otherwise
        // each half-typed name would be checked.
        QVERIFY(!printerHint->text().isEmpty());
        edit(form, "edtobs1")->setFocus();
        QCOMPARE(printerHint->text(), QString());

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The short code "12" still had its hint and is stored all the same.
        QCOMPARE(shop.confignf().value("nfe_ncm_servicos").toString(), QString("12"));
        QCOMPARE(shop.confignf().value("nfe_ncm_produtos").toString(), QString("22030000"));
    }

    // An NCM is either empty or exactly eight digits; "fine" means that ncmProblem returns an
    // empty text. Seven and nine digits mark the limit on both sides.
    void ncmForm_data()
    {
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<bool>("fine");
        QTest::newRow("empty: no default") << "" << true;
        QTest::newRow("eight digits") << "22030000" << true;
        QTest::newRow("seven digits") << "2203000" << false;
        QTest::newRow("nine digits") << "220300001" << false;
        QTest::newRow("a letter") << "2203000A" << false;
        // The last three characters are digits and points, and the text is eight characters long.
        // It shows that the length alone is not enough; the rows with the letter and the blank do
        // the same.
        QTest::newRow("with points") << "2203.00." << false;
        QTest::newRow("a blank") << " 2203000" << false;
        // A pattern that ends in $ would accept this text, because $ also matches just before a
        // final line break.
        QTest::newRow("a line break after eight digits") << "22030000\n" << false;
        // Eight full-width digits. Tests that go by the Unicode digit class, such as
        // QChar::isDigit, would accept them, but an NCM is made of the digits 0 to 9.
        QTest::newRow("digits of another script") << QString::fromUtf8("２２０３００００") << false;
    }

    void ncmForm()
    {
        QFETCH(QString, ncm);
        QFETCH(bool, fine);
        // Compares the two booleans and not the message, so the wording of the hint can change
        // without touching these rows.
        QCOMPARE(screens::fiscal::ncmProblem(ncm).isEmpty(), fine);
    }
};

} // namespace tst_frmconfignfe

#include "support/testmain.h"
// The class is declared in this .cpp file, so its moc output is included after it; without that
// the meta-object code would be missing at link time.
QTEST_MAIN(tst_frmconfignfe::TstFrmconfignfe)
#include "tst_frmconfignfe.moc"
