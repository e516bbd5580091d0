// The connection procedure: both modes, switching, and every way it fails.
#include "common/errors.h"
#include "data/connectionproblem.h"
#include "data/schemaupgrade.h"
#include "support/closedport.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace zop;
using namespace zop::test;

namespace {

// The fixed first line of a failed connection's alert; the reason follows on the second line.
const QString alertText = QStringLiteral("Não é possível conectar o BD !!");

// Exactly one beep and one kind-0 connection alert: its own text, then
// the reason on a second line.
void verifyOneAlert(const ScriptedUi& ui)
{
    // These checks return from this helper only, so the calling test goes on after a failure here.
    // Callers first take away any kind-1 question, and clear alerts and beeps between two
    // attempts, because the counts cover all that ui has gathered.
    QCOMPARE(ui.beeps, 1);
    QCOMPARE(ui.alerts.size(), 1);
    const QStringList lines = ui.alerts[0].message.split(QLatin1Char('\n'));
    // Exactly two lines, so the reason itself must not contain a line break.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], alertText);
    // More than ten characters asks for a real explanation and not just a bare code.
    QVERIFY2(lines[1].size() > 10, qPrintable(lines[1]));
    QCOMPARE(ui.alerts[0].kind, 0);
}

// Gives all that follows the first line break. With no alert it returns an empty text, so the
// comparison fails instead of reading past the list.
QString reasonOf(const ScriptedUi& ui)
{
    return ui.alerts.isEmpty() ? QString() : ui.alerts[0].message.section(QLatin1Char('\n'), 1);
}

} // namespace

// Each connection test sets up where the database should be, queues the operator's answers in
// ScriptedUi, calls conectabd() and then looks at the returned value, the alerts and the open
// database. A question with no answer queued counts as declined or cancelled. Tests with
// addEngineRows as their data run on both SQLite and PostgreSQL.
class TestConectabd : public QObject {
    Q_OBJECT
private slots:
    void localFolderConnects()
    {
        // Made before the terminal, so it is destroyed after it and can still take messages while
        // the terminal closes.
        ScriptedUi ui;
        TestTerminal t;
        // With the shop's database already in the folder, connecting has no reason to ask the
        // first-run question.
        TestTerminal::provisionFolder(t.dataFolder());
        t.pointAtFolder(t.dataFolder());
        QVERIFY(t.dm().conectabd());
        QVERIFY(!t.dm().remoteMode());
        // Twice in a row: the same result from a closed session.
        t.dm().tblconfignf.open();
        QVERIFY(t.dm().conectabd());
        QVERIFY(!t.dm().tblconfignf.isOpen()); // reconnecting closed the system datasets
        QVERIFY(ui.alerts.isEmpty());
        QCOMPARE(ui.beeps, 0);
    }

