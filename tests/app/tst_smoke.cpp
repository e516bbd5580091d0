// The real program, started as an operator starts it: no arguments, an
// empty working folder, on a virtual X server.
#include "support/files.h"
#include "support/processidle.h"
#include "support/xvfb.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Runs the built program as a separate process against a virtual X server and judges it from
// outside: by its window titles, its error output, whether it is still running and the files it
// leaves. Each case has its own server and temporary folder. What must be seen on the screen is
// read while the program runs; then the program is ended, then the server, and most checks follow.
// The error output is read after the program's end, so it holds the last messages too.
class SmokeTest : public QObject {
    Q_OBJECT

private slots:
    void startsInAnEmptyFolder();
    void reportsABrokenLocalDatabaseAndGoesOn();
    void unwritableFolderStillShowsTheMenu();
    void twoProgramsMakeOneSettingsRecord();
};

namespace {

const QString alertCaption = QStringLiteral("A T E N Ç Ã O");

QString menuCaption()
{
    // Takes the version from the program's own header, so a new version number needs no change
    // here.
    return QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);
}

struct Outcome {
    bool shown;   // an alert over the menu
    bool running; // the program was still there
};

// Waits for an alert over the menu, then ends the program and the server.
Outcome alertOverMenu(zop::test::XvfbServer& x, QProcess& program)
{
    auto both = [&] { return x.hasWindow(alertCaption) && x.hasWindow(menuCaption()); };
    // The wait also ends when the program stops, so a crash does not cost the full 60 seconds.
    // That makes its result true in both cases, and both() is asked again: a program that dies
    // after 2 seconds ends the wait then, but leaves shown false.
    const bool shown = QTest::qWaitFor([&] { return both() || program.state() != QProcess::Running; }, 60000) && both();
    // Read before terminate, after which it would say nothing about the program.
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    program.waitForFinished(10000);
    // The server goes last, so the program does not lose its display while it is closing.
    x.stop();
    return {shown, running};
}

} // namespace

void SmokeTest::startsInAnEmptyFolder()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));

    QTemporaryDir work;
    QVERIFY(QDir(work.path()).isEmpty());
    // Declared after the server and the folder, so a check that returns early destroys it first,
    // and QProcess kills a program still running.
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setWorkingDirectory(work.path());
    program.setProgram(QStringLiteral(CONFIGSISTEMA_PROGRAM));
    program.start();
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    const QString caption = QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);
    const bool shown = QTest::qWaitFor([&] { return x.hasWindow(caption) || program.state() != QProcess::Running; }, 60000)
        && x.hasWindow(caption);
    // The menu is up before the local database is made: the start is over once it rests.
    zop::test::waitUntilIdle(program.processId(), 200, 30000);
    // Taken before terminate, since the windows disappear with the program.
    const QString tree = x.windowTree();

    program.terminate();
    program.waitForFinished(10000);
    x.stop();

    QVERIFY2(shown, qPrintable(tree + QString::fromLocal8Bit(program.readAllStandardError())));
    // The quotes and the colon tie the search to a whole window title in the tree, so "Erro"
    // inside a longer title does not count.
    QVERIFY2(!tree.contains(QStringLiteral("\"Erro\":")), "the start-up showed an error");
    // A missing file has size 0, so this one check covers both a missing and an empty database.
    QVERIFY(QFileInfo(QDir(work.path()).filePath(QStringLiteral("terminal.db"))).size() > 0);
    QVERIFY(QFileInfo(QDir(work.path()).filePath(QStringLiteral("temp"))).isDir());
}

void SmokeTest::reportsABrokenLocalDatabaseAndGoesOn()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));

    QTemporaryDir work;
    const QString file = QDir(work.path()).filePath(QStringLiteral("terminal.db"));
    // SQLite knows its files by a fixed text at their start. 4096 times "x" lacks it, so the file
    // exists and can be read but is refused as a database.
    zop::test::put(file, QByteArray(4096, 'x'));

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setWorkingDirectory(work.path());
    program.start(QStringLiteral(CONFIGSISTEMA_PROGRAM), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    // The alert over the menu, naming the file and the engine's reason; the program waits there.
    const auto [shown, running] = alertOverMenu(x, program);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(shown, qPrintable(err));
    QVERIFY(running);
    QVERIFY2(err.contains(QLatin1String("file is not a database")) && err.contains(file), qPrintable(err));
}

