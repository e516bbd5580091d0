// "configsistema-admin exportar/importar": run in a terminal's working
// folder, its exit codes, what it prints, and a refused file leaving the
// folder byte-identical.
#include "../screens/transfer/terminalcopyfixture.h"

#include "screens/transfer/terminaltransfer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;
using namespace zop::test;
using namespace zop::screens::transfer;

namespace {

// exitCode is -1 when the process crashed, a value that no test expects, so a crash cannot pass
// for a refusal. output holds all of standard output followed by all of standard error, so the
// order between the two streams is lost.
struct Run {
    int exitCode;
    QString output;
};

// Blocks until the program ends, for at most 120 seconds. input becomes the program's whole
// standard input, which is how the tests supply a password.
Run admin(const QString& workingFolder, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(QStringLiteral(ADMIN_PROGRAM), args);
    p.write(input);
    // Gives the program end of file after input; without it, a read past those bytes would wait
    // until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

class TstAdminCopy : public QObject {
    Q_OBJECT

    QTemporaryDir files_;
    // Filled once by initTestCase and only read afterwards; field() returns references into it, so
    // resizing it later would leave them dangling.
    std::vector<Field> fields_;

    // A field of the same name from another source is passed over. An unknown name aborts the
    // whole run through qFatal, which is why no return follows the loop.
    const Field& field(const QString& name) const
    {
        for (const Field& f : fields_)
            if (f.source == Source::Terminal && f.name == name)
                return f;
        qFatal("no field %s", qPrintable(name));
    }

private slots:
    // Qt Test runs this once before the tests and skips them if it fails. The exports it leaves in
    // files_ outlive the local terminal a and are the input of the later imports.
    void initTestCase()
    {
        CopyTerminal a;
        fields_ = terminalFields();
        a.fill(fields_, 'a');
        const QString file = files_.filePath(QStringLiteral("a.json"));
        const Run run = admin(a.folder(), {QStringLiteral("exportar"), file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(run.output.contains(QStringLiteral("sem os segredos")));
        // The masked bits must be empty: neither the group nor others may read an export made
        // without a password.
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        const Run sealed = admin(a.folder(), {QStringLiteral("exportar"), QStringLiteral("--senha"),
                                              files_.filePath(QStringLiteral("a-senha.json"))},
                                 "senha da loja\n");
        QVERIFY2(sealed.exitCode == 0, qPrintable(sealed.output));
        // Keeps only the first 300 bytes of the good export, to serve as the "cortado" input.
        put(files_.filePath(QStringLiteral("cortado.json")), bytesOf(file).left(300));
    }

    // Exit code 2 is expected for a wrong number of file arguments, 1 for a file that is refused
    // and 0 for an import that succeeds.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QString>("says");
        const QString a = files_.filePath(QStringLiteral("a.json"));
        const QString sealed = files_.filePath(QStringLiteral("a-senha.json"));
        QTest::newRow("sem arquivo") << QStringList{"importar"} << QByteArray() << 2 << true << QString();
        QTest::newRow("dois arquivos") << QStringList{"exportar", "x.json", "y.json"} << QByteArray() << 2 << true
                                       << QString();
        QTest::newRow("arquivo que não existe")
            << QStringList{"importar", files_.filePath(QStringLiteral("nenhum.json"))} << QByteArray() << 1 << true
            << "não existe";
        QTest::newRow("cortado") << QStringList{"importar", files_.filePath(QStringLiteral("cortado.json"))}
                                 << QByteArray() << 1 << true << "cortado";
        QTest::newRow("senha errada") << QStringList{"importar", "--senha", sealed} << QByteArray("outra\n") << 1
                                      << true << "não confere";
        QTest::newRow("importa") << QStringList{"importar", a} << QByteArray() << 0 << false
                                 << "Alterado: Configuração do terminal de atendimento / ";
        // The input must repeat the password given to the sealed export in initTestCase.
        QTest::newRow("importa com senha") << QStringList{"importar", "--senha", sealed}
                                           << QByteArray("senha da loja\n") << 0 << false << "(path.pw)";
    }

    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(bool, unchanged);
        QFETCH(QString, says);
        CopyTerminal b;
        b.fill(fields_, 'b');
        // Taken after fill, so that only what the program itself does can make a difference.
        const auto before = b.snapshot();
        const Run run = admin(b.folder(), args, input);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.output));
        QVERIFY2(run.output.contains(says), qPrintable(run.output));
        // Checks both directions: a refused run must leave the snapshot equal, and a successful
        // import must make it differ.
        QCOMPARE(b.snapshot() == before, unchanged);
    }

    // Without --tudo what identifies the terminal stays and is listed; with it, it is copied.
    void identityOnlyWithTudo()
    {
        // The two fields contrast: after the plain import idpdv2 must still hold its 'b' sample,
        // while TA_prevenda must already hold the 'a' one.
        const Field& id = field(QStringLiteral("idpdv2"));
        const Field& prevenda = field(QStringLiteral("TA_prevenda"));
        const QString a = files_.filePath(QStringLiteral("a.json"));
        CopyTerminal b;
        b.fill(fields_, 'b');
        Run run = admin(b.folder(), {QStringLiteral("importar"), a});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(run.output.contains(QStringLiteral("Mantido (identifica este terminal; use --tudo): ")));
        QCOMPARE(b.stored(id), textOf(id, sample(id, 'b')));
        QCOMPARE(b.stored(prevenda), textOf(prevenda, sample(prevenda, 'a')));
        run = admin(b.folder(), {QStringLiteral("importar"), QStringLiteral("--tudo"), a});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(b.stored(id), textOf(id, sample(id, 'a')));
        // Repeats the previous import on the same terminal, so the order of the three runs
        // matters: nothing is left to change only because the second run already copied
        // everything.
        run = admin(b.folder(), {QStringLiteral("importar"), QStringLiteral("--tudo"), a});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Nada alterado.")), qPrintable(run.output));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstAdminCopy)
#include "tst_admincopy.moc"
