// What the start-up tells over the menu: each failed step once, and a local
// database held by another program offered again until it opens; and the
// menu shown before the data modules open, within a bound.
#include "app/startup.h"
#include "data/dm.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace zop;
using namespace zop::test;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void heldDatabaseIsOfferedAgain()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        { Tdm made(work.path()); }
        const QString file = QDir(work.path()).filePath(QStringLiteral("terminal.db"));
        db::Database other(QStringLiteral("other_program"));
        other.openSqlite(file);
        other.run(QStringLiteral("BEGIN EXCLUSIVE"));

        Tdm module(work.path());
        QVERIFY(module.localBusy());
        // Tried once more while still held, then left for a guarded button.
        ui.alertAnswers << true << false;
        reportStartupProblems(module);
        QCOMPARE(ui.alerts.size(), 2);
        for (const auto& a : ui.alerts) {
            QCOMPARE(a.kind, 1);
            QVERIFY2(a.message.contains(QDir::toNativeSeparators(file)), qPrintable(a.message));
        }
        QVERIFY(!module.dbdados.isOpen());

        other.run(QStringLiteral("COMMIT"));
        other.close();
        ui.alerts.clear();
        ui.alertAnswers << true;
        reportStartupProblems(module);
        QCOMPARE(ui.alerts.size(), 1);
        QVERIFY(module.dbdados.isOpen());
        QVERIFY(!module.localBusy());
    }

    void eachProblemIsToldOnce()
    {
        ScriptedUi ui;
        QTemporaryDir work;
        const QDir dir(work.path());
        QVERIFY(dir.mkdir(QStringLiteral("terminal.db")));
        Tdm module(work.path());
        reportStartupProblems(module);
        QCOMPARE(ui.alerts.size(), 1);
        QCOMPARE(ui.alerts[0].kind, 0);
        QCOMPARE(ui.beeps, 1);
        QVERIFY2(ui.alerts[0].message.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("terminal.db")))),
                 qPrintable(ui.alerts[0].message));
    }

    // The menu is shown and painted before the data modules open; a window
    // that is never exposed holds the start no longer than the bound.
    void menuShownFirstWithinItsBound()
    {
        QWidget shown;
        QElapsedTimer clock;
        clock.start();
        showFirst(shown, 5000);
        QVERIFY(shown.windowHandle() && shown.windowHandle()->isExposed());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

        QWidget hidden;
        hidden.setAttribute(Qt::WA_DontShowOnScreen);
        clock.restart();
        showFirst(hidden, 300);
        const qint64 waited = clock.elapsed();
        // A coarse timer may end up to 5% early.
        QVERIFY2(waited >= 250 && waited < 3000, qPrintable(QString::number(waited)));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