// A working folder where nothing can be written: every step says so and the
// menu shows. Run as an ordinary user, since root writes anywhere.
void SmokeTest::unwritableFolderStillShowsTheMenu()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start({QStringLiteral("-ac")}), qPrintable(x.error())); // the program runs as another user

    QTemporaryDir work;
    // Read and execute without write: the program can enter and list the folder but cannot create
    // anything in it.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(work.path(), readOnly));

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setWorkingDirectory(work.path());
    // Root is not held back by permission bits, so the program is started under another user and
    // group. setpriv replaces itself with the program, so the process watched and terminated here
    // is the program and not a wrapper.
    if (geteuid() == 0)
        program.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                  QStringLiteral("--clear-groups"), QStringLiteral(CONFIGSISTEMA_PROGRAM)});
    else
        program.start(QStringLiteral(CONFIGSISTEMA_PROGRAM), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    const auto [shown, running] = alertOverMenu(x, program);
    // Gives the owner write permission back before the checks, so the temporary folder can be
    // emptied and removed even when one of them fails.
    QFile::setPermissions(work.path(), readOnly | QFileDevice::WriteOwner);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(shown, qPrintable(err));
    QVERIFY2(running, qPrintable(err));
    // The full path of all three must appear, which shows that the first failure did not end the
    // start-up.
    for (const char* name : {"configsistema.ini", "temp", "terminal.db"})
        QVERIFY2(err.contains(QDir(work.path()).filePath(QLatin1String(name))), qPrintable(err));
}

// Two programs started together in a new folder make one settings record.
void SmokeTest::twoProgramsMakeOneSettingsRecord()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));
    QTemporaryDir work;
    QProcess first;
    QProcess second;
    // Both are set up before either starts, so the two starts follow each other closely and
    // overlap in the new folder.
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(x.environment());
        p->setWorkingDirectory(work.path());
        p->setProgram(QStringLiteral(CONFIGSISTEMA_PROGRAM));
    }
    first.start();
    second.start();
    QVERIFY(first.waitForStarted(10000) && second.waitForStarted(10000));
    // Both menus have the same title, so hasWindow could not tell one from two; the title is
    // counted in the window tree instead, with its quotes and colon.
    const QString menu = QLatin1Char('"') + menuCaption() + QStringLiteral("\":");
    const bool both = QTest::qWaitFor([&] { return x.windowTree().count(menu) >= 2 || first.state() != QProcess::Running
                                                || second.state() != QProcess::Running; },
                                      60000)
        && x.windowTree().count(menu) >= 2;
    // The local database is made after the menu shows, so an alert about it could still come. Both
    // programs must rest before alerts are looked for.
    for (QProcess* p : {&first, &second})
        zop::test::waitUntilIdle(p->processId(), 200, 30000);
    const bool alerted = x.hasWindow(alertCaption);
    for (QProcess* p : {&first, &second}) {
        p->terminate();
        p->waitForFinished(10000);
    }
    x.stop();
    QVERIFY2(both, qPrintable(QString::fromLocal8Bit(first.readAllStandardError() + second.readAllStandardError())));
    QVERIFY(!alerted);

    // No count gives -1, so it cannot pass for a number that was read.
    int records = -1;
    {
        // The inner block destroys the query and the handle before removeDatabase, which needs the
        // connection unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(QDir(work.path()).filePath(QStringLiteral("terminal.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("select count(*) from path")) && q.next());
        records = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    // 2 would mean that each program added its own record, 0 that neither did.
    QCOMPARE(records, 1);
}

#include "support/testmain.h"
// The windows belong to the started programs. The test process shows none, so it runs without a
// display of its own.
QTEST_GUILESS_MAIN(SmokeTest)
#include "tst_smoke.moc"
