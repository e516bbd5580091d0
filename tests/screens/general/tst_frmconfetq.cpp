// The label layouts screen worked as an operator works it: keys and clicks
// on the list and the edit page, the element editor answered through the UI
// services, the preview read back by its drawn items; the system database
// read back with plain SQL on both engines.
#include "labelfixture.h"
#include "support/roundtrip.h"

#include "common/labelpreview/labelpreviewwidget.h"
#include "screens/framework/binding.h"
#include "screens/general/frmconfetq.h"
#include "screens/framework/radiogroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::labelpreview::DrawnItem;
using zop::labelpreview::ItemKind;
using zop::labelpreview::LabelPreviewWidget;
using zop::screens::Tfrmconfetq;

namespace {

// The comparisons with these texts are exact, so spaces and punctuation count.
const QString noDescription = "Falta dados para salvar a etiqueta !!";
const QString confirmLayoutDelete = "A etiqueta selecionada será excluída ?!";
const QString noLayoutToDelete = "Não existe nenhuma etiqueta para apagar !";
const QString layoutDeletedElsewhere = "Esta etiqueta foi excluída por outro terminal !";
const QString noElement = "Não existe nenhum item para alterar !";
const QString confirmElementDelete = "Deseja apagar o item selecionado ?!";

// Answers the UI services like ScriptedUi, and runs something while a
// question is on the screen (another terminal at work, a reload).
class QuestionUi : public ScriptedUi {
public:
    std::function<void()> whileAsking;
    bool alerta(const QString& message, int kind) override
    {
        // The hook runs before the scripted answer is returned, so its changes land after the
        // screen has asked and before it acts on the answer. An unset hook is skipped, because
        // calling an empty std::function throws.
        if (whileAsking)
            whileAsking();
        return ScriptedUi::alerta(message, kind);
    }
};

QTableView* layoutGrid(QWidget& form)
{
    return child<QTableView>(form, "DBGridetiquetas");
}

QTableView* elementGrid(QWidget& form)
{
    return child<QTableView>(form, "dbgridetqitens");
}

// Reads the model's display text row by row, so the result also shows the order in which the list
// holds its records.
QStringList column(QTableView* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, c).data().toString();
    return out;
}

