// The folder the program starts in: its current folder, or the user's own
// folder when the desktop's menu starts it.
#include "app/startfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;

class StartFolderTest : public QObject {
    Q_OBJECT

private slots:
    // The _data slot fills the table and QTest runs choosesTheFolder once for each row; the two
    // are paired by name, so rename them together.
    void choosesTheFolder_data();
    void choosesTheFolder();
    void keepsAnExistingPersonalFolder();
};

void StartFolderTest::choosesTheFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("personal");
    const QString program = QStringLiteral("/usr/bin/configsistema");
    QTest::newRow("no arguments") << QStringList{program} << false;
    QTest::newRow("menu option") << QStringList{program, QStringLiteral("--pasta-pessoal")} << true;
    // The option counts at any position after the program's name, here the third entry of the
    // list.
    QTest::newRow("menu option after another") << QStringList{program, QStringLiteral("-x"), QStringLiteral("--pasta-pessoal")} << true;
    QTest::newRow("other arguments only") << QStringList{program, QStringLiteral("/tmp")} << false;
    // The first entry is the program itself, so an equal text there must not choose the personal
    // folder.
    QTest::newRow("option as the program's own name") << QStringList{QStringLiteral("--pasta-pessoal")} << false;
}

void StartFolderTest::choosesTheFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, personal);
    // Two separate temporary folders, so a result taken from the wrong one can't compare equal by
    // chance.
    QTemporaryDir current;
    QTemporaryDir home;
    const QString chosen = startFolder(arguments, current.path(), home.path());
    const QString personalFolder = QDir(home.path()).filePath(QStringLiteral("configsistema"));
    QCOMPARE(chosen, personal ? personalFolder : current.path());
    // The personal folder is made only when it is chosen.
    QCOMPARE(QDir(personalFolder).exists(), personal);
}

// A personal folder already in use must come back with its files untouched: a file is put in it
// first and read again after the call.
void StartFolderTest::keepsAnExistingPersonalFolder()
{
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("configsistema"));
    QVERIFY(QDir().mkpath(folder));
    QFile db(QDir(folder).filePath(QStringLiteral("terminal.db")));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("kept");
    // Closing writes the buffered bytes to disk before startFolder runs, and lets the same QFile
    // be opened again for reading.
    db.close();
    QCOMPARE(startFolder({QStringLiteral("configsistema"), QStringLiteral("--pasta-pessoal")}, QStringLiteral("/"), home.path()),
             folder);
    QVERIFY(db.open(QIODevice::ReadOnly));
    QCOMPARE(db.readAll(), QByteArray("kept"));
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(StartFolderTest)
#include "tst_startfolder.moc"
