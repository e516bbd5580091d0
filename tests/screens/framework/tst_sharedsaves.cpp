// Saves of the shop's shared records on a database server that other
// terminals write at the same moment, and whose connection may have been
// cut (a restarted server) since the screen loaded.
#include "common/errors.h"
#include "screens/framework/save.h"
#include "screens/framework/store.h"
#include "support/shop.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QLineEdit>
#include <QSemaphore>
#include <QSqlError>
#include <QTest>
#include <QThread>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

enum class StoreKind { Statement, Dataset };

// The store a screen writes a shop-wide record through.
std::unique_ptr<DatasetBackedStore> storeOf(StoreKind kind, Shop& shop, db::TableDataset& table)
{
    if (kind == StoreKind::Statement)
        return std::make_unique<StatementStore>(table, shop.dm().qru, WhenNoRecord::Nothing);
    return std::make_unique<DatasetStore>(table);
}

// Another terminal, on a connection of its own: it changes the record and
// holds its transaction open until a session waits for its lock, then commits.
class OtherTerminal : public QThread {
public:
    OtherTerminal(QString database, QString sql) : database_(std::move(database)), sql_(std::move(sql)) {}
    QSemaphore changed;
    QString failure;
    bool sawWaiter = false;

protected:
    void run() override
    {
        const QString name = QStringLiteral("outro_terminal");
        try {
            QSqlDatabase db = pgConnection(name, database_);
            QSqlQuery q(db);
            if (!db.transaction() || !q.exec(sql_))
                throw Error(q.lastError().text());
            changed.release();
            QSqlQuery waiting(pgConnection(name + QStringLiteral("_olha"), database_));
            QElapsedTimer clock;
            clock.start();
            while (!sawWaiter && clock.elapsed() < 10000) {
                waiting.exec(QStringLiteral("select count(*) from pg_stat_activity "
                                            "where datname = current_database() and wait_event_type = 'Lock'"));
                sawWaiter = waiting.next() && waiting.value(0).toInt() > 0;
                if (!sawWaiter)
                    msleep(20);
            }
            if (!db.commit())
                throw Error(db.lastError().text());
        } catch (const Error& e) {
            failure = e.text();
            changed.release();
        }
        QSqlDatabase::removeDatabase(name + QStringLiteral("_olha"));
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString database_;
    QString sql_;
};

// One edit box, bound to one field of a shop-wide record.
struct SharedSavesForm {
    QWidget widget;
    QLineEdit* box = new QLineEdit(&widget);
    SharedSavesForm() { box->setObjectName(QStringLiteral("caixa")); }
};

void addStoreRows()
{
    QTest::addColumn<StoreKind>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("counter, update statement") << StoreKind::Statement << "sistema" << "nf";
    QTest::newRow("series, dataset post") << StoreKind::Dataset << "confignf" << "NFE_Serie";
}

} // namespace

Q_DECLARE_METATYPE(StoreKind)

class TstSharedSaves : public QObject {
    Q_OBJECT

private slots:
    void changeCommittedWhileTheSaveWaitsIsNotOverwritten_data() { addStoreRows(); }

    // Another terminal's change is in flight when this save checks (it
    // reads the old value) and is committed while this save waits for the
    // record: the save must see it and ask, not write over it.
    void changeCommittedWhileTheSaveWaitsIsNotOverwritten()
    {
        QFETCH(StoreKind, kind);
        QFETCH(QString, table);
        QFETCH(QString, field);
        Shop shop(Engine::Postgres);
        shop.systemSql(QStringLiteral("insert into %1 (%2) values (5)").arg(table, field));
        db::TableDataset& dataset = table == "sistema" ? shop.dm().tblsistema : shop.dm().tblconfignf;
        auto store = storeOf(kind, shop, dataset);
        SharedSavesForm form;
        const QByteArray column = field.toLatin1(); // the binding keeps a pointer to it
        Binder binder(form.widget, *store, {{"caixa", column.constData(), Rule::WholeNumber}});
        binder.load();
        QCOMPARE(form.box->text(), QString("5"));
        form.box->setText("6");

        OtherTerminal other(shop.terminal.pgDatabase(), QStringLiteral("update %1 set %2 = 7").arg(table, field));
        other.start();
        other.changed.acquire();
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        shop.ui.alertAnswers.enqueue(false); // see what is stored
        QVERIFY_THROWS_EXCEPTION(Cancelled, saveInOrder({{{&binder}, &shop.dm().dbdadosbd}}));
        other.wait();
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        QVERIFY(other.sawWaiter);
        QCOMPARE(shop.record(shop.dm().dbdadosbd, table).value(field.toLower()).toInt(), 7);
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY2(shop.ui.alerts[0].message.contains(table + "." + field), qPrintable(shop.ui.alerts[0].message));

        // Typed again over what is stored, it saves.
        binder.load();
        QCOMPARE(form.box->text(), QString("7"));
        form.box->setText("8");
        saveInOrder({{{&binder}, &shop.dm().dbdadosbd}});
        QCOMPARE(shop.record(shop.dm().dbdadosbd, table).value(field.toLower()).toInt(), 8);
    }

    void otherFieldsChangedMeanwhileDoNotStopTheSave_data() { addStoreRows(); }

