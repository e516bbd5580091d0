// The printers screen and its model picker worked as an operator works
// them, over a real local database; printers come from a fixed source, so
// no printing system is needed here (see tst_frmimpressoras_cups).
#include "printersfixture.h"

#include "app/frmprinc.h"
#include "app/frmsenha.h"

#include "common/printers.h"
#include "common/printing/printingtexts.h"
#include "data/dm.h"
#include "support/roundtrip.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>

using namespace zop;
using namespace zop::test;
using zop::screens::ChosenModel;
using zop::screens::Tfrmimpressoras;
using zop::screens::Tfrmmodelos;

namespace {

// The fixed source of init() returns this list, and its "PDF" entry is the one reported as
// default. printerPickers_data() pairs entry i with printerBoxes[i], so the list must never be
// shorter than that table.
const QStringList computerPrinters{"Laser Escritório", "Térmica Balcão", "Térmica OS", "PDF"};

// Box, its caption, its field and its "..." button.
struct PrinterBox {
    const char* box;
    const char* caption;
    // Column of `path`, written in mixed case; the fixture's path() returns its keys in lower
    // case, so a lookup there needs toLower() first.
    const char* field;
    const char* picker;
};
// printerPickers() passes a position in this table as its test data and expects that one box to
// change, so a new row here also needs a printer at the same position in computerPrinters.
const QList<PrinterBox> printerBoxes{
    {"edtnfce", "Impressora para imprimir a DANFCE - Nota Fiscal Eletrônica a Consumidor", "NFCE_Nome_impressora_padrao", "SpeedButton1"},
    {"edtnfe", "Impressora para imprimir a DANFE - Nota Fiscal Eletrônica", "NFe_Nome_Impressora", "SpeedButton2"},
    {"edtta", "Impressora 80 mm para imprimir documentos no terminal de atendimento", "TA_Nome_Impressora_80mm", "SpeedButton3"},
    {"edtos", "Impressora 80 mm para imprimir OS - Ordem de Serviço", "OS_Nome_Impressora_80mm", "SpeedButton4"},
};

// The model boxes of each 80 mm printer.
struct ModelBoxes {
    const char* code;
    const char* description;
    const char* picker;
    const char* field;
};
// Exactly two rows: modelPicker() finds the untouched side as modelBoxes[1 - which], so 0 gives
// the "os" row and 1 gives the "ta" row. A third row would break that sum.
const QList<ModelBoxes> modelBoxes{
    {"edtcodigo_modelo_ta", "edtdesc_modelo_ta", "btbuscamodelo_ta", "TA_Impressora_modelo"},
    {"edtcodigo_modelo_os", "edtdesc_modelo_os", "btbuscamodelo_os", "OS_Impressora_modelo"},
};

// The boxes in the order Enter must visit them. The four read-only model boxes are in it too, so
// they have to keep accepting focus.
const QStringList focusOrder{"edtnfce", "edtnfe", "edtta", "edtos", "edtcodigo_modelo_ta",
                             "edtdesc_modelo_ta", "edtcodigo_modelo_os", "edtdesc_modelo_os"};

// Stops the whole program on a dialog of another class. QVERIFY is no use here, because it leaves
// the function with a plain return and this one has to return a reference.
Tfrmmodelos& asPicker(QDialog& dialog)
{
    auto* picker = qobject_cast<Tfrmmodelos*>(&dialog);
    if (!picker)
        qFatal("unexpected dialog %s", dialog.metaObject()->className());
    return *picker;
}

// Takes the text from the grid's model instead of the painted cells, so rows scrolled out of view
// are read as well, in the order the model gives them.
QStringList gridColumn(const QTableView& grid, int column)
{
    QStringList out;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        out << grid.model()->index(row, column).data().toString();
    return out;
}

// How the operator leaves the model picker.
enum class PickerExit { Ok, DoubleClick, EnterKey, CloseBox, Voltar, EscKey };

} // namespace

// Lets a PickerExit travel in a QVariant, which addColumn and QFETCH need. It stands outside the
// unnamed namespace because the macro specialises a Qt template and must be used at global scope.
Q_DECLARE_METATYPE(PickerExit)

