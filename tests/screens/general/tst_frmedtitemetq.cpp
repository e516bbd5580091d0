// The label element editor worked as an operator works it, opened as the
// layouts screen opens it (the layout list on a layout, the element list on
// an element); etiq1 read back with plain SQL on both engines.
#include "labelfixture.h"
#include "support/roundtrip.h"

#include "common/labelpreview/labelpreviewwidget.h"
#include "screens/framework/binding.h"
#include "screens/general/frmedtitemetq.h"
#include "screens/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::labelpreview::LabelPreviewWidget;
using zop::screens::Tfrmedtitemetq;
using Mode = zop::screens::Tfrmedtitemetq::Mode;

namespace {

// The order matters: visiblePanels reports panels in this order and puts pncampo and pnliteral
// last, so expected lists must be written the same way, as in {"pntexto", "pncampo"}.
const QStringList kindPanelNames{"pntexto", "pnbarras", "pncaixa", "pnqrcode"};

// The data module as the layouts screen leaves it when it opens the editor.
bool standOn(LabelShop& shop, qint64 layout, int elementRow = 0)
{
    auto& d = shop.dm();
    // The three tables are closed and opened again before any positioning, so the lookup and the
    // move below work on freshly loaded rows. Call this after the test has added its layouts and
    // elements.
    for (db::TableDataset* t : {&d.tbletiquetas, &d.tbletiq1, &d.tbletiq2}) {
        t->close();
        t->open();
    }
    // Callers wrap the call in QVERIFY, so a layout that is not found stops the test before an
    // editor is shown on the wrong row.
    if (!d.tbletiquetas.locate("codigo", layout))
        return false;
    // The row counts from zero within the located layout, so it is set after the locate. Tests in
    // Mode::New without elements keep the default 0, and the function still returns true.
    d.tbletiq1.moveTo(elementRow);
    return true;
}

// Selects a kind as the operator would, with the mouse, so the form's own reaction to the click
// runs. The kind is the position in the group, 0 for a text line up to 4 for a QRCode, and must
// stay in that range because it indexes the button list directly.
void chooseKind(QWidget& form, int kind)
{
    // The click lands near the left edge because a radio button reacts only over its indicator and
    // text. The default point, the middle of the widget, can fall beyond a short caption.
    QTest::mouseClick(zop::screens::radioButtons(child<QGroupBox>(form, "rgtipocomponente"))[kind], Qt::LeftButton,
                      {}, QPoint(4, 4));
}

// Names the panels the form would show, in a fixed order so that tests can compare whole lists. A
// whole list also catches a panel that stayed visible when it should have hidden.
QStringList visiblePanels(QWidget& form)
{
    QStringList out;
    // isVisibleTo asks about visibility relative to the form, so the answer does not depend on the
    // form itself being on screen. Each name must exist in the form, since the found pointer is
    // used at once.
    for (const QString& name : kindPanelNames + QStringList{"pncampo", "pnliteral"})
        if (form.findChild<QWidget*>(name)->isVisibleTo(&form))
            out << name;
    return out;
}

// A catalogue of products (source 1) and customers (source 2).
void addCatalogue(LabelShop& shop)
{
    // Each entry gives code, source, caption and column. Both sources get three entries, so a line
    // position valid in one is valid in the other: position 1 is 7 PRECO for products and 12 CPF
    // for customers. No code is used by both sources, which lets a test ask for a code under the
    // wrong one.
    shop.addCatalogue(5, 1, "CODIGO", "codigo");
    shop.addCatalogue(7, 1, "PRECO", "preco_venda");
    shop.addCatalogue(9, 1, "DESCRICAO", "descricao");
    shop.addCatalogue(11, 2, "NOME", "nome");
    shop.addCatalogue(12, 2, "CPF", "cpf");
    shop.addCatalogue(13, 2, "CIDADE", "cidade");
}

} // namespace