QStringList headers(QTableView* grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

bool onEditPage(QWidget& form)
{
    auto* pages = child<QTabWidget>(form, "pgcetiqueta");
    return pages->currentWidget()->objectName() == "TabSheet32";
}

// The screen shown and active, so that keys and focus behave as for the operator.
struct OpenedLayouts {
    // The form takes no shop as an argument, so the tests declare their shop first: the data is
    // there when the form is built, and destruction in reverse order takes the form down before
    // the shop.
    Tfrmconfetq form;
    bool ok = false;
    OpenedLayouts()
    {
        form.show();
        // The result is kept instead of checked here, because a failing QVERIFY would just return
        // from the constructor and the test would go on. The tests check ok right after
        // construction.
        ok = QTest::qWaitForWindowActive(&form);
    }
    ~OpenedLayouts() { form.close(); }
};

void goToLayout(QWidget& form, int row)
{
    // Making a cell current is what moves the list to that layout, as a click or an arrow key
    // would; rows count from 0.
    layoutGrid(form)->setCurrentIndex(layoutGrid(form)->model()->index(row, 1));
}

// The drawn items of the screen's preview, in the layout's unit.
QList<DrawnItem> previewItems(QWidget& form)
{
    // The 8 is the scale in pixels per millimetre, as in previewOfAFixtureLayout. It matters for
    // the pixel rectangles; the callers of this helper look at the number of items and at
    // labelRect, which is in the layout's unit.
    return child<LabelPreviewWidget>(form, "pvetiqueta")->preview().items(8);
}

QVariantMap layoutRow(LabelShop& shop, qint64 code)
{
    // value(0) gives an empty map when no such layout exists, so a missing row shows up as null
    // fields in a comparison instead of an access out of range.
    return shop.rows("select * from etiquetas where codigo = ?", {code}).value(0);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the rows for the slot of
// the same name, which reads them with QFETCH and runs once per row. Each run builds its own shop
// and form, so tests do not depend on their order.
class TstFrmconfetq : public QObject {
    Q_OBJECT

private slots:
    void controlsAsDocumented()
    {
        LabelShop shop(Engine::Sqlite);
        Tfrmconfetq form;
        QCOMPARE(form.windowTitle(), QString("Configuração da etiquetadora"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("CONFIGURAÇÃO DE ETIQUETA"));
        auto* pages = child<QTabWidget>(form, "pgcetiqueta");
        QCOMPARE(pages->tabText(0), QString("Lista de modelos"));
        QCOMPARE(pages->tabText(1), QString("Edição do modelo"));
        QVERIFY(!onEditPage(form));
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());

        const QList<QPair<const char*, const char*>> buttons{
            {"btnovaetiqueta", "INS - Novo"}, {"btalteraetiqueta", "ENTER - Alterar"},
            {"btapagaetiqueta", "DEL - Apagar"}, {"btvolta", "ESC - Voltar"},
            {"btsalva_etiqueta", "&Salvar"}, {"btvolta_etiqueta", "ESC - Cancelar"},
            {"btetq_novoitem", "INS - Novo"}, {"btetq_alteraitem", "ENTER - Alterar"},
            {"btetq_apagaitem", "DEL - Apagar"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(child<QPushButton>(form, name)->text(), QString(caption));
        QCOMPARE(headers(layoutGrid(form)), (QStringList{"Código", "Descrição"}));
        QCOMPARE(headers(elementGrid(form)), (QStringList{"Tipo de dado", "Fonte de dados", "Nome do Campo",
                                                          "Pos.Horizontal", "Pos.Vertical", "Campo"}));

        // Each box by its caption; the two positions are crossed with their fields.
        const QList<QPair<const char*, const char*>> boxes{
            {"edtcodigo_etiqueta", "Código"}, {"edtdescricao_etiqueta", "Descrição"},
            {"edtetq_avanco", "Avanço"}, {"edtetq_Margem_esquerda", "Margem esquerda"},
            {"edtetq_Temperatura", "Temperatura (10 a 16)"}, {"edtetq_py", "Posição X"},
            {"edtetq_px", "Posição Y"}, {"edtetq_largura", "Largura"}, {"edtetq_altura", "Altura"}};
        form.show(); // the typing limits are applied when the screen opens
        for (const auto& [name, caption] : boxes) {
            auto* edit = child<QLineEdit>(form, name);
            QCOMPARE(zop::screens::boxName(*edit), QString(caption));
            // The code box is left out of the limit check: it is disabled, as checked below, so
            // nothing is typed there. The limit of 30 holds for the number boxes as well as for
            // the description.
            if (QByteArray(name) != "edtcodigo_etiqueta")
                QCOMPARE(zop::screens::typingLimit(*edit), 30);
        }
        QVERIFY(!child<QLineEdit>(form, "edtcodigo_etiqueta")->isEnabled());
        QCOMPARE(child<QCheckBox>(form, "cbetq_ativar_avanco")->text(), QString("Ativar avanço"));
        QCOMPARE(child<QCheckBox>(form, "cbscript")->text(), QString("Impressão por SCRIPT"));

        auto* codePage = child<QComboBox>(form, "cbetq_codigo_pagina");
        QVERIFY(codePage->isEditable());
        // The order matters as much as the texts, because the layout stores the position: "Nenhum"
        // is 0 and "850" is 2. Inserting an entry in the middle would change the meaning of
        // layouts already stored.
        QCOMPARE(entries(codePage), (QStringList{"Nenhum", "437", "850", "852", "860", "1250", "1252"}));

        // These orders are data too: the column holds the position of the checked button, so
        // "PPLA" is stored as 1 and "Dots" as 2.
        const QList<std::tuple<const char*, const char*, QStringList>> groups{
            {"rgetq_resolucao", "Resolução", {"203 DPI", "300 DPI", "600 DPI"}},
            {"rgetq_modelo", "Modelo", {"EPL II", "PPLA", "PPLB", "ZPL II"}},
            {"rgetq_origem", "Orígem", {"Nenhum", "Topo", "Fim"}},
            {"rgetq_unidade", "Unidade", {"Milimetros", "Polegadas", "Dots", "Décimo de milimetro"}}};
        for (const auto& [name, title, items] : groups) {
            QCOMPARE(child<QGroupBox>(form, name)->title(), QString(title));
            QCOMPARE(buttonTexts(form, name), items);
        }
        form.close();
    }

    void newLayoutWithOnlyADescriptionStoresTheDefaults_data() { addEngineRows(); }

    void newLayoutWithOnlyADescriptionStoresTheDefaults()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        // An existing layout is current when the new one is started, so the empty description
        // checked below also shows that the page does not take over the current record.
        shop.addLayout("GONDOLA");
        OpenedLayouts o;
        QVERIFY(o.ok);
        // Focus arrives through the event loop, so the comparison is retried until it holds or
        // times out. The key must go to the list once it really has the focus.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(layoutGrid(o.form)));
        QTest::keyClick(layoutGrid(o.form), Qt::Key_Insert);
        QVERIFY(onEditPage(o.form));
        QVERIFY(o.form.novaEtiqueta());

        // What a new layout shows.
        QCOMPARE(text(o.form, "edtcodigo_etiqueta"), QString());
        QCOMPARE(text(o.form, "edtdescricao_etiqueta"), QString());
        // The feed box starts empty while the other measures show a number; saved untouched it
        // must still be stored as 0, which the list of numbers below checks.
        QCOMPARE(text(o.form, "edtetq_avanco"), QString());
        QCOMPARE(text(o.form, "edtetq_Margem_esquerda"), QString("0"));
        QCOMPARE(child<QComboBox>(o.form, "cbetq_codigo_pagina")->currentText(), QString("Nenhum"));
        QCOMPARE(text(o.form, "edtetq_Temperatura"), QString("14"));
        QVERIFY(child<QCheckBox>(o.form, "cbetq_ativar_avanco")->isChecked());
        QCOMPARE(text(o.form, "edtetq_py"), QString("0"));
        QCOMPARE(text(o.form, "edtetq_px"), QString("0"));
        QCOMPARE(text(o.form, "edtetq_altura"), QString("50"));
        QCOMPARE(text(o.form, "edtetq_largura"), QString("50"));
        QCOMPARE(checkedIn(o.form, "rgetq_resolucao"), 0);
        QCOMPARE(checkedIn(o.form, "rgetq_modelo"), 1);
        QCOMPARE(checkedIn(o.form, "rgetq_origem"), 0);
        QCOMPARE(checkedIn(o.form, "rgetq_unidade"), 0);
        QVERIFY(!child<QCheckBox>(o.form, "cbscript")->isChecked());
        // Elements are tied to a layout by its code, and a new layout has none until it is saved,
        // so the element panel stays hidden until then.
        QVERIFY(!child<QWidget>(o.form, "pnetqitens")->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(o.form, "edtdescricao_etiqueta")));

        // Typed in small letters on purpose: the box turns them into capitals, and the stored text
        // is compared as "PRATELEIRA".
        QTest::keyClicks(child<QLineEdit>(o.form, "edtdescricao_etiqueta"), "prateleira");
        click(o.form, "btsalva_etiqueta");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QVERIFY(shop.ui.alerts.isEmpty());

        const QList<QVariantMap> layouts = shop.layouts();
        QCOMPARE(layouts.size(), 2);
        // layouts() sorts by code, so the last row is the one just added.
        const QVariantMap stored = layouts.last();
        QCOMPARE(stored.value("descricao").toString(), QString("PRATELEIRA"));
        const QList<QPair<const char*, int>> numbers{
            {"etq_avanco", 0}, {"etq_dpi", 0}, {"etq_margemesquerda", 0}, {"etq_modelo", 1},
            {"etq_origem", 0}, {"etq_paginadecodigo", 0}, {"etq_temperatura", 14}, {"etq_unidade", 0},
            {"etq_py", 0}, {"etq_px", 0}, {"etq_altura", 50}, {"etq_largura", 50}};
        for (const auto& [field, value] : numbers) {
            // A null also converts to 0, so without this check a column left unset would pass for
            // every expected 0. The field name is the message, which tells the failing column
            // apart in the loop.
            QVERIFY2(!stored.value(field).isNull(), field);
            QCOMPARE(stored.value(field).toInt(), value);
        }
        QVERIFY(stored.value("etq_backfeed").toBool());
        // The same goes for booleans: a null reads as false, so the script flag is checked for
        // being set before its value is compared.
        QVERIFY(!stored.value("etq_impressao_por_script").isNull());
        QVERIFY(!stored.value("etq_impressao_por_script").toBool());

        // The page stays, now on the saved layout, with its elements shown.
        QVERIFY(onEditPage(o.form));
        // Saving ends the new mode, so another save from here changes this layout instead of
        // adding one; savingTwiceAfterNewLeavesOneLayout goes through that case.
        QVERIFY(!o.form.novaEtiqueta());
        QCOMPARE(text(o.form, "edtcodigo_etiqueta"), stored.value("codigo").toString());
        QVERIFY(child<QWidget>(o.form, "pnetqitens")->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(elementGrid(o.form)));
        QCOMPARE(elementGrid(o.form)->model()->rowCount(), 0);
    }

    // A second "&Salvar" after "INS - Novo" changes the layout just added.
    void savingTwiceAfterNewLeavesOneLayout_data() { addEngineRows(); }

    void savingTwiceAfterNewLeavesOneLayout()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        Tfrmconfetq form;
        form.show();
        click(form, "btnovaetiqueta");
        child<QLineEdit>(form, "edtdescricao_etiqueta")->setText("BALCAO");
        click(form, "btsalva_etiqueta");
        // No reload and no trip back to the list comes in between: the second save has to know the
        // code the first one was given. Both a text and a number change, so an update that wrote
        // just one of them would be seen.
        retype(form, "edtdescricao_etiqueta", "BALCAO 2");
        retype(form, "edtetq_largura", "80");
        click(form, "btsalva_etiqueta");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        const auto layouts = shop.layouts();
        QCOMPARE(layouts.size(), 1);
        QCOMPARE(layouts[0].value("descricao").toString(), QString("BALCAO 2"));
        QCOMPARE(layouts[0].value("etq_largura").toInt(), 80);
        // The list must show the new description too, and a single row, not just the database.
        QCOMPARE(column(layoutGrid(form), 1), QStringList{"BALCAO 2"});
        form.close();
    }

    // Stored values, each in its control; empty or odd fields as the load rules say.
    void existingLayoutLoads_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("modelo");
        QTest::addColumn<int>("resolucao");
        QTest::addColumn<int>("unidade");
        QTest::addColumn<int>("pagina");

        // The values are positions counted from 0, so model 3 is "ZPL II", resolution 2 is "600
        // DPI" and unit 3 is tenths of a millimetre. The columns after the fields are the
        // positions expected on the page.
        QTest::newRow("every field") << QVariantMap{{"ETQ_Modelo", 3}, {"ETQ_DPI", 2}, {"ETQ_Unidade", 3},
                                                    {"ETQ_PaginaDeCodigo", 2}, {"ETQ_Origem", 1}}
                                     << 3 << 2 << 3 << 2;
        QTest::newRow("empty model is PPLA, others the first") << QVariantMap{} << 1 << 0 << 0 << 0;
        // -1 is what a save stores for a typed code page that is not in the list, so it has to
        // open with no entry chosen instead of falling back to "Nenhum".
        QTest::newRow("code page typed before") << QVariantMap{{"ETQ_PaginaDeCodigo", -1}} << 1 << 0 << 0 << -1;
        // Position 9 is past the four models and 7 past the three resolutions. No button is
        // checked then, so checkedIn gives -1; the page does not pick the nearest or the first
        // one.
        QTest::newRow("beyond the items") << QVariantMap{{"ETQ_Modelo", 9}, {"ETQ_DPI", 7}} << -1 << -1 << 0 << 0;
    }

    void existingLayoutLoads()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(int, modelo);
        QFETCH(int, resolucao);
        QFETCH(int, unidade);
        QFETCH(int, pagina);
        LabelShop shop(Engine::Sqlite);
        shop.addLayout("PRIMEIRA");
        // The fields below are the same for each row and are added to the row's own. The two
        // positions differ, 7 and 9, so swapped boxes would be noticed, and both flags are the
        // opposite of what a new layout shows, so page defaults cannot pass for loaded values.
        QVariantMap all = fields;
        all.insert("ETQ_PY", 7);
        all.insert("ETQ_PX", 9);
        all.insert("ETQ_Avanco", 3);
        all.insert("ETQ_BackFeed", false);
        all.insert("ETQ_Impressao_por_Script", true);
        const qint64 code = shop.addLayout("SEGUNDA", all);

        OpenedLayouts o;
        QVERIFY(o.ok);
        // The second layout is opened, because a page that loaded the first record regardless of
        // the list would otherwise go unnoticed.
        goToLayout(o.form, 1);
        QTest::keyClick(layoutGrid(o.form), Qt::Key_Return);
        QVERIFY(onEditPage(o.form));
        QVERIFY(!o.form.novaEtiqueta());
        QCOMPARE(text(o.form, "edtcodigo_etiqueta"), QString::number(code));
        QCOMPARE(text(o.form, "edtdescricao_etiqueta"), QString("SEGUNDA"));
        QCOMPARE(text(o.form, "edtetq_avanco"), QString("3"));
        // "Posição X" shows ETQ_PY, "Posição Y" shows ETQ_PX.
        QCOMPARE(text(o.form, "edtetq_py"), QString("7"));
        QCOMPARE(text(o.form, "edtetq_px"), QString("9"));
        QVERIFY(!child<QCheckBox>(o.form, "cbetq_ativar_avanco")->isChecked());
        QVERIFY(child<QCheckBox>(o.form, "cbscript")->isChecked());
        QCOMPARE(checkedIn(o.form, "rgetq_modelo"), modelo);
        QCOMPARE(checkedIn(o.form, "rgetq_resolucao"), resolucao);
        QCOMPARE(checkedIn(o.form, "rgetq_unidade"), unidade);
        QCOMPARE(child<QComboBox>(o.form, "cbetq_codigo_pagina")->currentIndex(), pagina);
        QVERIFY(child<QWidget>(o.form, "pnetqitens")->isVisible());
    }

    // Every control the table binds gets another value: exactly these
    // columns of the layout change, and the crossed positions keep their pairing.
    void everyBoundColumnRoundTrips_data() { addEngineRows(); }

    void everyBoundColumnRoundTrips()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        // The two positions start out different, so the check at the end can tell which column
        // each box was written to.
        shop.addLayout("GONDOLA", {{"ETQ_PY", 1}, {"ETQ_PX", 2}, {"ETQ_Modelo", 0}});
        Tfrmconfetq form;
        form.show();
        click(form, "btalteraetiqueta");
        // Taken after the page has loaded and before anything is typed, so the difference between
        // the two snapshots is what this one save wrote.
        const QVariantMap before = snapshot(shop.dm().dbdadosbd, {"etiquetas"});
        fillEveryBoundControl(form);
        click(form, "btsalva_etiqueta");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QStringList expected;
        for (const char* f : {"descricao", "etq_avanco", "etq_backfeed", "etq_dpi", "etq_margemesquerda",
                              "etq_modelo", "etq_origem", "etq_paginadecodigo", "etq_temperatura", "etq_unidade",
                              "etq_py", "etq_px", "etq_altura", "etq_largura", "etq_impressao_por_script"})
            expected << QString("etiquetas.") + f;
        expected.sort();
        const QVariantMap after = snapshot(shop.dm().dbdadosbd, {"etiquetas"});
        // The lists must be equal, so the test fails both when a bound column keeps its old value
        // and when a column outside the list, such as codigo, changes. A newly bound column has to
        // be added to the names above.
        QCOMPARE(changedColumns(before, after), expected);
        // The values were chosen by fillEveryBoundControl, so the boxes are asked what they hold.
        // Each column is compared with the box that carries its name, whatever the caption beside
        // it says.
        QCOMPARE(after.value("etiquetas.etq_py").toInt(), text(form, "edtetq_py").toInt());
        QCOMPARE(after.value("etiquetas.etq_px").toInt(), text(form, "edtetq_px").toInt());
        form.close();
    }

    // A code page typed that is no item is stored as -1 and opens with none chosen.
    void typedCodePage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // "850" is the third entry, so typing it gives the same position, 2, as choosing it from
        // the list.
        QTest::newRow("an item typed") << "850" << 2;
        QTest::newRow("no item") << "999" << -1;
    }

    void typedCodePage()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        LabelShop shop(Engine::Sqlite);
        // Starts at position 1, "437", so both expected results, 2 and -1, are real changes and
        // not the value left from before.
        const qint64 code = shop.addLayout("GONDOLA", {{"ETQ_PaginaDeCodigo", 1}});
        Tfrmconfetq form;
        form.show();
        click(form, "btalteraetiqueta");
        auto* list = child<QComboBox>(form, "cbetq_codigo_pagina");
        list->lineEdit()->clear();
        QTest::keyClicks(list->lineEdit(), typed);
        click(form, "btsalva_etiqueta");
        QCOMPARE(layoutRow(shop, code).value("etq_paginadecodigo").toInt(), stored);
        // Leaving the page and opening it again loads the stored position. For "999" that is -1:
        // the typed text itself is not kept, so the list comes back with nothing chosen.
        click(form, "btvolta_etiqueta");
        click(form, "btalteraetiqueta");
        QCOMPARE(list->currentIndex(), stored);
        form.close();
    }

    void saveWithoutDescriptionStoresNothing()
    {
        LabelShop shop(Engine::Sqlite);
        Tfrmconfetq form;
        form.show();
        click(form, "btnovaetiqueta");
        retype(form, "edtetq_largura", "80");
        click(form, "btsalva_etiqueta");
        QCOMPARE(shop.ui.beeps, 1);
        QCOMPARE(shop.ui.alerts.size(), 1);
        QCOMPARE(shop.ui.alerts[0].message, noDescription);
        // In these tests kind 0 goes with plain messages and kind 1 with questions that take an
        // answer.
        QCOMPARE(shop.ui.alerts[0].kind, 0);
        QVERIFY(shop.layouts().isEmpty());
        // A refused save leaves the operator on the page with what was typed, so the missing
        // description can be filled in without starting over.
        QVERIFY(onEditPage(form));
        QCOMPARE(text(form, "edtetq_largura"), QString("80"));
        QVERIFY(!child<QWidget>(form, "pnetqitens")->isVisibleTo(&form));
        form.close();
    }

    // Hostile text is stored as typed (in capitals, cut to the box); digits
    // only in the measures; a number too large stops the save naming its box.
    void badInput()
    {
        LabelShop shop(Engine::Sqlite);
        OpenedLayouts o;
        QVERIFY(o.ok);
        click(o.form, "btnovaetiqueta");
        const QString hostile = "x'; drop table etiquetas; --\"";
        QTest::keyClicks(child<QLineEdit>(o.form, "edtdescricao_etiqueta"), hostile);
        QTest::keyClicks(child<QLineEdit>(o.form, "edtdescricao_etiqueta"), "123456789");
        // The first text has 29 characters, so of the digits typed after it just the "1" still
        // fits into the 30 the box takes. Capitals do not change the length, so cutting before or
        // after toUpper gives the same text.
        const QString stored = (hostile + "123456789").left(30).toUpper();
        QCOMPARE(text(o.form, "edtdescricao_etiqueta"), stored);
        // Letters, sign and comma are dropped one key at a time and the digits stay in order, so
        // "1a-2,5" becomes "125".
        retype(o.form, "edtetq_Temperatura", "1a-2,5");
        QCOMPARE(text(o.form, "edtetq_Temperatura"), QString("125"));
        // Eleven digits fit the box but not a 32-bit integer, whose maximum is 2147483647, so the
        // problem appears at the save and not while typing. It comes as an error starting with the
        // caption of the box, not as an alert.
        retype(o.form, "edtetq_largura", "99999999999");
        click(o.form, "btsalva_etiqueta");
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY2(shop.ui.errors[0].startsWith("Largura: "), qPrintable(shop.ui.errors[0]));
        QVERIFY(shop.layouts().isEmpty());
        // The failed save leaves the page in new mode, so the corrected save below adds the layout
        // and does not look for one to change.
        QVERIFY(o.form.novaEtiqueta());

        retype(o.form, "edtetq_largura", "80");
        click(o.form, "btsalva_etiqueta");
        const auto layouts = shop.layouts();
        QCOMPARE(layouts.size(), 1);
        QCOMPARE(layouts[0].value("descricao").toString(), stored);
        QCOMPARE(layouts[0].value("etq_temperatura").toInt(), 125);
    }

    // A size beyond label printers is said beside the boxes as it is typed,
    // in the layout's unit; the line keeps its room, so nothing moves.
    void labelSizeHint_data()
    {
        // Unit and dpi are button positions in their groups: unit 0 is millimetres, 1 inches, 2
        // dots and 3 tenths of a millimetre; dpi 0 is 203 and 2 is 600.
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("hint");
        const QString beyond = "as impressoras de etiquetas imprimem até 216 mm de largura e 2286 mm de altura.";
        QTest::newRow("usual label, mm") << 0 << 0 << "100" << "50" << "";
        QTest::newRow("5030 mm high") << 0 << 0 << "100" << "5030" << "Etiqueta de 100 x 5030 mm: " + beyond;
        QTest::newRow("too wide, mm") << 0 << 0 << "300" << "50" << "Etiqueta de 300 x 50 mm: " + beyond;
        // The hint converts to whole millimetres: 4 x 25.4 = 101.6 is shown as 102, and 100 x 25.4
        // = 2540. The width is within 216, so it is the height, above 2286, that brings the hint
        // up.
        QTest::newRow("inches") << 1 << 0 << "4" << "100" << "Etiqueta de 102 x 2540 mm: " + beyond;
        QTest::newRow("dots at 203 DPI") << 2 << 0 << "800" << "400" << "";
        // 1800 dots / 203 x 25.4 = 225.2 mm, above 216, while the 800 dots of the row before are
        // about 100 mm.
        QTest::newRow("dots at 203 DPI, too wide") << 2 << 0 << "1800" << "400" << "Etiqueta de 225 x 50 mm: " + beyond;
        // The same 1800 dots as in the row before, but at 600 DPI they are 76.2 mm. No hint here
        // shows that the chosen resolution enters the conversion.
        QTest::newRow("dots at 600 DPI") << 2 << 2 << "1800" << "400" << "";
        // 5030 tenths are 503 mm, well within 2286; the same number in millimetres does bring the
        // hint up in the second row.
        QTest::newRow("tenths of mm") << 3 << 0 << "1000" << "5030" << "";
    }

    void labelSizeHint()
    {
        QFETCH(int, unit);
        QFETCH(int, dpi);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, hint);
        LabelShop shop(Engine::Sqlite);
        OpenedLayouts o;
        QVERIFY(o.ok);
        click(o.form, "btnovaetiqueta");
        auto* line = child<QLabel>(o.form, "lbavisoetq_tamanho");
        // The save button's place is taken before anything is typed and compared once the hint is
        // set, so a layout that shifts to make room for the text fails the test.
        const QRect before = child<QWidget>(o.form, "btsalva_etiqueta")->geometry();
        // Unit and resolution are chosen before the sizes are typed, so the hint read below is
        // worked out from the final combination.
        zop::screens::radioButtons(child<QWidget>(o.form, "rgetq_unidade")).at(unit)->click();
        zop::screens::radioButtons(child<QWidget>(o.form, "rgetq_resolucao")).at(dpi)->click();
        retype(o.form, "edtetq_largura", width);
        retype(o.form, "edtetq_altura", height);
        QCOMPARE(line->text(), hint);
        QCOMPARE(child<QWidget>(o.form, "btsalva_etiqueta")->geometry(), before);
        // Stored as typed all the same.
        retype(o.form, "edtdescricao_etiqueta", "GONDOLA");
        // The hint advises and does not block: the save goes through and the height is stored in
        // the layout's own unit, not converted to millimetres.
        click(o.form, "btsalva_etiqueta");
        QCOMPARE(shop.layouts().value(0).value("etq_altura").toString(), height);
    }

    // Deleting asks first, acts on the layout the list stood on when the
    // button was pressed, and keeps every element in etiq1.
    void deleteLayoutKeepsTheElements_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("confirmed");
        // Four rows, each engine with each answer. The answer is part of the row name, so a
        // failure tells which case it was.
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (bool confirmed : {true, false})
                QTest::newRow(qPrintable(engineName(e) + (confirmed ? ": confirmed" : ": declined"))) << e << confirmed;
    }

    void deleteLayoutKeepsTheElements()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, confirmed);
        LabelShop shop(engine);
        const qint64 first = shop.addLayout("GONDOLA");
        const qint64 second = shop.addLayout("PRATELEIRA");
        const qint64 third = shop.addLayout("BALCAO");
        // The horizontal positions serve as marks: 1 belongs to the first layout, 2 and 3 to the
        // second, 4 to the third. Column 3 of the element list then tells whose elements are on
        // the screen.
        shop.addElement(first, {{"Horizontal", 1}});
        shop.addElement(second, {{"Horizontal", 2}});
        shop.addElement(second, {{"Horizontal", 3}});
        shop.addElement(third, {{"Horizontal", 4}});
        // Created after the shop, this one answers in place of shop.ui, so the beeps, alerts and
        // errors of this test are read from it.
        QuestionUi questions;
        OpenedLayouts o;
        QVERIFY(o.ok);
        goToLayout(o.form, 1);
        QCOMPARE(column(elementGrid(o.form), 3), (QStringList{"2", "3"}));
        // While the question is shown the list is read again and stands on its first layout.
        questions.whileAsking = [&] {
            // Reopening moves the table from PRATELEIRA back to GONDOLA while the question is
            // still open. A delete that took the current record after the answer would remove
            // GONDOLA, which the list of codes below would show.
            shop.dm().tbletiquetas.close();
            shop.dm().tbletiquetas.open();
        };
        questions.alertAnswers.enqueue(confirmed);
        // The question is answered inside this call, so the answer has to be in the queue before
        // the key is sent, and the delete is over when it returns.
        QTest::keyClick(layoutGrid(o.form), Qt::Key_Delete);

        QCOMPARE(questions.beeps, 1);
        QCOMPARE(questions.alerts.size(), 1);
        QCOMPARE(questions.alerts[0].message, confirmLayoutDelete);
        QCOMPARE(questions.alerts[0].kind, 1);
        const QList<qint64> left = confirmed ? QList<qint64>{first, third} : QList<qint64>{first, second, third};
        QCOMPARE(shop.layoutCodes(), left);
        // The count is the same for both answers, since confirming removes the layout's row and
        // leaves its two elements in etiq1.
        QCOMPARE(shop.elementCount(), 4);
        QCOMPARE(shop.elementsOf(second).size(), 2);
        QVERIFY(questions.errors.isEmpty());
        if (confirmed) {
            QCOMPARE(column(layoutGrid(o.form), 1), (QStringList{"GONDOLA", "BALCAO"}));
            // The list stands on the layout after the deleted one, with its own elements.
            QCOMPARE(layoutGrid(o.form)->currentIndex().row(), 1);
            // Row 1 is now BALCAO, whose element is marked 4. The element list has to follow
            // without the operator moving; going to row 0 then shows that it still follows the
            // list after the delete.
            QCOMPARE(column(elementGrid(o.form), 3), QStringList{"4"});
            goToLayout(o.form, 0);
            QCOMPARE(column(elementGrid(o.form), 3), QStringList{"1"});
        }
    }

    // With no layout there is nothing to confirm, so a plain message takes the place of the
    // question and nothing reaches the errors.
    void deleteOnAnEmptyListSaysThereIsNothingToDelete()
    {
        LabelShop shop(Engine::Sqlite);
        Tfrmconfetq form;
        form.show();
        click(form, "btapagaetiqueta");
        QCOMPARE(shop.ui.alertMessages(), QStringList{noLayoutToDelete});
        QCOMPARE(shop.ui.alerts[0].kind, 0);
        QCOMPARE(shop.ui.beeps, 1);
        QVERIFY(shop.ui.errors.isEmpty());
        form.close();
    }

    // Another terminal deleted the layout on the page: the save says so,
    // writes nothing and shows the list read again.
    void layoutDeletedByAnotherTerminal_data() { addEngineRows(); }

    void layoutDeletedByAnotherTerminal()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        const qint64 kept = shop.addLayout("GONDOLA");
        const qint64 gone = shop.addLayout("PRATELEIRA");
        Tfrmconfetq form;
        form.show();
        goToLayout(form, 1);
        click(form, "btalteraetiqueta");
        // The row goes after the page has loaded it and before the save, so the save finds no
        // record to change. It must neither add the layout again nor write to the one that is
        // left.
        shop.systemSql("delete from etiquetas where codigo = ?", {gone});
        retype(form, "edtdescricao_etiqueta", "NOVA");
        click(form, "btsalva_etiqueta");
        QCOMPARE(shop.ui.alertMessages(), QStringList{layoutDeletedElsewhere});
        QVERIFY(shop.ui.errors.isEmpty());
        QCOMPARE(shop.layoutCodes(), QList<qint64>{kept});
        // The remaining layout is checked by its description, because a save that fell back to the
        // current record of the list would have turned GONDOLA into NOVA.
        QCOMPARE(layoutRow(shop, kept).value("descricao").toString(), QString("GONDOLA"));
        QVERIFY(!onEditPage(form));
        QCOMPARE(column(layoutGrid(form), 1), QStringList{"GONDOLA"});

        // Deleting a layout another terminal deleted first: the same message, the list read again.
        shop.addLayout("BALCAO");
        // BALCAO was added directly in the database, so the list has to be read again before the
        // test can stand on it.
        form.reload();
        goToLayout(form, 1);
        shop.systemSql("delete from etiquetas where descricao = 'BALCAO'");
        // The question is still asked, because the screen learns that the layout is gone when it
        // tries to delete it. The alerts are therefore the question and then the message, and
        // last() picks the message.
        shop.ui.alertAnswers.enqueue(true);
        click(form, "btapagaetiqueta");
        QCOMPARE(shop.ui.alertMessages().last(), layoutDeletedElsewhere);
        QCOMPARE(column(layoutGrid(form), 1), QStringList{"GONDOLA"});
        QCOMPARE(shop.layoutCodes(), QList<qint64>{kept});
        form.close();
    }

    // Elements of a deleted layout keep its code in etiq1; a new layout
    // never takes a code that elements still carry.
    void newLayoutNeverTakesTheCodeOfADeletedOne_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("orphansAhead"); // elements at the codes the table gives next
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            QTest::newRow(qPrintable(engineName(e) + ": last layout deleted")) << e << false;
            QTest::newRow(qPrintable(engineName(e) + ": elements ahead of the counter")) << e << true;
        }
    }

    void newLayoutNeverTakesTheCodeOfADeletedOne()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, orphansAhead);
        LabelShop shop(engine);
        const qint64 kept = shop.addLayout("GONDOLA");
        QList<qint64> carried;
        if (orphansAhead) {
            // As a table that restarted its counter would find them.
            carried = {kept + 1, kept + 2, kept + 3};
        } else {
            // The real case: a layout with the highest code is deleted further down through the
            // screen, and its element stays. Numbering from the highest remaining layout would
            // give the same code again.
            carried = {shop.addLayout("PRATELEIRA")};
        }
        // One element for each carried code. With kept = 1 and elements ahead, the codes 2, 3 and
        // 4 are taken although etiquetas has no such layouts, and the new layout has to get
        // another one.
        for (qint64 code : carried)
            shop.addElement(code, {{"Horizontal", int(code)}});

        Tfrmconfetq form;
        form.show();
        if (!orphansAhead) {
            goToLayout(form, 1);
            shop.ui.alertAnswers.enqueue(true);
            click(form, "btapagaetiqueta");
            QCOMPARE(shop.layoutCodes(), QList<qint64>{kept});
        }
        click(form, "btnovaetiqueta");
        child<QLineEdit>(form, "edtdescricao_etiqueta")->setText("BALCAO");
        click(form, "btsalva_etiqueta");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));

        const QList<qint64> codes = shop.layoutCodes();
        QCOMPARE(codes.size(), 2);
        const qint64 added = codes.last();
        // Whichever free code is chosen is fine, so the test does not ask for a certain number,
        // just for one that no element carries.
        QVERIFY2(!carried.contains(added), qPrintable(QString::number(added)));
        QCOMPARE(text(form, "edtcodigo_etiqueta"), QString::number(added));
        // A reused code would show here at once: the new layout would open with the old elements
        // in its list and in its preview.
        QCOMPARE(elementGrid(form)->model()->rowCount(), 0);
        QVERIFY(previewItems(form).isEmpty());
        // The old elements must still be there, so a free code is not made by deleting or
        // renumbering them.
        QCOMPARE(shop.elementCount(), int(carried.size()));
        // Saved again, it is the same layout.
        click(form, "btsalva_etiqueta");
        QCOMPARE(shop.layoutCodes(), codes);
        form.close();
    }

    void keysOfTheLists()
    {
        LabelShop shop(Engine::Sqlite);
        const qint64 code = shop.addLayout("GONDOLA");
        shop.addElement(code, {{"Horizontal", 5}});
        OpenedLayouts o;
        QVERIFY(o.ok);
        auto* layouts = layoutGrid(o.form);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(layouts));

        QTest::keyClick(layouts, Qt::Key_Insert);
        QVERIFY(onEditPage(o.form));
        QVERIFY(o.form.novaEtiqueta());
        // Esc in a box goes back to the list, and entering the list is change mode again.
        QTest::keyClick(child<QLineEdit>(o.form, "edtetq_altura"), Qt::Key_Escape);
        QVERIFY(!onEditPage(o.form));
        // The page changes at once, but the mode is set back when the list is entered, which can
        // come with a later event; hence the retry.
        QTRY_VERIFY(!o.form.novaEtiqueta());

        // A double click changes the layout; Esc in the element list goes back.
        // As a mouse sends it: a click, then the second press as a double click.
        const QPoint cell = layouts->visualRect(layouts->model()->index(0, 1)).center();
        QTest::mouseClick(layouts->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(layouts->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(onEditPage(o.form));
        QCOMPARE(text(o.form, "edtdescricao_etiqueta"), QString("GONDOLA"));
        QTest::keyClick(elementGrid(o.form), Qt::Key_Escape);
        QVERIFY(!onEditPage(o.form));
        QCOMPARE(shop.layouts().size(), 1);

        // Delete asks; Esc leaves the screen.
        QTest::keyClick(layouts, Qt::Key_Delete);
        // No answer was queued for this question, and the layout is still there afterwards:
        // without a yes, nothing is deleted.
        QCOMPARE(shop.ui.alertMessages(), QStringList{confirmLayoutDelete});
        QCOMPARE(shop.layouts().size(), 1);
        QTest::keyClick(layouts, Qt::Key_Escape);
        // Esc in the layout list closes the whole screen as rejected, whereas Esc on the edit
        // page, as above, just goes back to the list.
        QVERIFY(!o.form.isVisible());
        QCOMPARE(o.form.result(), int(QDialog::Rejected));
    }

    // Changing or deleting with no element says so; deleting asks first.
    void elementButtons()
    {
        LabelShop shop(Engine::Sqlite);
        const qint64 code = shop.addLayout("GONDOLA");
        OpenedLayouts o;
        QVERIFY(o.ok);
        click(o.form, "btalteraetiqueta");
        // The two calls take different ways in, a button for changing and a key for deleting, and
        // both must stop at the message: modalTitles stays empty, so no editor was opened.
        click(o.form, "btetq_alteraitem");
        QTest::keyClick(elementGrid(o.form), Qt::Key_Delete);
        QCOMPARE(shop.ui.alertMessages(), (QStringList{noElement, noElement}));
        QCOMPARE(shop.ui.alerts[0].kind, 0);
        QCOMPARE(shop.ui.beeps, 2);
        QVERIFY(shop.ui.modalTitles.isEmpty());

        shop.addElement(code, {{"operacao", 2}, {"Horizontal", 1}, {"Largura", 5}, {"Altura", 5}});
        shop.addElement(code, {{"operacao", 2}, {"Horizontal", 2}, {"Largura", 5}, {"Altura", 5}});
        // The elements were written directly to the database, so the page is left and opened again
        // to have the element list read them.
        click(o.form, "btvolta_etiqueta");
        click(o.form, "btalteraetiqueta");
        // The second element is made current, so the check at the end can tell deleting the
        // current element from deleting the first one.
        elementGrid(o.form)->setCurrentIndex(elementGrid(o.form)->model()->index(1, 0));
        shop.ui.alertAnswers.enqueue(false);
        QTest::keyClick(elementGrid(o.form), Qt::Key_Delete);
        QCOMPARE(shop.elementsOf(code).size(), 2);
        shop.ui.alertAnswers.enqueue(true);
        click(o.form, "btetq_apagaitem");
        // mid(2) skips the two messages from the empty list. The declined and the confirmed delete
        // each asked once.
        QCOMPARE(shop.ui.alertMessages().mid(2), (QStringList{confirmElementDelete, confirmElementDelete}));
        QCOMPARE(shop.ui.alerts.last().kind, 1);
        const auto left = shop.elementsOf(code);
        QCOMPARE(left.size(), 1);
        // The element at 1 is left, so the one at 2, on which the list stood, was deleted; list
        // and preview follow without reopening the page.
        QCOMPARE(left[0].value("horizontal").toInt(), 1);
        QCOMPARE(column(elementGrid(o.form), 3), QStringList{"1"});
        QCOMPARE(previewItems(o.form).size(), 1);
    }

    // The element list is read again after the editor stored something, and
    // only then; the preview follows. The editor opens in the mode asked.
    void elementListAfterTheEditor_data() { addEngineRows(); }

    void elementListAfterTheEditor()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        const qint64 code = shop.addLayout("GONDOLA");
        shop.addElement(code, {{"Horizontal", 5}, {"Vertical", 5}, {"operacao", 2}, {"Largura", 10}, {"Altura", 10}});
        OpenedLayouts o;
        QVERIFY(o.ok);
        click(o.form, "btalteraetiqueta");
        QCOMPARE(previewItems(o.form).size(), 1);

        // Written behind the screen's back: shown only once the list is read again.
        shop.addElement(code, {{"Horizontal", 30}, {"operacao", 3}, {"Largura", 10}});
        // The handler is queued before the key is sent, because the call that opens the editor
        // does not return until the editor is closed.
        shop.ui.modalHandlers.enqueue([](QDialog& editor) {
            QCOMPARE(editor.windowTitle(), QString("Edição de ítem da etiqueta"));
            QTest::mouseClick(child<QPushButton>(editor, "btcancelar"), Qt::LeftButton);
        });
        QTest::keyClick(elementGrid(o.form), Qt::Key_Insert);
        QCOMPARE(shop.ui.modalTitles.size(), 1);
        // The table holds two elements by now, but the editor was cancelled, so the list still
        // shows the one it had read.
        QCOMPARE(elementGrid(o.form)->model()->rowCount(), 1);
        QCOMPARE(previewItems(o.form).size(), 1);

        // A new element starts at position 0, not at the 5 of the element the list stood on, which
        // shows that the editor opened in new mode.
        shop.ui.modalHandlers.enqueue([](QDialog& editor) {
            auto* x = child<QLineEdit>(editor, "edtetq_px");
            QCOMPARE(x->text(), QString("0"));
            x->clear();
            QTest::keyClicks(x, "12");
            QTest::mouseClick(child<QPushButton>(editor, "btsalvar"), Qt::LeftButton);
        });
        click(o.form, "btetq_novoitem");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // The save has the list read again, so the element at 30, written earlier behind the
        // screen's back, now appears together with the new one at 12. The list is in table order,
        // not sorted by position.
        QCOMPARE(column(elementGrid(o.form), 3), (QStringList{"5", "30", "12"}));
        // The first column shows the operation as a name: 2 is "Retângulo" and 3 is "Linha"; the
        // element saved with the editor's own defaults is "Linha de texto".
        QCOMPARE(column(elementGrid(o.form), 0), (QStringList{"Retângulo", "Linha", "Linha de texto"}));
        QCOMPARE(previewItems(o.form).size(), 3);
        // The list stands on the element stored, and the preview frames it.
        QCOMPARE(elementGrid(o.form)->currentIndex().row(), 2);
        QCOMPARE(child<LabelPreviewWidget>(o.form, "pvetiqueta")->preview().highlighted(), 2);

        // Change mode edits the element the list stands on.
        elementGrid(o.form)->setCurrentIndex(elementGrid(o.form)->model()->index(0, 0));
        shop.ui.modalHandlers.enqueue([](QDialog& editor) {
            // The box holds 5, the position of row 0, although the list stood on the element at 12
            // before: the editor loads the element that is current when the key is pressed.
            QCOMPARE(child<QLineEdit>(editor, "edtetq_px")->text(), QString("5"));
            auto* x = child<QLineEdit>(editor, "edtetq_px");
            x->clear();
            QTest::keyClicks(x, "7");
            QTest::mouseClick(child<QPushButton>(editor, "btsalvar"), Qt::LeftButton);
        });
        QTest::keyClick(elementGrid(o.form), Qt::Key_Return);
        // On PostgreSQL a changed element without a key of its own moves to
        // the end of the table's natural order.
        QStringList positions = column(elementGrid(o.form), 3);
        // The texts are sorted as strings, so "7" comes after "30". This takes the row order out
        // of the comparison.
        positions.sort();
        QCOMPARE(positions, (QStringList{"12", "30", "7"}));
        QCOMPARE(shop.elementsOf(code).size(), 3);
        const QList<DrawnItem> items = previewItems(o.form);
        // The rectangle is searched for in all the items, as its place in the order is not fixed.
        // Just the left edge moved from 5 to 7; top, width and height are as first stored, so the
        // save kept the other fields.
        QVERIFY(std::any_of(items.begin(), items.end(), [](const DrawnItem& i) { return i.labelRect == QRectF(7, 5, 10, 10); }));
    }

    // The preview of a small layout: every element where its stored values
    // put it, in the layout's unit, with database fields by their catalogue name.
    void previewOfAFixtureLayout_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("mmPerUnit");
        QTest::newRow("millimetres") << 0 << 1.0;
        QTest::newRow("tenths of a millimetre") << 3 << 0.1;
        // A dot at 203 DPI is 25.4 / 203, about 0.125 mm, so this row also covers a unit that does
        // not divide a millimetre evenly.
        QTest::newRow("dots at 203 DPI") << 2 << 25.4 / 203;
    }

    void previewOfAFixtureLayout()
    {
        QFETCH(int, unit);
        QFETCH(double, mmPerUnit);
        LabelShop shop(Engine::Sqlite);
        // 60 x 40 mm whatever the unit.
        const int k = int(std::round(1 / mmPerUnit));
        const qint64 code = shop.addLayout("GONDOLA", {{"ETQ_Unidade", unit}, {"ETQ_DPI", 0},
                                                       {"ETQ_Largura", 60 * k}, {"ETQ_Altura", 40 * k}});
        // The element that uses this entry names it by source 1 and code 7. The caption has 5
        // letters and the field name 11, so the width drawn tells which of the two was taken.
        shop.addCatalogue(7, 1, "PRECO", "preco_venda");
        shop.addElement(code, {{"operacao", 2}, {"Horizontal", 2 * k}, {"Vertical", 12 * k}, {"Largura", 30 * k},
                               {"Altura", 15 * k}, {"EspessuraVertical", k}, {"EspessuraHorizontal", k}});
        shop.addElement(code, {{"operacao", 0}, {"Horizontal", 5 * k}, {"Vertical", 5 * k}, {"fonte", "2"},
                               {"MultiplicadorH", 1}, {"MultiplicadorV", 1}, {"dado_fonte", 1}, {"dado_campo", 7}});
        shop.addElement(code, {{"operacao", 4}, {"Horizontal", 45 * k}, {"Vertical", 15 * k}, {"LarguraModulo", 4},
                               {"ErrorLevel", 1}});
        // Starts 2 mm before the right edge of a 60 mm label, so a text of 16 letters at double
        // width must run past it and be marked as outside.
        shop.addElement(code, {{"operacao", 0}, {"Horizontal", 58 * k}, {"Vertical", 30 * k}, {"fonte", "3"},
                               {"MultiplicadorH", 2}, {"MultiplicadorV", 1}, {"dado_fonte", 0},
                               {"dado_literal", "FORA DA ETIQUETA"}});
        // The literal has 11 letters, as many as "preco_venda", with the same font and multipliers
        // as the database field above, so the two widths can be compared directly.
        shop.addElement(code, {{"operacao", 0}, {"Horizontal", 5 * k}, {"Vertical", 30 * k}, {"fonte", "2"},
                               {"MultiplicadorH", 1}, {"MultiplicadorV", 1}, {"dado_fonte", 0},
                               {"dado_literal", "ABCDEFGHIJK"}});

        Tfrmconfetq form;
        form.show();
        click(form, "btalteraetiqueta");
        const auto& preview = child<LabelPreviewWidget>(form, "pvetiqueta")->preview();
        QCOMPARE(preview.labelRect(), QRectF(0, 0, 60 * k, 40 * k));
        const double pixelsPerMm = 8;
        const QList<DrawnItem> items = preview.items(pixelsPerMm);
        // The items are read by position from here on, in the order in which the elements were
        // added above.
        QCOMPARE(items.size(), 5);
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };

        QCOMPARE(items[0].kind, ItemKind::Box);
        QCOMPARE(items[0].labelRect, QRectF(2 * k, 12 * k, 30 * k, 15 * k));
        QVERIFY(!items[0].outside);
        QCOMPARE(items[1].kind, ItemKind::Text);
        QCOMPARE(items[1].labelRect.topLeft(), QPointF(5 * k, 5 * k));
        QVERIFY(!items[1].outside);
        QCOMPARE(items[2].kind, ItemKind::QrCode);
        QCOMPARE(items[2].labelRect.topLeft(), QPointF(45 * k, 15 * k));
        QVERIFY(near(items[2].labelRect.width(), items[2].labelRect.height()));
        QCOMPARE(items[3].kind, ItemKind::Text);
        QVERIFY(items[3].outside);
        // The pixel rectangles are the same places at the scale drawn.
        for (const DrawnItem& item : items) {
            // Pixels per layout unit: 8 for millimetres, 0.8 for tenths and about 1.001 for dots.
            const double f = pixelsPerMm * mmPerUnit;
            QVERIFY(near(item.pixelRect.left(), item.labelRect.left() * f));
            QVERIFY(near(item.pixelRect.top(), item.labelRect.top() * f));
            QVERIFY(near(item.pixelRect.width(), item.labelRect.width() * f));
        }
        // The database field is drawn as its catalogue name ("preco_venda",
        // not the caption "PRECO"): as wide as a literal of as many letters.
        QCOMPARE(items[4].kind, ItemKind::Text);
        QVERIFY(items[4].labelRect.width() > 0);
        QVERIFY(near(items[1].labelRect.width(), items[4].labelRect.width()));

        // Drawn: the box's edge is ink, its inside and the label's corner paper.
        const QImage image = preview.render(pixelsPerMm);
        const double pixelsPerUnit = pixelsPerMm * mmPerUnit;
        // Sizes are rounded up, so a partly covered pixel still belongs to the image. In
        // millimetres it is 480 x 320; in dots 480 x 1.001 gives 480.5 and so 481, and the height
        // becomes 321.
        QCOMPARE(image.size(), QSize(int(std::ceil(60 * k * pixelsPerUnit)), int(std::ceil(40 * k * pixelsPerUnit))));
        const QRect box = items[0].pixelRect.toRect();
        auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // The box's lines are 1 mm thick, about 8 pixels, so one pixel in from the top or left
        // edge is well within the line. In millimetres the box starts at (16, 96) and is 240 x 120
        // pixels.
        QVERIFY(dark(box.center().x(), box.top() + 1));
        QVERIFY(dark(box.left() + 1, box.center().y()));
        // 20 pixels from the centre is still far from the lines, so a dark pixel here would mean
        // that the box was drawn filled.
        QVERIFY(!dark(box.center().x() + 20, box.center().y() + 20));
        QVERIFY(!dark(1, image.height() - 2));
        int ink = 0;
        // The text's rectangle is cut to the image because pixel() must not be asked for a point
        // outside it. One dark pixel is enough: the test wants to know that the text was drawn,
        // not how its letters look.
        const QRect text = items[1].pixelRect.toRect().intersected(image.rect());
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                ink += dark(x, y) ? 1 : 0;
        QVERIFY(ink > 0);
        form.close();
    }
};

#include "support/testmain.h"
// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(TstFrmconfetq)
#include "tst_frmconfetq.moc"
