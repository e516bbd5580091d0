// The real program, started as an operator starts it: no arguments, an
// empty working folder, on a virtual X server.
#include "support/xvfb.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class SmokeTest : public QObject {
    Q_OBJECT

private slots:
    void startsInAnEmptyFolder();
    void reportsABrokenLocalDatabaseAndGoesOn();
};

void SmokeTest::startsInAnEmptyFolder()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));

    QTemporaryDir work;
    QVERIFY(QDir(work.path()).isEmpty());
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setWorkingDirectory(work.path());
    program.setProgram(QStringLiteral(CONFIGSISTEMA_PROGRAM));
    program.start();
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    const QString caption = QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);
    const bool shown = QTest::qWaitFor([&] { return x.hasWindow(caption) || program.state() != QProcess::Running; }, 60000)
        && x.hasWindow(caption);
    const QString tree = x.windowTree();

    program.terminate();
    program.waitForFinished(10000);
    x.stop();

    QVERIFY2(shown, qPrintable(tree + QString::fromLocal8Bit(program.readAllStandardError())));
    QVERIFY2(!tree.contains(QStringLiteral("\"Erro\":")), "the start-up showed an error");
    QVERIFY(QFileInfo(QDir(work.path()).filePath(QStringLiteral("terminal.db"))).size() > 0);
    QVERIFY(QFileInfo(QDir(work.path()).filePath(QStringLiteral("temp"))).isDir());
}

void SmokeTest::reportsABrokenLocalDatabaseAndGoesOn()
{
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));

    QTemporaryDir work;
    QFile broken(QDir(work.path()).filePath(QStringLiteral("terminal.db")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setWorkingDirectory(work.path());
    program.start(QStringLiteral(CONFIGSISTEMA_PROGRAM), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    // The engine's own text in the error window; the program waits there and does not end.
    const bool shown = QTest::qWaitFor([&] { return x.hasWindow(QStringLiteral("Erro")) || program.state() != QProcess::Running; }, 60000)
        && x.hasWindow(QStringLiteral("Erro"));
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    program.waitForFinished(10000);
    x.stop();
    QVERIFY2(shown, qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
    QVERIFY(running);
}

QTEST_GUILESS_MAIN(SmokeTest)
#include "tst_smoke.moc"
