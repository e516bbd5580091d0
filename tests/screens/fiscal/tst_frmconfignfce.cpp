// The NFC-e settings screen worked as an operator works it, on a folder
// database and on a database server; read back with plain SQL.
#include "nfescreentest.h"

#include "screens/fiscal/frmconfignfce.h"
#include "screens/fiscal/nfecodes.h"

#include <QCheckBox>

using namespace zop;
using namespace zop::test;
using namespace zop::test::nfe;
using zop::screens::Tfrmconfignfce;

// A namespace of its own: the NF-e and NFC-e tests name their facts alike.
namespace tst_frmconfignfce {

namespace {

// The statement's columns, in the documented order.
const QStringList confignfColumns{
    "NFCE_token", "NFCE_id_token", "NFCE_Emitir_Contingencia", "NFCE_Motivo_Cancelamento",
    "NFCe_Servicos_forma", "NFCe_Despesas_forma", "NFCe_NCM_Servicos", "NFCe_NCM_Despesas", "NFCe_NCM_produtos",
    "NFCE_ST_Cfop", "NFCE_ST_Cst", "NFCE_sem_ST_Cfop", "NFCE_sem_ST_Cst", "NFCE_Serie", "NFCe_pag_igual_prod_os",
};

// Settings kept in path, the terminal's own record, and not in confignf. The tests read them back
// with shop.pathValue, while the confignf columns are read with shop.confignf or systemValue, so a
// setting that moves between the two needs its name moved between these lists too.
const QStringList pathColumns{
    "NFCe_Pasta_Logo", "NFCE_Nome_impressora_padrao", "NFCE_Modelo_de_DANFCE", "NFCE_Modelo_de_Impressora_ESC_POS",
    "NFCE_Avanco_Impressora_ESC_POS", "nfce_preview", "nfce_segunda_via", "NFCE_Processar_Pendecias_Automaticamente",
    "TA_Largura_Danfce",
};

// Box, table, column, and whether the box turns what is typed into capitals. The flag is true for
// edtjustificativa, where "cliente desistiu" is stored as "CLIENTE DESISTIU", and false for
// edttoken, where "abc-123" stays in lower case.
const QList<QuotedBox> quotedBoxes{
    {"edttoken", "confignf", "NFCE_token", false},
    {"edtidtoken", "confignf", "NFCE_id_token", false},
    {"edtjustificativa", "confignf", "NFCE_Motivo_Cancelamento", true},
    {"edtncm_mo", "confignf", "NFCe_NCM_Servicos", false},
    {"edtncm_depesas", "confignf", "NFCe_NCM_Despesas", false},
    {"edtncmprod", "confignf", "NFCe_NCM_produtos", false},
    {"edtcfop_st", "confignf", "NFCE_ST_Cfop", true},
    {"edtcst_csosn_st", "confignf", "NFCE_ST_Cst", true},
    {"edtcfop_sem_st", "confignf", "NFCE_sem_ST_Cfop", true},
    {"edtcst_sem_st", "confignf", "NFCE_sem_ST_Cst", true},
    {"edtlogo", "path", "NFCe_Pasta_Logo", false},
    {"edtnome_impressora", "path", "NFCE_Nome_impressora_padrao", false},
};

// The Tab order from the CSC box on, not the order on the screen: btsalvacli and btvolta stand in
// the middle, with twelve more controls behind them. A radio group such as rgmo counts as one
// stop. Enter, Down and Up follow the same order in keyBehaviours.
const QStringList documentedFocusOrder{
    "edttoken", "edtidtoken", "edtnome_impressora", "cbtipodanfce", "cbmodelo", "edtavanco", "cbpreviewdanfce",
    "cbcontingencia", "edtnrnfce", "rgmo", "edtncm_mo", "rgdesp", "edtncm_depesas", "edtjustificativa",
    "btsalvacli", "btvolta", "edtncmprod", "edtlogo", "edtcfop_st", "edtcst_csosn_st", "edtcfop_sem_st",
    "edtcst_sem_st", "edtserie", "cbpendencias", "edtlargura", "cb_segunda_via", "cb_financeiro_p_prod",
};

// Boxes that show the idle colour while they do not have the focus; keyBehaviours walks this list.
// The series box belongs here and also drops letters, unlike the box of the same name on the NF-e
// screen.
const QStringList keyedBoxes{
    "edttoken", "edtidtoken", "edtlogo", "edtnome_impressora", "edtavanco", "edtnrnfce", "edtserie", "edtlargura",
    "edtncm_mo", "edtncm_depesas", "edtjustificativa", "edtncmprod", "edtcfop_st", "edtcst_csosn_st",
    "edtcfop_sem_st", "edtcst_sem_st",
};

// Exactly 36 characters, 32 letters and digits and four hyphens, which is the longest CSC that
// cscProblem accepts. cscForm_data relies on that length: one more character must be refused.
// Changing this value to another length breaks those rows.
const QString csc = "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D";

// Fills a shop with values that differ from what an empty shop opens with: series 2 against 1,
// paper width 300 against 280, both treatment groups on 1 against 0. A box that fell back to its
// default would therefore show up in storedValuesOpenAndSaveUnchanged.
void fillShop(Shop& shop)
{
    // obs1 and NFE_Serie belong to the NF-e screen, which shares this record. They are here so
    // that operatorWorksTheScreen can prove that a save of the NFC-e settings leaves them alone.
    insertRecord(shop, "confignf",
                 {{"NFCE_token", csc}, {"NFCE_id_token", "000001"}, {"NFCE_Emitir_Contingencia", true},
                  {"NFCE_Motivo_Cancelamento", "ERRO DE DIGITACAO NA VENDA"}, {"NFCe_Servicos_forma", 1},
                  {"NFCe_Despesas_forma", 1}, {"NFCe_NCM_Servicos", "00000000"}, {"NFCe_NCM_Despesas", "99999999"},
                  {"NFCe_NCM_produtos", "22030000"}, {"NFCE_ST_Cfop", "5405"}, {"NFCE_ST_Cst", "500"},
                  {"NFCE_sem_ST_Cfop", "5102"}, {"NFCE_sem_ST_Cst", "102"}, {"NFCE_Serie", 2},
                  {"NFCe_pag_igual_prod_os", true}, {"obs1", "OBS DA NFE"}, {"NFE_Serie", 9}});
    // numero_nfce is the counter that edtnrnfce edits. The nf beside it counts for the other
    // screen and has to come through a save as 123.
    insertRecord(shop, "sistema", {{"nf", 123}, {"numero_nfce", 77}, {"fantasia", "LOJA"}});
    // The path values are given as text, numbers and booleans included. The models are positions
    // counted from 0: "2" opens as "ESC/POS mini impressora" and "3" as "Epson". NFe_Pasta_Logo is
    // the NF-e logo, which this screen must not touch.
    shop.terminal.setPath({{"NFCe_Pasta_Logo", "/srv/logos/cupom.bmp"}, {"NFCE_Nome_impressora_padrao", "Laser Balcão"},
                           {"NFCE_Modelo_de_DANFCE", "2"}, {"NFCE_Modelo_de_Impressora_ESC_POS", "3"},
                           {"NFCE_Avanco_Impressora_ESC_POS", "6"}, {"nfce_preview", "True"},
                           {"nfce_segunda_via", "True"}, {"NFCE_Processar_Pendecias_Automaticamente", "True"},
                           {"TA_Largura_Danfce", "300"}, {"NFe_Pasta_Logo", "/srv/nfe.bmp"}});
}

// What SharedScreenTests needs to know about this screen. The rows after fillShop are edits: box,
// new text, table, column and the value expected there, so "500" in edtnrnfce must come back as
// the number 500. The next rows are texts that are no valid number for their box, each with the
// box's caption exactly as controlsAsDocumented has it; a reworded caption must change in both
// places.
const ScreenFacts facts{
    "Tfrmconfignfce", "btnfce", "NFCe",
    [] { return std::make_unique<Tfrmconfignfce>(); },
    pathColumns, "numero_nfce", confignfColumns, quotedBoxes, fillShop,
    {{"edtnrnfce", "500", "sistema", "numero_nfce", 500},
     {"edttoken", "NOVO-CSC", "confignf", "NFCE_token", "NOVO-CSC"},
     {"edtlogo", "/novo/logo.bmp", "path", "NFCe_Pasta_Logo", "/novo/logo.bmp"}},
    {
        {"series not a number", "edtserie", "1A", "Série da NFCe"},
        {"series beyond its column", "edtserie", "3000000000", "Série da NFCe"},
        {"counter not a number", "edtnrnfce", "12.5", "Sequência da numeração"},
        {"negative counter", "edtnrnfce", "-3", "Sequência da numeração"},
        {"line feed not a number", "edtavanco", "dez", "Avanço de linhas após imprimir"},
        {"line feed beyond its column", "edtavanco", "99999999999999999999", "Avanço de linhas após imprimir"},
        {"paper width not a number", "edtlargura", "80MM", "Largura da bobina da DANFCe"},
        {"paper width beyond its column", "edtlargura", "4000000000", "Largura da bobina da DANFCe"},
    },
    {"edttoken", "edtserie", "edtcst_sem_st"},
};

} // namespace

// The tests that are particular to the NFC-e screen; the ones it has in common with the NF-e
// screen come from SharedScreenTests and run on the facts above. Qt Test runs the private slots
// and calls a slot named like the test plus _data first, to get its rows, so the two names must be
// changed together.
class TstFrmconfignfce : public SharedScreenTests {
    Q_OBJECT
public:
    TstFrmconfignfce() : SharedScreenTests(facts) {}

private slots:
    // Compares texts, items and length limits with the documented ones. Nothing here depends on
    // stored values, so an empty shop on one engine is enough.
    void controlsAsDocumented()
    {
        // The shop is made before the form in each test. The form needs its database when it
        // opens, and locals are destroyed in reverse order, so the shop also outlives the form.
        Shop shop(Engine::Sqlite);
        Tfrmconfignfce form;
        form.show();
        // The groups come in a fixed order: window title, heading, box captions, check boxes,
        // group boxes, buttons, radio groups, combo items and length limits. In a radio group the
        // first text is the group's own caption, so "Ítens de venda" is item 0. The combo items
        // must keep their order, because the position is what gets stored: "DieBold" stands at 2
        // and again at 5.
        compareControls(form, {
            "Configurações para emissão de NFCe",
            "Configurações para emissão da NFC-e",
            {{"edttoken", "CSC  - Código de segurança do contribuinte)"}, {"edtidtoken", "ID CSC"},
             {"edtlogo", "Logotipo da NFCe"}, {"edtnome_impressora", "Nome da impressora"},
             {"cbtipodanfce", "Formato da DANFCE"}, {"cbmodelo", "Modelo de impressora"},
             {"edtavanco", "Avanço de linhas após imprimir"}, {"edtnrnfce", "Sequência da numeração"},
             {"edtserie", "Série da NFCe"}, {"edtlargura", "Largura da bobina da DANFCe"},
             {"edtncm_mo", "NCM para ítens de serviço"}, {"edtncm_depesas", "NCM para ítens de Despesa"},
             {"edtjustificativa", "Justificativa para cancelamentos de NFCe"},
             {"edtncmprod", "NCM para produtos sem NCM no cadastro"},
             {"edtcfop_st", "CFOP"}, {"edtcst_csosn_st", "CST/CSOSN"}, {"edtcfop_sem_st", "CFOP"},
             {"edtcst_sem_st", "CST/CSOSN"}},
            {{"cbpreviewdanfce", "Mostrar preview da DANFCe"}, {"cb_segunda_via", "Imprimir Segunda via DANFCe"},
             {"cbcontingencia", "Permitir emitir NFCe em contingência"},
             {"cbpendencias", "Processar as pendências automaticamente ao iniciar o sistema"},
             {"cb_financeiro_p_prod", "Lançar financeiro ajustado para os produtos das OSs nas NFCes"}},
            {{"gbservicos", "Quando houver serviços na receita"},
             {"gbdespesas", "Quando houver despesas na receita"},
             {"gbcancelamento", "Quando cancelar a NFCe"},
             {"gbcomst", "Produtos com ST (Com CEST)"},
             {"gbsemst", "Produtos sem ST (sem CEST)"}},
            {{"btbuscalogo", "..."}, {"btbuscaimpressora", "..."},
             {"btsalvacli", "&Salvar"}, {"btvolta", "ESC - Voltar"}},
            {{"rgmo", {"Forma de tratar os serviços da receita", "Ítens de venda", "Desconsiderar"}},
             {"rgdesp", {"Forma de tratar as despesas da receita", "Ítens de venda", "Desconsiderar"}}},
            {{"cbtipodanfce", {"Gráfico 80 mm", "Gráfico A4", "ESC/POS mini impressora"}},
             {"cbmodelo", {"Bematech", "Daruma", "DieBold", "Epson", "Elgin", "DieBold"}}},
            {{"edttoken", 50}, {"edtidtoken", 6}, {"edtlogo", 100}, {"edtnome_impressora", 100},
             {"edtavanco", 100}, {"edtnrnfce", 9}, {"edtserie", 9}, {"edtlargura", 9}, {"edtncm_mo", 8},
             {"edtncm_depesas", 8}, {"edtjustificativa", 50}, {"edtncmprod", 8}, {"edtcfop_st", 4},
             {"edtcst_csosn_st", 3}, {"edtcfop_sem_st", 4}, {"edtcst_sem_st", 3}},
        });
        // Explanatory labels that belong to no box. They are not part of the comparison above, so
        // they are looked up one by one by their object names.
        const Captions notes{
            {"lbnotamodelo", "Opção somente utilizada para impressão em modelo ESC/POS"},
            {"lbnotaavanco", "Opção somente utilizada para impressão em modelo ESC/POS"},
            {"lbnotapreview", "Opção somente utilizada para impressão em modelo gráfico"},
            {"lbnotasegundavia", "Opção somente utilizada se o preview estiver DESABILITADO"}};
        for (const auto& [control, text] : notes)
            QCOMPARE(child<QLabel>(form, control)->text(), QString(text));
        // The CSC is shown as typed.
        QCOMPARE(edit(form, "edttoken")->echoMode(), QLineEdit::Normal);
        // Leaves without saving. Nothing was typed, so there is no change to drop.
        click(form, "btvolta");
    }

