// The terminal settings screen worked as an operator works it, on a folder
// database with the term texts in the data folder and on a database server
// with the term texts behind the file service; read back with plain SQL.
#include "support/roundtrip.h"
#include "support/shop.h"

#include "screens/terminal/frmterminal.h"
#include "termsread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmterminal;

namespace {

// Compared in full, so the space before the exclamation mark counts. The save gives this one text
// whether the change method, the exchange method or both are missing.
const QString paymentAlert = QStringLiteral("Falta informar as formas de pagamento !");

// The check boxes of `path` and their fields, as the screen documents them.
const QList<QPair<const char*, const char*>> pathChecks{
    {"cbprevenda", "TA_prevenda"},
    {"cbbaixaestoque", "TA_baixarestoqueprevenda"},
    {"cbmostrarcusto", "TA_mostrar_custo_no_TA"},
    {"cbatualizarvenda", "TA_Atualizar_Preco_Produtos_em_inventario"},
    {"cbvendedor", "TA_Solicitar_Vendedor"},
    {"cbcliente", "TA_Solicitar_Cliente"},
    {"cbnfce", "TA_Emitir_NFCe_Automatico"},
    {"cbcupom", "TA_Imprimir_Cupom_Automatico"},
    {"cbfechartelavenda", "TA_Fechar_Tela_de_Fim_Automatico"},
    {"cbfechar", "TA_Fechar_Tela_Documentos"},
    {"cblogo", "TA_Usar_Logo_na_Tela"},
    {"cbconferencia", "TA_Ativar_Conferencia_de_PreVenda"},
    {"cbpreco", "TA_Editar_Valor_de_Venda"},
    {"cbmostrarestoquebaixo", "TA_Mostrar_Mensagem_Estoque_baixo"},
    {"cbvendersemestoque", "TA_Senha_Vender_Sem_Estoque"},
    {"cbrange", "TA_Habilitar_Range_Codigo_de_Barras"},
    {"cbreceitasturnos", "TA_Processar_Receitas_Geral"},
    {"cbvlminimo", "TA_Nao_Controlar_Limite_vl_minimo"},
    {"cbtaxa", "TA_Editar_Taxa_Encargos"},
    {"cbbarras", "TA_Imprimir_Codigo_de_Barra_Comprovante"},
    {"cbbarraprevenda", "PREVENDA_Imprimir_Cod_Barras"},
    {"cb_infos", "TA_infos_prod"},
    {"cb_bloqueia_alteracao_descricao", "TA_block_altera_descricao_prod"},
};

// The order only decides which test value a field gets: filledPathLoads stores "valor 0" to "valor
// 8" by position. everyBoundColumnRoundTrips also builds its expected columns from this list and
// from pathChecks, so an edit newly bound for saving has to be added here.
const QList<QPair<const char*, const char*>> pathEdits{
    {"edtid1", "idpdv1"},
    {"edtid2", "idpdv2"},
    {"edtid3", "idpdv3"},
    {"edtid4", "idpdv4"},
    {"edtln1", "TA_termo_cupom80mm_1"},
    {"edtln2", "TA_termo_cupom80mm_2"},
    {"edtln3", "TA_termo_cupom80mm_3"},
    {"edtln4", "TA_termo_cupom80mm_4"},
    {"edtpastatef", "TEF_Pasta_Integrar"},
};

// Picks the first method of both lists, without which the save is refused. Call it after
// showRead(), when the lists are filled, and only in a shop with a method of event 0 and one of
// event 6: on an empty list setCurrentIndex(0) still leaves nothing selected.
void choosePayments(QWidget& form)
{
    child<QComboBox>(form, "cbformatroco")->setCurrentIndex(0);
    child<QComboBox>(form, "cbformatroca")->setCurrentIndex(0);
}

// The file service refuses to read a file it does not have, and a term that
// could not be read is left alone: a shop's server holds its term files.
void termFilesOnTheServer(Shop& shop)
{
    // Only the server setup needs this. With the data folder a term file that does not exist
    // simply shows as an empty text. It has to run before the form is shown, because showing
    // starts the reading.
    if (shop.engine() == Engine::Postgres)
        for (const char* file : {"termo.txt", "termo_orcamentos.txt"})
            shop.putTermText(file, "");
}

} // namespace

// Each test builds its own Shop, or a bare TestTerminal, so the tests share no state and may run
// in any order. The usual path is: fill the shop, showRead() the form, work the controls, save or
// leave, then read the database and the term files back. The form is declared after the shop and
// so is destroyed before it.
class TstFrmterminal : public QObject {
    Q_OBJECT

private slots:
    void emptyPathShowsDefaultsAndSavesThem_data()
    {
        // Gives the rows their "engine" column, which the test below fetches by that same name;
        // the test then runs once for each row.
        addEngineRows();
    }

    // Opens the screen on a record with no values, checks what it shows, and saves it with just
    // the two payment methods chosen. What matters after the save is that defaults are really
    // written and not left null.
    void emptyPathShowsDefaultsAndSavesThem()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // The second argument is the event of the method. Event 0 puts it in the list for change,
        // event 6 in the list for exchanges.
        shop.addForma("DINHEIRO", 0);
        shop.addForma("TROCA", 6);
        shop.addConfignf(false);
        termFilesOnTheServer(shop);

