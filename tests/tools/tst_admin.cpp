// The admin command that prepares a new shop: system tables and first operator.
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace zop;
using namespace zop::test;

namespace {

struct Run {
    int exitCode;
    QString output;
};

Run admin(const QString& workingFolder, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(QStringLiteral(ADMIN_PROGRAM), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The operators holding right 6 with that code and password, as the login finds them.
int loginMatches(db::Database& d, const QString& code, const QString& password)
{
    QSqlQuery q = d.run(QStringLiteral("select funcion.codigo from funcion,acessos where acessos.codigo=funcion.codigo "
                                       "and acesso=? and funcion.codenome=? and funcion.senha=?"),
                        {6, code, password});
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

} // namespace

class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    // The help reads entirely in Portuguese, Qt's own words included; a
    // call that lacks what it needs shows the same help.
    void helpIsInPortuguese_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0;
        QTest::newRow("no mode") << QStringList{} << 2;
    }
    void helpIsInPortuguese()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir work;
        const Run run = admin(work.path(), args, QByteArray());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(QStringLiteral("Uso: ")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Opções:")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Argumentos:")), qPrintable(run.output));
        for (const char* english : {"Usage", "Options", "Arguments", "options]", "Displays", "help on", "version"})
            QVERIFY2(!run.output.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(english + (": " + run.output)));
    }

    void folderDatabaseWithFirstOperator()
    {
        ScriptedUi ui;
        TestTerminal t;
        const QString folder = QDir(t.dataFolder()).filePath(QStringLiteral("dados"));
        const Run first = admin(t.workingFolder(),
                                {QStringLiteral("pasta"), folder, QStringLiteral("--codigo"), QStringLiteral("ADM"),
                                 QStringLiteral("--terminal")},
                                "S3NHA\n");
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));

        // The terminal now points at the new folder and the operator can log in.
        QVERIFY(t.dm().conectabd());
        QVERIFY(!t.dm().remoteMode());
        QCOMPARE(loginMatches(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("S3NHA")), 1);

        // Twice with the same code: refused, still one administrator.
        const Run again = admin(t.workingFolder(), {QStringLiteral("pasta"), folder, QStringLiteral("--codigo"), QStringLiteral("ADM")},
                                "OUTRA\n");
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.output.contains(QLatin1String("ADM")), qPrintable(again.output));
        QCOMPARE(loginMatches(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("S3NHA")), 1);
    }

    // "atualizar" adds what a newer release needs and says what it added;
    // a role that does not own the tables is refused by the server.
    void updateAddsWhatIsMissing()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        t.dm().dbdadosbd.run(QStringLiteral("alter table confignf drop column obs5"));
        t.dm().dbdadosbd.close();
        const Run first = admin(t.workingFolder(), {QStringLiteral("atualizar"), t.dataFolder()}, "");
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY2(first.output.contains(QLatin1String("Acrescentado: coluna confignf.obs5")), qPrintable(first.output));
        const Run again = admin(t.workingFolder(), {QStringLiteral("atualizar"), t.dataFolder()}, "");
        QVERIFY2(again.exitCode == 0 && again.output.contains(QLatin1String("Nada a acrescentar")), qPrintable(again.output));
    }

    void updateNeedsTheOwner()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Postgres);
        t.dm().dbdadosbd.run(QStringLiteral("alter table confignf drop column obs5"));
        t.dm().dbdadosbd.close();
        const auto shop = createShopRole(t.pgDatabase());
        const auto args = QStringList{QStringLiteral("atualizar"), QStringLiteral("--host"), shop.host, QStringLiteral("--porta"),
                                      QString::number(shop.port), QStringLiteral("--banco"), shop.database, QStringLiteral("--usuario")};
        const Run refused = admin(t.workingFolder(), args + QStringList{shop.user}, shop.password.toUtf8() + "\n");
        const auto owner = pgServer(t.pgDatabase());
        const Run done = admin(t.workingFolder(), args + QStringList{owner.user}, owner.password.toUtf8() + "\n");
        dropPgRole(shop.user, t.pgDatabase());
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.output.contains(QLatin1String("owner"), Qt::CaseInsensitive), qPrintable(refused.output));
        QVERIFY2(done.exitCode == 0 && done.output.contains(QLatin1String("confignf.obs5")), qPrintable(done.output));
    }

    void refusesWhatTheLoginCouldNeverMatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("small letters") << "adm" << QByteArray("SENHA\n");
        QTest::newRow("code too long") << "ADMINISTRADOR" << QByteArray("SENHA\n");
        QTest::newRow("empty password") << "ADM" << QByteArray("\n");
    }
    void refusesWhatTheLoginCouldNeverMatch()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, password);
        QTemporaryDir work;
        const Run r = admin(work.path(), {QStringLiteral("pasta"), work.filePath(QStringLiteral("dados")),
                                          QStringLiteral("--codigo"), code}, password);
        QCOMPARE(r.exitCode, 1);
    }

    void serverDatabaseIsCreatedWithFirstOperator()
    {
        ScriptedUi ui;
        TestTerminal t;
        auto where = pgServer();
        const QString name = QStringLiteral("admin-") + QString::number(QCoreApplication::applicationPid());
        const Run r = admin(t.workingFolder(),
                            {QStringLiteral("servidor"), QStringLiteral("--host"), where.host, QStringLiteral("--porta"),
                             QString::number(where.port), QStringLiteral("--usuario"), where.user, QStringLiteral("--banco"),
                             name, QStringLiteral("--codigo"), QStringLiteral("GERENTE"), QStringLiteral("--terminal")},
                            where.password.toUtf8() + "\nABC123\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(!r.output.contains(where.password), "a password was printed");
        const bool connected = t.dm().conectabd();
        const int matches = connected ? loginMatches(t.dm().dbdadosbd, QStringLiteral("GERENTE"), QStringLiteral("ABC123")) : -1;
        t.dm().dbdadosbd.close();
        dropPgDatabase(QLatin1Char('"') + name + QLatin1Char('"'));
        QVERIFY(connected);
        QVERIFY(t.dm().remoteMode());
        QCOMPARE(matches, 1);
    }
};

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
