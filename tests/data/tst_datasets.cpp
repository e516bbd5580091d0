// Datasets and queries over real databases on both engines.
#include "common/errors.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTest>

using namespace zop;
using namespace zop::test;

// Exercises the dataset layer against a real database: edits and posts, display text, locating,
// filtering, linked tables, refused writes and error texts. Each _data slot supplies engine rows,
// and Qt Test runs the slot of the same name once per row; the local transaction test has no rows
// and runs once. Every test builds its own terminal, and those using the shop database call
// connectFresh first, as they count on empty tables and keys starting at 1. Written values are
// mostly checked after a close and open or by separate SQL, so they come from the database and not
// from the edit buffer.
class TestDatasets : public QObject {
    Q_OBJECT

    static int count(db::Database& d, const QString& table)
    {
        // A table name cannot be a bound value, so it is joined into the SQL; pass only fixed
        // names. Without a result row the answer is -1, which cannot be mistaken for an empty
        // table.
        QSqlQuery q = d.run(QStringLiteral("select count(*) from ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void emptyTableEditAddsTheFirstRecordOnce_data() { addEngineRows(); }
    void emptyTableEditAddsTheFirstRecordOnce()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& cfg = t.dm().tblconfignf;
        cfg.open();
        QVERIFY(cfg.isEmpty());
        QCOMPARE(cfg.fieldText(QStringLiteral("serie")), QString());
        // There is no record to change yet, so this edit has to end in an insert when posted.
        cfg.edit();
        cfg.setText(QStringLiteral("serie"), QStringLiteral("1"));
        cfg.post();
        cfg.close();
        cfg.open();
        cfg.edit();
        cfg.setBoolean(QStringLiteral("smtp_ssl"), true);
        cfg.post();
        // The second edit found the record of the first and updated it; a count of 2 would mean
        // that it had inserted again.
        QCOMPARE(count(t.dm().dbdadosbd, QStringLiteral("confignf")), 1);
        cfg.close();
        cfg.open();
        QCOMPARE(cfg.fieldText(QStringLiteral("serie")), QStringLiteral("1"));
        QCOMPARE(cfg.fieldText(QStringLiteral("smtp_ssl")), QStringLiteral("True"));
        QCOMPARE(cfg.fieldText(QStringLiteral("smtp_tls")), QString()); // never written
        // A null boolean is empty as text, not "False", yet counts as false when read as a
        // boolean.
        QVERIFY(!cfg.asBoolean(QStringLiteral("smtp_tls")));
    }

    void valuesTravelVerbatim_data() { addEngineRows(); }
    void valuesTravelVerbatim()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        // The quote would end an SQL literal and the rest would drop the table counted below; the
        // double quote and the ç check quoting and encoding too.
        const QString hostile = QStringLiteral("a'; drop table funcion; --\"ç");
        auto& f = t.dm().tblfunc;
        f.open();
        f.append();
        f.setText(QStringLiteral("nome"), hostile);
        f.setText(QStringLiteral("codenome"), QStringLiteral("X'Y"));
        f.post();
        // Read before the close: post has to bring the generated key back into the current record.
        QCOMPARE(f.fieldText(QStringLiteral("codigo")), QStringLiteral("1")); // the key just assigned
        f.close();
        f.open();
        QVERIFY(f.locate(QStringLiteral("codenome"), QStringLiteral("X'Y")));
        QCOMPARE(f.fieldText(QStringLiteral("nome")), hostile);
        QCOMPARE(count(t.dm().dbdadosbd, QStringLiteral("funcion")), 1);

        // The same through a query with bound values.
        auto& q = t.dm().qru;
        q.setSql(QStringLiteral("select nome from funcion where codenome = ?"));
        q.addBindValue(QStringLiteral("X'Y"));
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.fieldText(QStringLiteral("nome")), hostile);
    }