    // Another terminal stored other fields of the same one record after this
    // screen loaded: nothing of this screen's is overwritten, so the save
    // stores its own fields and keeps the other terminal's.
    void otherFieldsChangedMeanwhileDoNotStopTheSave()
    {
        QFETCH(StoreKind, kind);
        QFETCH(QString, table);
        QFETCH(QString, field);
        Shop shop(Engine::Postgres);
        shop.systemSql(QStringLiteral("insert into %1 (%2) values (5)").arg(table, field));
        db::TableDataset& dataset = table == "sistema" ? shop.dm().tblsistema : shop.dm().tblconfignf;
        auto store = storeOf(kind, shop, dataset);
        SharedSavesForm form;
        const QByteArray column = field.toLatin1(); // the binding keeps a pointer to it
        Binder binder(form.widget, *store, {{"caixa", column.constData(), Rule::WholeNumber}});
        binder.load();
        form.box->setText("6");
        const QString other = table == "sistema" ? "balanca_mascara_leitura" : "obs1";
        pgSuperuser(shop.terminal.pgDatabase(), QStringLiteral("update %1 set %2 = 'DO OUTRO'").arg(table, other));

        saveInOrder({{{&binder}, &shop.dm().dbdadosbd}});
        QCOMPARE(shop.ui.alerts.size(), 0);
        const QVariantMap stored = shop.record(shop.dm().dbdadosbd, table);
        QCOMPARE(stored.value(field.toLower()).toInt(), 6);
        QCOMPARE(stored.value(other).toString(), QString("DO OUTRO"));
    }

    void saveReconnectsWhenTheServerEndedTheSession_data() { addStoreRows(); }

    // The server ended this terminal's session (as a restart does) after the
    // screen loaded; the server answers again: the save connects again and stores.
    void saveReconnectsWhenTheServerEndedTheSession()
    {
        QFETCH(StoreKind, kind);
        QFETCH(QString, table);
        QFETCH(QString, field);
        Shop shop(Engine::Postgres);
        shop.systemSql(QStringLiteral("insert into %1 (%2) values (5)").arg(table, field));
        db::TableDataset& dataset = table == "sistema" ? shop.dm().tblsistema : shop.dm().tblconfignf;
        auto store = storeOf(kind, shop, dataset);
        SharedSavesForm form;
        const QByteArray column = field.toLatin1(); // the binding keeps a pointer to it
        Binder binder(form.widget, *store, {{"caixa", column.constData(), Rule::WholeNumber}});
        binder.load();
        form.box->setText("6");

        QSqlQuery q = shop.dm().dbdadosbd.run(QStringLiteral("select pg_backend_pid()"));
        QVERIFY(q.next());
        pgSuperuser(QStringLiteral("postgres"), QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(q.value(0).toInt()));

        saveInOrder({{{&binder}, &shop.dm().dbdadosbd}});
        QCOMPARE(shop.ui.alerts.size(), 0);
        QCOMPARE(shop.record(shop.dm().dbdadosbd, table).value(field.toLower()).toInt(), 6);
    }

    // The session ended and the server takes no connection for a while:
    // each save meanwhile says so in a sentence about the server and writes
    // nothing; once the server takes connections again, the save stores.
    void saveWhileTheServerTakesNoConnectionSaysSoUntilItDoes()
    {
        Shop shop(Engine::Postgres);
        shop.systemSql(QStringLiteral("insert into sistema (nf) values (5)"));
        StatementStore store(shop.dm().tblsistema, shop.dm().qru, WhenNoRecord::Nothing);
        SharedSavesForm form;
        Binder binder(form.widget, store, {{"caixa", "nf", Rule::WholeNumber}});
        binder.load();
        form.box->setText("6");

        const QString database = shop.terminal.pgDatabase();
        auto storedNf = [&database] {
            QSqlDatabase check = pgConnection(QStringLiteral("verifica"), database);
            int nf = -1;
            {
                QSqlQuery stored(check);
                if (stored.exec(QStringLiteral("select nf from sistema")) && stored.next())
                    nf = stored.value(0).toInt();
            }
            check = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("verifica"));
            return nf;
        };
        QSqlQuery q = shop.dm().dbdadosbd.run(QStringLiteral("select pg_backend_pid()"));
        QVERIFY(q.next());
        const int backend = q.value(0).toInt();
        q = QSqlQuery();
        pgSuperuser(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(database));
        pgSuperuser(QStringLiteral("postgres"), QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(backend));
        const QRegularExpression serverSentence(QStringLiteral("^(O servidor|A conexão com o servidor) [^\\n]*\\.$"));
        for (int press = 0; press < 2; ++press) {
            QString said;
            try {
                saveInOrder({{{&binder}, &shop.dm().dbdadosbd}});
            } catch (const Error& e) {
                said = e.text();
            }
            QVERIFY2(serverSentence.match(said.section('\n', 0, 0)).hasMatch(), qPrintable(said));
        }
        pgSuperuser(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(database));
        QCOMPARE(storedNf(), 5);

        saveInOrder({{{&binder}, &shop.dm().dbdadosbd}});
        QCOMPARE(storedNf(), 6);
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstSharedSaves)
#include "tst_sharedsaves.moc"
