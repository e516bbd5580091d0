// A server shop joined from the screens alone, with the keyboard on the real
// program: an empty working folder, "Banco de dados" with the server, port,
// user and password typed, "Testar conexão", the save, a guarded button, the
// login and a screen saved; then a second empty working folder joins the
// same shop with the admin command and logs in with the same operator.
#include "data/database.h"
#include "data/provisioning.h"
#include "support/testdb.h"
#include "support/xkeys.h"
#include "support/xvfb.h"
#include "version.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using zop::test::XKeyboard;

namespace {

// What the terminal stored in its `path` record, read with plain SQL.
QString storedLocation(const QString& workingFolder)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(QDir(workingFolder).filePath(QStringLiteral("terminal.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select local, ipserver, portabanco, banco, user from path")) && q.next())
                for (int i = 0; i < 5; ++i)
                    result += (i ? QStringLiteral("|") : QString()) + q.value(i).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// The real program in a working folder on the virtual display.
struct Program {
    Program(const zop::test::XvfbServer& x, const QString& workingFolder)
    {
        process.setProcessEnvironment(x.environment());
        process.setWorkingDirectory(workingFolder);
        process.setProgram(QStringLiteral(CONFIGSISTEMA_PROGRAM));
        process.start();
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000))
                process.kill();
        }
    }
    QProcess process;
};

const QString menu = QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);
const QString location = QStringLiteral("Configuração da base de dados");
// The title's end while a screen holds typed values not yet saved.
const QString unsaved = QStringLiteral(" (alterações não salvas)");
const QString alert = QStringLiteral("A T E N Ç Ã O");
const QString login = QStringLiteral("Segurança");
const QString nfe = QStringLiteral("Configuração de NFe");

} // namespace

class ServerPathTest : public QObject {
    Q_OBJECT

private slots:
    void serverShopFromTheScreensThenASecondTerminal();
};