    void textIsCutAndPaddedOnBothEngines_data() { addEngineRows(); }
    void textIsCutAndPaddedOnBothEngines()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& cfg = t.dm().tblconfignf;
        cfg.open();
        cfg.edit();
        cfg.setText(QStringLiteral("cst"), QStringLiteral("12345"));       // string(3)
        cfg.setText(QStringLiteral("smtp_porta"), QStringLiteral("587")); // string(10), fixed
        cfg.setFloat(QStringLiteral("pGLP"), 12.5);
        cfg.post();
        cfg.close();
        cfg.open();
        // The cut keeps the leading characters, and the fixed field is filled on the right: 3
        // digits plus 7 spaces make 10. SQLite does not enforce declared lengths, so equal results
        // cannot be left to the database.
        QCOMPARE(cfg.fieldText(QStringLiteral("cst")), QStringLiteral("123"));
        QCOMPARE(cfg.fieldText(QStringLiteral("smtp_porta")), QStringLiteral("587       "));
        // Money display text of the percentages; a null one shows 0,00.
        QCOMPARE(cfg.fieldText(QStringLiteral("pGLP")), QStringLiteral("         12,50"));
        QCOMPARE(cfg.fieldText(QStringLiteral("pGNn")), QStringLiteral("          0,00"));
        // The number itself is untouched by the display text, which is right-aligned to 14
        // characters with a decimal comma.
        QCOMPARE(cfg.asFloat(QStringLiteral("pGLP")), 12.5);
    }

    void navigationLocateAndFilter_data() { addEngineRows(); }
    void navigationLocateAndFilter()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& d = t.dm().dbdadosbd;
        // Two descriptions differ only in case and share evento 0, so the checks below can tell a
        // case-sensitive match from a loose one.
        for (auto [desc, ev] : {std::pair{"DINHEIRO", 0}, std::pair{"TROCA", 6}, std::pair{"dinheiro", 0}})
            d.run(QStringLiteral("insert into formas (descricao, evento) values (?, ?)"), {QString::fromLatin1(desc), ev});
        auto& q = t.dm().qrformas;
        q.open();
        QStringList order;
        for (q.first(); !q.eof(); q.next())
            order << q.fieldText(QStringLiteral("descricao")) + QLatin1Char('/') + q.fieldText(QStringLiteral("evento"));
        // This is insertion order and also plain character order; a sort that ignores case would
        // put the two dinheiro records side by side.
        QCOMPARE(order, QStringList({"DINHEIRO/0", "TROCA/6", "dinheiro/0"}));

        // A table dataset with a filter, switched on and off.
        db::TableDataset formas(d, db::tableDef(u"formas"));
        formas.open();
        QCOMPARE(formas.recordCount(), 3);
        QVERIFY(formas.locate(QStringLiteral("descricao"), QStringLiteral("dinheiro")));
        QCOMPARE(formas.fieldText(QStringLiteral("codigo")), QStringLiteral("3"));
        QVERIFY(!formas.locate(QStringLiteral("descricao"), QStringLiteral("Dinheiro"))); // case-sensitive
        // The second condition drops DINHEIRO and the first drops TROCA, which leaves one record.
        // Setting the text and switching it on are separate steps.
        formas.setFilter(QStringLiteral("evento = 0 and descricao <> 'DINHEIRO'"));
        formas.setFiltered(true);
        QCOMPARE(formas.recordCount(), 1);
        QCOMPARE(formas.fieldText(QStringLiteral("descricao")), QStringLiteral("dinheiro"));
        formas.setFiltered(false);
        QCOMPARE(formas.recordCount(), 3);
        // The filter is switched off here, so the refusal has to come from setting the text, not
        // from applying it.
        QVERIFY_THROWS_EXCEPTION(Error, formas.setFilter(QStringLiteral("evento = 0; delete")));
    }

    void labelElementsFollowTheirLayout_data() { addEngineRows(); }
    void labelElementsFollowTheirLayout()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& d = t.dm().dbdadosbd;
        d.run(QStringLiteral("insert into etiquetas (descricao) values ('A')"));
        d.run(QStringLiteral("insert into etiquetas (descricao) values ('B')"));
        d.run(QStringLiteral("insert into etiq2 (dado_fonte, descricao, dado, DataType) values (1, 'Preço', 'preco', 2)"));
        // Both elements carry numero 2, the second layout. The first points at the etiq2 record
        // just added; the second has codes without a description and no field at all.
        d.run(QStringLiteral("insert into etiq1 (numero, operacao, dado_fonte, dado_campo) values (2, 1, 1, 1)"));
        d.run(QStringLiteral("insert into etiq1 (numero, operacao, dado_fonte) values (2, 5, 9)"));

        auto& layouts = t.dm().tbletiquetas;
        auto& elements = t.dm().tbletiq1;
        layouts.open();
        elements.open();
        QVERIFY(elements.isEmpty()); // layout A has none
        // Only the layouts move; the elements follow without being reopened.
        layouts.next();
        QCOMPARE(elements.recordCount(), 2);
        // These texts are not columns filled by the inserts above: they are derived from the
        // element's codes, and the last two come from the etiq2 record.
        QCOMPARE(elements.fieldText(QStringLiteral("desc_operacao")), QStringLiteral("Código de barras"));
        QCOMPARE(elements.fieldText(QStringLiteral("desc_fonte")), QStringLiteral("Cadastro de produtos"));
        QCOMPARE(elements.fieldText(QStringLiteral("dado_nome_campo")), QStringLiteral("preco"));
        QCOMPARE(elements.fieldText(QStringLiteral("dado_DataType")), QStringLiteral("2"));
        elements.next();
        // Codes without a match give empty text instead of an error, so the element stays
        // readable.
        QCOMPARE(elements.fieldText(QStringLiteral("desc_operacao")), QString()); // code 5
        QCOMPARE(elements.fieldText(QStringLiteral("desc_fonte")), QString());
        QCOMPARE(elements.fieldText(QStringLiteral("dado_nome_campo")), QString());

        // A new element gets the current layout's number.
        elements.append();
        elements.setInteger(QStringLiteral("operacao"), 0);
        elements.post();
        QCOMPARE(elements.fieldText(QStringLiteral("numero")), QStringLiteral("2"));
        layouts.first();
        QVERIFY(elements.isEmpty());
    }

    // A column the shop's database lacks reads as empty and is never
    // written: the write names it and how to add it.
    void missingColumnReadsEmptyAndRefusesWrites_data() { addEngineRows(); }
    void missingColumnReadsEmptyAndRefusesWrites()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& d = t.dm().dbdadosbd;
        d.run(QStringLiteral("insert into sistema (codigo, razao) values (1, 'Loja')"));
        d.run(QStringLiteral("alter table sistema drop column balanca_mascara_leitura"));
        // The column was dropped after the first connection, so the terminal connects again before
        // the dataset is opened.
        QVERIFY(t.dm().conectabd());
        auto& s = t.dm().tblsistema;
        s.open();
        QCOMPARE(s.recordCount(), 1);
        QCOMPARE(s.fieldText(QStringLiteral("razao")), QStringLiteral("Loja"));
        QCOMPARE(s.fieldText(QStringLiteral("balanca_mascara_leitura")), QString());
        s.edit();
        try {
            // The refusal is expected as soon as the value is set, before any post. The record is
            // still being edited afterwards, hence the cancel at the end.
            s.setText(QStringLiteral("balanca_mascara_leitura"), QStringLiteral("2CCCCCCPPPPPP"));
            QFAIL("a missing column was written");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains("sistema.balanca_mascara_leitura") && e.text().contains("atualizar"), qPrintable(e.text()));
        }
        s.cancel();
    }

    // On PostgreSQL a record without a key of its own is found by its row id
    // and the digest of what was read: another terminal's change in between
    // is noticed instead of overwritten, and our own writes keep working.
    void changedRecordIsNoticed_data() { addEngineRows(); }
    void changedRecordIsNoticed()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& d = t.dm().dbdadosbd;
        d.run(QStringLiteral("insert into confignf (obs1) values ('A')"));
        auto& cfg = t.dm().tblconfignf;
        cfg.open();
        // Two posts without reopening. In PostgreSQL an update gives the row a new row id, so the
        // second post works only if the first one refreshed what the dataset remembers.
        for (const char* text : {"B", "C"}) {
            cfg.edit();
            cfg.setText(QStringLiteral("obs1"), QLatin1String(text));
            cfg.post();
        }
        QSqlQuery q = d.run(QStringLiteral("select obs1 from confignf"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("C"));
        // Runs past the dataset, as another terminal would, and touches obs2 while the edit below
        // sets obs1: a change in a different column must be noticed too.
        d.run(QStringLiteral("update confignf set obs2 = 'OUTRO TERMINAL'"));
        cfg.edit();
        cfg.setText(QStringLiteral("obs1"), QStringLiteral("D"));
        if (engine == Engine::Postgres) {
            QVERIFY_THROWS_EXCEPTION(Error, cfg.post());
            // The refused post leaves the edit open; cancel drops it.
            cfg.cancel();
        } else {
            cfg.post(); // SQLite's rowid does not change with the record
        }
    }

    // Uses the terminal's local database, which is an SQLite file whatever the shop's engine, so
    // it needs neither engine rows nor connectFresh.
    void localTransactionCommits()
    {
        ScriptedUi ui;
        TestTerminal t;
        auto& d = t.dm().dbdados;
        d.startTransaction();
        t.dm().tblpath.open();
        t.dm().tblpath.edit();
        t.dm().tblpath.setText(QStringLiteral("dados"), QStringLiteral("/srv/dados"));
        t.dm().tblpath.post();
        d.commitForced();

        // Seen by a second connection to the same file.
        db::Database other(QStringLiteral("other"));
        // Reading back through the first connection would show the value even without a commit; a
        // separate one sees only what was committed.
        other.openSqlite(t.workingFolder() + QStringLiteral("/terminal.db"));
        QSqlQuery q = other.run(QStringLiteral("select dados from path"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("/srv/dados"));
    }

    void refusedStatementThrowsItsText_data() { addEngineRows(); }
    void refusedStatementThrowsItsText()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        try {
            // The engine may refuse at any of these calls, so all are inside the try. Only the
            // table name is compared, because each engine words its message differently.
            t.dm().qru.setSql(QStringLiteral("update nao_existe set a = ?"));
            t.dm().qru.addBindValue(1);
            t.dm().qru.execute();
            QFAIL("no error");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(QLatin1String("nao_existe")), qPrintable(e.text()));
        }
    }
};

#include "support/testmain.h"
// Starts a QCoreApplication, so no display is needed. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDatasets)
#include "tst_datasets.moc"