    // A data folder without a system database becomes a new shop only when
    // the operator says so and names its first operator; otherwise nothing
    // is made there.
    void newFolderBecomesAShopOnlyWhenAsked_data()
    {
        // The create column is the answer to the question about making a new shop, and
        // givesOperator tells whether the first operator is then named. The middle row agrees to
        // the first and cancels the second.
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("givesOperator");
        QTest::newRow("declined") << false << false;
        QTest::newRow("operator not given") << true << false;
        QTest::newRow("created") << true << true;
    }
    void newFolderBecomesAShopOnlyWhenAsked()
    {
        QFETCH(bool, create);
        QFETCH(bool, givesOperator);
        ScriptedUi ui;
        TestTerminal t;
        t.pointAtFolder(t.dataFolder());
        // Answers are queued before the call because conectabd() asks its questions while it runs.
        ui.alertAnswers.enqueue(create);
        if (givesOperator)
            ui.operatorAnswers.enqueue(NewOperator{QStringLiteral("ADM"), QStringLiteral("Dona da loja"), QStringLiteral("S3NHA")});
        const bool connected = t.dm().conectabd();
        // The first message is the question, of kind 1, and it has to name the folder so the
        // operator sees where the shop would be made.
        QCOMPARE(ui.alerts[0].kind, 1);
        QVERIFY2(ui.alerts[0].message.contains(QDir::toNativeSeparators(t.dataFolder())), qPrintable(ui.alerts[0].message));
        const QDir data(t.dataFolder());
        // The result follows givesOperator alone, because the one row that names an operator also
        // agrees to create. In the other two neither the database file nor the documents folder
        // may appear.
        QCOMPARE(connected, givesOperator);
        QCOMPARE(data.exists(QStringLiteral("sistema.db")), givesOperator);
        QCOMPARE(data.exists(QStringLiteral("documentos")), givesOperator);
        if (!givesOperator) {
            QCOMPARE(ui.alerts.last().message.section(QLatin1Char('\n'), 0, 0), alertText);
            return;
        }
        auto& d = t.dm().dbdadosbd;
        // Gives -1 when the query returns no row, which cannot be mistaken for one of the expected
        // counts.
        auto count = [&](const QString& sql) {
            QSqlQuery q = d.run(sql);
            return q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(count("select count(*) from sistema"), 1);
        QCOMPARE(count("select count(*) from confignf"), 1);
        QCOMPARE(count("select count(*) from formas where descricao = 'DINHEIRO' and evento = 0"), 1);
        QCOMPARE(count("select count(*) from formas where descricao = 'TROCA' and evento = 6"), 1);
        // The join shows that the operator exists together with a permission row, and that the
        // three values typed in the dialog were stored.
        QCOMPARE(count("select count(*) from funcion, acessos where acessos.codigo = funcion.codigo and acesso = 6 "
                       "and codenome = 'ADM' and senha = 'S3NHA' and nome = 'Dona da loja'"),
                 1);
        // The next connection finds it and asks nothing.
        ui.alerts.clear();
        QVERIFY(t.dm().conectabd());
        QVERIFY(ui.alerts.isEmpty());
    }

    // Connecting only connects: a database lacking what this release knows
    // keeps its layout; the admin command's upgrade adds what is missing and
    // says so.
    void connectingNeverChangesTheDatabase_data() { addEngineRows(); }
    void connectingNeverChangesTheDatabase()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& d = t.dm().dbdadosbd;
        // One column and one whole table are taken away, since missing() and the upgrade report
        // these two kinds of gap differently.
        d.run(QStringLiteral("alter table sistema drop column balanca_mascara_leitura"));
        d.run(QStringLiteral("drop table etiq2"));
        auto layout = [&] {
            QSqlQuery q = d.isRemote()
                ? d.run(QStringLiteral("select table_name || '.' || column_name from information_schema.columns "
                                       "where table_schema = current_schema() order by 1"))
                : d.run(QStringLiteral("select m.name || '.' || p.name from sqlite_master m, pragma_table_info(m.name) p "
                                       "where m.type = 'table' order by 1"));
            QStringList columns;
            while (q.next())
                columns << q.value(0).toString().toLower();
            return columns;
        };
        const QStringList before = layout();
        QVERIFY(t.dm().conectabd());
        QCOMPARE(layout(), before);
        // A lost column is reported as "table.column", a lost table by its name alone.
        QCOMPARE(t.dm().dbdadosbd.missing(db::tableDef(u"sistema")), QStringList{"sistema.balanca_mascara_leitura"});
        QCOMPARE(t.dm().dbdadosbd.missing(db::tableDef(u"etiq2")), QStringList{"etiq2"});

        const QStringList added = db::upgradeSchema(t.dm().dbdadosbd, db::Scope::System);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(added, (QStringList{"coluna sistema.balanca_mascara_leitura", "tabela etiq2"}));
        QVERIFY(t.dm().dbdadosbd.missing(db::tableDef(u"sistema")).isEmpty());
        // A second upgrade finds nothing to add, so running it again is harmless to the layout.
        QVERIFY(db::upgradeSchema(t.dm().dbdadosbd, db::Scope::System).isEmpty());
    }

    // A connection still open on the same database is kept, and what was
    // read through it is closed all the same. A session the server ended,
    // or another file put in the database's place, gets a new connection.
    void keepsOnlyAConnectionThatStillServes_data() { addEngineRows(); }
    void keepsOnlyAConnectionThatStillServes()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        auto& d = t.dm().dbdadosbd;
        // A temporary table lives as long as its session.
        auto sameSession = [&d] {
            // The query throws once the temporary table is gone, and that tells a new session from
            // the old one.
            try {
                d.run(QStringLiteral("select count(*) from marca"));
                return true;
            } catch (const Error&) {
                return false;
            }
        };
        // This table marks the session. The dataset opened after it shows that conectabd() closes
        // what was read even when it keeps the connection.
        d.run(QStringLiteral("create temp table marca (x integer)"));
        t.dm().tblconfignf.open();
        QVERIFY(t.dm().conectabd());
        QVERIFY(sameSession());
        QVERIFY(!t.dm().tblconfignf.isOpen());