        Tfrmterminal form;
        // The term texts may arrive after the window is up, so nothing is compared before
        // showRead() has seen the reading end.
        QVERIFY(showRead(form));
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        for (const auto& [control, field] : pathEdits)
            QVERIFY2(child<QLineEdit>(form, control)->text().isEmpty(), control);
        for (const auto& [control, field] : pathChecks)
            QVERIFY2(!child<QCheckBox>(form, control)->isChecked(), control);
        QVERIFY(!child<QCheckBox>(form, "cblctofechamento")->isChecked());
        QCOMPARE(child<QComboBox>(form, "cbformaoperacao")->currentText(), QString("Balcão"));
        QCOMPARE(items(child<QComboBox>(form, "cbformatroco")), QStringList{"DINHEIRO"});
        QCOMPARE(items(child<QComboBox>(form, "cbformatroca")), QStringList{"TROCA"});
        // Each list holds exactly one method and still none is selected: the screen does not
        // choose for the operator when the record names no method.
        QCOMPARE(child<QComboBox>(form, "cbformatroco")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(form, "cbformatroca")->currentIndex(), -1);
        QVERIFY(child<QPlainTextEdit>(form, "edttermo")->toPlainText().isEmpty());
        QVERIFY(child<QPlainTextEdit>(form, "edt_orcamentos")->toPlainText().isEmpty());
        // Asks the form for its focus widget and not the application, so the check does not depend
        // on the window being active.
        QCOMPARE(form.focusWidget(), child<QLineEdit>(form, "edtid1"));

