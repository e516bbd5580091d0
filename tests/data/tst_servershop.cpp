// A new shop on a database server, from the program: the database named on
// the location screen is missing on a server that answers, so the program
// offers to create it and its first operator, with the server user's rights.
#include "data/connectiontest.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace zop;
using namespace zop::test;

namespace {

// A database name of the test's own that no other test uses.
QString newName()
{
    return QStringLiteral("loja_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

bool databaseExists(const QString& name)
{
    const QString connection = QStringLiteral("zop_check_") + QUuid::createUuid().toString(QUuid::Id128);
    bool found = false;
    {
        QSqlDatabase db = pgConnection(connection);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(name);
        found = q.exec() && q.next();
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

const NewOperator administrator{QStringLiteral("ADM"), QStringLiteral("Administrador"), QStringLiteral("S3NHA")};

} // namespace

class TestServerShop : public QObject {
    Q_OBJECT
private slots:
    void missingDatabaseIsCreatedWithItsFirstOperator()
    {
        ScriptedUi ui;
        TestTerminal t;
        auto where = pgServer(newName());
        t.pointAtServer(where);
        ui.alertAnswers.enqueue(true);
        ui.operatorAnswers.enqueue(administrator);
        const bool connected = t.dm().conectabd();
        int operators = -1;
        QStringList logins;
        if (connected) {
            operators = db::operatorCount(t.dm().dbdadosbd);
            QSqlQuery q = t.dm().dbdadosbd.run(QStringLiteral(
                "select funcion.codenome, funcion.senha, acessos.acesso from funcion, acessos where acessos.codigo = funcion.codigo"));
            while (q.next())
                logins << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        }
        t.dm().dbdadosbd.close();
        dropPgDatabase(where.database);
        QVERIFY2(connected, qPrintable(t.dm().lastConnectionError()));
        QCOMPARE(ui.alerts.size(), 1);
        QCOMPARE(ui.alerts[0].kind, 1);
        QCOMPARE(ui.alerts[0].message,
                 QStringLiteral("O banco de dados \"%1\" não existe no servidor 127.0.0.1. Criar um banco de dados novo neste servidor ?!")
                     .arg(where.database));
        QCOMPARE(operators, 1);
        QCOMPARE(logins, QStringList{QStringLiteral("ADM|S3NHA|6")});
    }

    // Declined, or the first operator not given: no database is left on the server.
    void nothingIsLeftWhenNotFinished_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("reason");
        QTest::newRow("creation declined") << false << "O banco de dados \"%1\" não existe no servidor 127.0.0.1.";
        QTest::newRow("first operator cancelled") << true << "O banco de dados novo não foi criado.";
    }
    void nothingIsLeftWhenNotFinished()
    {
        QFETCH(bool, create);
        QFETCH(QString, reason);
        ScriptedUi ui; // the first operator's dialog is cancelled
        TestTerminal t;
        auto where = pgServer(newName());
        t.pointAtServer(where);
        ui.alertAnswers.enqueue(create);
        QVERIFY(!t.dm().conectabd());
        QCOMPARE(t.dm().lastConnectionReason(), reason.arg(where.database));
        QVERIFY(!databaseExists(where.database));
        QCOMPARE(ui.alerts.size(), 2);
        QVERIFY(ui.alerts[1].message.startsWith(QStringLiteral("Não é possível conectar o BD !!\n")));
    }

    // A server user without the right to create databases is told so, in a
    // sentence, before the first operator is asked for.
    void aUserWithoutTheRightIsTold()
    {
        ScriptedUi ui;
        TestTerminal t;
        const QString home = createPgDatabase();
        const auto role = createShopRole(home); // LOGIN, no CREATEDB
        auto where = role;
        where.database = newName();
        t.pointAtServer(where);
        ui.alertAnswers.enqueue(true);
        ui.operatorAnswers.enqueue(administrator);
        const bool connected = t.dm().conectabd();
        const bool made = databaseExists(where.database);
        dropPgRole(role.user, home);
        dropPgDatabase(home);
        QVERIFY(!connected);
        QVERIFY(!made);
        QCOMPARE(t.dm().lastConnectionReason(),
                 QStringLiteral("O usuário \"%1\" não tem o direito de criar bancos de dados no servidor 127.0.0.1. "
                                "Peça ao administrador do servidor que crie o banco de dados \"%2\" "
                                "ou que dê esse direito ao usuário (CREATEDB), ou use um usuário que o tenha.")
                     .arg(role.user, where.database));
        QCOMPARE(ui.operatorAnswers.size(), 1); // never asked
    }

    // A shop that exists is only connected: nothing is offered or created.
    void anExistingShopIsOnlyConnected()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Postgres);
        QVERIFY(t.dm().conectabd());
        QVERIFY(ui.alerts.isEmpty());
        QCOMPARE(db::operatorCount(t.dm().dbdadosbd), 0);
    }
};

#include "support/testmain.h"
QTEST_MAIN(TestServerShop)
#include "tst_servershop.moc"