        if (engine == Engine::Postgres) {
            // The session is ended from a separate superuser connection, so this program's side
            // still believes it is open until it next uses it.
            QSqlQuery pid = d.run(QStringLiteral("select pg_backend_pid()"));
            QVERIFY(pid.next());
            pgSuperuser(t.pgDatabase(), QStringLiteral("select pg_terminate_backend(%1)").arg(pid.value(0).toInt()));
        } else {
            // A copy with one more payment method is renamed over the file.
            const QString file = QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db"));
            QVERIFY(QFile::copy(file, file + QStringLiteral(".nova")));
            {
                // The inner block destroys this Database object before the rename, so the copy is
                // no longer in use when it takes the place of the original.
                db::Database copy(QStringLiteral("copia"));
                copy.openSqlite(file + QStringLiteral(".nova"));
                copy.run(QStringLiteral("insert into formas (descricao) values ('DA COPIA')"));
            }
            // std::rename replaces an existing file on Unix, which QFile::rename refuses to do.
            // The open connection still holds the old file and could go on reading it without an
            // error.
            QVERIFY(std::rename(qPrintable(file + QStringLiteral(".nova")), qPrintable(file)) == 0);
        }
        QVERIFY(t.dm().conectabd());
        QVERIFY(!sameSession());
        if (engine == Engine::Sqlite) {
            // A lost marker proves a new session, and the row that exists in the copy alone proves
            // that it reads the new file.
            QSqlQuery q = d.run(QStringLiteral("select count(*) from formas where descricao = 'DA COPIA'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        // Both replacements happen without troubling the operator.
        QVERIFY(ui.alerts.isEmpty());
    }

    // A kept connection keeps what it read of the tables, but a table or
    // column another program added since (the admin command's upgrade) is
    // not reported missing.
    void keptConnectionSeesAddedTables_data() { addEngineRows(); }
    void keptConnectionSeesAddedTables()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        t.dm().dbdadosbd.run(QStringLiteral("drop table etiq2"));
        QVERIFY(t.dm().conectabd());
        // This check makes the connection look at the tables while etiq2 is absent. Without it
        // there would be no outdated knowledge for the later check to expose.
        QCOMPARE(t.dm().dbdadosbd.missing(db::tableDef(u"etiq2")), QStringList{"etiq2"});
        {
            // Stands in for the admin command: a second connection to the same database, which the
            // first one is not told about.
            db::Database admin(QStringLiteral("admin"));
            if (engine == Engine::Postgres)
                admin.openPostgres(pgServer(t.pgDatabase()));
            else
                admin.openSqlite(QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db")));
            QCOMPARE(db::upgradeSchema(admin, db::Scope::System), QStringList{"tabela etiq2"});
        }
        // The added table becomes known through this call, on a connection that was open all
        // along.
        QVERIFY(t.dm().conectabd());
        QVERIFY(t.dm().dbdadosbd.missing(db::tableDef(u"etiq2")).isEmpty());
    }

    // `path` is read again when it changed since: through another program's
    // connection or a statement of this one.
    void pathChangedSinceIsReadAgain()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        QVERIFY(t.dm().conectabd());
        {
            db::Database other(QStringLiteral("outro_programa"));
            // Opens the terminal's own local database, which holds path, and not the shop's
            // database.
            other.openSqlite(QDir(t.workingFolder()).filePath(Tdm::localDatabaseFile()));
            other.run(QStringLiteral("update path set banco = 'de outro programa'"));
        }
        QVERIFY(t.dm().conectabd());
        QCOMPARE(t.dm().tblpath.fieldText(QStringLiteral("banco")), QStringLiteral("de outro programa"));
        // Run on this program's own connection but past the tblpath dataset, whose copy of the row
        // is then out of date.
        t.dm().dbdados.run(QStringLiteral("update path set banco = 'deste programa'"));
        QVERIFY(t.dm().conectabd());
        QCOMPARE(t.dm().tblpath.fieldText(QStringLiteral("banco")), QStringLiteral("deste programa"));
    }

    void serverConnects()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Postgres);
        QVERIFY(t.dm().remoteMode());
        // The mode of the data module and the kind of the open database are held separately, and
        // they must agree.
        QVERIFY(t.dm().dbdadosbd.isRemote());
        QVERIFY(t.dm().conectabd());
        QVERIFY(ui.alerts.isEmpty());
    }

    void switchesModeWithoutRestart()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Postgres);
        // The row marks the server's database. The folder's database has no payment methods, so
        // what qrformas returns shows which of the two is in use.
        t.dm().dbdadosbd.run(QStringLiteral("insert into formas (descricao) values ('SERVIDOR')"));
        TestTerminal::provisionFolder(t.dataFolder());
        // Changes only the fields it names. The later switch back gives just `local` and relies on
        // the server's address still being stored.
        t.setPath({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("dados"), t.dataFolder()}});
        QVERIFY(t.dm().conectabd());
        QVERIFY(!t.dm().remoteMode());
        t.dm().qrformas.open();
        QVERIFY(t.dm().qrformas.isEmpty()); // the folder's own database
        t.setPath({{QStringLiteral("local"), QStringLiteral("False")}});
        QVERIFY(t.dm().conectabd());
        QVERIFY(t.dm().remoteMode());
        t.dm().qrformas.open();
        QCOMPARE(t.dm().qrformas.fieldText(QStringLiteral("descricao")), QStringLiteral("SERVIDOR"));
    }

    // An empty `local` means the server; without a usable port no server is
    // contacted at all.
    void badPortNeverReachesTheServer_data()
    {
        // These are texts as stored in path, so they can hold what a port number never could, such
        // as blanks or letters.
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("port");
        QTest::newRow("empty local, empty port") << "" << "";
        QTest::newRow("non-numeric port") << "False" << "54a";
        QTest::newRow("port out of range") << "False" << "70000";
        QTest::newRow("blank port") << "False" << "  ";
    }
    void badPortNeverReachesTheServer()
    {
        QFETCH(QString, local);
        QFETCH(QString, port);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        ScriptedUi ui;
        TestTerminal t;
        t.setPath({{QStringLiteral("local"), local},
                   {QStringLiteral("ipserver"), QStringLiteral("127.0.0.1")},
                   {QStringLiteral("portabanco"), port},
                   {QStringLiteral("dados"), t.dataFolder()}});
        QVERIFY(!t.dm().conectabd());
        // The mode follows the `local` field even though the connection failed, and an empty field
        // counts as the server.
        QVERIFY(t.dm().remoteMode());
        verifyOneAlert(ui);
        QTest::qWait(50);
        QVERIFY(!listener.hasPendingConnections());
    }

    void localFailures_data()
    {
        // The folder is taken relative to the terminal's data folder, and "." is that folder
        // itself, where the junk file is written.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("fileContent");
        QTest::newRow("empty folder name") << "" << QByteArray();
        QTest::newRow("missing folder") << "missing/deeper" << QByteArray();
        // The 40 characters repeated 40 times make 1600 bytes, well past the 100-byte header of an
        // SQLite file. An empty file would not do, because SQLite takes it for a new database.
        QTest::newRow("not a database") << "." << QByteArray("this is not a database file, just text. ").repeated(40);
    }
    void localFailures()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, fileContent);
        ScriptedUi ui;
        TestTerminal t;
        QString dados;
        // An empty name must stay empty; joined to the data folder it would name that folder
        // instead.
        if (!folder.isEmpty())
            dados = QDir(t.dataFolder()).filePath(folder);
        const QString dbFile = QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db"));
        if (!fileContent.isEmpty()) {
            QFile f(dbFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileContent);
        }
        t.setPath({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("dados"), dados}});
        QVERIFY(!t.dm().conectabd());
        verifyOneAlert(ui);
        // A failed attempt must not leave a half-usable connection behind.
        QVERIFY(!t.dm().dbdadosbd.isOpen());
        QVERIFY(!QDir(dados).exists(QStringLiteral("missing")));
        if (!fileContent.isEmpty()) { // nothing written over it
            QFile f(dbFile);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), fileContent);
        }
    }

    void serverDownFailsPromptly()
    {
        // A port on loopback where nothing listens.
        quint16 port;
        {
            // Listening on port 0 makes the system choose a free port. The probe closes at the end
            // of this block, so connections to that port are then refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
            port = probe.serverPort();
        }
        ScriptedUi ui;
        TestTerminal t;
        auto where = pgServer(QStringLiteral("postgres"));
        where.port = port;
        t.pointAtServer(where);
        QVERIFY(!t.dm().conectabd());
        verifyOneAlert(ui);
        // No server answered, so asking for another user or password would be pointless.
        QVERIFY(ui.loginsProposed.isEmpty());
    }

    // A peer that takes the connection and never answers: the connection
    // gives up by itself (bounded by its time-out) instead of hanging.
    void silentServerFails()
    {
        QTcpServer silent;
        // The system completes the connection for a listening socket even though the test never
        // accepts it. The client is therefore connected and waits for a reply that does not come.
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        ScriptedUi ui;
        TestTerminal t;
        auto where = pgServer(QStringLiteral("postgres"));
        where.port = silent.serverPort();
        t.pointAtServer(where);
        QVERIFY(!t.dm().conectabd());
        verifyOneAlert(ui);
    }

    void missingServerDatabaseFails()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.pointAtServer(pgServer(QStringLiteral("nao_existe_este_banco")));
        QVERIFY(!t.dm().conectabd());
        // The offer to create it (kind 1), declined, comes first.
        QVERIFY(!ui.alerts.isEmpty());
        // Taking the question off the list leaves just the connection alert for verifyOneAlert to
        // count.
        QCOMPARE(ui.alerts.takeFirst().kind, 1);
        verifyOneAlert(ui);
    }

    // The login dialog is for a user or password the server refused; a
    // server that turns this computer away (pg_hba.conf) or lacks the
    // database is not helped by typing a password again. The test server
    // rejects every connection to "zop_recusado" and trusts any user that
    // asks for "zop_confia" (which does not exist), so an unknown role is
    // told as such there.
    void loginDialogOnlyForARefusedLogin_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("wrong password") << "postgres" << "zoptest" << "errada" << true;
        // PostgreSQL answers an unknown user with the same message as a wrong password, so the
        // dialog is right for both.
        QTest::newRow("unknown user, password asked") << "postgres" << "ninguem" << "x" << true;
        QTest::newRow("unknown user, no password asked") << "zop_confia" << "ninguem" << "" << true;
        // The server turns the computer away before any password matters, so the dialog must stay
        // closed.
        QTest::newRow("host rejected by pg_hba.conf") << "zop_recusado" << "zoptest" << "" << false;
        QTest::newRow("database missing") << "zop_confia" << "zoptest" << "" << false;
    }

    void loginDialogOnlyForARefusedLogin()
    {
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, dialog);
        ScriptedUi ui; // the dialog, when shown, is cancelled
        TestTerminal t;
        auto where = pgServer(database);
        where.user = user;
        // An empty password column means the one supplied by pgServer is kept, so those rows fail
        // for another reason than the password.
        if (!password.isEmpty())
            where.password = password;
        t.pointAtServer(where);
        QVERIFY(!t.dm().conectabd());
        // At most one dialog: once cancelled it is not shown again in the same attempt.
        QCOMPARE(ui.loginsProposed.size(), dialog ? 1 : 0);
        if (database == u"zop_confia" && !dialog) { // missing: the offer to create it, declined
            QVERIFY(!ui.alerts.isEmpty());
            QCOMPARE(ui.alerts.takeFirst().kind, 1);
        }
        verifyOneAlert(ui);
    }

    // Every failure says why on the alert's second line, in the operator's
    // words, on both engines.
    void everyFailureSaysWhy_data()
    {
        // The marks in the reasons stand for values known only at run time: %1 is the folder, %2
        // the database file, %3 the port and %4 the name of the foreign database.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder not given") << "no folder" << "A pasta do banco de dados não foi informada.";
        QTest::newRow("folder missing") << "missing folder" << "A pasta %1 não existe.";
        QTest::newRow("folder without a database, not made") << "empty folder" << "Não existe banco de dados do sistema na pasta %1.";
        QTest::newRow("file that is not a database") << "junk file" << "O arquivo %2 não é um banco de dados do sistema.";
        QTest::newRow("database of another program (folder)") << "foreign file" << "O banco de dados %2 não é o banco de dados de uma loja.";
        QTest::newRow("port missing") << "port missing" << "A porta do servidor não foi informada.";
        QTest::newRow("port not a number") << "port 54a" << "Porta do servidor inválida: \"54a\" não é um número de 1 a 65535.";
        // A closed port and a silent one give the same words, as the operator can do the same
        // about both.
        QTest::newRow("closed port") << "closed port" << "O servidor 127.0.0.1 não responde na porta %3.";
        QTest::newRow("silent port") << "silent port" << "O servidor 127.0.0.1 não responde na porta %3.";
        QTest::newRow("computer refused") << "pg_hba" << "O servidor 127.0.0.1 recusou a conexão deste computador (regras de acesso do servidor).";
        QTest::newRow("password refused") << "password" << "O servidor 127.0.0.1 recusou o usuário \"zoptest\" ou a senha.";
        QTest::newRow("database missing") << "no database" << "O banco de dados \"nao_existe_este_banco\" não existe no servidor 127.0.0.1.";
        QTest::newRow("database of another program (server)") << "foreign database" << "O banco de dados \"%4\" do servidor 127.0.0.1 não é o banco de dados de uma loja.";
    }
    void everyFailureSaysWhy()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        ScriptedUi ui; // the first-run question and the login dialog are declined
        TestTerminal t;
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        const QString folder = QDir(t.dataFolder()).filePath(QStringLiteral("dados"));
        const QString file = QDir(folder).filePath(QStringLiteral("sistema.db"));
        QString foreign;
        auto local = [&](const QString& dados) {
            t.setPath({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("dados"), dados}});
        };
        // Points the terminal at a server after an optional change to the location, and returns
        // the port for use in the expected text. With no change given, the std::function is empty
        // and tests as false.
        auto server = [&](const QString& database, const std::function<void(db::ServerLocation&)>& change = {}) {
            auto where = pgServer(database);
            if (change)
                change(where);
            t.pointAtServer(where);
            return where.port;
        };
        int port = 0;
        if (situation == u"no folder") {
            local(QString());
        } else if (situation == u"missing folder") {
            local(folder);
        } else if (situation == u"empty folder") {
            QVERIFY(QDir().mkpath(folder));
            local(folder);
        } else if (situation == u"junk file" || situation == u"foreign file") {
            QVERIFY(QDir().mkpath(folder));
            if (situation == u"junk file") {
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray("not a database at all. ").repeated(100));
            } else {
                // A valid SQLite file holding one unrelated table, so it opens without trouble and
                // must be recognised by its content.
                db::Database other(QStringLiteral("outro"));
                other.openSqlite(file);
                other.run(QStringLiteral("create table clientes (nome text)"));
            }
            local(folder);
        } else if (situation == u"port missing" || situation == u"port 54a") {
            // A location holds its port as a number, so the missing or malformed text is written
            // straight into the field afterwards. The rest of the address stays valid.
            server(QStringLiteral("postgres"));
            t.setPath({{QStringLiteral("portabanco"), situation == u"port 54a" ? QStringLiteral("54a") : QString()}});
        } else if (situation == u"closed port") {
            port = server(QStringLiteral("postgres"), [](db::ServerLocation& w) { w.port = closedPort(); });
        } else if (situation == u"silent port") {
            port = server(QStringLiteral("postgres"), [&](db::ServerLocation& w) { w.port = silent.serverPort(); });
        } else if (situation == u"pg_hba") {
            server(QStringLiteral("zop_recusado"));
        } else if (situation == u"password") {
            server(QStringLiteral("postgres"), [](db::ServerLocation& w) { w.password = QStringLiteral("errada"); });
        } else if (situation == u"no database") {
            server(QStringLiteral("nao_existe_este_banco"));
        } else if (situation == u"foreign database") {
            // The same situation on the server: the database exists and accepts the login but has
            // none of the shop's tables.
            foreign = createPgDatabase();
            pgSuperuser(foreign, QStringLiteral("create table clientes (nome text)"));
            server(foreign);
        }
        // The result is kept and checked only after the foreign database is dropped, because a
        // failing check returns at once and would leave it on the server.
        const bool connected = t.dm().conectabd();
        if (!foreign.isEmpty())
            dropPgDatabase(foreign);
        QVERIFY(!connected);
        if (situation == u"empty folder" || situation == u"no database") { // the first-run question, declined
            QVERIFY(!ui.alerts.isEmpty());
            QCOMPARE(ui.alerts.takeFirst().kind, 1);
        }
        verifyOneAlert(ui);
        // The order must match the marks %1 to %4.
        const QStringList fill{QDir::toNativeSeparators(folder), QDir::toNativeSeparators(file), QString::number(port), foreign};
        // Each mark is replaced by its own number: for i = 0 the search text is "%1". Chained
        // arg() calls would not do, since arg() fills the lowest mark present, and a reason with
        // just %3 would receive the folder.
        for (int i = 0; i < fill.size(); ++i)
            reason.replace(QStringLiteral("%%1").arg(i + 1), fill[i]);
        QCOMPARE(reasonOf(ui), reason);
        QVERIFY(!t.dm().dbdadosbd.isOpen());
    }

    // The reason of a failed server connection, from what the driver reports.
    void serverProblemByReply_data()
    {
        // The code is the SQLSTATE, which may be empty, so the text alone has to be enough in
        // those rows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("problem");
        const QString failed = QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: ");
        // The enum travels as an int, which spares registering it as a metatype for the column.
        const auto p = [](db::ConnectionProblem c) { return int(c); };
        QTest::newRow("refused") << failed + "Connection refused\n\tIs the server running on that host?" << ""
                                 << p(db::ConnectionProblem::ServerSilent);
        QTest::newRow("timeout") << failed + "timeout expired" << "" << p(db::ConnectionProblem::ServerSilent);
        QTest::newRow("pg_hba") << failed + "FATAL:  pg_hba.conf rejects connection for host \"127.0.0.1\"" << "28000"
                                << p(db::ConnectionProblem::ComputerRefused);
        QTest::newRow("password") << failed + "FATAL:  password authentication failed for user \"caixa\"" << ""
                                  << p(db::ConnectionProblem::LoginRefused);
        QTest::newRow("database") << failed + "FATAL:  database \"loja\" does not exist" << ""
                                  << p(db::ConnectionProblem::DatabaseMissing);
        // SQLSTATE 53300 means too many connections. It is neither silence nor a refusal of the
        // user or computer, so it falls under Other.
        QTest::newRow("something else") << failed + "FATAL:  sorry, too many clients already" << "53300"
                                        << p(db::ConnectionProblem::Other);
    }
    void serverProblemByReply()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(int, problem);
        // The reply goes in as the database text, the second argument; the first is the driver's
        // own general message.
        const QSqlError e(QStringLiteral("QPSQL: Unable to connect"), text, QSqlError::ConnectionError, code);
        QCOMPARE(int(db::serverConnectionProblem(e)), problem);
    }

    // What the server's reply says, as the driver reports it (the same
    // class 28 code covers a refused login and a pg_hba.conf rejection).
    void loginRefusalByServerReply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refused");
        const QString failed = QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  ");
        QTest::newRow("password") << failed + "password authentication failed for user \"caixa\"" << "" << true;
        QTest::newRow("password, code") << failed + "password authentication failed for user \"caixa\"" << "28P01" << true;
        // This text comes from the client library before the server has judged anything, so it
        // lacks the FATAL mark and a code, yet a password is what is needed.
        QTest::newRow("no password")
            << QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied") << "" << true;
        QTest::newRow("unknown role") << failed + "role \"caixa\" does not exist" << "28000" << true;
        QTest::newRow("ident") << failed + "Ident authentication failed for user \"caixa\"" << "28000" << true;
        // The tail of a pg_hba.conf message names the user and the database as well, so those
        // words in a text do not make it a refused login.
        const QString who = QStringLiteral(" for host \"127.0.0.9\", user \"caixa\", database \"loja\", no encryption");
        QTest::newRow("pg_hba rejects") << failed + "pg_hba.conf rejects connection" + who << "28000" << false;
        QTest::newRow("no pg_hba entry") << failed + "no pg_hba.conf entry" + who << "28000" << false;
        // The words "does not exist" also end the unknown-role text above, which is a refused
        // login, so what is missing has to be told apart.
        QTest::newRow("database missing") << failed + "database \"loja\" does not exist" << "3D000" << false;
        QTest::newRow("no answer") << QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: Connection refused") << "" << false;
    }

    void loginRefusalByServerReply()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(bool, refused);
        const QSqlError e(QStringLiteral("QPSQL: Unable to connect"), text, QSqlError::ConnectionError, code);
        QCOMPARE(db::isLoginRefusal(e), refused);
    }

    void refusedLoginAsksAgainAndNeverStoresWhatWasTyped()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Postgres);
        const auto good = pgServer(t.pgDatabase());
        auto bad = good;
        // Only the stored password differs from the working login, so nothing else can bring up
        // the dialog.
        bad.password = QStringLiteral("errada");
        t.pointAtServer(bad);

        ui.loginAnswers.enqueue(DatabaseLogin{good.database, good.user, good.password});
        QVERIFY(t.dm().conectabd());
        QCOMPARE(ui.loginsProposed.size(), 1);
        QCOMPARE(ui.loginsProposed[0].database, good.database);
        QCOMPARE(ui.loginsProposed[0].user, good.user);
        QVERIFY(ui.loginsProposed[0].password.isEmpty()); // the stored password is never shown
        QVERIFY(ui.alerts.isEmpty());
        // Closing and opening the dataset reads the row again from the database, so the check sees
        // what is stored and not what is in memory.
        t.dm().tblpath.close();
        t.dm().tblpath.open();
        QCOMPARE(t.dm().tblpath.fieldText(QStringLiteral("pw")), QStringLiteral("errada"));

        // Cancelling the dialog fails the connection.
        QVERIFY(!t.dm().conectabd());
        // The list grows over the whole test. No answer is queued for this attempt, so its one
        // dialog is cancelled and the total goes from 1 to 2.
        QCOMPARE(ui.loginsProposed.size(), 2);
        verifyOneAlert(ui);

        // A wrong answer is offered again, then cancelled.
        ui.alerts.clear();
        ui.beeps = 0;
        ui.loginAnswers.enqueue(DatabaseLogin{good.database, good.user, QStringLiteral("outra")});
        QVERIFY(!t.dm().conectabd());
        // This attempt shows two dialogs, one answered wrongly and one cancelled, which takes the
        // total from 2 to 4.
        QCOMPARE(ui.loginsProposed.size(), 4);
        verifyOneAlert(ui);
    }

    void lockedFileGivesAClearErrorAndStaysWhole()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        const QString file = QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db"));
        db::Database other(QStringLiteral("other_terminal"));
        other.openSqlite(file);
        // An exclusive transaction keeps other connections from writing to the file until the
        // COMMIT further down.
        other.run(QStringLiteral("BEGIN EXCLUSIVE"));
        other.run(QStringLiteral("insert into formas (descricao) values ('OUTRO')"));

        auto& cfg = t.dm().tblconfignf;
        // The lock may be met at any step from opening to posting, so all of them stand inside the
        // try.
        try {
            cfg.open();
            cfg.edit();
            cfg.setText(QStringLiteral("serie"), QStringLiteral("1"));
            cfg.post();
            QFAIL("the write went through a locked file");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(QLatin1String("locked"), Qt::CaseInsensitive), qPrintable(e.text()));
        }
        // The other terminal can still finish its work after the refused write. The integrity
        // check and the single row then show that its insert arrived and nothing else did.
        other.run(QStringLiteral("COMMIT"));
        QSqlQuery check = other.run(QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        QSqlQuery rows = other.run(QStringLiteral("select count(*) from formas"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);
    }

    void filesAreTheOwnersOnly()
    {
        ScriptedUi ui;
        TestTerminal t;
        // No connection is made in this test: the files it looks at exist as soon as the terminal
        // does.
        const QDir work(t.workingFolder());
        {
            // Every setting is in the file from the start, for the installer to see.
            QSettings fresh(work.filePath(QStringLiteral("configsistema.ini")), QSettings::IniFormat);
            // The three keys are the ones read under "senhas" at the end of this test, so a new
            // setting changes this count as well.
            QCOMPARE(fresh.allKeys().size(), 3);
        }
        for (const char* name : {"terminal.db", "configsistema.ini"}) {
            const auto p = QFile::permissions(work.filePath(QLatin1String(name)));
            QVERIFY2(p & QFile::ReadOwner && p & QFile::WriteOwner, name);
            // With the check above, this means reading and writing for the owner and no access for
            // group or others.
            QVERIFY2(!(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)), name);
        }
        QVERIFY(work.exists(QStringLiteral("temp")));
        // The built-in passwords are settings with their historic values.
        QCOMPARE(t.dm().appSettings().tablePassword1(), QStringLiteral("wubqazt@80923661158"));
        QCOMPARE(t.dm().appSettings().tablePassword2(), QStringLiteral("mrv@80923661158"));
        // Read again through a separate QSettings, so the values are compared as they are in the
        // file and not just as appSettings() returns them.
        QSettings ini(work.filePath(QStringLiteral("configsistema.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("senhas/tabela1")).toString(), QStringLiteral("wubqazt@80923661158"));
        QCOMPARE(ini.value(QStringLiteral("senhas/tabela2")).toString(), QStringLiteral("mrv@80923661158"));
        QCOMPARE(ini.value(QStringLiteral("senhas/servidor_padrao")).toString(), QStringLiteral("718"));
    }
};

#include "support/testmain.h"
// The tests need no windows, so this main starts without a GUI application. The .moc file included
// after it holds the meta-object code for the class declared in this source, without which its
// slots could not be found.
QTEST_GUILESS_MAIN(TestConectabd)
#include "tst_conectabd.moc"