void ServerPathTest::serverShopFromTheScreensThenASecondTerminal()
{
    // The shop: its database on the test server with operator ADM, and a
    // login role of its terminals, as short as the screen's boxes take.
    const QString shop = zop::test::createPgDatabase();
    const QString role = QStringLiteral("cx") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString password = QStringLiteral("Pw") + QUuid::createUuid().toString(QUuid::Id128).left(6);
    auto cleanUp = qScopeGuard([&] {
        try {
            zop::test::dropPgRole(role, shop);
        } catch (...) {
        }
        zop::test::dropPgDatabase(shop);
    });
    {
        zop::db::Database admin(QStringLiteral("zop_test_shop"));
        admin.openPostgres(zop::test::pgServer(shop));
        zop::db::createFirstOperator(admin, QStringLiteral("ADM"), QStringLiteral("Administrador"), QStringLiteral("S3NHA"));
    }
    zop::test::pgSuperuser(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password));
    for (const QString& grant : {QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"),
                                 QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1")})
        zop::test::pgSuperuser(shop, grant.arg(role));
    const QString port = QString::number(zop::test::pgServer().port);

    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));
    QTemporaryDir firstFolder;
    {
        Program program(x, firstFolder.path());
        QVERIFY2(program.process.waitForStarted(10000), qPrintable(program.process.errorString()));
        XKeyboard keyboard(x, program.process);
        auto step = [&](bool done) {
            if (!done)
                qWarning("%s%s", qPrintable(keyboard.error()), program.process.readAllStandardError().constData());
            return done;
        };

        // "Banco de dados" opens on the server box, with nothing changed yet
        // (its title is found as it is); Enter goes on through
        // database, user, password and port (which offers 5432) to the test.
        QVERIFY(step(keyboard.focusWindow(menu, 60000)));
        QVERIFY(step(keyboard.keys({QStringLiteral("alt+b")})));
        QVERIFY(step(keyboard.focusWindow(location)));
        for (const QString& text : {QStringLiteral("127.0.0.1"), shop, role, password}) {
            QVERIFY(step(keyboard.type(text)));
            QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
        }
        QStringList erase{QStringLiteral("End")};
        for (int i = 0; i < 5; ++i)
            erase << QStringLiteral("BackSpace");
        QVERIFY(step(keyboard.keys(erase)));
        QVERIFY(step(keyboard.type(port)));
        QVERIFY(step(keyboard.keys({QStringLiteral("Return"), QStringLiteral("Return")})));
        // "Testar conexão" answers; the save tries again and, the shop
        // answering, saves without a question and closes.
        QVERIFY(step(keyboard.focusWindow(alert)));
        QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
        QVERIFY(step(keyboard.waitUntilGone(alert)));
        // What was typed is not saved yet, and the title says so.
        QVERIFY(step(keyboard.focusWindow(location + unsaved)));
        QVERIFY(step(keyboard.keys({QStringLiteral("alt+s")})));
        QVERIFY(step(keyboard.waitUntilGone(location + unsaved)));
        QVERIFY(step(keyboard.waitUntilGone(location)));
        QVERIFY2(!x.hasWindow(alert), qPrintable(x.windowTree()));

        // "NFe", the fourth button: connect, log in as ADM, save.
        QVERIFY(step(keyboard.focusWindow(menu)));
        QVERIFY(step(keyboard.keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")})));
        QVERIFY(step(keyboard.focusWindow(login)));
        QVERIFY(step(keyboard.type(QStringLiteral("adm"))));
        QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
        QVERIFY(step(keyboard.type(QStringLiteral("s3nha"))));
        QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
        QVERIFY(step(keyboard.focusWindow(nfe)));
        QVERIFY(step(keyboard.keys({QStringLiteral("alt+s")})));
        QVERIFY(step(keyboard.waitUntilGone(nfe)));
        QVERIFY(step(keyboard.focusWindow(menu)));
        const QString tree = x.windowTree();
        QVERIFY2(!tree.contains(QStringLiteral("\"Erro\":")), qPrintable(tree));
        QVERIFY(step(keyboard.keys({QStringLiteral("Escape")})));
        QVERIFY(program.process.waitForFinished(20000));
        QCOMPARE(program.process.exitCode(), 0);
    }
    QCOMPARE(storedLocation(firstFolder.path()), QStringLiteral("0|127.0.0.1|%1|%2|%3").arg(port, shop, role));

    // A further terminal: the admin command's new mode, nothing created in the shop.
    QTemporaryDir secondFolder;
    QProcess join;
    join.setWorkingDirectory(secondFolder.path());
    join.start(QStringLiteral(ADMIN_PROGRAM), {QStringLiteral("terminal"), QStringLiteral("servidor"), QStringLiteral("--host"),
                                                QStringLiteral("127.0.0.1"), QStringLiteral("--porta"), port,
                                                QStringLiteral("--usuario"), role, QStringLiteral("--banco"), shop});
    join.write(password.toUtf8() + "\n");
    join.closeWriteChannel();
    QVERIFY(join.waitForFinished(60000));
    const QString said = QString::fromUtf8(join.readAllStandardOutput() + join.readAllStandardError());
    QVERIFY2(join.exitCode() == 0, qPrintable(said));
    QCOMPARE(storedLocation(secondFolder.path()), QStringLiteral("0|127.0.0.1|%1|%2|%3").arg(port, shop, role));
    {
        Program program(x, secondFolder.path());
        QVERIFY2(program.process.waitForStarted(10000), qPrintable(program.process.errorString()));
        XKeyboard keyboard(x, program.process);
        auto step = [&](bool done) {
            if (!done)
                qWarning("%s%s", qPrintable(keyboard.error()), program.process.readAllStandardError().constData());
            return done;
        };
        QVERIFY(step(keyboard.focusWindow(menu, 60000)));
        QVERIFY(step(keyboard.keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")})));
        QVERIFY(step(keyboard.focusWindow(login)));
        QVERIFY(step(keyboard.type(QStringLiteral("adm"))));
        QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
        QVERIFY(step(keyboard.type(QStringLiteral("s3nha"))));
        QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
        QVERIFY(step(keyboard.focusWindow(nfe)));
        QVERIFY(step(keyboard.keys({QStringLiteral("Escape")})));
        QVERIFY(step(keyboard.waitUntilGone(nfe)));
        QVERIFY(step(keyboard.focusWindow(menu)));
        QVERIFY(step(keyboard.keys({QStringLiteral("Escape")})));
        QVERIFY(program.process.waitForFinished(20000));
        QCOMPARE(program.process.exitCode(), 0);
    }
    // Still the one operator: joining made nothing in the shop.
    zop::db::Database check(QStringLiteral("zop_test_check"));
    check.openPostgres(zop::test::pgServer(shop));
    QSqlQuery q = check.run(QStringLiteral("select count(*) from funcion"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(ServerPathTest)
#include "tst_serverpath.moc"