class TstFrmimpressoras : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a test that swaps the
    // printer source, as printerNamesAreStoredVerbatim() does, cannot affect the next one.
    void init()
    {
        zop::setPrinterSource({[] { return computerPrinters; }, [] { return QStringLiteral("PDF"); }});
    }

    void cleanup()
    {
        // Takes the fixed lists off again, so that no lambda of this test stays installed after
        // it.
        zop::setPrinterSource({});
        // A form declared inside a test is already destroyed when this runs, so what is found here
        // is a window that outlived its test. Its object name goes into the failure text.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    // The menu button "Impressoras" connects, asks for an operator holding
    // access right 6, then opens this screen.
    void menuButtonOpensTheScreen()
    {
        PrintersTerminal t;
        t.terminal.connectFresh(Engine::Sqlite);
        auto& bd = t.terminal.dm().dbdadosbd;
        bd.run("insert into funcion (codigo, nome, codenome, senha) values (?, ?, ?, ?)", {1, "Operadora", "ANA", "123"});
        // The 1 is the codigo of the operator inserted just above, and the 6 is the access right
        // the menu button asks for. Without this row the login would name an operator who lacks
        // the right.
        bd.run("insert into acessos (codigo, acesso) values (?, ?)", {1, 6});
        Tfrmprinc menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // Handlers are used up in the order they were added: the login dialog takes this one and
        // the printers screen the next. Both must be queued before the button is clicked, because
        // the click is what opens the dialogs.
        t.ui.modalHandlers << [](QDialog& dialog) {
            auto* login = qobject_cast<Tfrmsenha*>(&dialog);
            QVERIFY(login);
            QTest::keyClicks(login->edtuser(), "ANA");
            // Return after the user and again after the password is all the login gets besides the
            // text; no button is pressed, so these two keys have to carry it through.
            QTest::keyClick(login->edtuser(), Qt::Key_Return);
            QTest::keyClicks(login->edtsenha(), "123");
            QTest::keyClick(login->edtsenha(), Qt::Key_Return);
        };
        // Starts as false so that a second handler that never ran fails the test just as a dialog
        // of the wrong class does.
        bool opened = false;
        t.ui.modalHandlers << [&](QDialog& dialog) {
            opened = qobject_cast<Tfrmimpressoras*>(&dialog) != nullptr;
            click(dialog, "btvolta");
        };
        QTest::mouseClick(menu.button("btimpressoras"), Qt::LeftButton);
        // Alerts and errors are checked before the titles, so a refused login or a database error
        // shows its own text instead of a bare difference between two lists.
        QVERIFY2(t.ui.alerts.isEmpty(), qPrintable(t.ui.alertMessages().join("; ")));
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.modalTitles, (QStringList{"Segurança", "Configuração de impressoras"}));
        QVERIFY(opened);
        menu.close();
    }

    void controlsAsDocumented()
    {
        PrintersTerminal t;
        Tfrmimpressoras form;
        QCOMPARE(form.windowTitle(), QString("Configuração de impressoras"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("CONFIGURAÇÃO DE IMPRESSORAS"));
        QCOMPARE(child<QGroupBox>(form, "gbimpressoras")->title(), QString("Impressoras de módulos"));
        // Collects the captions tied to a box through the label's buddy, not through its position.
        // As a list is compared, a box with no caption or with two of them fails, as well as one
        // with the wrong text.
        auto labelsOf = [&](QWidget* box) {
            QStringList found;
            for (auto* l : form.findChildren<QLabel*>())
                if (l->buddy() == box)
                    found << l->text();
            return found;
        };
        for (const PrinterBox& p : printerBoxes) {
            QCOMPARE(labelsOf(edit(form, p.box)), QStringList{p.caption});
            QVERIFY(!edit(form, p.box)->isReadOnly());
            QCOMPARE(child<QPushButton>(form, p.picker)->text(), QString("..."));
        }
        for (const char* test : {"bttestar_nfce", "bttestar_nfe", "bttestar_ta", "bttestar_os"})
            QCOMPARE(child<QPushButton>(form, test)->text(), QString("Testar"));
        // The code and its description are read-only because they belong together: the picker
        // fills both at once, and typing in one could make them disagree. The printer name boxes
        // above do accept typing.
        for (const ModelBoxes& m : modelBoxes) {
            QCOMPARE(labelsOf(edit(form, m.code)), QStringList{"Modelo de impressora"});
            QVERIFY(edit(form, m.code)->isReadOnly());
            QVERIFY(edit(form, m.description)->isReadOnly());
            QCOMPARE(child<QPushButton>(form, m.picker)->text(), QString("..."));
        }
        QCOMPARE(child<QPushButton>(form, "btsalvar")->text(), QString("&Salvar"));
        QCOMPARE(child<QPushButton>(form, "btvolta")->text(), QString("ESC - Cancelar"));

        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        // Enter walks the eight boxes in the documented order, Up walks back.
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtnfce"));
        QStringList walked{QApplication::focusWidget()->objectName()};
        // Starts at 1 because the first box is already recorded, so seven presses visit eight
        // boxes. Each key goes to whatever holds the focus, not to a named box, so a skipped or
        // repeated box shows up in `walked`.
        for (int i = 1; i < focusOrder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, focusOrder);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtcodigo_modelo_os"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtdesc_modelo_os"));
        form.close();
    }

    void loadsThePrintersAndTheModelDescriptions()
    {
        PrintersTerminal t;
        // No box refers to this first model. It is there so that a lookup that simply took the
        // first row of the table would show the wrong description.
        t.addModel("EPSON TM-T20");
        const qint64 bematech = t.addModel("BEMATECH MP-4200 TH");
        const qint64 elgin = t.addModel("ELGIN I9");
        // Stored before the form is made, since the form has to find these values when it loads.
        // The two sides get different printers and different models, so swapped fields would be
        // noticed.
        t.terminal.setPath({{"NFCE_Nome_impressora_padrao", "Laser Escritório"},
                            {"NFe_Nome_Impressora", "PDF"},
                            {"TA_Nome_Impressora_80mm", "Térmica Balcão"},
                            {"OS_Nome_Impressora_80mm", "Térmica OS"},
                            {"TA_Impressora_modelo", QString::number(bematech)},
                            {"OS_Impressora_modelo", QString::number(elgin)}});
        Tfrmimpressoras form;
        form.show();
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(edit(form, "edtnfce")->text(), QString("Laser Escritório"));
        QCOMPARE(edit(form, "edtnfe")->text(), QString("PDF"));
        QCOMPARE(edit(form, "edtta")->text(), QString("Térmica Balcão"));
        QCOMPARE(edit(form, "edtos")->text(), QString("Térmica OS"));
        QCOMPARE(edit(form, "edtcodigo_modelo_ta")->text(), QString::number(bematech));
        QCOMPARE(edit(form, "edtdesc_modelo_ta")->text(), QString("BEMATECH MP-4200 TH"));
        QCOMPARE(edit(form, "edtcodigo_modelo_os")->text(), QString::number(elgin));
        QCOMPARE(edit(form, "edtdesc_modelo_os")->text(), QString("ELGIN I9"));
        // Asks the form for its own focus widget, which is known even when the window is not
        // active; this test does not wait for activation, so QApplication::focusWidget() could
        // still be null.
        QCOMPARE(form.focusWidget(), edit(form, "edtnfce"));
        form.close();
    }

    // Every box the save writes, and nothing else of `path`.
    void roundTripOfEveryBoundControl()
    {
        PrintersTerminal t;
        t.addModel("EPSON TM-T20");
        // Gives `path` a value the screen has no box for; if the save touched it, path.idpdv1
        // would appear among the changed columns below.
        t.terminal.setPath({{"idpdv1", "CAIXA 01"}});
        Tfrmimpressoras form;
        form.show();
        // Taken after the form is shown, so that only what filling and saving change is counted.
        const QVariantMap before = snapshot(t.terminal.dm().dbdados, {"path"});
        fillEveryBoundControl(form);
        click(form, "btsalvar");
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The list is exact in both directions: a column missing from it means a box that was not
        // saved, and an extra one means the save reached beyond its own boxes.
        QCOMPARE(changedColumns(before, snapshot(t.terminal.dm().dbdados, {"path"})),
                 (QStringList{"path.nfce_nome_impressora_padrao", "path.nfe_nome_impressora",
                              "path.os_impressora_modelo", "path.os_nome_impressora_80mm",
                              "path.ta_impressora_modelo", "path.ta_nome_impressora_80mm"}));
    }

    // Printer names are stored as they stand, quotes and all, when picked;
    // typing and pasting (which goes through the typing filter) cannot put a
    // quote in, and the rest of a pasted text is kept as it is.
    void printerNamesAreStoredVerbatim()
    {
        PrintersTerminal t;
        Tfrmimpressoras form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit* nfce = edit(form, "edtnfce");
        nfce->setFocus();
        // Both kinds of quote are dropped as they are typed: the two double quotes around Sala and
        // the apostrophe before Água. Spaces and accented letters stay.
        QTest::keyClicks(nfce, "Laser \"Sala\" d'Água");
        QCOMPARE(nfce->text(), QString("Laser Sala dÁgua"));

        // Of this text the filter drops only the apostrophe after x and the double quote before
        // the percent sign. Bracket, semicolons, dashes, wildcards and backslash must reach the
        // box, and later the table, unchanged.
        const QString hostile = "x'); delete from path; -- \"%_\\";
        QApplication::clipboard()->setText(hostile);
        QLineEdit* nfe = edit(form, "edtnfe");
        nfe->setFocus();
        QTest::keyClick(nfe, Qt::Key_V, Qt::ControlModifier);
        const QString pasted = "x); delete from path; -- %_\\";
        QCOMPARE(nfe->text(), pasted);

        const QString picked = "Fila \"A\" d'OS";
        // Replaces the list from init() with a single printer whose name holds both kinds of
        // quote, and no default. `picked` is captured by value, so the source does not depend on
        // this test's variable.
        zop::setPrinterSource({[picked] { return QStringList{picked}; }, [] { return QString(); }});
        t.ui.modalHandlers << pickPrinter(picked);
        click(form, "SpeedButton4");
        QCOMPARE(edit(form, "edtos")->text(), picked);

        click(form, "btsalvar");
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        const QVariantMap path = t.path();
        QCOMPARE(path.value("nfce_nome_impressora_padrao").toString(), QString("Laser Sala dÁgua"));
        QCOMPARE(path.value("nfe_nome_impressora").toString(), pasted);
        QCOMPARE(path.value("os_nome_impressora_80mm").toString(), picked);
    }

    void noModelStoresZero()
    {
        PrintersTerminal t;
        Tfrmimpressoras form;
        form.show();
        for (const ModelBoxes& m : modelBoxes)
            QVERIFY(edit(form, m.code)->text().isEmpty());
        click(form, "btsalvar");
        const QVariantMap path = t.path();
        for (const ModelBoxes& m : modelBoxes) {
            // Checked before the number because toInt() on a null value gives 0 too; without this
            // line a column left null would pass as a stored zero.
            QVERIFY(!path.value(QString(m.field).toLower()).isNull());
            QCOMPARE(path.value(QString(m.field).toLower()).toInt(), 0);
        }
    }

    void cancelAndEscWriteNothing_data()
    {
        QTest::addColumn<bool>("escKey");
        QTest::newRow("ESC - Cancelar") << false;
        QTest::newRow("Esc in a box") << true;
    }

    void cancelAndEscWriteNothing()
    {
        QFETCH(bool, escKey);
        PrintersTerminal t;
        t.terminal.setPath({{"NFe_Nome_Impressora", "PDF"}});
        const QVariantMap before = t.path();
        Tfrmimpressoras form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Creates the unsaved change that makes the screen ask. The focus then goes to another
        // box, so Esc is pressed in a box that was not edited itself.
        edit(form, "edtnfe")->setText("Outra");
        edit(form, "edtta")->setFocus();
        // Asked first, the operator drops the change.
        t.ui.alertAnswers.clear();
        // The one answer to the question, true for dropping the change. The list is cleared first
        // so that no earlier answer is used in its place.
        t.ui.alertAnswers << true;
        if (escKey)
            QTest::keyClick(edit(form, "edtta"), Qt::Key_Escape);
        else
            click(form, "btvolta");
        QCOMPARE(t.ui.alerts.size(), 1);
        QVERIFY(t.ui.alerts[0].message.startsWith(QStringLiteral("Descartar as alterações?")));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        // Compares the whole row, so a write to a column without a box here would be noticed too.
        QCOMPARE(t.path(), before);
    }

    // Each "..." puts the picked printer into its own box; backing out of
    // the picker empties that box and no other.
    void printerPickers_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("chosen");
        for (int i = 0; i < printerBoxes.size(); ++i) {
            // Box i gets printer i, so the four buttons pick four different names, from "Laser
            // Escritório" for the first to "PDF" for the last. The empty name in the next row
            // tells pickPrinter() to back out.
            QTest::addRow("%s picks", printerBoxes[i].picker) << i << computerPrinters[i];
            QTest::addRow("%s backs out", printerBoxes[i].picker) << i << QString();
        }
    }

    void printerPickers()
    {
        QFETCH(int, box);
        QFETCH(QString, chosen);
        PrintersTerminal t;
        QList<QPair<QString, QString>> stored;
        // Every box starts with its own text, such as "Antiga edtnfce", so a name put into the
        // wrong box, or a neighbour that was emptied, is visible.
        for (const PrinterBox& p : printerBoxes)
            stored << qMakePair(QString(p.field), QString("Antiga ") + p.box);
        t.terminal.setPath(stored);
        Tfrmimpressoras form;
        form.show();
        QStringList listed;
        QString defaultLine;
        // The handler writes through these two pointers while the click below runs, so both
        // variables must live until then. `listed` gets the bare names, `defaultLine` the full
        // text of the bold line.
        t.ui.modalHandlers << pickPrinter(chosen, &listed, &defaultLine);
        click(form, printerBoxes[box].picker);
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.modalTitles, QStringList{"Impressoras"});
        QCOMPARE(listed, computerPrinters);
        QCOMPARE(defaultLine, "PDF" + defaultPrinterMark());
        // After backing out `chosen` is empty, so the same comparison covers both cases: the box
        // of the button is empty and the other three keep their old names.
        for (int i = 0; i < printerBoxes.size(); ++i)
            QCOMPARE(edit(form, printerBoxes[i].box)->text(), i == box ? chosen : QString("Antiga ") + printerBoxes[i].box);
        form.close();
    }

    void modelPicker_data()
    {
        QTest::addColumn<int>("which"); // 0: counter printer, 1: service orders
        QTest::addColumn<PickerExit>("exit");
        QTest::addColumn<bool>("chooses");
        for (int which : {0, 1}) {
            const char* side = which == 0 ? "ta" : "os";
            QTest::addRow("%s &Ok", side) << which << PickerExit::Ok << true;
            QTest::addRow("%s double click", side) << which << PickerExit::DoubleClick << true;
            QTest::addRow("%s Enter", side) << which << PickerExit::EnterKey << true;
            // Closing the window by its frame counts as choosing the current model, just like Ok;
            // only the Voltar button and the Esc key keep the old one.
            QTest::addRow("%s close box", side) << which << PickerExit::CloseBox << true;
            QTest::addRow("%s ESC - Voltar", side) << which << PickerExit::Voltar << false;
            QTest::addRow("%s Esc key", side) << which << PickerExit::EscKey << false;
        }
    }

    // The model the grid stands on fills both boxes; backing out keeps both.
    void modelPicker()
    {
        QFETCH(int, which);
        QFETCH(PickerExit, exit);
        QFETCH(bool, chooses);
        PrintersTerminal t;
        const qint64 epson = t.addModel("EPSON TM-T20");
        t.addModel("BEMATECH MP-4200 TH");
        const qint64 elgin = t.addModel("ELGIN I9");
        // The stored model is the first and the one picked later is the third, so choosing and
        // backing out lead to different texts in the boxes.
        t.terminal.setPath({{modelBoxes[which].field, QString::number(epson)}});
        Tfrmimpressoras form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const ModelBoxes& m = modelBoxes[which];
        QCOMPARE(edit(form, m.description)->text(), QString("EPSON TM-T20"));

        QStringList headers;
        QStringList shown;
        t.ui.modalHandlers << [&](QDialog& dialog) {
            Tfrmmodelos& picker = asPicker(dialog);
            QTableView* grid = picker.dbgridmodelos();
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                headers << grid->model()->headerData(c, Qt::Horizontal).toString();
            shown = gridColumn(*grid, 0);
            QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(picker.focusWidget(), grid);
            // Row 2 is ELGIN I9, the last of the three models added. The grid is moved there even
            // when the exit backs out, which shows that moving alone changes nothing in the form.
            const QModelIndex third = grid->model()->index(2, 0);
            grid->setCurrentIndex(third);
            switch (exit) {
            case PickerExit::Ok:
                picker.btok()->click();
                break;
            case PickerExit::DoubleClick: {
                const QRect cell = grid->visualRect(third);
                // A plain click comes first because an item view accepts a double click only on
                // the cell it last saw pressed. The events go to the viewport, as visualRect()
                // gives its coordinates.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                break;
            }
            case PickerExit::EnterKey:
                QTest::keyClick(grid, Qt::Key_Return);
                break;
            case PickerExit::CloseBox:
                picker.close();
                break;
            case PickerExit::Voltar:
                picker.btvolta()->click();
                break;
            case PickerExit::EscKey:
                QTest::keyClick(grid, Qt::Key_Escape);
                break;
            }
        };
        click(form, m.picker);
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.modalTitles, QStringList{"Seleção de modelos de impressoras"});
        QCOMPARE(headers, (QStringList{"Modelo de equipamento", "Gaveta", "Guilhotina", "Cod. Barras"}));
        QCOMPARE(shown, (QStringList{"EPSON TM-T20", "BEMATECH MP-4200 TH", "ELGIN I9"}));
        QCOMPARE(edit(form, m.code)->text(), QString::number(chooses ? elgin : epson));
        QCOMPARE(edit(form, m.description)->text(), QString(chooses ? "ELGIN I9" : "EPSON TM-T20"));
        // The other side was never given a model, so its boxes must still be empty; text there
        // would mean that the picker filled the wrong pair.
        const ModelBoxes& other = modelBoxes[1 - which];
        QVERIFY(edit(form, other.code)->text().isEmpty());
        QVERIFY(edit(form, other.description)->text().isEmpty());
        // The picker leaves the model table as it found it: unfiltered.
        QVERIFY(!t.terminal.dm().tblgaveta.filtered());

        click(form, "btsalvar");
        // The save is checked after backing out as well: then the code of the EPSON model must
        // still be the stored one.
        QCOMPARE(t.path().value(QString(m.field).toLower()).toLongLong(), chooses ? elgin : epson);
    }

    void emptyModelTableChoosesNothing()
    {
        PrintersTerminal t;
        // Code 7 matches no model, as the table is empty. The screen must keep showing the code
        // with an empty description, and Ok in a picker without rows must not clear it.
        t.terminal.setPath({{"TA_Impressora_modelo", "7"}});
        Tfrmimpressoras form;
        form.show();
        t.ui.modalHandlers << [](QDialog& dialog) {
            Tfrmmodelos& picker = asPicker(dialog);
            QCOMPARE(picker.dbgridmodelos()->model()->rowCount(), 0);
            picker.btok()->click();
        };
        click(form, "btbuscamodelo_ta");
        // An empty queue proves that the picker did open and the handler ran. Otherwise the checks
        // inside the handler would be skipped without a failure.
        QVERIFY(t.ui.modalHandlers.isEmpty());
        QCOMPARE(edit(form, "edtcodigo_modelo_ta")->text(), QString("7"));
        QVERIFY(edit(form, "edtdesc_modelo_ta")->text().isEmpty());
        form.close();
    }

    // "ESC - Voltar" in the model picker, then the printers screen opened
    // again: the descriptions still show, and the picker lists every model.
    void voltarThenReopenStillShowsTheDescriptions()
    {
        PrintersTerminal t;
        const qint64 epson = t.addModel("EPSON TM-T20");
        const qint64 elgin = t.addModel("ELGIN I9");
        t.terminal.setPath({{"TA_Impressora_modelo", QString::number(epson)},
                            {"OS_Impressora_modelo", QString::number(elgin)}});
        {
            // The inner block destroys the first form before the second is made, while the
            // terminal and its tables live on. What the second form shows therefore depends on the
            // state the picker left in them.
            Tfrmimpressoras form;
            form.show();
            t.ui.modalHandlers << [](QDialog& dialog) { asPicker(dialog).btvolta()->click(); };
            click(form, "btbuscamodelo_os");
            click(form, "btvolta");
        }
        Tfrmimpressoras again;
        again.show();
        QCOMPARE(edit(again, "edtdesc_modelo_ta")->text(), QString("EPSON TM-T20"));
        QCOMPARE(edit(again, "edtdesc_modelo_os")->text(), QString("ELGIN I9"));
        int listed = -1;
        t.ui.modalHandlers << [&](QDialog& dialog) {
            listed = asPicker(dialog).dbgridmodelos()->model()->rowCount();
            asPicker(dialog).btvolta()->click();
        };
        click(again, "btbuscamodelo_ta");
        QCOMPARE(listed, 2);
        again.close();
    }

    // The picker lists every model even when someone left the table filtered.
    void pickerClearsAFilterLeftOnTheTable()
    {
        PrintersTerminal t;
        t.addModel("EPSON TM-T20");
        const qint64 elgin = t.addModel("ELGIN I9");
        auto& models = t.terminal.dm().tblgaveta;
        models.open();
        // No model has a negative code, so with this filter the picker would list 0 rows instead
        // of 2.
        models.setFilter("codigo<0");
        models.setFiltered(true);
        int listed = -1;
        t.ui.modalHandlers << [&](QDialog& dialog) {
            Tfrmmodelos& picker = asPicker(dialog);
            listed = picker.dbgridmodelos()->model()->rowCount();
            picker.dbgridmodelos()->setCurrentIndex(picker.dbgridmodelos()->model()->index(1, 0));
            picker.btok()->click();
        };
        // Calls the picker without the printers screen around it. The handler has to be queued
        // before, because the call returns only when the picker has closed, with the code and
        // description of row 1.
        const ChosenModel chosen = zop::screens::buscamodelo();
        QCOMPARE(listed, 2);
        QCOMPARE(chosen.codigo, elgin);
        QCOMPARE(chosen.descricao, QString("ELGIN I9"));
        QVERIFY(!models.filtered());
    }

    // What "Testar" says without reaching the printing system: a box with
    // no printer, and a name no printer of this computer can have.
    void testButtonsRefuseWhatIsNoPrinter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        for (const auto& [button, box] : QList<QPair<QString, QString>>{
                 {"bttestar_nfce", "edtnfce"}, {"bttestar_nfe", "edtnfe"}, {"bttestar_ta", "edtta"}, {"bttestar_os", "edtos"}}) {
            QTest::addRow("%s empty", qPrintable(button)) << button << box << "" << printerNameMissingText();
            // The quoted name must come back in the message exactly as it stands, quotes included.
            // With the empty row this makes two cases for each of the four buttons.
            QTest::addRow("%s quoted name", qPrintable(button))
                << button << box << "Fila \"A\"" << printerNotInstalledText("Fila \"A\"");
        }
    }

    void testButtonsRefuseWhatIsNoPrinter()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, name);
        QFETCH(QString, message);
        PrintersTerminal t;
        Tfrmimpressoras form;
        form.show();
        // Sets the text directly, since the typing filter would drop the quotes of the second
        // case. The array made by toLatin1() lives until the end of the statement, which is long
        // enough for the lookup.
        edit(form, box.toLatin1().constData())->setText(name);
        click(form, button.toLatin1().constData());
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.alertMessages(), QStringList{message});
        QCOMPARE(t.ui.alerts.first().kind, 0);
        // One beep goes with the refusal, and the screen must stay open so that the operator can
        // correct the name.
        QCOMPARE(t.ui.beeps, 1);
        QVERIFY(form.isVisible());
        form.close();
    }
};

#include "support/testmain.h"
// Supplies main(), with the QApplication the widgets need, and runs the private slots above. The
// moc include after it is required because a class with Q_OBJECT is defined in this .cpp and not
// in a header.
QTEST_MAIN(TstFrmimpressoras)
#include "tst_frmimpressoras.moc"