        choosePayments(form);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());

        const QVariantMap path = shop.path();
        // The "#rows" entry is the number of records, not a column. The save must leave exactly
        // one record.
        QCOMPARE(path.value("#rows").toInt(), 1);
        QCOMPARE(path.value("ta_formaoperacao").toInt(), 0);
        // An absent value also converts to 0 and to false, so the null check is what proves that
        // "Balcão" was stored. The loop over the boxes does the same for each unchecked one.
        QVERIFY(!path.value("ta_formaoperacao").isNull());
        for (const auto& [control, field] : pathChecks) {
            QVERIFY2(!path.value(QString(field).toLower()).isNull(), field);
            QVERIFY2(!path.value(QString(field).toLower()).toBool(), field);
        }
        QCOMPARE(path.value("ta_formatroco").toString(), QString("DINHEIRO"));
        QCOMPARE(path.value("ta_formatroca").toString(), QString("TROCA"));
        QVERIFY(!shop.confignf().value("ta_lancar_turno_detalhado").toBool());
        // Both term files exist, empty, through the route and in the local copy.
        for (const char* file : {"termo.txt", "termo_orcamentos.txt"}) {
            QVERIFY2(QFile::exists(shop.localFile(file)), file);
            // Size 0 means that an empty text gets no line ending, while a text with content is
            // stored with one after its last line, as operatorSavesEverything shows.
            QCOMPARE(QFileInfo(shop.localFile(file)).size(), qint64(0));
            // Only the server setup has a file service to ask. With the data folder the local file
            // checked above is the stored text itself.
            if (engine == Engine::Postgres) {
                QVERIFY2(shop.service->hasFile(shop.routeFolder(), file), file);
                QCOMPARE(shop.routeText(file), QString());
            }
        }
    }

    void filledPathLoads_data()
    {
        addEngineRows();
    }

    // Loads a record in which every field has a value, then saves it untouched. The save must give
    // back the same term texts, while the payment method takes the spelling of the list.
    void filledPathLoads()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // Event 3 belongs to neither list. "Cartão" is there to show that it stays out of both.
        shop.addForma("Cartão", 3);
        shop.addForma("Dinheiro", 0);
        shop.addForma("Cheque", 0);
        shop.addForma("Troca", 6);
        shop.addConfignf(true);
        QList<QPair<QString, QString>> fields;
        for (int i = 0; i < pathEdits.size(); ++i)
            fields << qMakePair(QString(pathEdits[i].second), QString("valor %1").arg(i));
        // Every other check box checked, so a box bound to the wrong field shows.
        for (int i = 0; i < pathChecks.size(); ++i)
            fields << qMakePair(QString(pathChecks[i].second), QString(i % 2 ? "False" : "True"));
        // Stored 1 is the second mode, "PDV". The two methods are stored in another case than they
        // were added in, because the screen must find "Cheque" for "CHEQUE" and "Troca" for
        // "troca".
        fields << qMakePair(QString("TA_formaoperacao"), QString("1"))
               << qMakePair(QString("TA_formatroco"), QString("CHEQUE"))
               << qMakePair(QString("TA_formatroca"), QString("troca"));
        shop.terminal.setPath(fields);
        // Stored lines end in a carriage return and line feed, the last one included. The edit
        // shows plain line breaks and no empty line at the end, so both differences have to be
        // undone by the save.
        shop.putTermText("termo.txt", "Prometo pagar\r\nem 30 dias\r\n");
        shop.putTermText("termo_orcamentos.txt", "Validade 10 dias\r\n");

        Tfrmterminal form;
        QVERIFY(showRead(form));
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        for (int i = 0; i < pathEdits.size(); ++i)
            QCOMPARE(child<QLineEdit>(form, pathEdits[i].first)->text(), QString("valor %1").arg(i));
        // Mirrors the stored pattern: even positions were stored "True", odd ones "False".
        for (int i = 0; i < pathChecks.size(); ++i)
            QVERIFY2(child<QCheckBox>(form, pathChecks[i].first)->isChecked() == (i % 2 == 0), pathChecks[i].first);
        QVERIFY(child<QCheckBox>(form, "cblctofechamento")->isChecked());
        QCOMPARE(child<QComboBox>(form, "cbformaoperacao")->currentText(), QString("PDV"));
        // The list keeps the order in which the methods were added, not the alphabetical one, and
        // leaves out "Cartão" and "Troca".
        QCOMPARE(items(child<QComboBox>(form, "cbformatroco")), QStringList({"Dinheiro", "Cheque"}));
        QCOMPARE(child<QComboBox>(form, "cbformatroco")->currentText(), QString("Cheque"));
        QCOMPARE(child<QComboBox>(form, "cbformatroca")->currentText(), QString("Troca"));
        QCOMPARE(child<QPlainTextEdit>(form, "edttermo")->toPlainText(), QString("Prometo pagar\nem 30 dias"));
        QCOMPARE(child<QPlainTextEdit>(form, "edt_orcamentos")->toPlainText(), QString("Validade 10 dias"));

        // Saved untouched, the term texts come back byte for byte.
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.routeText("termo.txt"), QString("Prometo pagar\r\nem 30 dias\r\n"));
        QCOMPARE(shop.localText("termo.txt"), QString("Prometo pagar\r\nem 30 dias\r\n"));
        QCOMPARE(shop.routeText("termo_orcamentos.txt"), QString("Validade 10 dias\r\n"));
        // The record held "troca". The save writes the selected item's own text, so the column now
        // has the spelling of the payment method.
        QCOMPARE(shop.pathValue("TA_formatroca").toString(), QString("Troca"));
        QVERIFY(shop.confignf().value("ta_lancar_turno_detalhado").toBool());
    }

    void operatorSavesEverything_data()
    {
        addEngineRows();
    }

    // Fills the screen mostly with real keys and clicks, and then checks each place a value can
    // go: the `path` record, the confignf switch, the term texts on their route and the local
    // copies.
    void operatorSavesEverything()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.addForma("Dinheiro", 0);
        shop.addForma("PIX", 0);
        shop.addForma("Troca", 6);
        shop.addConfignf(false);
        termFilesOnTheServer(shop);

        Tfrmterminal form;
        QVERIFY(showRead(form));
        // The window must be active before the typing starts, since the test moves the keyboard
        // focus to the term text further down.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* id1 = child<QLineEdit>(form, "edtid1");
        // 22 typed: the box takes 20, but the field holds 15, and so does the box.
        QTest::keyClicks(id1, "ABCDEFGHIJKLMNOPQRSTUV");
        QCOMPARE(id1->text(), QString("ABCDEFGHIJKLMNO"));
        QTest::keyClicks(child<QLineEdit>(form, "edtid2"), "O'Neil \"2\"");
        QTest::keyClicks(child<QLineEdit>(form, "edtln3"), "Troca em 7 dias");
        QTest::keyClicks(child<QLineEdit>(form, "edtpastatef"), "/tef/pay go");
        // The click goes near the left edge, onto the box itself. The default is the centre of the
        // widget, which on a check box stretched wider than its text can miss the part that
        // reacts.
        for (const char* box : {"cbprevenda", "cbcupom", "cb_infos", "cb_bloqueia_alteracao_descricao", "cblctofechamento"})
            QTest::mouseClick(child<QCheckBox>(form, box), Qt::LeftButton, {}, QPoint(4, 4));
        // The change list is "Dinheiro", "PIX", so index 1 is "PIX". "Troca" is of event 6 and
        // stands alone in the other list, at index 0.
        child<QComboBox>(form, "cbformatroco")->setCurrentIndex(1);
        child<QComboBox>(form, "cbformatroca")->setCurrentIndex(0);
        child<QComboBox>(form, "cbformaoperacao")->setCurrentIndex(1);
        auto* termo = child<QPlainTextEdit>(form, "edttermo");
        termo->setFocus();
        QTest::keyClicks(termo, "Linha 1");
        // In the term text Return starts a new line; in the identifier edits it moves to the next
        // control, as navigationKeys checks.
        QTest::keyClick(termo, Qt::Key_Return);
        QTest::keyClicks(termo, "Linha 2");
        QTest::keyClicks(child<QPlainTextEdit>(form, "edt_orcamentos"), "Sem validade");

        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));

        const QVariantMap path = shop.path();
        QCOMPARE(path.value("idpdv1").toString(), QString("ABCDEFGHIJKLMNO"));
        QCOMPARE(path.value("idpdv2").toString(), QString("O'Neil \"2\""));
        QCOMPARE(path.value("ta_termo_cupom80mm_3").toString(), QString("Troca em 7 dias"));
        QCOMPARE(path.value("tef_pasta_integrar").toString(), QString("/tef/pay go"));
        // Five boxes were clicked and four are listed: cblctofechamento is stored in confignf and
        // is checked below. The names must match the spelling in pathChecks exactly, since
        // contains() minds the case.
        const QStringList checked{"TA_prevenda", "TA_Imprimir_Cupom_Automatico", "TA_infos_prod",
                                  "TA_block_altera_descricao_prod"};
        for (const auto& [control, field] : pathChecks)
            QVERIFY2(path.value(QString(field).toLower()).toBool() == checked.contains(field), field);
        QCOMPARE(path.value("ta_formatroco").toString(), QString("PIX"));
        QCOMPARE(path.value("ta_formatroca").toString(), QString("Troca"));
        QCOMPARE(path.value("ta_formaoperacao").toInt(), 1);

        // The shop-wide switch: every record of confignf, whichever terminal saves.
        const QVariantMap confignf = shop.confignf();
        // The record that addConfignf made is updated; the save must not add a second one.
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QVERIFY(confignf.value("ta_lancar_turno_detalhado").toBool());

        // The break between the lines and the end of the last line are both stored as carriage
        // return and line feed, although only one Return was typed.
        QCOMPARE(shop.routeText("termo.txt"), QString("Linha 1\r\nLinha 2\r\n"));
        QCOMPARE(shop.localText("termo.txt"), QString("Linha 1\r\nLinha 2\r\n"));
        QCOMPARE(shop.routeText("termo_orcamentos.txt"), QString("Sem validade\r\n"));
        QCOMPARE(shop.localText("termo_orcamentos.txt"), QString("Sem validade\r\n"));
    }

    // Every control the tables bind for saving gets another value: exactly
    // the columns this test lists change, in `path` and in `confignf`.
    void everyBoundColumnRoundTrips_data()
    {
        addEngineRows();
    }

    // Compares the database before and after one save in which every bound control was changed. A
    // control that is not saved leaves its column out of the result, and one bound to the wrong
    // column shows as a missing or an extra name.
    void everyBoundColumnRoundTrips()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.addForma("Dinheiro", 0);
        shop.addForma("Troca", 6);
        shop.addConfignf(false);
        // These four belong to the three lists and the shop-wide switch, which are in neither
        // pathEdits nor pathChecks. The loops below add the rest under the same lower-case
        // "table.column" names.
        QStringList expected{"path.ta_formaoperacao", "path.ta_formatroco", "path.ta_formatroca",
                             "confignf.ta_lancar_turno_detalhado"};
        for (const auto& list : {pathEdits, pathChecks})
            for (const auto& [control, field] : list)
                expected << "path." + QString(field).toLower();
        // The lists are compared item by item, so the expected names have to be in sorted order.
        expected.sort();

        Tfrmterminal form;
        QVERIFY(showRead(form));
        // Taken once the screen is open and before anything is changed, so the difference covers
        // the filling and the save and nothing that came earlier.
        const QVariantMap before = shop.pathAndConfignf();
        // This has to give the two payment lists a selection as well; with either left empty the
        // save would be refused and no column would change.
        fillEveryBoundControl(form);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(changedColumns(before, shop.pathAndConfignf()), expected);
    }

    // A shop's database belongs to the suite: its terminals connect with a
    // role that may read and write but owns no table. The screen loads and
    // saves through it, and the tables keep their columns.
    void roleThatOwnsNoTableLoadsAndSaves()
    {
        Shop shop(Engine::Postgres);
        shop.addCashAndExchange();
        shop.addConfignf(false);
        const auto role = createShopRole(shop.terminal.pgDatabase());
        // Lists every column of the current schema as "table.column" in a fixed order, so that one
        // comparison shows a table or column added, dropped or renamed.
        auto layout = [&] {
            QSqlQuery q = shop.dm().dbdadosbd.run(
                "select table_name || '.' || column_name from information_schema.columns "
                "where table_schema = current_schema() order by 1");
            QStringList out;
            while (q.next())
                out << q.value(0).toString();
            return out;
        };
        const QStringList before = layout();
        // The new user and password count only from the next connection, so conectabd() has to
        // follow. The layout before was read ahead of this, through the shop's first connection.
        shop.terminal.setPath({{"user", role.user}, {"pw", role.password}});
        const bool connected = shop.dm().conectabd();
        // The outcomes are kept in variables and checked at the end, because a failing QVERIFY
        // returns from the test at once and the role would then not be dropped.
        bool saved = false;
        if (connected) {
            // The form lives in this inner block so that it is gone before the connection is
            // closed and the role dropped.
            Tfrmterminal form;
            QVERIFY(showRead(form));
            choosePayments(form);
            child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
            click(form, "btsalvar");
            saved = form.result() == QDialog::Accepted;
        }
        // PostgreSQL lists in information_schema only the columns the connected user has some
        // access to. Read after the reconnection, an equal list therefore also says that the role
        // reaches every table the first user saw.
        const QStringList after = layout();
        const QVariantMap confignf = shop.confignf();
        shop.dm().dbdadosbd.close();
        dropPgRole(role.user, shop.terminal.pgDatabase());
        QVERIFY(connected);
        QVERIFY2(saved && shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QVERIFY(confignf.value("ta_lancar_turno_detalhado").toBool());
        QCOMPARE(after, before);
    }

    // A database of an older release lacks a column the screen needs: the
    // screen says which and how to add it, and its save writes nothing.
    void missingColumnIsSaidAndNothingIsWritten_data()
    {
        addEngineRows();
    }

    // The column is taken away before the screen opens. Opening must name it and the command that
    // adds it, and a later save must fail as a whole, leaving both the record and the term files
    // as they were.
    void missingColumnIsSaidAndNothingIsWritten()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.addCashAndExchange();
        shop.systemSql("alter table confignf drop column TA_Lancar_Turno_detalhado");
        shop.terminal.setPath({{"idpdv1", "ANTES"}});
        // Connects again after the column was dropped, so the screen works on a connection opened
        // on the changed database.
        QVERIFY(shop.dm().conectabd());
        Tfrmterminal form;
        QVERIFY(showRead(form));
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY2(shop.ui.alerts[0].message.contains("confignf.TA_Lancar_Turno_detalhado"), qPrintable(shop.ui.alerts[0].message));
        QVERIFY(shop.ui.alerts[0].message.contains("configsistema-admin atualizar"));
        // With the methods chosen, the missing column is the only thing left that can stop the
        // save. Otherwise the payment alert would stop it first and the test would prove nothing
        // about the column.
        choosePayments(form);
        child<QLineEdit>(form, "edtid1")->setText("DEPOIS");
        click(form, "btsalvar");
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY(form.result() != QDialog::Accepted);
        // The identifier belongs to `path`, which still has all its columns. That it keeps "ANTES"
        // shows that the refusal covers both tables and not just confignf.
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("ANTES"));
        QVERIFY(!QFile::exists(shop.localFile("termo.txt")));
    }

    // A shop whose confignf has no record yet keeps the switch all the same.
    void switchKeptWithoutConfignfRecord()
    {
        // addConfignf is left out on purpose: confignf is empty when the screen opens, so an
        // update alone would change no record and the switch would be lost. One record is expected
        // after the save.
        Shop shop(Engine::Sqlite);
        shop.addCashAndExchange();
        Tfrmterminal form;
        QVERIFY(showRead(form));
        choosePayments(form);
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QVERIFY(confignf.value("ta_lancar_turno_detalhado").toBool());
    }

    // Each row gives the methods of the shop, the two stored names, the index each list must then
    // show, and what a save stores. Index -1 means nothing is selected, and any row with a -1
    // expects the save to be refused.
    void paymentLists_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("formas"); // descricao:evento, in insertion order
        QTest::addColumn<QString>("troco");
        QTest::addColumn<QString>("troca");
        QTest::addColumn<int>("trocoIndex");
        QTest::addColumn<int>("trocaIndex");
        QTest::addColumn<QString>("savedTroco"); // empty: the save is refused

        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            // The engine's name goes in front of each row name, so the same case on two engines
            // can be told apart in the results.
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "change method matches nothing")
                << e << QStringList{"Dinheiro:0", "Troca:6"} << "PIX" << "Troca" << -1 << 0 << "";
            QTest::newRow(n + "exchange method matches nothing")
                << e << QStringList{"Dinheiro:0", "Troca:6"} << "Dinheiro" << "Vale" << 0 << -1 << "";
            QTest::newRow(n + "method of another event")
                << e << QStringList{"Cartão:3", "Dinheiro:0", "Troca:6"} << "Cartão" << "Troca" << -1 << 0 << "";
            QTest::newRow(n + "no method of event 0")
                << e << QStringList{"Troca:6"} << "Dinheiro" << "Troca" << -1 << 0 << "";
            QTest::newRow(n + "no method of event 6")
                << e << QStringList{"Dinheiro:0"} << "Dinheiro" << "Troca" << 0 << -1 << "";
            // The change list is "Dinheiro", "DINHEIRO", with "Troca" in the other list. The
            // stored "dinheiro" matches both when case is ignored, and index 1 is expected. The
            // save then writes "DINHEIRO", the spelling of that item.
            QTest::newRow(n + "two methods differing in case, the later wins")
                << e << QStringList{"Dinheiro:0", "Troca:6", "DINHEIRO:0"} << "dinheiro" << "TROCA" << 1 << 0
                << "DINHEIRO";
        }
    }

    void paymentLists()
    {
        QFETCH(Engine, engine);
        QFETCH(QStringList, formas);
        QFETCH(QString, troco);
        QFETCH(QString, troca);
        QFETCH(int, trocoIndex);
        QFETCH(int, trocaIndex);
        QFETCH(QString, savedTroco);

        Shop shop(engine);
        // Splits at the colon: "Cartão:3" becomes the name "Cartão" and event 3. A method name in
        // the rows must therefore not contain a colon.
        for (const QString& f : formas)
            shop.addForma(f.section(':', 0, 0), f.section(':', 1).toInt());
        shop.addConfignf(false);
        shop.terminal.setPath({{"TA_formatroco", troco}, {"TA_formatroca", troca}});
        shop.putTermText("termo.txt", "antigo\r\n");
        // Both snapshots are taken after the shop is filled and before the screen opens, so they
        // also catch a write made by merely opening it.
        const QVariantMap pathBefore = shop.path();
        const QStringList filesBefore = shop.documentFiles();

        Tfrmterminal form;
        QVERIFY(showRead(form));
        QCOMPARE(child<QComboBox>(form, "cbformatroco")->currentIndex(), trocoIndex);
        QCOMPARE(child<QComboBox>(form, "cbformatroca")->currentIndex(), trocaIndex);
        // These lists are editable and could display a stored name that matches no method. The
        // text must be empty as well, so the operator sees that a choice is missing.
        if (trocoIndex < 0)
            QVERIFY(child<QComboBox>(form, "cbformatroco")->currentText().isEmpty());
        // One change goes to `path` and one to confignf, so a refused save that had already
        // written either table would be noticed.
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        click(form, "btsalvar");

        // The empty string doubles as the mark for a refused save. It is also used in the rows
        // where the change method was found and only the exchange method is missing.
        if (savedTroco.isEmpty()) {
            QCOMPARE(shop.ui.beeps, 1);
            QCOMPARE(shop.ui.alerts.size(), 1);
            QCOMPARE(shop.ui.alerts[0].message, paymentAlert);
            QCOMPARE(shop.ui.alerts[0].kind, 0);
            QVERIFY(form.isVisible());
            QCOMPARE(shop.path(), pathBefore);
            QVERIFY(!shop.confignf().value("ta_lancar_turno_detalhado").toBool());
            QCOMPARE(shop.documentFiles(), filesBefore);
            QCOMPARE(shop.routeText("termo.txt"), QString("antigo\r\n"));
            // The operator's typing stays after the alert.
            QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("NOVO"));
        } else {
            QVERIFY(shop.ui.alerts.isEmpty());
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(shop.pathValue("TA_formatroco").toString(), savedTroco);
        }
    }

    // Follows one typed value and one picked folder through the folder picker, a refused save and
    // a good save. Neither may reload the screen from the record, or the values would be lost.
    void typedValuesStayAfterPickerAndAlert()
    {
        Shop shop(Engine::Sqlite);
        shop.addCashAndExchange();
        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        // The picker may give a folder longer than the 20 characters typed here.
        const QString folder = "/opt/integracoes/tef/pay-go/entrada-e-saida";
        // The answer is queued before the click, since the picker is asked while the click is
        // being handled. The path has 43 characters; cut to the 20 that may be typed it would end
        // at "/opt/integracoes/tef".
        shop.ui.folderAnswers.enqueue(folder);
        click(form, "btbuscapastatef");
        QCOMPARE(child<QLineEdit>(form, "edtpastatef")->text(), folder);
        QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("NOVO"));

        click(form, "btsalvar");
        // No method has been chosen yet, so the save is refused. Comparing the whole list also
        // shows that picking the folder raised no alert.
        QCOMPARE(shop.ui.alertMessages(), QStringList{paymentAlert});
        QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("NOVO"));
        QCOMPARE(child<QLineEdit>(form, "edtpastatef")->text(), folder);

        choosePayments(form);
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("NOVO"));
        QCOMPARE(shop.pathValue("TEF_Pasta_Integrar").toString(), folder);
    }

    // Leaving writes nothing: not the record, not the switch, not a file.
    void leavingLeavesEverythingUntouched_data()
    {
        // The "how" column names the control used to leave: btvolta is clicked, and the two edits
        // receive Esc. Three ways on two engines make six rows.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("how");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (const char* how : {"btvolta", "edtid1", "edtpastatef"})
                QTest::newRow(qPrintable(engineName(e) + ": " + how)) << e << QString(how);
    }

    // Changes something bound for each place the save writes to, leaves, and compares the record,
    // the switch and the files with what they were.
    void leavingLeavesEverythingUntouched()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, how);
        Shop shop(engine);
        shop.addCashAndExchange();
        shop.addConfignf(false);
        // The stored methods match the shop's, so a save would not be refused here. Were they
        // missing, a save started by mistake would stop at the payment alert and the untouched
        // record would prove nothing.
        shop.terminal.setPath({{"idpdv1", "ANTES"}, {"TA_formatroco", "Dinheiro"}, {"TA_formatroca", "Troca"}});
        shop.putTermText("termo.txt", "antigo\r\n");
        const QVariantMap pathBefore = shop.path();
        const QVariantMap confignfBefore = shop.confignf();
        const QStringList filesBefore = shop.documentFiles();

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("DEPOIS");
        child<QCheckBox>(form, "cbprevenda")->setChecked(true);
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        child<QPlainTextEdit>(form, "edttermo")->setPlainText("novo");
        // Asked first: the operator drops what was typed.
        shop.ui.alertAnswers.clear();
        shop.ui.alertAnswers << true;
        if (how == "btvolta")
            click(form, "btvolta");
        else
            QTest::keyClick(form.findChild<QLineEdit*>(how), Qt::Key_Escape);

        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY(shop.ui.alerts[0].message.startsWith(QStringLiteral("Descartar as alterações?")));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(shop.path(), pathBefore);
        QCOMPARE(shop.confignf(), confignfBefore);
        QCOMPARE(shop.documentFiles(), filesBefore);
        QCOMPARE(shop.routeText("termo.txt"), QString("antigo\r\n"));
        // There is a service only when the database is on a server. There, no entry containing
        // "ENVIO" may be left among its documents after leaving.
        if (shop.service)
            for (const QString& d : shop.service->documents())
                QVERIFY2(!d.contains("ENVIO"), qPrintable(d));
    }

    // A missing documents folder is found before the first write when it
    // holds the only copy (data folder); with the database on a server the
    // texts go to the service and this computer keeps no copy.
    void missingDocumentsFolder_data()
    {
        addEngineRows();
    }

    // Makes the same changes on both engines without the documents folder and expects opposite
    // results: the data folder refuses everything, while the server setup saves everything.
    void missingDocumentsFolder()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.addCashAndExchange();
        shop.addConfignf(false);
        termFilesOnTheServer(shop);
        // rmdir() removes only an empty folder, so this has to come before any text is written
        // locally. The result is checked because the test means nothing while the folder is still
        // there.
        QVERIFY(QDir(shop.terminal.dataFolder()).rmdir("documentos"));
        const QVariantMap pathBefore = shop.path();

        Tfrmterminal form;
        QVERIFY(showRead(form));
        choosePayments(form);
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        child<QPlainTextEdit>(form, "edttermo")->setPlainText("Prometo pagar");
        click(form, "btsalvar");

        QVERIFY(!QFileInfo::exists(shop.localFile("termo.txt")));
        // The folder would hold the only copy of the texts, so the save stops before its first
        // write. The record and the switch keep their values, the error names the folder, and the
        // screen stays open with what was typed.
        if (engine == Engine::Sqlite) {
            QVERIFY(shop.documentFiles().isEmpty());
            QCOMPARE(shop.ui.errors.size(), 1);
            QVERIFY2(shop.ui.errors[0].contains("documentos"), qPrintable(shop.ui.errors[0]));
            QVERIFY(form.isVisible());
            QCOMPARE(shop.path(), pathBefore);
            QVERIFY(!shop.confignf().value("ta_lancar_turno_detalhado").toBool());
        } else {
            // The service holds the texts, so the missing folder is not even reported. The record,
            // the switch and the text on the route must all be saved, with no local file made.
            QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
            QVERIFY(!form.isVisible());
            QCOMPARE(shop.pathValue("idpdv1").toString(), QString("NOVO"));
            QVERIFY(shop.confignf().value("ta_lancar_turno_detalhado").toBool());
            QCOMPARE(shop.routeText("termo.txt"), QString("Prometo pagar\r\n"));
        }
    }

    // A term file that cannot be written is said; the file written before
    // it is whole and no partial file is left behind.
    void failingTermWriteLeavesNoPartialFile()
    {
        Shop shop(Engine::Sqlite);
        shop.addCashAndExchange();
        shop.putTermText("termo.txt", "antigo\r\n");

        Tfrmterminal form;
        QVERIFY(showRead(form));
        choosePayments(form);
        // A folder that has the name of the second term file makes writing that file fail,
        // whatever rights the test runs with. It is made after the reading has ended, so only the
        // save meets it.
        QVERIFY(QDir(shop.terminal.dataFolder()).mkpath("documentos/termo_orcamentos.txt"));
        // 2000 times 11 characters give 22000, long enough for a file cut short to differ clearly
        // from the expected one. With the line ending the stored text has 22002.
        child<QPlainTextEdit>(form, "edttermo")->setPlainText(QString("novo termo ").repeated(2000));
        click(form, "btsalvar");

        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY2(shop.ui.alerts[0].message.contains("termo_orcamentos.txt"), qPrintable(shop.ui.alerts[0].message));
        QVERIFY(form.isVisible());
        QCOMPARE(shop.localText("termo.txt"), QString("novo termo ").repeated(2000) + "\r\n");
        // The two names must be the whole content of the folder, so a leftover file under any
        // other name fails here. The second name is the folder made above, which the failed write
        // must leave as it is.
        QCOMPARE(shop.documentFiles(), QStringList({"termo.txt", "termo_orcamentos.txt"}));
        QVERIFY(QFileInfo(shop.localFile("termo_orcamentos.txt")).isDir());
    }

    // Stored modes 1 to 4 are list indexes 0 to 3, so storedAfter is chosen plus 1: in "Auto to
    // Imprimir" a stored 1 shows index 0, choosing index 3 stores 4. No selection, -1, is stored
    // as 0, which fits the same sum.
    void tefRoundTrip_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("storedAfter");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "none, kept") << e << "" << -1 << -1 << 0;
            QTest::newRow(n + "Auto to Imprimir") << e << "1" << 0 << 3 << 4;
            QTest::newRow(n + "Exibir no Pin Pad to Auto") << e << "2" << 1 << 0 << 1;
            QTest::newRow(n + "Exibir na tela to Exibir no Pin Pad") << e << "3" << 2 << 1 << 2;
            QTest::newRow(n + "Imprimir to Exibir na tela") << e << "4" << 3 << 2 << 3;
        }
    }

    // Opens the TEF screen from this one while typed values are still unsaved. Both screens save
    // to `path`, so the test checks that neither save writes over the other's columns.
    void tefRoundTrip()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(int, storedAfter);
        Shop shop(engine);
        shop.addCashAndExchange();
        shop.terminal.setPath({{"paygoqrcode", stored}, {"paygo_codEmpresa", "EMP1"}, {"idpdv1", "GUARDADO"}});

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NAO SALVO");
        // Only the change method is chosen. The exchange method stays open until choosePayments()
        // below, so the TEF screen is visited with this screen half filled.
        child<QComboBox>(form, "cbformatroco")->setCurrentIndex(0);

        // A failing check inside the handler returns from the handler only, not from the test.
        // This flag tells whether the TEF screen was opened at all.
        bool handled = false;
        // The handler has to be queued before the click, because the TEF screen is modal and is
        // worked while the click is still being handled.
        shop.ui.modalHandlers.enqueue([&](QDialog& tef) {
            handled = true;
            QCOMPARE(tef.windowTitle(), QString("Configurações TEF"));
            auto* qrcode = child<QComboBox>(tef, "cb_qrcode");
            QCOMPARE(qrcode->currentIndex(), shown);
            QCOMPARE(child<QLineEdit>(tef, "edtcodempresa")->text(), QString("EMP1"));
            qrcode->setCurrentIndex(chosen);
            QTest::keyClicks(child<QLineEdit>(tef, "edtportapinpad"), "com2");
            child<QCheckBox>(tef, "cb_paygo")->setChecked(true);
            click(tef, "btsalvar");
            QCOMPARE(tef.result(), int(QDialog::Accepted));
        });
        click(form, "btnconfigtef");
        QVERIFY(handled);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // Read before this screen is saved: the TEF screen writes its own columns when its own
        // save button is clicked.
        QCOMPARE(shop.pathValue("paygoqrcode").toInt(), storedAfter);
        // A port is this system's device name: kept as typed, not in capitals.
        QCOMPARE(shop.pathValue("paygo_portaPinPad").toString(), QString("com2"));
        QVERIFY(shop.pathValue("paygotef").toBool());

        // The TEF save wrote none of this screen's typed values, and back here
        // they are still shown, still unsaved.
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("GUARDADO"));
        QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("NAO SALVO"));
        QCOMPARE(child<QComboBox>(form, "cbformatroco")->currentIndex(), 0);
        QVERIFY(form.hasUnsavedChanges());

        // Saving here stores what was typed and keeps what the TEF screen stored.
        choosePayments(form);
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("NAO SALVO"));
        // This screen was loaded before the TEF screen changed the record. A save that wrote back
        // every column as first loaded would return the mode to the old one.
        QCOMPARE(shop.pathValue("paygoqrcode").toInt(), storedAfter);
        // A port is this system's device name: kept as typed, not in capitals.
        QCOMPARE(shop.pathValue("paygo_portaPinPad").toString(), QString("com2"));
    }

    // Tries Enter, then Esc with the question answered by staying, then the leave button with the
    // changes dropped. The record must be the same at the end.
    void tefCancelledStoresNothing()
    {
        Shop shop(Engine::Sqlite);
        shop.addCashAndExchange();
        shop.terminal.setPath({{"paygoqrcode", "2"}, {"paygo_Operador", "ANA"}});
        const QVariantMap before = shop.path();

        Tfrmterminal form;
        QVERIFY(showRead(form));
        shop.ui.modalHandlers.enqueue([&](QDialog& tef) {
            // The stored 2 shows index 1, so index 3 is a real change and leaving has something to
            // ask about.
            child<QComboBox>(tef, "cb_qrcode")->setCurrentIndex(3);
            auto* operador = child<QLineEdit>(tef, "edtoperador");
            operador->setText("BIA");
            // Enter has no action on this screen; Esc is its leave button,
            // which asks before dropping the changes.
            QTest::keyClick(operador, Qt::Key_Return);
            QVERIFY(tef.isVisible());
            shop.ui.alertAnswers.clear();
            // False means stay: the screen remains open and keeps "BIA". The next answer, true,
            // lets it close.
            shop.ui.alertAnswers << false;
            QTest::keyClick(operador, Qt::Key_Escape);
            QVERIFY(tef.isVisible());
            QCOMPARE(operador->text(), QString("BIA"));
            shop.ui.alertAnswers.clear();
            shop.ui.alertAnswers << true;
            click(tef, "btvolta");
            // Two questions in all, one for Esc and one for the button. Only the answers were
            // cleared in between, not the list of alerts, and Enter must have added none.
            QCOMPARE(shop.ui.alerts.size(), 2);
            QCOMPARE(tef.result(), int(QDialog::Rejected));
        });
        click(form, "btnconfigtef");
        // An empty queue shows that the TEF screen was really opened and its handler used;
        // otherwise the unchanged record would prove nothing.
        QVERIFY(shop.ui.modalHandlers.isEmpty());
        QCOMPARE(shop.path(), before);
    }

    // Moves through the identifier edits by keyboard alone. Return and Down go to the next control
    // and Up goes back, so the focus runs from edtid1 to edtid2, edtid3 and back to edtid2.
    void navigationKeys()
    {
        Shop shop(Engine::Sqlite);
        Tfrmterminal form;
        QVERIFY(showRead(form));
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* id1 = child<QLineEdit>(form, "edtid1");
        // Waits for the focus, which can arrive a little after the window becomes active. The
        // later moves are compared at once, as they happen while the key is handled.
        QTRY_COMPARE(QApplication::focusWidget(), id1);
        QTest::keyClick(id1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form, "edtid2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form, "edtid3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form, "edtid2"));
        // After the last identifier Return goes on to the term text, past the end of the row of
        // identifiers.
        QTest::keyClick(child<QLineEdit>(form, "edtid4"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(form, "edttermo"));
        // The focus colour follows the keyed edits only.
        QCOMPARE(child<QLineEdit>(form, "edtid1")->palette().color(QPalette::Base), QColor(0xF4, 0xF7, 0xFC));
        QCOMPARE(child<QLineEdit>(form, "edtln1")->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
        // The term texts have no keys of their own, yet Esc there is the leave button too.
        QTest::keyClick(child<QPlainTextEdit>(form, "edttermo"), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // As the form is never shown, nothing is read from a database: these are the texts, limits and
    // items the screen starts with.
    void controlsAsDocumented()
    {
        TestTerminal terminal;
        Tfrmterminal form;
        QCOMPARE(form.windowTitle(), QString("Configuração do terminal de atendimento"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("Configuração de terminal de atendimento e vendas"));
        // These are the limits before loading. Once the screen has been shown on a database,
        // edtid1 stops at 15 characters, the width of its column, as operatorSavesEverything
        // checks.
        const QList<QPair<const char*, int>> lengths{{"edtid1", 20}, {"edtid2", 20}, {"edtid3", 20}, {"edtid4", 20},
                                                     {"edtln1", 48}, {"edtln2", 48}, {"edtln3", 48}, {"edtln4", 48},
                                                     {"edtpastatef", 20}};
        for (const auto& [edit, length] : lengths)
            QCOMPARE(zop::screens::typingLimit(*child<QLineEdit>(form, edit)), length);
        // The two spaces before "ao" are part of the text and are compared too.
        QCOMPARE(child<QCheckBox>(form, "cbcupom")->text(),
                 QString("Imprimir o comprovante do pedido automaticamente  ao finalizar a operação"));
        QCOMPARE(child<QCheckBox>(form, "cblctofechamento")->text(),
                 QString("Lançar detalhadamente em caixa o fechamento do turno"));
        QCOMPARE(child<QPushButton>(form, "btnconfigtef")->text(), QString("Configs. TEF"));
        QCOMPARE(child<QPushButton>(form, "btbuscapastatef")->text(), QString("..."));
        QCOMPARE(child<QPushButton>(form, "btsalvar")->text(), QString("&Salvar"));
        QCOMPARE(child<QPushButton>(form, "btvolta")->text(), QString("ESC - Cancelar"));
        QCOMPARE(items(child<QComboBox>(form, "cbformaoperacao")), QStringList({"Balcão", "PDV"}));
        // The mode is a fixed choice of two, while the payment lists also accept typing.
        QVERIFY(!child<QComboBox>(form, "cbformaoperacao")->isEditable());
        QVERIFY(child<QComboBox>(form, "cbformatroco")->isEditable());
        QVERIFY(child<QComboBox>(form, "cbformatroca")->isEditable());
        // Each edit and list is named by the label beside it.
        const QList<QPair<const char*, const char*>> labels{
            {"edtid1", "1º Identificador"}, {"edtid4", "4º Identificador"},
            {"edttermo", "Termo de Compromisso para vendas a prazo"},
            {"edt_orcamentos", "Termo para Orçamentos"},
            {"cbformatroco", "Forma p/Troco/Sangria/Suprimento"}, {"cbformatroca", "Forma para troca"},
            {"cbformaoperacao", "Modo de operação"},
            {"edtpastatef", "Diretório / Pasta para integração com o módulo de TEF"}};
        for (const auto& [control, text] : labels) {
            QStringList found;
            for (auto* l : form.findChildren<QLabel*>())
                if (l->buddy() == form.findChild<QWidget*>(control))
                    found << l->text();
            QCOMPARE(found, QStringList{text});
        }
    }
};

#include "support/testmain.h"
// As the class is declared in this .cpp file, its .moc must be included here, after the class, for
// the Q_OBJECT code to be built.
QTEST_MAIN(TstFrmterminal)
#include "tst_frmterminal.moc"
