// The admin command that prepares a new shop: system tables and first operator.
#include "data/connectiontest.h"
#include "data/history/changelog.h"
#include "data/printermodels.h"
#include "data/provisioning.h"
#include "../common/certificatefactory.h"
#include "data/transmissionsettings.h"
#include "support/scriptedui.h"
#include "support/sefaz/sefazpeer.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;
using namespace zop::test;

namespace {

// What one run of the command left behind. Standard output comes first in `output` and the error
// stream after it, so checks with startsWith() look at the beginning of the standard output.
struct Run {
    int exitCode;
    QString output;
};

// Runs the built admin program as a process of its own. The working folder decides which terminal
// it acts for, and `input` holds the passwords it reads, one to a line, so they stay out of the
// arguments. Closing the write channel lets a read beyond those lines meet the end of input
// instead of waiting for more.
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
    // The rows are counted, not just looked for: an operator created twice gives 2 and fails a
    // comparison with 1, and one without right 6 gives 0 because the join drops it.
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

// The terminal's printer models, one "descricao|guilhotina|gaveta|barras" each.
QStringList modelRows(db::Database& local)
{
    // Sorted by codigo, so the list can be compared with commonModelRows() row by row, order
    // included. A null field becomes an empty text between two bars.
    QSqlQuery q = local.run(QStringLiteral("select descricao, guilhotina, gaveta, barras from iescpos order by codigo"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

// The expected side of the comparison, built from the list in the program itself. Fields and
// separator must stay the same as in modelRows(), or equal tables would compare as different.
QStringList commonModelRows()
{
    QStringList rows;
    for (const db::PrinterModel& m : db::commonPrinterModels())
        rows << QStringList{QLatin1String(m.descricao), QLatin1String(m.guilhotina), QLatin1String(m.gaveta),
                            QLatin1String(m.barras)}
                    .join(QLatin1Char('|'));
    return rows;
}

// A file that cannot be read gives the same empty result as an empty file. A caller that compares
// two readings must therefore check that the first is not empty, or two failures would pass as
// "unchanged".
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test prepares temporary folders or databases, runs the admin program on them as a separate
// process and then judges its exit code, its output and what it left in the databases. In a
// TestTerminal, `dbdados` is the terminal's own database and `dbdadosbd` the shop's; the latter is
// usually closed before the command works on the same data. The exit codes expected here are 0 for
// done, 1 for refused or failed and 2 for a call that is not understood.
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
        // The same help text as the rows above, but with code 2, so a script notices that nothing
        // was done.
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
        // Words from Qt's own English help. The bracket in "options]" aims at the usage line,
        // where the word stands as "[options]". Letter case is ignored, so a capitalised heading
        // is caught as well.
        for (const char* english : {"Usage", "Options", "Arguments", "options]", "Displays", "help on", "version"})
            QVERIFY2(!run.output.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(english + (": " + run.output)));
    }

    void folderDatabaseWithFirstOperator()
    {
        ScriptedUi ui;
        TestTerminal t;
        // This subfolder does not exist yet: the test does not make it, so the command has to.
        const QString folder = QDir(t.dataFolder()).filePath(QStringLiteral("dados"));
        const Run first = admin(t.workingFolder(),
                                {QStringLiteral("pasta"), folder, QStringLiteral("--codigo"), QStringLiteral("ADM"),
                                 QStringLiteral("--terminal")},
                                "S3NHA\n");
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));

        // The terminal now points at the new folder and the operator can log in.
        QVERIFY(t.dm().conectabd());
        // A folder means SQLite, so remote mode must be off after the settings that --terminal
        // wrote have been used.
        QVERIFY(!t.dm().remoteMode());
        QCOMPARE(loginMatches(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("S3NHA")), 1);

        // Twice with the same code: refused, still one administrator.
        const Run again = admin(t.workingFolder(), {QStringLiteral("pasta"), folder, QStringLiteral("--codigo"), QStringLiteral("ADM")},
                                "OUTRA\n");
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.output.contains(QLatin1String("ADM")), qPrintable(again.output));
        QCOMPARE(loginMatches(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("S3NHA")), 1);
    }

    // The terminal the command points at a new shop can pick its receipt
    // printer's model at once: the common ones, each with cut, drawer and
    // barcode commands.
    void newShopTerminalListsTheCommonModels()
    {
        ScriptedUi ui;
        TestTerminal t;
        const QString folder = QDir(t.dataFolder()).filePath(QStringLiteral("dados"));
        const Run r = admin(t.workingFolder(),
                            {QStringLiteral("pasta"), folder, QStringLiteral("--codigo"), QStringLiteral("ADM"),
                             QStringLiteral("--terminal")},
                            "S3NHA\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        const QStringList rows = modelRows(t.dm().dbdados);
        // Guards the comparison that follows: two empty lists would be equal too.
        QVERIFY2(rows.size() >= 8, qPrintable(rows.join(QLatin1Char('\n'))));
        QCOMPARE(rows, commonModelRows());
        // A doubled bar betrays an empty field in the middle and a bar at the end an empty last
        // one: "A|b||d" lacks its third field, "A|b|c|" its fourth.
        for (const QString& row : rows)
            QVERIFY2(!row.contains(QLatin1String("||")) && !row.endsWith(QLatin1Char('|')), qPrintable(row));
    }

    // "atualizar" in a terminal's folder fills an empty model table, and
    // leaves a table with rows byte for byte as it was.
    void updateFillsOnlyAnEmptyModelTable_data()
    {
        QTest::addColumn<bool>("hasRows");
        QTest::newRow("empty table") << false;
        QTest::newRow("table with a model") << true;
    }
    void updateFillsOnlyAnEmptyModelTable()
    {
        QFETCH(bool, hasRows);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        // The shop's file is released before another process opens it. The terminal's database
        // stays open, as its rows are read again below.
        t.dm().dbdadosbd.close();
        // This row leaves gaveta and barras null, so a command that completed existing rows,
        // instead of leaving them alone, would be noticed too.
        if (hasRows)
            t.dm().dbdados.run(QStringLiteral("insert into iescpos (descricao, guilhotina) values (?, ?)"),
                               {QStringLiteral("MINHA IMPRESSORA"), QStringLiteral("#27#105")});
        const QStringList before = modelRows(t.dm().dbdados);
        const QString file = QDir(t.workingFolder()).filePath(Tdm::localDatabaseFile());
        const QByteArray bytes = fileBytes(file);
        // fileBytes() also returns nothing on a failed read, which would make the later comparison
        // worthless.
        QVERIFY(!bytes.isEmpty());

        // The folder argument names the shop's database; the terminal's own database is found
        // through the working folder.
        const Run r = admin(t.workingFolder(), {QStringLiteral("atualizar"), t.dataFolder()}, "");
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        if (hasRows) {
            QCOMPARE(modelRows(t.dm().dbdados), before);
            // Stricter than comparing the rows: it also notices a write that left the same rows
            // behind.
            QVERIFY2(fileBytes(file) == bytes, "the terminal database was changed");
            // The message has to be missing as well, or the command would report models it did not
            // add.
            QVERIFY2(!r.output.contains(QLatin1String("modelos de impressora")), qPrintable(r.output));
        } else {
            QCOMPARE(modelRows(t.dm().dbdados), commonModelRows());
            QVERIFY2(r.output.contains(QLatin1String("modelos de impressora")), qPrintable(r.output));
        }
    }

    // "atualizar" adds what a newer release needs and says what it added;
    // a role that does not own the tables is refused by the server.
    void updateAddsWhatIsMissing()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        // Taking a column away makes the fresh database look like one from before that column was
        // introduced.
        t.dm().dbdadosbd.run(QStringLiteral("alter table confignf drop column obs5"));
        t.dm().dbdadosbd.close();
        const Run first = admin(t.workingFolder(), {QStringLiteral("atualizar"), t.dataFolder()}, "");
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY2(first.output.contains(QLatin1String("Acrescentado: coluna confignf.obs5")), qPrintable(first.output));
        // The second run finds the column in place. It must still succeed and say that there was
        // nothing to add, so the command can be repeated at will.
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
        // The list ends with --usuario without its value: each run below appends its own role, and
        // the two calls differ in nothing but the role and its password.
        const auto args = QStringList{QStringLiteral("atualizar"), QStringLiteral("--host"), shop.host, QStringLiteral("--porta"),
                                      QString::number(shop.port), QStringLiteral("--banco"), shop.database, QStringLiteral("--usuario")};
        // The refused run has to come first, while the column is still missing. After the owner's
        // run there would be nothing left to add, and so nothing for the server to refuse.
        const Run refused = admin(t.workingFolder(), args + QStringList{shop.user}, shop.password.toUtf8() + "\n");
        const auto owner = pgServer(t.pgDatabase());
        const Run done = admin(t.workingFolder(), args + QStringList{owner.user}, owner.password.toUtf8() + "\n");
        // The role goes before the first check, because a failing check returns from the test at
        // once and would leave the role on the server.
        dropPgRole(shop.user, t.pgDatabase());
        QCOMPARE(refused.exitCode, 1);
        // The command passes the server's reason on; the word is looked for in any letter case.
        QVERIFY2(refused.output.contains(QLatin1String("owner"), Qt::CaseInsensitive), qPrintable(refused.output));
        QVERIFY2(done.exitCode == 0 && done.output.contains(QLatin1String("confignf.obs5")), qPrintable(done.output));
    }

    void refusesWhatTheLoginCouldNeverMatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("small letters") << "adm" << QByteArray("SENHA\n");
        QTest::newRow("code too long") << "ADMINISTRADOR" << QByteArray("SENHA\n");
        // The line is there but holds nothing, as when a person just presses Return at the
        // question.
        QTest::newRow("empty password") << "ADM" << QByteArray("\n");
    }
    void refusesWhatTheLoginCouldNeverMatch()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, password);
        QTemporaryDir work;
        // The other parts of the call are valid and the folder is new, so code 1 can only come
        // from the operator's code or password under test.
        const Run r = admin(work.path(), {QStringLiteral("pasta"), work.filePath(QStringLiteral("dados")),
                                          QStringLiteral("--codigo"), code}, password);
        QCOMPARE(r.exitCode, 1);
    }

    // A further terminal joins a shop that exists: nothing is created in
    // the shop, and its operator logs in there.
    void aFurtherTerminalJoins_data()
    {
        addEngineRows();
    }
    void aFurtherTerminalJoins()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal first;
        first.connectFresh(engine);
        // The operator is created directly, without the command, so the run below has only the
        // joining to do.
        db::createFirstOperator(first.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("Administrador"), QStringLiteral("S3NHA"));
        first.dm().dbdadosbd.close();

        TestTerminal second;
        QStringList args{QStringLiteral("terminal")};
        QByteArray input;
        // Asked for on both rows, but only the server branch uses it.
        const auto where = pgServer(first.pgDatabase());
        if (engine == Engine::Sqlite) {
            args << QStringLiteral("pasta") << first.dataFolder();
        } else {
            args << QStringLiteral("servidor") << QStringLiteral("--host") << where.host << QStringLiteral("--porta")
                 << QString::number(where.port) << QStringLiteral("--usuario") << where.user << QStringLiteral("--banco")
                 << where.database;
            // Only a server asks for a password. For a folder the input stays empty, and the
            // command must manage without reading anything.
            input = where.password.toUtf8() + "\n";
        }
        const Run r = admin(second.workingFolder(), args, input);
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        // Singular and with its full stop: the command has counted the operator that the first
        // terminal's shop already had.
        QVERIFY2(r.output.contains(QStringLiteral("com 1 operador.")), qPrintable(r.output));
        if (engine == Engine::Postgres)
            QVERIFY2(!r.output.contains(where.password), "a password was printed");

        // Nothing in the test points the second terminal anywhere, so this connection works only
        // through the settings that the command wrote.
        QVERIFY2(second.dm().conectabd(), qPrintable(second.dm().lastConnectionError()));
        QCOMPARE(second.dm().remoteMode(), engine == Engine::Postgres);
        QCOMPARE(loginMatches(second.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("S3NHA")), 1);
        // loginMatches() would not notice an additional operator under another code; this count
        // does.
        QCOMPARE(db::operatorCount(second.dm().dbdadosbd), 1);
        second.dm().dbdadosbd.close();
    }

    // Joining what is not a shop fails with the reason and leaves the
    // terminal as it was.
    void joiningWhatIsNoShopFails_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder without a database") << "empty folder" << "Não existe banco de dados do sistema na pasta";
        QTest::newRow("server database missing") << "missing" << "O banco de dados \"nao_existe_este_banco\" não existe no servidor 127.0.0.1.";
        QTest::newRow("wrong password") << "password" << "recusou o usuário \"zoptest\" ou a senha.";
    }
    void joiningWhatIsNoShopFails()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        ScriptedUi ui;
        TestTerminal t;
        QStringList args{QStringLiteral("terminal")};
        QByteArray input;
        // Starts as the case of the missing database: the server, user and password are right and
        // only the name is unknown.
        auto where = pgServer(QStringLiteral("nao_existe_este_banco"));
        if (situation == u"empty folder") {
            args << QStringLiteral("pasta") << t.dataFolder();
        } else {
            // For the wrong password the database must be one that exists, so that the password is
            // the only thing left to refuse.
            if (situation == u"password")
                where.database = QStringLiteral("postgres");
            args << QStringLiteral("servidor") << QStringLiteral("--host") << where.host << QStringLiteral("--porta")
                 << QString::number(where.port) << QStringLiteral("--usuario") << where.user << QStringLiteral("--banco")
                 << where.database;
            input = situation == u"password" ? QByteArray("errada\n") : where.password.toUtf8() + "\n";
        }
        const Run r = admin(t.workingFolder(), args, input);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.output.contains(reason), qPrintable(r.output));
        // A failed join may not leave half of its settings behind. On a new terminal these fields
        // are empty, so a value in one of them was written by the command.
        QSqlQuery q = t.dm().dbdados.run(QStringLiteral("select ipserver, dados, portabanco from path"));
        QVERIFY(q.next());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(q.value(i).toString().isEmpty(), qPrintable(q.value(i).toString()));
        // SQLite by default creates a missing file when it opens a database, so merely looking for
        // the shop could have left an empty one in the folder.
        QVERIFY(!QFileInfo::exists(QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db"))));
    }

    // "servidor --terminal" on a second terminal of a shop that already has
    // that operator: the operator is kept, the terminal joins.
    void serverTerminalOnAShopWithTheOperator()
    {
        ScriptedUi ui;
        TestTerminal first;
        first.connectFresh(Engine::Postgres);
        db::createFirstOperator(first.dm().dbdadosbd, QStringLiteral("GER"), QStringLiteral("Gerente"), QStringLiteral("S3NHA"));
        first.dm().dbdadosbd.close();
        const auto where = pgServer(first.pgDatabase());
        TestTerminal second;
        // Two lines of input: the server user's password first, then one for the operator. The
        // second differs from the stored password, so a run that replaced it would fail the login
        // check below.
        const Run r = admin(second.workingFolder(),
                            {QStringLiteral("servidor"), QStringLiteral("--host"), where.host, QStringLiteral("--porta"),
                             QString::number(where.port), QStringLiteral("--usuario"), where.user, QStringLiteral("--banco"),
                             where.database, QStringLiteral("--codigo"), QStringLiteral("GER"), QStringLiteral("--terminal")},
                            where.password.toUtf8() + "\nOUTRA\n");
        // Without --terminal a code that is already taken ends with 1, as the folder test shows.
        // Here the joining is still useful, so the run succeeds.
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(second.dm().conectabd(), qPrintable(second.dm().lastConnectionError()));
        // The operator's password is still the first one, and there is one GER.
        QCOMPARE(loginMatches(second.dm().dbdadosbd, QStringLiteral("GER"), QStringLiteral("S3NHA")), 1);
        // The login check counts only GER with the old password; this one also catches a second
        // operator stored with the new password.
        QCOMPARE(db::operatorCount(second.dm().dbdadosbd), 1);
        second.dm().dbdadosbd.close();
    }

    // "testar-sefaz" runs the issuer screen's test from this terminal's
    // settings against a loopback stand-in; only 107 ends with 0, and the
    // minute between two tests holds across runs.
    void testarSefaz()
    {
        ScriptedUi ui;
        QTemporaryDir certificates;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Three folders keep the roles apart: the authority that signs the shop's certificate, the
        // one that signs the server's, and the roots the terminal is told to accept.
        QVERIFY(QDir().mkpath(certificates.filePath("emissores")) && QDir().mkpath(certificates.filePath("servidor"))
                && QDir().mkpath(certificates.filePath("raizes")));
        CertificateFactory issuers(certificates.filePath("emissores"));
        CertificateFactory server(certificates.filePath("servidor"));
        // The validity begins a day before now, so the certificate is already valid when the
        // command presents it.
        QVERIFY2(issuers.makeAuthority("AC EMISSORES TESTE")
                     && issuers.makeCertificate("emissor", "LOJA TESTE LTDA:12345678000195", "1A2B", now.addDays(-1),
                                                now.addYears(1))
                     && issuers.exportPkcs12("emissor", "emissor.pfx", "s3nha"),
                 qPrintable(issuers.error()));
        QVERIFY2(server.makeAuthority("AC SERVIDOR TESTE") && server.issueServerCertificate("servidor"),
                 qPrintable(server.error()));
        // Only the server's authority becomes a root for the terminal. The shop's own authority is
        // not put there, since it is the peer that has to know it, through clientAuthorityFile.
        QVERIFY(QFile::copy(server.path("ac.crt"), certificates.filePath("raizes/ac.crt")));
        SefazPeer::Options options;
        options.certificateFile = server.path("servidor.crt");
        options.keyFile = server.path("servidor.key");
        options.clientAuthorityFile = issuers.path("ac.crt");
        // Two peers that differ only in their reply. Each one counts its own requests, which shows
        // later which of them was asked.
        SefazPeer inOperation(options);
        options.reply = SefazPeer::Reply::PausedForNow;
        SefazPeer paused(options);
        QVERIFY2(inOperation.listening() && paused.listening(), qPrintable(inOperation.error() + paused.error()));

        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        // The state comes from the shop's record, so the first run needs no --uf: RS leads to the
        // address stored under StatusServico_RS and to the code 43 in the request.
        t.dm().dbdadosbd.run(QStringLiteral("insert into sistema (codigo, uf) values (1, 'RS')"));
        // The certificate belongs to the terminal's settings, not to the shop's.
        t.dm().dbdados.run(QStringLiteral("update path set tipo_certificado = 1, Pasta_arquivo_PFX = ?, "
                                          "Senha_Certificado_PFX = ?"),
                           {issuers.path("emissor.pfx"), QStringLiteral("s3nha")});
        {
            // These objects live in a block that ends before the command starts: QSettings writes
            // its pending changes at the latest when it is destroyed, and the other process reads
            // the file.
            TransmissionSettings transmission(t.workingFolder());
            db::MemoryRecord record = transmission.record();
            record.setValue(QStringLiteral("NFCE_NFE_TLS_Protocolo"), 5); // LT_TLSv1_2
            transmission.write(record);
            QSettings ini(t.dm().appSettings().fileName(), QSettings::IniFormat);
            ini.setValue("SEFAZ/StatusServico_RS", inOperation.url());
            ini.setValue("SEFAZ/StatusServico_SC", paused.url());
            ini.setValue("SEFAZ/PastaRaizes", certificates.filePath("raizes"));
        }

        const Run first = admin(t.workingFolder(), {"testar-sefaz", "--modelo", "65"}, "");
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY2(first.output.startsWith("Comunicação com a SEFAZ (RS) funcionando: serviço em operação.\n"),
                 qPrintable(first.output));
        QVERIFY2(first.output.contains("cStat 107") && first.output.contains("NFC-e, UF RS, homologação"),
                 qPrintable(first.output));
        // The certificate's password is in the settings the command used and may not show up in
        // what it prints.
        QVERIFY(!first.output.contains("s3nha"));

        // A new process, started at once. It can know about the test before it only from something
        // that the first run stored.
        const Run again = admin(t.workingFolder(), {"testar-sefaz", "--modelo", "65"}, "");
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.output.startsWith("A SEFAZ pede que a consulta de status"), qPrintable(again.output));
        // Still one request after two runs: the second was held back before anything was sent, not
        // answered with a refusal by the peer.
        QCOMPARE(inOperation.seen().size(), 1);
        // With no --ambiente given the request carries 2, which matches the "homologação" in the
        // output above.
        QCOMPARE(inOperation.seen()[0].tpAmb, QString("2"));
        QCOMPARE(inOperation.seen()[0].cUF, QString("43"));

        // Another state and environment, right after the earlier runs. The wait for RS must not
        // hold this one back, and the address is now the one of the paused peer.
        const Run other = admin(t.workingFolder(), {"testar-sefaz", "--uf", "SC", "--ambiente", "1"}, "");
        QCOMPARE(other.exitCode, 1);
        QVERIFY2(other.output.startsWith("A SEFAZ (SVRS) respondeu que o serviço está paralisado momentaneamente."),
                 qPrintable(other.output));
        // The peer was reached and did answer; code 1 here reports the paused service, not a
        // failed connection. SC is sent as 42, and --ambiente 1 arrives unchanged.
        QCOMPARE(paused.seen().size(), 1);
        QCOMPARE(paused.seen()[0].tpAmb, QString("1"));
        QCOMPARE(paused.seen()[0].cUF, QString("42"));

        // A model that the command does not take is an error in the call, so it ends with 2 and
        // not with the 1 of a failed test.
        const Run wrong = admin(t.workingFolder(), {"testar-sefaz", "--modelo", "57"}, "");
        QCOMPARE(wrong.exitCode, 2);
    }

    void serverDatabaseIsCreatedWithFirstOperator()
    {
        ScriptedUi ui;
        TestTerminal t;
        auto where = pgServer();
        // The process number keeps parallel runs apart. The hyphen makes this a name that
        // PostgreSQL accepts only in quotes, so the command has to quote it when it creates the
        // database.
        const QString name = QStringLiteral("admin-") + QString::number(QCoreApplication::applicationPid());
        const Run r = admin(t.workingFolder(),
                            {QStringLiteral("servidor"), QStringLiteral("--host"), where.host, QStringLiteral("--porta"),
                             QString::number(where.port), QStringLiteral("--usuario"), where.user, QStringLiteral("--banco"),
                             name, QStringLiteral("--codigo"), QStringLiteral("GERENTE"), QStringLiteral("--terminal")},
                            where.password.toUtf8() + "\nABC123\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(!r.output.contains(where.password), "a password was printed");
        // The results are only collected here and checked after the database is dropped, as a
        // failing check would return first and leave it behind. Without a connection the count is
        // -1, which no query can give.
        const bool connected = t.dm().conectabd();
        const int matches = connected ? loginMatches(t.dm().dbdadosbd, QStringLiteral("GERENTE"), QStringLiteral("ABC123")) : -1;
        // PostgreSQL does not drop a database that still has sessions, so the terminal's
        // connection has to be closed first.
        t.dm().dbdadosbd.close();
        // Quoted for the hyphen in the name.
        dropPgDatabase(QLatin1Char('"') + name + QLatin1Char('"'));
        QVERIFY(connected);
        QVERIFY(t.dm().remoteMode());
        QCOMPARE(matches, 1);
    }
    // An older shop's database gets its history table from "atualizar".
    void updateAddsTheShopsHistory()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        // Leaves the shop as one set up before the history table was introduced.
        t.dm().dbdadosbd.run(QStringLiteral("drop table zop_historico"));
        t.dm().dbdadosbd.close();
        const Run run = admin(t.workingFolder(), {QStringLiteral("atualizar"), t.dataFolder()}, "");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("Acrescentado: tabela zop_historico")), qPrintable(run.output));
        // Opens the shop's database again after the command has changed it, as the check needs a
        // live connection.
        t.dm().conectabd();
        QVERIFY(history::hasTable(t.dm().dbdadosbd));
    }

    void historicoPrintsCsv_data() { addEngineRows(); }

    // "historico" prints the terminal's and the shop's changes, newest
    // first, as CSV with the texts that need it quoted; "--desde" keeps the
    // changes from that day on, typed either way; a day that is none is refused.
    void historicoPrintsCsv()
    {
        QFETCH(Engine, engine);
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(engine);
        // The two changes differ only in time, caption and values, so the other columns of the
        // expected lines are the same. The time is stored in UTC although the tests give it as
        // local time.
        auto change = [](const QDateTime& when, const QString& caption, const QString& before, const QString& after) {
            history::Change c;
            c.when = when.toUTC();
            c.terminal = QStringLiteral("/home/caixa1");
            c.host = QStringLiteral("caixa1");
            c.operatorCode = QStringLiteral("ADM");
            c.screen = QStringLiteral("NFCe");
            c.caption = caption;
            c.table = QStringLiteral("confignf");
            c.column = QStringLiteral("obs1");
            c.before = before;
            c.after = after;
            return c;
        };
        const QDateTime older(QDate(2026, 11, 1), QTime(10, 0));
        const QDateTime newer(QDate(2026, 11, 20), QTime(18, 30));
        // One change goes to the terminal's database and the other to the shop's. The expected
        // order, newest first, therefore comes out only if the command merges both sources and
        // sorts them together.
        history::append(t.dm().dbdados, {change(older, QStringLiteral("Série"), QStringLiteral("1"), QStringLiteral("2"))});
        history::append(t.dm().dbdadosbd, {change(newer, QStringLiteral("Observação"), QStringLiteral("a, b"),
                                                  QStringLiteral("diz \"oi\"\nlinha 2"))});
        // Qt writes a plain local time without its offset. Converted like this it is included:
        // where the clock is three hours behind UTC, 18:30 on the 20th reads
        // 2026-11-20T18:30:00-03:00.
        auto iso = [](const QDateTime& local) { return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate); };
        const QString header = QStringLiteral("Quando,Computador,Terminal,Operador,Tela,Campo,Coluna,Anterior,Novo\r\n");
        // Shows the quoting at work: the comma puts "a, b" in quotes, the quotes around oi are
        // doubled, and the line break inside the text stays a bare \n while the record itself ends
        // with \r\n.
        const QString newLine = iso(newer) + QStringLiteral(",caixa1,/home/caixa1,ADM,NFCe,Observação,confignf.obs1,"
                                                            "\"a, b\",\"diz \"\"oi\"\"\nlinha 2\"\r\n");
        const QString oldLine = iso(older) + QStringLiteral(",caixa1,/home/caixa1,ADM,NFCe,Série,confignf.obs1,1,2\r\n");

        // Only the working folder tells the command where the two databases are, for either
        // engine.
        const Run all = admin(t.workingFolder(), {QStringLiteral("historico")}, "");
        QVERIFY2(all.exitCode == 0, qPrintable(all.output));
        QCOMPARE(all.output, header + newLine + oldLine);
        // Both texts mean the second of November, one day after the older change, which must drop
        // out. Read with the month first, 02/11 would be the eleventh of February and the older
        // change would wrongly stay.
        for (const QString& day : {QStringLiteral("2026-11-02"), QStringLiteral("02/11/2026")}) {
            const Run since = admin(t.workingFolder(), {QStringLiteral("historico"), QStringLiteral("--desde"), day}, "");
            QVERIFY2(since.exitCode == 0, qPrintable(since.output));
            QCOMPARE(since.output, header + newLine);
        }
        // Has the right shape but a thirteenth month, so the date itself must be checked and not
        // just its pattern.
        const Run bad = admin(t.workingFolder(), {QStringLiteral("historico"), QStringLiteral("--desde"), QStringLiteral("2026-13-01")}, "");
        QCOMPARE(bad.exitCode, 1);
        QVERIFY2(bad.output.contains(QStringLiteral("Data inválida")), qPrintable(bad.output));
    }
    // On a server, the terminals' role may add to the history table that
    // "atualizar" adds, and read it, but not change what it holds.
    void updatedHistoryIsOpenToTheTerminals()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Postgres);
        t.dm().dbdadosbd.run(QStringLiteral("drop table zop_historico"));
        t.dm().dbdadosbd.close();
        // The role is made while the history table does not exist. What it may do with the table
        // is therefore settled when "atualizar" creates it.
        const auto shop = createShopRole(t.pgDatabase());
        const auto owner = pgServer(t.pgDatabase());
        // The owner runs the update, since the terminals' role may not change the structure of the
        // database.
        const Run done = admin(t.workingFolder(),
                               {QStringLiteral("atualizar"), QStringLiteral("--host"), owner.host, QStringLiteral("--porta"),
                                QString::number(owner.port), QStringLiteral("--banco"), owner.database,
                                QStringLiteral("--usuario"), owner.user},
                               owner.password.toUtf8() + "\n");
        QVERIFY2(done.exitCode == 0, qPrintable(done.output));
        // Both start with values that fail the checks at the end, so only a real reading and a
        // real refusal can pass.
        int rows = -1;
        bool changed = true;
        {
            // A connection under the terminals' role, in a block of its own so that the object is
            // gone before the role is dropped.
            db::Database asTerminal(QStringLiteral("hist_terminal_role"));
            asTerminal.openPostgres(shop);
            history::Change c;
            c.when = QDateTime::currentDateTimeUtc();
            c.operatorCode = QStringLiteral("ADM");
            c.after = QStringLiteral("2");
            history::append(asTerminal, {c});
            // The table was created empty, so one row means that this role could both add its
            // change and read it back.
            rows = int(history::read(asTerminal).size());
            // The server has to refuse the deletion, which arrives as an Error. If the statement
            // goes through, `changed` keeps its true and the test fails.
            try {
                asTerminal.run(QStringLiteral("delete from zop_historico"));
            } catch (const Error&) {
                changed = false;
            }
        }
        // Dropped before the checks, so a failing one does not leave the role on the server.
        dropPgRole(shop.user, t.pgDatabase());
        QCOMPARE(rows, 1);
        QVERIFY(!changed);
    }
};

#include "support/testmain.h"
// testmain.h has just redefined `main`, so the function this macro writes is registered under this
// file's name, tst_admin, and does not clash with the program's own. The header must therefore
// stay directly above. The variant without a GUI is enough here and needs no display.
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
