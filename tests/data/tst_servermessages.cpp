// A database server's refusal reaches the operator as a Portuguese
// sentence, with the server's own text as a detail line.
#include "common/guarded.h"
#include "data/database.h"
#include "data/query.h"
#include "data/servermessages.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zop;
using namespace zop::test;

class TestServerMessages : public QObject {
    Q_OBJECT
private slots:
    void sentenceByCode_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("administrator ended the session")
            << "57P01" << "FATAL:  terminating connection due to administrator command"
            << "O servidor encerrou a conexão; nada foi gravado.";
        QTest::newRow("unterminated quoted string")
            << "42601" << "ERROR:  unterminated quoted string at or near \"'abc\"" << "O servidor não entendeu o comando; nada foi gravado.";
        QTest::newRow("text too long") << "22001" << "ERROR:  value too long for type character varying(10)"
                                       << "Um texto é maior do que o campo permite; nada foi gravado.";
        QTest::newRow("permission") << "42501" << "ERROR:  permission denied for table confignf"
                                    << "O usuário do servidor não tem permissão para gravar esses dados; nada foi gravado.";
        QTest::newRow("deadlock") << "40P01" << "ERROR:  deadlock detected"
                                  << "Outro terminal gravava os mesmos dados ao mesmo tempo; nada foi gravado. Tente novamente.";
        QTest::newRow("class 08 by its class") << "08006" << "connection failure"
                                               << "A conexão com o servidor caiu; nada foi gravado.";
        QTest::newRow("class 53 by its class") << "53200" << "ERROR:  out of memory"
                                               << "O servidor está sem recursos (disco, memória ou conexões); nada foi gravado.";
        QTest::newRow("broken connection, no code")
            << "" << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally"
            << "A conexão com o servidor caiu; nada foi gravado.";
        QTest::newRow("a trigger's own message") << "P0001" << "ERROR:  confignf recusado" << "";
        QTest::newRow("SQLite's code") << "5" << "database is locked" << "";
    }
    void sentenceByCode()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        QCOMPARE(db::serverSentence(state, text), sentence);
    }

    // On the real server: the sentence first, the server's words below.
    void refusedStatementOnTheServer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("serverWords");
        QTest::newRow("unterminated quoted string") << "select 'abc" << "O servidor não entendeu o comando; nada foi gravado."
                                                    << "unterminated quoted string";
        QTest::newRow("missing table") << "update tabela_que_nao_existe set x = 1"
                                       << "Falta uma tabela no banco de dados; nada foi gravado." << "tabela_que_nao_existe";
    }
    void refusedStatementOnTheServer()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sentence);
        QFETCH(QString, serverWords);
        db::Database d(QStringLiteral("recusa"));
        d.openPostgres(pgServer());
        // Through the one top-level handler, as a save's failure reaches the operator.
        ScriptedUi ui;
        QVERIFY(!guarded([&] { d.run(sql); }));
        QCOMPARE(ui.errors.size(), 1);
        const QString text = ui.errors[0];
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 2, qPrintable(text));
        QCOMPARE(lines[0], sentence);
        QVERIFY2(lines.mid(1).join(u' ').contains(serverWords), qPrintable(text));
    }

    // The administrator ends the session in the middle of the work.
    void sessionEndedByTheAdministrator()
    {
        db::Database d(QStringLiteral("encerrada"));
        d.openPostgres(pgServer());
        QSqlQuery pid = d.run(QStringLiteral("select pg_backend_pid()"));
        QVERIFY(pid.next());
        pgSuperuser(QStringLiteral("postgres"), QStringLiteral("select pg_terminate_backend(%1)").arg(pid.value(0).toInt()));
        QString text;
        try {
            d.run(QStringLiteral("update pg_class set relname = relname where false"));
        } catch (const Error& e) {
            text = e.text();
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 2, qPrintable(text));
        QVERIFY2(lines[0] == QStringLiteral("O servidor encerrou a conexão; nada foi gravado.")
                     || lines[0] == QStringLiteral("A conexão com o servidor caiu; nada foi gravado."),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("terminat")) || text.contains(QStringLiteral("closed the connection")),
                 qPrintable(text));

        // Every later statement of the same work says the connection dropped,
        // not that the database was never opened, until it connects again.
        for (const auto& statement : {std::function<void()>([&] { d.run(QStringLiteral("select 1")); }),
                                      std::function<void()>([&] {
                                          db::Query q(d);
                                          q.setSql(QStringLiteral("select 1"));
                                          q.prepare();
                                      })}) {
            QString later;
            try {
                statement();
            } catch (const Error& e) {
                later = e.text();
            }
            QCOMPARE(later, QStringLiteral("A conexão com o servidor caiu; nada foi gravado."));
        }
        d.reconnectIfLost();
        QSqlQuery again = d.run(QStringLiteral("select 1"));
        QVERIFY(again.next());
    }

    // SQLite's own texts stay as they are (they are already told by the screens).
    void localDatabaseKeepsItsText()
    {
        QTemporaryDir dir;
        db::Database d(QStringLiteral("local"));
        d.openSqlite(dir.filePath(QStringLiteral("x.db")));
        QString text;
        try {
            d.run(QStringLiteral("select 'abc"));
        } catch (const Error& e) {
            text = e.text();
        }
        QVERIFY2(text.contains(QStringLiteral("unrecognized token")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }
};

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestServerMessages)
#include "tst_servermessages.moc"
