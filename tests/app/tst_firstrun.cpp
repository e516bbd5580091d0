// A new shop's first run, worked with the keyboard on the real program: an
// empty working folder, a data folder typed on "Banco de dados", the
// terminal button, a new database with its first operator, the login and a
// save of the terminal screen; then both databases read with plain SQL.
#include "support/xkeys.h"
#include "support/xvfb.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using zop::test::XKeyboard;

namespace {

// The rows a statement gives, each as its columns joined by "|".
QStringList rows(const QString& file, const QString& sql)
{
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next()) {
                    QStringList columns;
                    for (int i = 0; i < q.record().count(); ++i)
                        columns << q.value(i).toString();
                    result << columns.join(QLatin1Char('|'));
                }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

} // namespace

class FirstRunTest : public QObject {
    Q_OBJECT

private slots:
    void newShopFromTheScreensAlone();
};

void FirstRunTest::newShopFromTheScreensAlone()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));
    QTemporaryDir work;
    QTemporaryDir shop;
    const QString data = QDir(shop.path()).filePath(QStringLiteral("dados"));
    QVERIFY(QDir().mkpath(data));

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setWorkingDirectory(work.path());
    program.setProgram(QStringLiteral(CONFIGSISTEMA_PROGRAM));
    program.start();
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    auto stopProgram = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000))
                program.kill();
        }
    });

    XKeyboard keyboard(x, program);
    auto step = [&](bool done) {
        if (!done)
            qWarning("%s%s", qPrintable(keyboard.error()), program.readAllStandardError().constData());
        return done;
    };
    const QString menu = QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);
    const QString location = QStringLiteral("Configuração da base de dados");
    const QString alert = QStringLiteral("A T E N Ç Ã O");
    const QString firstOperator = QStringLiteral("Primeiro operador");
    const QString login = QStringLiteral("Segurança");
    const QString terminal = QStringLiteral("Configuração do terminal de atendimento");

    // "Banco de dados": the server box has the focus; the folder box is two
    // controls before it; F3 switches to a data folder.
    QVERIFY(step(keyboard.focusWindow(menu, 60000)));
    QVERIFY(step(keyboard.keys({QStringLiteral("alt+b")})));
    QVERIFY(step(keyboard.focusWindow(location)));
    QVERIFY(step(keyboard.keys({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")})));
    QVERIFY(step(keyboard.type(data)));
    QVERIFY(step(keyboard.keys({QStringLiteral("F3"), QStringLiteral("alt+s")})));
    QVERIFY(step(keyboard.waitUntilGone(location)));

    // The terminal button, below "Banco de dados"; the folder holds no
    // database yet: create one, with its first operator.
    QVERIFY(step(keyboard.focusWindow(menu)));
    QVERIFY(step(keyboard.keys({QStringLiteral("Tab"), QStringLiteral("Return")})));
    QVERIFY(step(keyboard.focusWindow(alert)));
    QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
    QVERIFY(step(keyboard.focusWindow(firstOperator)));
    QVERIFY(step(keyboard.type(QStringLiteral("adm"))));
    QVERIFY(step(keyboard.keys({QStringLiteral("Tab")})));
    QVERIFY(step(keyboard.type(QStringLiteral("Administrador"))));
    QVERIFY(step(keyboard.keys({QStringLiteral("Tab")})));
    QVERIFY(step(keyboard.type(QStringLiteral("s3nha"))));
    QVERIFY(step(keyboard.keys({QStringLiteral("Tab")})));
    QVERIFY(step(keyboard.type(QStringLiteral("s3nha"))));
    QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
    QVERIFY(step(keyboard.waitUntilGone(firstOperator)));

    // The login, as that operator (the boxes type capitals).
    QVERIFY(step(keyboard.focusWindow(login)));
    QVERIFY(step(keyboard.type(QStringLiteral("adm"))));
    QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));
    QVERIFY(step(keyboard.type(QStringLiteral("s3nha"))));
    QVERIFY(step(keyboard.keys({QStringLiteral("Return")})));

    // The terminal screen opens on its first box; the two payment lists
    // come just before the operation list, the folder box and its button,
    // and the two buttons at the end of the focus order. Each list holds
    // the one payment method of its event.
    QVERIFY(step(keyboard.focusWindow(terminal)));
    QStringList keys(6, QStringLiteral("shift+Tab"));
    keys << QStringLiteral("Down") << QStringLiteral("shift+Tab") << QStringLiteral("Down") << QStringLiteral("alt+s");
    QVERIFY(step(keyboard.keys(keys)));
    QVERIFY(step(keyboard.waitUntilGone(terminal)));

    // Esc on the menu ends the program.
    QVERIFY(step(keyboard.focusWindow(menu)));
    const QString tree = x.windowTree();
    QVERIFY2(!tree.contains(QStringLiteral("\"Erro\":")), qPrintable(tree));
    QVERIFY(step(keyboard.keys({QStringLiteral("Escape")})));
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QString terminalDb = QDir(work.path()).filePath(QStringLiteral("terminal.db"));
    const QString systemDb = QDir(data).filePath(QStringLiteral("sistema.db"));
    QCOMPARE(rows(terminalDb, QStringLiteral("select dados, local, TA_formatroco, TA_formatroca from path")),
             QStringList{data + QStringLiteral("|1|DINHEIRO|TROCA")});
    QCOMPARE(rows(systemDb, QStringLiteral("select codenome, nome, senha from funcion")),
             QStringList{QStringLiteral("ADM|Administrador|S3NHA")});
    QCOMPARE(rows(systemDb, QStringLiteral("select acessos.acesso from acessos, funcion where acessos.codigo = funcion.codigo")),
             QStringList{QStringLiteral("6")});
    QCOMPARE(rows(systemDb, QStringLiteral("select evento, descricao from formas order by evento")),
             (QStringList{QStringLiteral("0|DINHEIRO"), QStringLiteral("6|TROCA")}));
    QCOMPARE(rows(systemDb, QStringLiteral("select count(*) from sistema")), QStringList{QStringLiteral("1")});
    QCOMPARE(rows(systemDb, QStringLiteral("select count(*) from confignf")), QStringList{QStringLiteral("1")});
    // The terminal that made the shop lists the common receipt printers,
    // each with its cut, drawer and barcode commands.
    const QStringList models = rows(terminalDb, QStringLiteral("select count(*) from iescpos where descricao <> '' "
                                                               "and guilhotina <> '' and gaveta <> '' and barras <> ''"));
    QVERIFY2(models.value(0).toInt() >= 8, qPrintable(models.join(QLatin1Char(','))));
    QCOMPARE(rows(terminalDb, QStringLiteral("select guilhotina, gaveta from iescpos where descricao = 'EPSON TM-T20'")),
             QStringList{QStringLiteral("#29#86#66#0|#27#112#0#25#250")});
    // The term texts went to the new documents folder.
    for (const char* name : {"termo.txt", "termo_orcamentos.txt"})
        QVERIFY2(QFileInfo::exists(QDir(data).filePath(QStringLiteral("documentos/") + QLatin1String(name))), name);
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(FirstRunTest)
#include "tst_firstrun.moc"