// Each test builds its own LabelShop, adds rows, calls standOn and only then shows the form. Slots
// ending in _data supply the rows for the slot of the same name, which runs once per row;
// addEngineRows is used where the test takes the engine as its only parameter.
class TstFrmedtitemetq : public QObject {
    Q_OBJECT

private slots:
    void controlsAsDocumented()
    {
        // The shop is declared before the form, here and in the other tests, so it is destroyed
        // after it and the form never outlives the data module it works on.
        LabelShop shop(Engine::Sqlite);
        Tfrmedtitemetq form(Mode::Change);
        QCOMPARE(form.windowTitle(), QString("Edição de ítem da etiqueta"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("Edição de componente da etiqueta"));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        // Equal minimum and maximum sizes mean the operator cannot resize the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!form.novo());
        // The list of every screen builds it for a new element.
        QVERIFY(Tfrmedtitemetq().novo());

        // The order of the texts is part of the contract, not only the wording: the element stores
        // the position. A stored operacao of 4 must come up as "QRCode", so inserting a kind in
        // the middle would change the meaning of saved elements.
        const QList<std::tuple<const char*, const char*, QStringList>> groups{
            {"rgtipocomponente", "Tipo de componente",
             {"Linha de texto", "Código de barras", "Retângulo", "Linha de traçado", "QRCode"}},
            {"rgorientacao", "Orientação", {"Normal", "270 Graus", "180 Graus", "90 Graus"}}};
        for (const auto& [name, title, items] : groups) {
            QCOMPARE(child<QGroupBox>(form, name)->title(), QString(title));
            QCOMPARE(buttonTexts(form, name), items);
        }
        // Positions are stored here too. In the source list 0 is a literal, 1 the products and 2
        // the customers, the same numbers the catalogue entries carry as their source.
        const QList<std::tuple<const char*, const char*, QStringList>> lists{
            {"cbfonte_de_dados", "Fonte do dado",
             {"Texto Literal", "Cadastro de produtos", "Cadastro de Clientes", "Dados da empresa"}},
            {"cbtipocodigobarras", "Tipo de código de barras",
             {"EAN13", "EAN8", "STANDARD", "INTERLEAVED", "CODE128", "CODE39", "CODE93", "UPCA", "CODABAR", "MSI", "ODE11"}},
            {"cbimpressaocodigobarras", "Impr.texto cod.barras", {"Padrao", "SIM", "NAO"}}};
        for (const auto& [name, caption, items] : lists) {
            auto* list = child<QComboBox>(form, name);
            QVERIFY(list->isEditable());
            QCOMPARE(zop::screens::boxName(*list), QString(caption));
            QCOMPARE(entries(list), items);
        }
        // Checked apart from the lists above because its items are not fixed: they come from the
        // catalogue entries of the chosen source.
        QCOMPARE(zop::screens::boxName(*child<QComboBox>(form, "cbcampodados")), QString("Campo do BD"));

        // Each box by its caption, with its typing limit once the editor opens.
        const QList<std::tuple<const char*, const char*, int>> boxes{
            {"edtetq_px", "Pos. horizontal (X)", 30}, {"edtetq_py", "Pos. vertical (Y)", 30},
            {"edtliteral", "Texto literal", 30}, {"edtmascara", "Máscara", 30}, {"edtfonte", "Fonte", 10},
            {"edtsubfonte", "Sub Fonte", 30}, {"edtmultiplicadorh", "Multiplicador Horizontal", 30},
            {"edtmultiplicadorv", "Multiplicador Vertical", 30}, {"edtinicio", "Começar na posição", 30},
            {"edtfim", "Terminar  na posição", 30}, {"edtlargurabarralarga", "Largura barra larga", 30},
            {"edtlargurabarrafina", "Largura barra fina", 30}, {"edtaltura", "Altura", 30},
            {"edtespessurav", "Espessura Vertical", 30}, {"edtespessurah", "Espessura Horizontal", 30},
            {"edtalturacaixa", "Altura", 30}, {"edtlarguracaixa", "Largura", 30},
            {"edtlarguramodulo", "Largura Modulo", 30}, {"edterrorlevel", "Error Level", 30}, {"edttipoqrcode", "Tipo", 30}};
        // Mode::Change edits an existing element, so a layout and an element are put in place
        // before the form is shown. The checks above needed neither.
        const qint64 layout = shop.addLayout("GONDOLA");
        shop.addElement(layout);
        QVERIFY(standOn(shop, layout));
        form.show();
        for (const auto& [name, caption, limit] : boxes) {
            // Boxes are found by object name because captions repeat: edtaltura and edtalturacaixa
            // both read "Altura".
            auto* edit = child<QLineEdit>(form, name);
            QCOMPARE(zop::screens::boxName(*edit), QString(caption));
            QCOMPARE(zop::screens::typingLimit(*edit), limit);
        }
        QCOMPARE(child<QCheckBox>(form, "cbreverso")->text(), QString("Imprimir reverso - Negativo"));
        QCOMPARE(child<QPushButton>(form, "btsalvar")->text(), QString("&Salvar"));
        QCOMPARE(child<QPushButton>(form, "btcancelar")->text(), QString("ESC - Cancelar"));
        form.close();
    }

    // A new text line saved without changes.
    void newTextLineDefaults_data() { addEngineRows(); }

    void newTextLineDefaults()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        addCatalogue(shop);
        // A second layout that is not the current one. The new element must go to the layout
        // standOn chose, and not to the first one in the table.
        shop.addLayout("GONDOLA");
        const qint64 layout = shop.addLayout("PRATELEIRA");
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::New);
        form.show();
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));

        QCOMPARE(checkedIn(form, "rgtipocomponente"), 0);
        QCOMPARE(checkedIn(form, "rgorientacao"), 0);
        QCOMPARE(child<QComboBox>(form, "cbfonte_de_dados")->currentIndex(), 0);
        const QList<QPair<const char*, const char*>> shown{
            {"edtetq_px", "0"}, {"edtetq_py", "0"}, {"edtliteral", ""}, {"edtmascara", ""}, {"edtfonte", "1"},
            {"edtsubfonte", "0"}, {"edtmultiplicadorh", "1"}, {"edtmultiplicadorv", "2"}, {"edtinicio", "0"},
            {"edtfim", "0"}, {"edtlargurabarralarga", "4"}, {"edtlargurabarrafina", "3"}, {"edtaltura", "90"},
            {"edtespessurav", "1"}, {"edtespessurah", "1"}, {"edtalturacaixa", "10"}, {"edtlarguracaixa", "10"},
            {"edtlarguramodulo", "1"}, {"edterrorlevel", "1"}, {"edttipoqrcode", "0"}};
        for (const auto& [box, value] : shown)
            QCOMPARE(text(form, box), QString(value));
        QVERIFY(child<QCheckBox>(form, "cbreverso")->isChecked());
        QCOMPARE(child<QComboBox>(form, "cbtipocodigobarras")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(form, "cbimpressaocodigobarras")->currentIndex(), 0);
        // With source 0 the text panel comes with the literal box, and the field list stays
        // hidden.
        QCOMPARE(visiblePanels(form), (QStringList{"pntexto", "pnliteral"}));

        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        const auto stored = shop.elementsOf(layout);
        QCOMPARE(stored.size(), 1);
        // These are the values shown above as they reach the columns, with the lists and radio
        // groups stored as positions. Settings of the hidden panels are saved as well: a text line
        // still stores alturacodbarras 90 and errorlevel 1.
        const QList<QPair<const char*, int>> numbers{
            {"operacao", 0}, {"orientacao", 0}, {"horizontal", 0}, {"vertical", 0}, {"dado_fonte", 0},
            {"dado_campo", 0}, {"subfonte", 0}, {"multiplicadorh", 1}, {"multiplicadorv", 2}, {"dado_pinicio", 0},
            {"dado_pfim", 0}, {"tipobarras", 0}, {"largurabarralarga", 4}, {"largurabarrafina", 3},
            {"alturacodbarras", 90}, {"exibecodigo", 0}, {"espessuravertical", 1}, {"espessurahorizontal", 1},
            {"altura", 10}, {"largura", 10}, {"larguramodulo", 1}, {"errorlevel", 1}, {"tipo", 0}};
        for (const auto& [field, value] : numbers) {
            // NULL is tested separately because toInt turns it into 0, which would pass for every
            // column whose default is 0.
            QVERIFY2(!stored[0].value(field).isNull(), field);
            QCOMPARE(stored[0].value(field).toInt(), value);
        }
        QVERIFY(stored[0].value("imprimirreverso").toBool());
        QCOMPARE(stored[0].value("fonte").toString(), QString("1"));
        // A null and an empty QString compare equal, so this accepts either NULL or an empty text
        // in the column, here and for the mask.
        QCOMPARE(stored[0].value("dado_literal").toString(), QString());
        QCOMPARE(stored[0].value("dado_mascara").toString(), QString());
        // Counts the elements of all layouts, so a stray row under the other layout would fail
        // here even though elementsOf would not list it.
        QCOMPARE(shop.elementCount(), 1);
    }

    // Each kind shows its settings panel; a line shows the box's panel.
    void kindShowsItsPanel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Linha de texto") << 0 << "pntexto";
        QTest::newRow("Código de barras") << 1 << "pnbarras";
        QTest::newRow("Retângulo") << 2 << "pncaixa";
        QTest::newRow("Linha de traçado") << 3 << "pncaixa";
        QTest::newRow("QRCode") << 4 << "pnqrcode";
    }

    void kindShowsItsPanel()
    {
        QFETCH(int, kind);
        QFETCH(QString, panel);
        LabelShop shop(Engine::Sqlite);
        const qint64 layout = shop.addLayout("GONDOLA");
        shop.addElement(layout, {{"operacao", kind}});
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        QCOMPARE(checkedIn(form, "rgtipocomponente"), kind);
        QCOMPARE(visiblePanels(form), (QStringList{panel, "pnliteral"}));
        // Indexed by kind. Kinds 2 and 3 share pncaixa, so the list has five entries for four
        // panels.
        const QStringList panelOfKind{"pntexto", "pnbarras", "pncaixa", "pncaixa", "pnqrcode"};
        // The next kind, wrapping round: 4 goes to 0. Going from 2 to 3 is the case where the kind
        // changes and the panel must stay.
        const int other = (kind + 1) % 5;
        chooseKind(form, other);
        QCOMPARE(visiblePanels(form), (QStringList{panelOfKind[other], "pnliteral"}));
        // Returning to the first kind shows that the panel hidden a moment ago comes back and the
        // other one goes.
        chooseKind(form, kind);
        QCOMPARE(visiblePanels(form), (QStringList{panel, "pnliteral"}));
        form.close();
    }

    // The field list follows the source; switching keeps the line position,
    // whatever entry that line shows now.
    void switchingTheSourceKeepsTheLine_data() { addEngineRows(); }

    void switchingTheSourceKeepsTheLine()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        addCatalogue(shop);
        const qint64 layout = shop.addLayout("GONDOLA");
        // Code 7 is the second of the three product entries, so the list should open at position
        // 1.
        shop.addElement(layout, {{"dado_fonte", 1}, {"dado_campo", 7}});
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        auto* fields = child<QComboBox>(form, "cbcampodados");
        // Each line is the code padded to three digits followed by the caption, limited to the
        // entries of source 1.
        QCOMPARE(entries(fields), (QStringList{"005 CODIGO", "007 PRECO", "009 DESCRICAO"}));
        QCOMPARE(fields->currentText(), QString("007 PRECO"));
        QCOMPARE(visiblePanels(form), (QStringList{"pntexto", "pncampo"}));

        child<QComboBox>(form, "cbfonte_de_dados")->setCurrentIndex(2);
        QCOMPARE(entries(fields), (QStringList{"011 NOME", "012 CPF", "013 CIDADE"}));
        // Position 1 was PRECO and is now CPF: the line number is kept, and the code behind it
        // goes from 7 to 12.
        QCOMPARE(fields->currentIndex(), 1);
        // Back to a literal: the field list hides, keeping its choice.
        child<QComboBox>(form, "cbfonte_de_dados")->setCurrentIndex(0);
        QCOMPARE(visiblePanels(form), (QStringList{"pntexto", "pnliteral"}));
        child<QComboBox>(form, "cbfonte_de_dados")->setCurrentIndex(2);
        QCOMPARE(fields->currentText(), QString("012 CPF"));
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        const auto stored = shop.elementsOf(layout);
        QCOMPARE(stored[0].value("dado_fonte").toInt(), 2);
        // The column receives the code of the line, 12, and not its position, 1.
        QCOMPARE(stored[0].value("dado_campo").toInt(), 12);
    }

    // A new element starts on the first line of the list, once a source fills it.
    void newElementStartsOnTheFirstField()
    {
        LabelShop shop(Engine::Sqlite);
        addCatalogue(shop);
        const qint64 layout = shop.addLayout("GONDOLA");
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::New);
        form.show();
        // A new element starts as a literal, source 0, which has no catalogue entries, so there is
        // no line to choose yet.
        QCOMPARE(child<QComboBox>(form, "cbcampodados")->count(), 0);
        child<QComboBox>(form, "cbfonte_de_dados")->setCurrentIndex(1);
        QCOMPARE(child<QComboBox>(form, "cbcampodados")->currentText(), QString("005 CODIGO"));
        click(form, "btsalvar");
        // Saved without touching the field list, the element must hold the code of the line that
        // was preselected, 5.
        QCOMPARE(shop.elementsOf(layout)[0].value("dado_campo").toInt(), 5);
    }

    // A field that is not in the list of its source, or a catalogue with no
    // entry for it: nothing chosen, and the stored code saved back as it was
    // (as every list does with a value no item shows).
    void fieldNotInTheList_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("catalogue");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            // The engine name goes in front so that the three cases keep distinct row names on
            // both engines, six rows in all.
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "no such entry") << e << 1 << 99 << true;
            // Code 7 exists, but under source 1. The list for source 2 holds 11, 12 and 13, so a
            // lookup by code alone would wrongly find it.
            QTest::newRow(n + "an entry of another source") << e << 2 << 7 << true;
            QTest::newRow(n + "empty catalogue") << e << 1 << 7 << false;
        }
    }

    void fieldNotInTheList()
    {
        QFETCH(Engine, engine);
        QFETCH(int, source);
        QFETCH(int, field);
        QFETCH(bool, catalogue);
        LabelShop shop(engine);
        if (catalogue)
            addCatalogue(shop);
        const qint64 layout = shop.addLayout("GONDOLA");
        shop.addElement(layout, {{"dado_fonte", source}, {"dado_campo", field}});
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        auto* fields = child<QComboBox>(form, "cbcampodados");
        // Both sources have three entries in the test catalogue, so one number serves source 1 and
        // source 2.
        QCOMPARE(fields->count(), catalogue ? 3 : 0);
        // An index of -1 means no line is selected. Falling back to the first line would look
        // harmless and then replace the stored code on saving.
        QCOMPARE(fields->currentIndex(), -1);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        const auto stored = shop.elementsOf(layout);
        QCOMPARE(stored[0].value("dado_campo").toInt(), field);
    }

    // Catalogue codes above 999 keep all their digits, and the element stores them.
    void codesAboveNineHundredNinetyNine()
    {
        LabelShop shop(Engine::Sqlite);
        shop.addCatalogue(7, 1, "PRECO", "preco");
        shop.addCatalogue(1234, 1, "PESO", "peso");
        shop.addCatalogue(20001, 1, "VALIDADE", "validade");
        const qint64 layout = shop.addLayout("GONDOLA");
        shop.addElement(layout, {{"dado_fonte", 1}, {"dado_campo", 1234}});
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        auto* fields = child<QComboBox>(form, "cbcampodados");
        // Three digits is a minimum width, not a fixed one: 7 becomes 007, while 1234 and 20001
        // are shown whole.
        QCOMPARE(entries(fields), (QStringList{"007 PRECO", "1234 PESO", "20001 VALIDADE"}));
        QCOMPARE(fields->currentIndex(), 1);
        fields->setCurrentIndex(2);
        click(form, "btsalvar");
        // Taking the code from the first three characters of the line would store 200 here. The
        // whole number before the space has to reach the column.
        QCOMPARE(shop.elementsOf(layout)[0].value("dado_campo").toInt(), 20001);
    }

    // Every control the tables bind gets another value: exactly these
    // columns of the element change.
    void everyBoundColumnRoundTrips_data() { addEngineRows(); }

    void everyBoundColumnRoundTrips()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        addCatalogue(shop);
        const qint64 layout = shop.addLayout("GONDOLA");
        // The element starts with a real source and field, so that changing them is a move between
        // catalogue entries and not a first choice.
        shop.addElement(layout, {{"Horizontal", 1}, {"dado_fonte", 1}, {"dado_campo", 7}});
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        // Taken after the form is open, so the comparison covers what filling the controls and
        // saving change, and nothing that opening might do.
        const QVariantMap before = snapshot(shop.dm().dbdadosbd, {"etiq1"});
        fillEveryBoundControl(form);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QStringList expected;
        // A control newly bound to a column of etiq1 needs its column added here, otherwise the
        // comparison below fails.
        for (const char* f : {"operacao", "horizontal", "vertical", "orientacao", "fonte", "multiplicadorh",
                              "multiplicadorv", "subfonte", "imprimirreverso", "tipobarras", "largurabarralarga",
                              "largurabarrafina", "alturacodbarras", "exibecodigo", "largura", "altura",
                              "espessuravertical", "espessurahorizontal", "larguramodulo", "errorlevel", "tipo",
                              "dado_fonte", "dado_campo", "dado_literal", "dado_pinicio", "dado_pfim", "dado_mascara"})
            expected << QString("etiq1.") + f;
        // The names above are grouped by topic, so they are sorted to be compared with the list of
        // changed columns.
        expected.sort();
        // Equality works in both directions: a control that does not reach its column leaves a
        // name missing, and a save that touches any other column of etiq1 adds one.
        QCOMPARE(changedColumns(before, snapshot(shop.dm().dbdadosbd, {"etiq1"})), expected);
        QCOMPARE(shop.elementCount(), 1);
    }

    // Leaving stores nothing: the button, or Esc in a box that has the keys;
    // asked first, the operator drops the changes.
    void leavingStoresNothing_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"btcancelar", "edtetq_px", "edtmascara"})
            QTest::newRow(how) << QString(how);
    }

    void leavingStoresNothing()
    {
        QFETCH(QString, how);
        LabelShop shop(Engine::Sqlite);
        const qint64 layout = shop.addLayout("GONDOLA");
        shop.addElement(layout, {{"Horizontal", 3}, {"dado_mascara", "#,##0.00"}});
        QVERIFY(standOn(shop, layout));
        // Taken before the form exists, so opening the editor, typing in it and leaving it must
        // together leave the table as it was.
        const QVariantMap before = snapshot(shop.dm().dbdadosbd, {"etiq1"});
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        // The edits give the form something to lose, so the question about dropping changes has a
        // reason to appear.
        retype(form, "edtetq_px", "40");
        retype(form, "edtmascara", "X");
        chooseKind(form, 4);
        // Older answers are removed first, so the single true is the reply to the discard
        // question.
        shop.ui.alertAnswers.clear();
        shop.ui.alertAnswers << true;
        if (how == "btcancelar")
            click(form, "btcancelar");
        else
            QTest::keyClick(child<QLineEdit>(form, how.toLatin1().constData()), Qt::Key_Escape);
        // Exactly one question: leaving by the button or by Esc must not ask twice.
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY(shop.ui.alerts[0].message.startsWith(QStringLiteral("Descartar as alterações?")));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(snapshot(shop.dm().dbdadosbd, {"etiq1"}), before);
    }

    // Hostile text is stored as typed, in capitals and cut to its box; only
    // digits reach a measure; a number too large stops the save naming its box.
    void badInput()
    {
        LabelShop shop(Engine::Sqlite);
        const qint64 layout = shop.addLayout("GONDOLA");
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::New);
        form.show();
        // 27 characters, under the box's limit of 30, so it has to come back whole apart from the
        // capitals. The quotes, the semicolon and the dashes would break a statement that joined
        // the text into its SQL.
        const QString hostile = "a'); delete from etiq1; --\"";
        QTest::keyClicks(child<QLineEdit>(form, "edtliteral"), hostile);
        QTest::keyClicks(child<QLineEdit>(form, "edtmascara"), "R$ #,##0.00 'x'");
        // Twenty characters in a box that takes ten, so only "fonte-muit" remains and is stored in
        // capitals.
        retype(form, "edtfonte", "fonte-muito-comprida");
        retype(form, "edtsubfonte", "1x2-3");
        QCOMPARE(text(form, "edtsubfonte"), QString("123"));
        // Thirty digits just fit the box, so typing does not stop them. Only the save can find
        // that the number is too large for the column.
        retype(form, "edtetq_py", "123456789012345678901234567890");
        click(form, "btsalvar");
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY2(shop.ui.errors[0].startsWith("Pos. vertical (Y): "), qPrintable(shop.ui.errors[0]));
        // A refused save leaves the form open with its contents, which is what lets the next step
        // correct one box and save the rest as typed.
        QVERIFY(form.isVisible());
        QCOMPARE(shop.elementCount(), 0);

        retype(form, "edtetq_py", "15");
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const auto stored = shop.elementsOf(layout);
        QCOMPARE(stored.size(), 1);
        // Stored values are compared after the second save, so they also show that the failed
        // attempt did not disturb the other boxes.
        QCOMPARE(stored[0].value("dado_literal").toString(), hostile.toUpper());
        QCOMPARE(stored[0].value("dado_mascara").toString(), QString("R$ #,##0.00 'X'"));
        QCOMPARE(stored[0].value("fonte").toString(), QString("FONTE-MUIT"));
        QCOMPARE(stored[0].value("subfonte").toInt(), 123);
        QCOMPARE(stored[0].value("vertical").toInt(), 15);
    }

    // A new element for a layout another terminal deleted stores nothing.
    void newElementOfALayoutDeletedElsewhere_data() { addEngineRows(); }

    void newElementOfALayoutDeletedElsewhere()
    {
        QFETCH(Engine, engine);
        LabelShop shop(engine);
        const qint64 layout = shop.addLayout("GONDOLA");
        QVERIFY(standOn(shop, layout));
        Tfrmedtitemetq form(Mode::New);
        form.show();
        // Deleted by plain SQL once the form is open, so the data module still stands on a layout
        // the database no longer has.
        shop.systemSql("delete from etiquetas");
        click(form, "btsalvar");
        // A result of its own, apart from Accepted and Rejected, tells the caller why nothing was
        // saved. The form closes here, unlike after a bad number, because no correction could make
        // the save work.
        QCOMPARE(form.result(), Tfrmedtitemetq::LayoutGone);
        QVERIFY(!form.isVisible());
        QCOMPARE(shop.elementCount(), 0);
    }

    // The preview shows the layout with the element being edited framed,
    // drawn from what the boxes hold now.
    void previewFramesTheEditedElement()
    {
        LabelShop shop(Engine::Sqlite);
        const qint64 layout = shop.addLayout("GONDOLA", {{"ETQ_Largura", 60}, {"ETQ_Altura", 40}});
        shop.addElement(layout, {{"operacao", 2}, {"Horizontal", 1}, {"Vertical", 1}, {"Largura", 10}, {"Altura", 10}});
        shop.addElement(layout, {{"operacao", 2}, {"Horizontal", 20}, {"Vertical", 5}, {"Largura", 8}, {"Altura", 6}});
        // Row 1 is the second element. Editing the first would not show whether the frame follows
        // the current row or simply falls on the first item.
        QVERIFY(standOn(shop, layout, 1));
        Tfrmedtitemetq form(Mode::Change);
        form.show();
        // Held by reference, so the same preview can be asked again after the boxes change.
        const auto& preview = child<LabelPreviewWidget>(form, "pvetiqueta")->preview();
        QCOMPARE(preview.highlighted(), 1);
        auto items = preview.items(8);
        QCOMPARE(items.size(), 2);
        QVERIFY(items[1].highlighted);
        QVERIFY(!items[0].highlighted);
        // The rectangle is Horizontal, Vertical, Largura and Altura of the stored element, in that
        // order.
        QCOMPARE(items[1].labelRect, QRectF(20, 5, 8, 6));

        retype(form, "edtetq_px", "30");
        retype(form, "edtlarguracaixa", "50");
        // The earlier list is a copy from before the typing and must be fetched again. Nothing has
        // been saved, so the new values can only come from the boxes.
        items = preview.items(8);
        QCOMPARE(items[1].labelRect, QRectF(30, 5, 50, 6));
        // The element now runs from 30 to 80 on a label 60 wide, so it is marked as outside.
        // Before the change it ended at 28.
        QVERIFY(items[1].outside);
        QCOMPARE(items[0].labelRect, QRectF(1, 1, 10, 10));
        click(form, "btcancelar");

        // A new element is drawn after the stored ones.
        Tfrmedtitemetq added(Mode::New);
        added.show();
        const auto& more = child<LabelPreviewWidget>(added, "pvetiqueta")->preview();
        QCOMPARE(more.items(8).size(), 3);
        // Positions count from zero: with two stored elements, the new one is third and has index
        // 2.
        QCOMPARE(more.highlighted(), 2);
        added.close();
    }
};

#include "support/testmain.h"
// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be known to the test runner.
QTEST_MAIN(TstFrmedtitemetq)
#include "tst_frmedtitemetq.moc"