    // Empty series and paper width open as 1 and 280 and are stored so.
    void emptyShopOpensWithDefaults_data()
    {
        // Supplies the "engine" column that the test fetches, so that the same steps run once for
        // each row.
        addEngineRows();
    }

    // Opens the screen on a shop where fillShop was not called, checks what the boxes show, then
    // saves without touching anything and checks what was written.
    void emptyShopOpensWithDefaults()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        Tfrmconfignfce form;
        form.show();
        // The shop's ui collects error messages in a list. Checking it right after opening reports
        // a failed read with its own text, before the comparisons below fail on empty boxes with
        // no reason given.
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(edit(form, "edtserie")->text(), QString("1"));
        QCOMPARE(edit(form, "edtlargura")->text(), QString("280"));
        // Counter and line feed stay empty when nothing is stored; the screen does not show a 0
        // for them. The save further down still has to give 0 for both.
        QCOMPARE(edit(form, "edtnrnfce")->text(), QString());
        QCOMPARE(edit(form, "edtavanco")->text(), QString());
        QCOMPARE(checkedRadio(form, "rgmo"), 0);
        QCOMPARE(checkedRadio(form, "rgdesp"), 0);
        QCOMPARE(child<QComboBox>(form, "cbtipodanfce")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(form, "cbmodelo")->currentIndex(), 0);
        // An empty CSC with an empty ID is no problem, so the hint line has nothing to say. With a
        // CSC and no ID it would, as cscIdForm_data shows.
        QCOMPARE(child<QLabel>(form, "lbavisocsc")->text(), QString());

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // A QDialog starts with the result Rejected, so Accepted proves that the save went through
        // and closed the form.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap confignf = shop.confignf();
        // "#rows" is the number of confignf records. The shop started without one, so 1 means that
        // the save made the record and made it once. The other keys of this map are the column
        // names in lower case.
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QCOMPARE(confignf.value("nfce_serie").toInt(), 1);
        QVERIFY(!confignf.value("nfce_emitir_contingencia").toBool());
        QCOMPARE(confignf.value("nfce_servicos_forma").toInt(), 0);
        // The column argument goes into the query as an expression, so count(*) works here and
        // gives the number of sistema records after the save.
        QCOMPARE(systemValue(shop, "sistema", "count(*)").toInt(), 1);
        QCOMPARE(systemValue(shop, "sistema", "numero_nfce").toInt(), 0);
        // The default that the box showed has been written to path, although the operator never
        // typed it.
        QCOMPARE(shop.pathValue("TA_Largura_Danfce").toInt(), 280);
        QCOMPARE(shop.pathValue("NFCE_Avanco_Impressora_ESC_POS").toInt(), 0);
    }

