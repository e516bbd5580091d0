// Faults of the terminal's own files at start: each is told with the file
// and the reason, a locked database is tried again without a restart, and
// the modes of the files are set once, when they are made.
#include "common/errors.h"
#include "data/dm.h"
#include "support/files.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;
using namespace zop::test;

namespace {

QFileDevice::Permissions modeOf(const QString& file)
{
    // The user-bits mirror the owner's; compare what the file itself holds.
    return QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

} // namespace

class TestLocalDatabase : public QObject {
    Q_OBJECT
private slots:
    void notADatabaseIsNamedWithItsPath()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        const QString file = QDir(work.path()).filePath(QStringLiteral("terminal.db"));
        zop::test::put(file, QByteArray(4096, 'x'));

        Tdm module(work.path());
        const QString text = module.creationError();
        QVERIFY2(text.contains(QLatin1String("file is not a database")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(file)), qPrintable(text));
        QVERIFY(module.startupProblems().contains(text));
        QVERIFY(!module.localBusy());
        // Nothing was made over the operator's file.
        QCOMPARE(QFileInfo(file).size(), 4096);
    }

    // Another program holds the file through the start; once it lets go, the
    // next guarded button opens it, without a restart.
    void lockedDatabaseIsTriedAgain()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        QTemporaryDir data;
        TestTerminal::provisionFolder(data.path());
        {
            Tdm first(work.path());
            QVERIFY2(first.creationError().isEmpty(), qPrintable(first.creationError()));
            first.tblpath.open();
            first.tblpath.edit();
            first.tblpath.setBoolean(QStringLiteral("local"), true);
            first.tblpath.setText(QStringLiteral("dados"), data.path());
            first.tblpath.post();
        }
        const QString file = QDir(work.path()).filePath(QStringLiteral("terminal.db"));
        db::Database other(QStringLiteral("other_program"));
        other.openSqlite(file);
        other.run(QStringLiteral("BEGIN EXCLUSIVE"));
        other.run(QStringLiteral("update path set banco = 'outro'"));

        Tdm module(work.path());
        QVERIFY(module.localBusy());
        QVERIFY2(module.creationError().contains(QDir::toNativeSeparators(file)), qPrintable(module.creationError()));
        QVERIFY(!module.dbdados.isOpen());
        // Still held: the guarded button says it cannot connect.
        QVERIFY(!module.conectabd());
        QVERIFY(module.localBusy());

        other.run(QStringLiteral("COMMIT"));
        other.close();
        ui.alerts.clear();
        QVERIFY2(module.conectabd(), qPrintable(module.lastConnectionError()));
        QVERIFY(ui.alerts.isEmpty());
        QVERIFY(!module.localBusy());
        QCOMPARE(module.tblpath.fieldText(QStringLiteral("dados")), data.path());
        QCOMPARE(module.tblpath.fieldText(QStringLiteral("banco")), QStringLiteral("outro"));
    }

    // A new folder gets its one `path` record at start; a second start
    // adds none.
    void oneSettingsRecord()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        for (int start = 0; start < 2; ++start) {
            Tdm module(work.path());
            QSqlQuery q = module.dbdados.run(QStringLiteral("select count(*) from path"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
    }

    // Made owner-only once; what an administrator sets afterwards stays.
    void modesAreSetOnlyWhenMade()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        const QDir dir(work.path());
        const QString db = dir.filePath(QStringLiteral("terminal.db"));
        const QString ini = dir.filePath(QStringLiteral("configsistema.ini"));
        {
            Tdm module(work.path());
            QVERIFY(module.startupProblems().isEmpty());
        }
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QCOMPARE(modeOf(db), ownerOnly);
        QCOMPARE(modeOf(ini), ownerOnly);

        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(db, readOnly));
        QVERIFY(QFile::setPermissions(ini, readOnly));
        const QDateTime written = QFileInfo(ini).lastModified();
        {
            Tdm module(work.path());
            module.tblpath.open();
            QCOMPARE(module.tblpath.recordCount(), 1);
        }
        QCOMPARE(modeOf(db), readOnly);
        QCOMPARE(modeOf(ini), readOnly);
        // A complete settings file is read, not written again.
        QCOMPARE(QFileInfo(ini).lastModified(), written);
    }

    // The shop's database holds the operators' passwords: owner and group only.
    void newShopDatabaseIsOwnerAndGroupOnly()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.pointAtFolder(t.dataFolder());
        ui.alertAnswers.enqueue(true);
        ui.operatorAnswers.enqueue(NewOperator{QStringLiteral("ADM"), QStringLiteral("Dona"), QStringLiteral("S3NHA")});
        QVERIFY(t.dm().conectabd());
        const QString file = QDir(t.dataFolder()).filePath(QStringLiteral("sistema.db"));
        QCOMPARE(modeOf(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::WriteGroup);
    }

    // Every step that fails is told, naming its file, and the rest goes on.
    void everyStepTellsItsFile()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        const QDir dir(work.path());
        // What each step must make is already something else there.
        QVERIFY(dir.mkdir(QStringLiteral("configsistema.ini")));
        QFile temp(dir.filePath(QStringLiteral("temp")));
        QVERIFY(temp.open(QIODevice::WriteOnly));
        temp.close();

        Tdm module(work.path());
        const QString all = module.startupProblems().join(u'\n');
        QCOMPARE(module.startupProblems().size(), 2);
        QVERIFY2(all.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("configsistema.ini")))), qPrintable(all));
        QVERIFY2(all.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("temp")))), qPrintable(all));
        // The local database opened all the same, and the defaults are in use.
        QVERIFY(module.dbdados.isOpen());
        QCOMPARE(module.appSettings().tablePassword1(), QStringLiteral("wubqazt@80923661158"));
    }
};

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestLocalDatabase)
#include "tst_localdatabase.moc"
