// Where binders write: a shop-wide table through one bound update statement,
// several stores in order with every value checked first, one transaction
// across a step, and a record kept in a file. Both engines.
#include "common/errors.h"
#include "data/memoryrecord.h"
#include "screens/framework/save.h"
#include "screens/framework/store.h"
#include "support/shop.h"

#include <QLineEdit>
#include <QTest>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

// One edit per field, named after it.
struct StoresForm {
    QWidget widget;
    QLineEdit* edit(const char* name)
    {
        auto* e = widget.findChild<QLineEdit*>(QLatin1String(name));
        if (!e) {
            e = new QLineEdit(&widget);
            e->setObjectName(QLatin1String(name));
        }
        return e;
    }
};

int rows(Shop& shop, const QString& table)
{
    return shop.record(shop.dm().dbdadosbd, table).value("#rows").toInt();
}

const db::TableDef fileLayout{"arquivo", db::Scope::File, {{"Tentativas", db::FieldType::Integer}, {"Nome", db::FieldType::String, 20}}};

} // namespace

class TstStores : public QObject {
    Q_OBJECT

private slots:
    void updateWritesEveryRecordWithBoundValues_data() { addEngineRows(); }

    // A quote, a semicolon and SQL in a text are stored as typed, because
    // the value is bound, never spliced into the statement.
    void updateWritesEveryRecordWithBoundValues()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.addConfignf(false);
        StoresForm form;
        const QString hostile = "D'AGUA'; delete from confignf; --";
        form.edit("obs1")->setText(hostile);
        form.edit("NFE_Serie")->setText("7");
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        Binder binder(form.widget, confignf,
                      {{"obs1", "obs1", Rule::Text}, {"NFE_Serie", "NFE_Serie", Rule::WholeNumber}});
        saveInOrder({{{&binder}}});
        const QVariantMap stored = shop.confignf();
        QCOMPARE(stored.value("#rows").toInt(), 1);
        QCOMPARE(stored.value("obs1").toString(), hostile);
        QCOMPARE(stored.value("nfe_serie").toInt(), 7);
        QVERIFY(!stored.value("ta_lancar_turno_detalhado").toBool());
        // The store reads the stored record again at the next load.
        form.edit("obs1")->clear();
        binder.load();
        QCOMPARE(form.edit("obs1")->text(), hostile);
    }

    void updateOnAnEmptyTable_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("insert");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            QTest::addRow("%s, nothing", qPrintable(engineName(e))) << e << false;
            QTest::addRow("%s, insert", qPrintable(engineName(e))) << e << true;
        }
    }

    // Whether an update that found no record inserts one is the binding's choice.
    void updateOnAnEmptyTable()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, insert);
        Shop shop(engine);
        StoresForm form;
        form.edit("obs1")->setText("PRIMEIRA");
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, insert ? WhenNoRecord::Insert : WhenNoRecord::Nothing);
        Binder binder(form.widget, confignf, {{"obs1", "obs1", Rule::Text}});
        saveInOrder({{{&binder}}});
        QCOMPARE(rows(shop, "confignf"), insert ? 1 : 0);
        if (insert)
            QCOMPARE(shop.confignf().value("obs1").toString(), QString("PRIMEIRA"));
    }

    void laterBadValueWritesNothing_data() { addEngineRows(); }

    // A value of the last step that cannot be converted stops the save
    // before the first step writes.
    void laterBadValueWritesNothing()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.addConfignf(false);
        shop.terminal.setPath({{"idpdv1", "ANTES"}});
        StoresForm form;
        form.edit("idpdv1")->setText("DEPOIS");
        form.edit("NFE_Serie")->setText("1a");
        DatasetStore path(shop.dm().tblpath);
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        Binder terminal(form.widget, path, {{"idpdv1", "idpdv1", Rule::Text}});
        Binder shopWide(form.widget, confignf, {{"NFE_Serie", "NFE_Serie", Rule::WholeNumber}});
        QVERIFY_THROWS_EXCEPTION(Error, saveInOrder({{{&terminal}}, {{&shopWide}}}));
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("ANTES"));
    }

    void failedStepRollsBackItsTransaction_data() { addEngineRows(); }

    // The counter and the shop's record go in one transaction: when the
    // second statement is refused, the first is undone too, and the next
    // load shows what is stored.
    void failedStepRollsBackItsTransaction()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.systemSql("insert into sistema (nf) values (10)");
        shop.addConfignf(false);
        StoresForm form;
        form.edit("nf")->setText("11");
        form.edit("obs1")->setText("NOVA");
        StatementStore sistema(shop.dm().tblsistema, shop.dm().qru, WhenNoRecord::Nothing);
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        Binder counter(form.widget, sistema, {{"nf", "nf", Rule::WholeNumber}});
        Binder defaults(form.widget, confignf, {{"obs1", "obs1", Rule::Text}});
        counter.load();
        shop.systemSql("alter table confignf rename to confignf_fora");
        QVERIFY_THROWS_EXCEPTION(Error, saveInOrder({{{&counter, &defaults}, &shop.dm().dbdadosbd}}));
        shop.systemSql("alter table confignf_fora rename to confignf");
        QCOMPARE(shop.record(shop.dm().dbdadosbd, "sistema").value("nf").toInt(), 10);
        form.edit("nf")->clear();
        counter.load();
        QCOMPARE(form.edit("nf")->text(), QString("10"));
    }

    void concurrentChangeAsksBeforeOverwriting_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("overwrite");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            QTest::addRow("%s, overwrite", qPrintable(engineName(e))) << e << true;
            QTest::addRow("%s, see what is stored", qPrintable(engineName(e))) << e << false;
        }
    }

    // Another terminal changed a column this screen shows after it loaded:
    // the save asks first, and writes nothing unless told to overwrite.
    void concurrentChangeAsksBeforeOverwriting()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, overwrite);
        Shop shop(engine);
        shop.addConfignf(false);
        StoresForm form;
        form.edit("obs1");
        form.edit("obs2");
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        Binder binder(form.widget, confignf, {{"obs1", "obs1", Rule::Text}, {"obs2", "obs2", Rule::Text}});
        binder.load();
        form.edit("obs1")->setText("DESTE TERMINAL");
        // The other terminal, through its own connection.
        shop.systemSql("update confignf set obs2 = 'DO OUTRO'");

        shop.ui.alertAnswers.enqueue(overwrite);
        if (overwrite) {
            saveInOrder({{{&binder}}});
        } else {
            QVERIFY_THROWS_EXCEPTION(Cancelled, saveInOrder({{{&binder}}}));
        }
        QCOMPARE(shop.ui.alerts.size(), 1);
        QCOMPARE(shop.ui.alerts[0].kind, 1);
        QVERIFY2(shop.ui.alerts[0].message.contains("confignf.obs2"), qPrintable(shop.ui.alerts[0].message));
        QVERIFY(!shop.ui.alerts[0].message.contains("confignf.obs1"));
        const QVariantMap stored = shop.confignf();
        QCOMPARE(stored.value("obs1").toString(), overwrite ? QString("DESTE TERMINAL") : QString());
        QCOMPARE(stored.value("obs2").toString(), overwrite ? QString() : QString("DO OUTRO"));

        // What this screen wrote is what it shows: saving again asks nothing.
        if (!overwrite)
            binder.load();
        form.edit("obs1")->setText("DE NOVO");
        saveInOrder({{{&binder}}});
        QCOMPARE(shop.ui.alerts.size(), 1);
        QCOMPARE(shop.confignf().value("obs1").toString(), QString("DE NOVO"));
    }

    void appendingStoreAddsARecordEachWrite_data() { addEngineRows(); }

    // Switched to appending, each write adds a record that becomes the
    // current one; switched back, the next write changes that record.
    void appendingStoreAddsARecordEachWrite()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        shop.systemSql("insert into etiquetas (descricao) values ('GONDOLA')");
        auto& layouts = shop.dm().tbletiquetas;
        StoresForm form;
        DatasetStore store(layouts);
        Binder binder(form.widget, store, {{"descricao", "descricao", Rule::Text}});
        store.reopen();
        store.setAppending(true);
        form.edit("descricao")->setText("PRATELEIRA");
        saveInOrder({{{&binder}}});
        const QString added = layouts.fieldText("codigo");
        QVERIFY(!added.isEmpty());
        form.edit("descricao")->setText("BALCAO");
        saveInOrder({{{&binder}}});
        QVERIFY(layouts.fieldText("codigo") != added);
        store.setAppending(false);
        form.edit("descricao")->setText("BALCAO 2");
        saveInOrder({{{&binder}}});
        QSqlQuery q = shop.dm().dbdadosbd.run("select descricao from etiquetas order by codigo");
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString();
        QCOMPARE(stored, (QStringList{"GONDOLA", "PRATELEIRA", "BALCAO 2"}));
    }

    // A record kept in a file changes only once the file took it.
    void memoryStoreKeepsTheRecordWhenTheFileRefuses()
    {
        db::MemoryRecord record(fileLayout);
        record.setValue("Tentativas", 5);
        bool refuse = true;
        QList<QVariant> written;
        MemoryStore store(record, [&](const db::MemoryRecord& next) {
            if (refuse)
                throw Error("disco cheio");
            written << next.fieldValue("Tentativas");
        });
        StoresForm form;
        form.edit("Tentativas")->setText("9");
        form.edit("Nome")->setText("X");
        Binder binder(form.widget, store, {{"Tentativas", "Tentativas", Rule::WholeNumber}, {"Nome", "Nome", Rule::Text}});
        QVERIFY_THROWS_EXCEPTION(Error, saveInOrder({{{&binder}}}));
        QCOMPARE(record.fieldValue("Tentativas").toInt(), 5);
        QVERIFY(record.isNull("Nome"));
        refuse = false;
        saveInOrder({{{&binder}}});
        QCOMPARE(written, QList<QVariant>{9});
        QCOMPARE(record.fieldText("Tentativas"), QString("9"));
        QCOMPARE(record.fieldText("Nome"), QString("X"));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstStores)
#include "tst_stores.moc"