    void storedValuesOpenAndSaveUnchanged_data()
    {
        addEngineRows();
    }

    // Follows each stored value into its control and then saves. A value that is converted wrongly
    // on the way in is caught by the comparisons, and one converted wrongly on the way out by
    // changedColumns at the end.
    void storedValuesOpenAndSaveUnchanged()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        fillShop(shop);
        // Must be read before the form exists, because this is the state that the untouched save
        // has to reproduce.
        const QVariantMap before = stored(shop);
        Tfrmconfignfce form;
        form.show();
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(edit(form, "edttoken")->text(), csc);
        QCOMPARE(edit(form, "edtidtoken")->text(), QString("000001"));
        // The stored CSC has the full 36 characters and its ID six digits. Both are the longest
        // allowed, so the hint must stay empty.
        QCOMPARE(child<QLabel>(form, "lbavisocsc")->text(), QString());
        QCOMPARE(edit(form, "edtlogo")->text(), QString("/srv/logos/cupom.bmp"));
        QCOMPARE(edit(form, "edtnome_impressora")->text(), QString("Laser Balcão"));
        // Stored as "2", the third item, since positions start at 0. The printer model below is
        // stored as "3" and is the fourth.
        QCOMPARE(child<QComboBox>(form, "cbtipodanfce")->currentText(), QString("ESC/POS mini impressora"));
        QCOMPARE(child<QComboBox>(form, "cbmodelo")->currentText(), QString("Epson"));
        QCOMPARE(edit(form, "edtavanco")->text(), QString("6"));
        QVERIFY(child<QCheckBox>(form, "cbpreviewdanfce")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cb_segunda_via")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbcontingencia")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbpendencias")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cb_financeiro_p_prod")->isChecked());
        QCOMPARE(edit(form, "edtnrnfce")->text(), QString("77"));
        QCOMPARE(edit(form, "edtserie")->text(), QString("2"));
        QCOMPARE(edit(form, "edtlargura")->text(), QString("300"));
        QCOMPARE(checkedRadio(form, "rgmo"), 1);
        QCOMPARE(checkedRadio(form, "rgdesp"), 1);
        // A code made of zeros must come back as text with all eight digits; read as a number it
        // would shrink to 0.
        QCOMPARE(edit(form, "edtncm_mo")->text(), QString("00000000"));
        QCOMPARE(edit(form, "edtjustificativa")->text(), QString("ERRO DE DIGITACAO NA VENDA"));
        QCOMPARE(edit(form, "edtcfop_st")->text(), QString("5405"));
        QCOMPARE(edit(form, "edtcst_sem_st")->text(), QString("102"));

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // An empty list means that no compared column differs. If one does, its name appears in
        // the failure message.
        QCOMPARE(changedColumns(before, stored(shop)), QStringList());
    }

    // A stored "-1" opens on "Ítens de venda" and is replaced by 0.
    void noChoiceOpensOnTheFirstItem_data()
    {
        // The rows cover both radio groups on both engines. The column is a parameter of its own,
        // because the test also has to work out which group is the other one.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("column");
        // qPrintable points into a temporary string that lives until the end of the statement.
        // That is long enough, since newRow copies the name.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            QTest::newRow(qPrintable(engineName(e) + ": services")) << e << "rgmo" << "NFCe_Servicos_forma";
            QTest::newRow(qPrintable(engineName(e) + ": expenses")) << e << "rgdesp" << "NFCe_Despesas_forma";
        }
    }

    void noChoiceOpensOnTheFirstItem()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, group);
        QFETCH(QString, column);
        Shop shop(engine);
        // The column under test appears twice in this list, first with 1 and then with -1, and the
        // test needs the later entry to win. For "NFCe_Servicos_forma" the record therefore holds
        // -1 there and 1 in "NFCe_Despesas_forma".
        insertRecord(shop, "confignf", {{"NFCe_Servicos_forma", 1}, {"NFCe_Despesas_forma", 1}, {column, -1}});
        Tfrmconfignfce form;
        form.show();
        QCOMPARE(checkedRadio(form, qPrintable(group)), 0);
        QCOMPARE(radio(form, qPrintable(group), 0)->text(), QString("Ítens de venda"));
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // Opening alone does not repair the record; the 0 arrives with the save, which writes the
        // item that is shown.
        QCOMPARE(systemValue(shop, "confignf", column).toInt(), 0);
        // The group that had a valid choice must keep its 1. Without this check, a save that reset
        // both groups to 0 would pass.
        const QString other = column == "NFCe_Servicos_forma" ? "NFCe_Despesas_forma" : "NFCe_Servicos_forma";
        QCOMPARE(systemValue(shop, "confignf", other).toInt(), 1);
    }

    // The two "DieBold" entries are two models.
    void positionsNoItemShowsAreKept_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("position");
        // The DANFCE combo has items 0 to 2 and the printer combo 0 to 5, so 7 and 40 lie past the
        // end and -1 lies before the start. The row name is a QByteArray, which converts to the
        // const char* that newRow takes and copies.
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "DANFCE model 7") << e << "NFCE_Modelo_de_DANFCE" << 7;
            QTest::newRow(n + "DANFCE model -1") << e << "NFCE_Modelo_de_DANFCE" << -1;
            QTest::newRow(n + "ESC/POS model -1") << e << "NFCE_Modelo_de_Impressora_ESC_POS" << -1;
            QTest::newRow(n + "ESC/POS model 40") << e << "NFCE_Modelo_de_Impressora_ESC_POS" << 40;
        }
    }

    // A stored position that no item shows opens with no choice and an
    // untouched save stores it back as it was.
    void positionsNoItemShowsAreKept()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, column);
        QFETCH(int, position);
        Shop shop(engine);
        fillShop(shop);
        // Set after fillShop, whose own path values would otherwise put a valid position back.
        shop.terminal.setPath({{column, QString::number(position)}});
        // Taken with the odd position already in place, so a save that replaced 7 by 0 or by -1
        // would be listed as a change.
        const QVariantMap before = stored(shop);
        Tfrmconfignfce form;
        form.show();
        // The combos differ here from the radio groups of noChoiceOpensOnTheFirstItem: there a
        // stored -1 becomes 0, here it has to survive the save.
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(changedColumns(before, stored(shop)), QStringList());
    }

    void cfopCodesTakeFourDigits_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "with ST") << e << "edtcfop_st" << "NFCE_ST_Cfop";
            QTest::newRow(n + "without ST") << e << "edtcfop_sem_st" << "NFCE_sem_ST_Cfop";
        }
    }

    // Types five digits into a box that takes four and follows the result into the database, once
    // for each CFOP box of the screen.
    void cfopCodesTakeFourDigits()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, box);
        QFETCH(QString, column);
        Shop shop(engine);
        fillShop(shop);
        Tfrmconfignfce form;
        form.show();
        auto* e = edit(form, qPrintable(box));
        // Emptied first, because fillShop has already put a four-digit code there and a full box
        // would take no further digit.
        e->clear();
        // Real key strokes, so that the box's own limit is at work: 5, 1, 0 and 2 are taken and
        // the 9 is dropped.
        QTest::keyClicks(e, "51029");
        QCOMPARE(e->text(), QString("5102"));
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(systemValue(shop, "confignf", column).toString(), QString("5102"));
    }

    void printerModelByPosition_data()
    {
        // 2 and 5 are the two items that both read "DieBold", and 0 is the first item. Each
        // position is tried on each engine, which makes six rows.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("position");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (int p : {2, 5, 0})
                QTest::newRow(qPrintable(QString("%1: %2").arg(engineName(e)).arg(p))) << e << p;
    }

    // The model must be stored and found again by its position. Looking it up by its text would
    // bring a stored 5 back as 2, since both items carry the same name.
    void printerModelByPosition()
    {
        QFETCH(Engine, engine);
        QFETCH(int, position);
        Shop shop(engine);
        Tfrmconfignfce form;
        form.show();
        auto* model = child<QComboBox>(form, "cbmodelo");
        model->setCurrentIndex(position);
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(shop.pathValue("NFCE_Modelo_de_Impressora_ESC_POS").toInt(), position);

        // A second form reads the saved position from the shop. Asking the first one again would
        // prove nothing, as its combo still holds what was set by hand.
        Tfrmconfignfce again;
        again.show();
        QCOMPARE(child<QComboBox>(again, "cbmodelo")->currentIndex(), position);
        click(again, "btvolta");
    }

    void operatorWorksTheScreen_data()
    {
        addEngineRows();
    }

    // A whole session on a filled shop: boxes emptied, texts typed over, check boxes and a radio
    // button clicked, a model chosen. After the save, both the changed values and the ones this
    // screen has no control for are checked.
    void operatorWorksTheScreen()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        fillShop(shop);
        Tfrmconfignfce form;
        form.show();
        // Focus and key handling depend on the window being active, so the typing waits for that.
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // Selecting the text first lets a single Backspace empty the box, whatever its length.
        // Emptied counter, line feed and series are stored as 0, 0 and 1.
        for (const char* box : {"edtnrnfce", "edtavanco", "edtserie"}) {
            edit(form, box)->setFocus();
            edit(form, box)->selectAll();
            QTest::keyClick(edit(form, box), Qt::Key_Backspace);
        }
        auto* token = edit(form, "edttoken");
        token->setFocus();
        token->selectAll();
        // The selected CSC is replaced by the first key. Lower case is typed on purpose, to be
        // compared below with the reason for cancelling, which does turn into capitals.
        QTest::keyClicks(token, "abc-123");
        edit(form, "edtjustificativa")->setFocus();
        edit(form, "edtjustificativa")->selectAll();
        QTest::keyClicks(edit(form, "edtjustificativa"), "cliente desistiu");
        // Two clicks switch the box off and on again, so the stored value must still be true; the
        // single click on cb_financeiro_p_prod turns its value from true to false. The point (4,
        // 4) lies on the indicator. The default is the middle of the widget, which in a wide one
        // can fall beyond the caption, where a check box does not react.
        QTest::mouseClick(child<QCheckBox>(form, "cbcontingencia"), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(child<QCheckBox>(form, "cbcontingencia"), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(child<QCheckBox>(form, "cb_financeiro_p_prod"), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(radio(form, "rgmo", 0), Qt::LeftButton, {}, QPoint(4, 4));
        child<QComboBox>(form, "cbtipodanfce")->setCurrentIndex(0);

        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("nfce_token").toString(), QString("abc-123"));
        QCOMPARE(confignf.value("nfce_motivo_cancelamento").toString(), QString("CLIENTE DESISTIU"));
        QVERIFY(confignf.value("nfce_emitir_contingencia").toBool());
        QVERIFY(!confignf.value("nfce_pag_igual_prod_os").toBool());
        QCOMPARE(confignf.value("nfce_servicos_forma").toInt(), 0);
        // The series was emptied, and no 0 is stored for it: it goes back to the 1 that an empty
        // shop opens with.
        QCOMPARE(confignf.value("nfce_serie").toInt(), 1);
        // What this screen does not edit stays.
        QCOMPARE(confignf.value("obs1").toString(), QString("OBS DA NFE"));
        // Still the 9 from fillShop. NFE_Serie and NFCE_Serie are two columns of one record, and
        // just the second was edited.
        QCOMPARE(confignf.value("nfe_serie").toInt(), 9);
        QCOMPARE(systemValue(shop, "sistema", "numero_nfce").toInt(), 0);
        QCOMPARE(systemValue(shop, "sistema", "nf").toInt(), 123);
        QCOMPARE(shop.pathValue("NFCE_Avanco_Impressora_ESC_POS").toInt(), 0);
        QCOMPARE(shop.pathValue("NFCE_Modelo_de_DANFCE").toInt(), 0);
        QCOMPARE(shop.pathValue("NFe_Pasta_Logo").toString(), QString("/srv/nfe.bmp"));
    }

    // A paper width emptied by the operator is stored as the width it opens with.
    void emptiedPaperWidthStores280()
    {
        // The stored width has to be something else than 280 at the start, and fillShop makes it
        // 300. Otherwise a save that skipped the empty box could not be told from one that wrote
        // the default.
        Shop shop(Engine::Sqlite);
        fillShop(shop);
        Tfrmconfignfce form;
        form.show();
        edit(form, "edtlargura")->clear();
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(shop.pathValue("TA_Largura_Danfce").toInt(), 280);
    }

    // Types characters that the boxes must refuse and then walks with the navigation keys. Only
    // the controls are looked at, so one engine is enough.
    void keyBehaviours()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfce form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // The CSC is shown as typed, without quotes.
        QTest::keyClicks(edit(form, "edttoken"), "ab'c\"-1");
        // Both kinds of quote are dropped while the hyphen stays, because a CSC may contain
        // hyphens. The letters are not turned into capitals.
        QCOMPARE(edit(form, "edttoken")->text(), QString("abc-1"));
        QTest::keyClicks(edit(form, "edtjustificativa"), "o'k");
        // This box drops the quote as well, and it does write capitals: o, quote, k becomes "OK".
        QCOMPARE(edit(form, "edtjustificativa")->text(), QString("OK"));
        QTest::keyClicks(edit(form, "edtidtoken"), "1a2-");
        QCOMPARE(edit(form, "edtidtoken")->text(), QString("12"));
        // The series opens with "1", so without this the typed 2 would join it as "12".
        edit(form, "edtserie")->clear();
        QTest::keyClicks(edit(form, "edtserie"), "2b");
        QCOMPARE(edit(form, "edtserie")->text(), QString("2"));
        QTest::keyClicks(edit(form, "edtcfop_st"), "5.4x05");
        // Point and letter are filtered out before they count towards the four digits: of the six
        // keys, 5, 4, 0 and 5 remain.
        QCOMPARE(edit(form, "edtcfop_st")->text(), QString("5405"));

        auto* token = edit(form, "edttoken");
        token->setFocus();
        QTest::keyClick(token, Qt::Key_Return);
        // Enter moves to the next box in the focus order. Down does the same and Up goes back, so
        // the focus ends on edtidtoken again.
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtidtoken"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtnome_impressora"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtidtoken"));
        // The box that has the focus, edtidtoken at this point, is left out because it does not
        // show the idle colour. The box name is passed as the message, so a failure says which box
        // it was.
        for (const QString& box : keyedBoxes)
            if (edit(form, qPrintable(box)) != QApplication::focusWidget())
                QVERIFY2(edit(form, qPrintable(box))->palette().color(QPalette::Base) == inactiveBorder, qPrintable(box));
        click(form, "btvolta");
    }

    void focusOrderAsDocumented()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfce form;
        form.show();
        const QStringList chain = focusChain(form, edit(form, "edttoken"));
        // Compares the first 27 stops, the length of the documented list. Controls that come later
        // in the chain are not checked, while a chain that is too short fails, because mid then
        // returns fewer names.
        QCOMPARE(chain.mid(0, documentedFocusOrder.size()), documentedFocusOrder);
        click(form, "btvolta");
    }

    void pickers()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfignfce form;
        form.show();
        // A text that is not saved yet. If one of the pickers read the records again, it would be
        // gone at the check further down.
        edit(form, "edttoken")->setText("NAO-SALVO");
        // The answer is queued before the click, because the picker asks for it while the click is
        // being handled.
        shop.ui.fileAnswers.enqueue("/srv/img/Cupom.jpg");
        click(form, "btbuscalogo");
        QCOMPARE(edit(form, "edtlogo")->text(), QString("/srv/img/Cupom.jpg"));
        QCOMPARE(shop.ui.fileFilters, QStringList{"Imagens BMP|*.bmp|Imagens JPEG|*.jpg"});
        shop.ui.printerAnswers.enqueue("PDF");
        click(form, "btbuscaimpressora");
        QCOMPARE(edit(form, "edtnome_impressora")->text(), QString("PDF"));
        // Clicked again with no answer left in the queue, which stands for leaving the picker
        // without a choice. The printer chosen before must stay.
        click(form, "btbuscaimpressora");
        QCOMPARE(edit(form, "edtnome_impressora")->text(), QString("PDF"));
        QCOMPARE(edit(form, "edttoken")->text(), QString("NAO-SALVO"));
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(shop.pathValue("NFCe_Pasta_Logo").toString(), QString("/srv/img/Cupom.jpg"));
        QCOMPARE(shop.pathValue("NFCE_Nome_impressora_padrao").toString(), QString("PDF"));
    }

    // The CSC line says what is wrong as it is typed, and never stops the save.
    void cscHintInformsWithoutBlocking_data()
    {
        addEngineRows();
    }

    // Watches the hint while the CSC grows from faulty to fine to too long, then saves with
    // several hints still showing.
    void cscHintInformsWithoutBlocking()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // "Fantasma" is a printer that printerProblem complains about, so its hint must be there
        // as soon as the form opens.
        shop.terminal.setPath({{"NFCE_Nome_impressora_padrao", "Fantasma"}});
        Tfrmconfignfce form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(child<QLabel>(form, "lbavisoimpressora")->text(), printerProblem("Fantasma"));
        // The comparison before this one would also hold if both texts were empty; this makes sure
        // that there really is a message.
        QVERIFY(!child<QLabel>(form, "lbavisoimpressora")->text().isEmpty());

        auto* hint = child<QLabel>(form, "lbavisocsc");
        auto* token = edit(form, "edttoken");
        auto* id = edit(form, "edtidtoken");
        token->setFocus();
        QTest::keyClicks(token, "ABC 1");
        QCOMPARE(hint->text(), screens::fiscal::cscProblem("ABC 1"));
        // Two Backspaces take away the 1 and the blank and leave "ABC". The CSC is then in order,
        // and the hint moves on to the ID that is still missing.
        QTest::keyClick(token, Qt::Key_Backspace);
        QTest::keyClick(token, Qt::Key_Backspace);
        QCOMPARE(hint->text(), screens::fiscal::cscIdProblem("", "ABC"));
        QVERIFY(!hint->text().isEmpty());
        QTest::keyClicks(id, "7");
        QCOMPARE(hint->text(), QString());
        // 3 and 34 characters make 37, one more than a CSC may have but below the 50 that the box
        // takes. The typing is therefore not cut off, and the hint has to report the length.
        QTest::keyClicks(token, QString("D").repeated(34));
        QCOMPARE(hint->text(), screens::fiscal::cscProblem("ABC" + QString("D").repeated(34)));
        QVERIFY(!hint->text().isEmpty());
        QTest::keyClicks(edit(form, "edtncmprod"), "123");
        QVERIFY(!child<QLabel>(form, "lbavisoncmprod")->text().isEmpty());

        // Saved with a CSC that is too long, an unknown printer and an NCM of three digits. The
        // checks below want all three stored just as they were entered.
        click(form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.confignf().value("nfce_token").toString(), "ABC" + QString("D").repeated(34));
        QCOMPARE(shop.confignf().value("nfce_id_token").toString(), QString("7"));
        QCOMPARE(shop.confignf().value("nfce_ncm_produtos").toString(), QString("123"));
        QCOMPARE(shop.pathValue("NFCE_Nome_impressora_padrao").toString(), QString("Fantasma"));
    }

    // "fine" means that cscProblem returns an empty text. The rows with 36 and 37 characters mark
    // the limit on both sides, and an empty CSC is no problem.
    void cscForm_data()
    {
        QTest::addColumn<QString>("csc");
        QTest::addColumn<bool>("fine");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("36 of letters, digits and hyphens") << csc << true;
        QTest::newRow("lower case") << "abcdef0123" << true;
        QTest::newRow("37 characters") << csc + "A" << false;
        QTest::newRow("a blank") << "ABC 123" << false;
        QTest::newRow("a trailing blank") << "ABC123 " << false;
        // In a regular expression a closing $ also matches just before a final line break, so a
        // pattern that ends that way would let this text through.
        QTest::newRow("a trailing line break") << "ABC123\n" << false;
        // The underscore and the accented letters below would pass a loose test for word
        // characters or letters. Just unaccented letters, digits and hyphens belong in a CSC.
        QTest::newRow("an underscore") << "ABC_123" << false;
        QTest::newRow("an accented letter") << QString::fromUtf8("AÇÃO") << false;
        QTest::newRow("a quote") << "ABC'1" << false;
    }

    void cscForm()
    {
        // This csc is the row's value and hides the constant of the same name at the top of the
        // file.
        QFETCH(QString, csc);
        QFETCH(bool, fine);
        QCOMPARE(screens::fiscal::cscProblem(csc).isEmpty(), fine);
    }

    // An ID is judged together with its CSC, so each row gives both. It may have one to six
    // digits, and it may be empty as long as the CSC is empty too.
    void cscIdForm_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("csc");
        QTest::addColumn<bool>("fine");
        QTest::newRow("one digit") << "1" << "ABC" << true;
        QTest::newRow("six digits") << "000001" << "ABC" << true;
        // The length counts and not the value: "0000001" is still the number 1 but has seven
        // digits.
        QTest::newRow("seven digits") << "0000001" << "ABC" << false;
        QTest::newRow("a letter") << "12A" << "ABC" << false;
        QTest::newRow("a sign") << "-1" << "ABC" << false;
        QTest::newRow("a line break") << "12\n" << "ABC" << false;
        QTest::newRow("empty with a CSC") << "" << "ABC" << false;
        QTest::newRow("empty without a CSC") << "" << "" << true;
        QTest::newRow("digits without a CSC") << "12" << "" << true;
    }

    void cscIdForm()
    {
        QFETCH(QString, id);
        QFETCH(QString, csc);
        QFETCH(bool, fine);
        // An empty text means that there is nothing to complain about, the same convention as in
        // cscProblem and ncmProblem.
        QCOMPARE(screens::fiscal::cscIdProblem(id, csc).isEmpty(), fine);
    }
};

} // namespace tst_frmconfignfce

#include "support/testmain.h"
// The test class is declared in a .cpp file, so the meta-object code that moc makes for it has to
// be included below, where the class is already known. Without that include the program does not
// link.
QTEST_MAIN(tst_frmconfignfce::TstFrmconfignfce)
#include "tst_frmconfignfce.moc"
