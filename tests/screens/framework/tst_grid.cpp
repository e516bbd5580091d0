// A grid over a dataset follows the current record both ways and the rows
// as they change; a detail grid follows its master, with its lookup and
// calculated columns. Real databases on both engines.
#include "screens/framework/grid.h"
#include "support/shop.h"

#include <QTableView>
#include <QTest>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

// Reads a column from top to bottom as display text, so the tests compare what the operator sees
// and not the stored values. A model with no rows gives an empty list.
QStringList column(const QAbstractItemModel& model, int c)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, c).data().toString();
    return out;
}

} // namespace

class TstGrid : public QObject {
    Q_OBJECT

private slots:
    void followsTheCurrentRecordBothWays()
    {
        ScriptedUi ui;
        TestTerminal terminal;
        auto& models = terminal.dm().tblgaveta;
        // The rows go in before the dataset is opened, and the expected lists below rely on this
        // order: EPSON is row 0, BEMATECH row 1 and ELGIN row 2.
        for (const char* d : {"EPSON", "BEMATECH", "ELGIN"})
            terminal.dm().dbdados.run("insert into iescpos (descricao, guilhotina) values (?, ?)", {QString(d), "27,109"});
        models.open();
        QTableView view;
        // Each pair is a field and its caption, and the position in the list is the column number
        // used below: 0 is descricao, 1 is guilhotina.
        Grid grid(view, models, {{"descricao", "Modelo de equipamento"}, {"guilhotina", "Guilhotina"}});
        QCOMPARE(grid.model().headerData(0, Qt::Horizontal).toString(), QString("Modelo de equipamento"));
        QCOMPARE(column(grid.model(), 0), (QStringList{"EPSON", "BEMATECH", "ELGIN"}));
        QCOMPARE(view.currentIndex().row(), 0);

        // From the view to the dataset: a cell in any column selects its whole record, so row 2,
        // column 1 makes ELGIN current.
        view.setCurrentIndex(grid.model().index(2, 1));
        QCOMPARE(models.fieldText("descricao"), QString("ELGIN"));
        // From the dataset to the view: the located record is the second one, so the view moves
        // back from row 2 to row 1.
        QVERIFY(models.locate("descricao", "BEMATECH"));
        QCOMPARE(view.currentIndex().row(), 1);

        // Rows added, changed and removed through the dataset show at once.
        models.append();
        models.setText("descricao", "DARUMA");
        models.post();
        QCOMPARE(column(grid.model(), 0).last(), QString("DARUMA"));
        // The posted record stays current, and it comes after the three first ones, at row 3.
        QCOMPARE(view.currentIndex().row(), 3);
        models.first();
        models.edit();
        models.setText("descricao", "EPSON TM-T20");
        models.post();
        QCOMPARE(column(grid.model(), 0).first(), QString("EPSON TM-T20"));
        models.remove();
        // The edited first record is the current one and is the one removed: 4 rows become 3.
        QCOMPARE(grid.model().rowCount(), 3);
        models.close();
        QCOMPARE(grid.model().rowCount(), 0);
        // Closing the dataset must also clear the view's current cell, since there is no record
        // left for it to point to.
        QVERIFY(!view.currentIndex().isValid());
    }

    void detailFollowsItsMaster_data() { addEngineRows(); }

    void detailFollowsItsMaster()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.systemSql("insert into etiquetas (descricao) values ('GONDOLA')");
        shop.systemSql("insert into etiquetas (descricao) values ('PRATELEIRA')");
        shop.systemSql("insert into etiq2 (codigo, dado_fonte, descricao, dado) values (7, 1, 'PRECO', 'preco')");
        // The codes given by the database are read back rather than assumed, because numero in the
        // detail rows has to match them on either engine.
        QSqlQuery codes = shop.dm().dbdadosbd.run("select codigo from etiquetas order by codigo");
        QList<int> layouts;
        while (codes.next())
            layouts << codes.value(0).toInt();
        shop.systemSql("insert into etiq1 (numero, operacao, dado_fonte, dado_campo, Horizontal) values (?, 0, 1, 7, 10)", {layouts[0]});
        shop.systemSql("insert into etiq1 (numero, operacao, dado_fonte, dado_campo, Horizontal) values (?, 1, 0, 0, 20)", {layouts[1]});
        shop.systemSql("insert into etiq1 (numero, operacao, dado_fonte, dado_campo, Horizontal) values (?, 4, 0, 0, 30)", {layouts[1]});

        auto& d = shop.dm();
        d.tbletiquetas.open();
        d.tbletiq2.open();
        d.tbletiq1.open();
        QTableView layoutView, elementView;
        Grid layoutGrid(layoutView, d.tbletiquetas, {{"codigo", "Código"}, {"descricao", "Descrição"}});
        // Only Horizontal is written by the inserts above. The others are derived: operacao 0
        // reads "Linha de texto", dado_fonte 1 reads "Cadastro de produtos", and dado_campo 7
        // finds "preco" in etiq2.
        Grid elementGrid(elementView, d.tbletiq1,
                         {{"desc_operacao", "Tipo de dado"}, {"desc_fonte", "Fonte de dados"},
                          {"dado_nome_campo", "Nome do Campo"}, {"Horizontal", "Pos.Horizontal"}});
        QCOMPARE(column(elementGrid.model(), 0), QStringList{"Linha de texto"});
        QCOMPARE(column(elementGrid.model(), 1), QStringList{"Cadastro de produtos"});
        QCOMPARE(column(elementGrid.model(), 2), QStringList{"preco"});

        // Moving the master in its own grid is enough: the detail goes from the one element of the
        // first layout to the two of the second.
        layoutView.setCurrentIndex(layoutGrid.model().index(1, 0));
        QCOMPARE(column(elementGrid.model(), 0), (QStringList{"Código de barras", "QRCode"}));
        QCOMPARE(column(elementGrid.model(), 3), (QStringList{"20", "30"}));
        elementView.setCurrentIndex(elementGrid.model().index(1, 0));
        // The detail grid drives its own dataset too: row 1 is the element stored with operacao 4.
        QCOMPARE(d.tbletiq1.fieldText("operacao"), QString("4"));
    }
};

#include "support/testmain.h"
// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
