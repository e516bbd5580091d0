// Every screen's binding tables name controls of its form and fields of
// the schema; a misspelt name is caught here rather than at the operator.
#include "data/dmacbr.h"
#include "screens/framework/screen.h"
#include "screens/registry.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QTest>

using namespace zop::screens;

class TstAllScreens : public QObject {
    Q_OBJECT

    zop::test::ScriptedUi ui_;
    zop::test::TestTerminal terminal_;
    zop::Tdmacbr dmacbr_{terminal_.workingFolder()};

private slots:
    void everyBindingResolves_data()
    {
        QTest::addColumn<QString>("name");
        for (const ScreenEntry& e : allScreens())
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
    }

    void everyBindingResolves()
    {
        QFETCH(QString, name);
        const QByteArray n = name.toLatin1();
        const auto screen = screenEntry(n.constData()).create(nullptr);
        QVERIFY(screen);
        const auto binders = screen->binders();
        QVERIFY(!binders.empty());
        QStringList problems;
        for (const Binder* b : binders) {
            QVERIFY(!b->bindings().empty());
            problems << b->problems();
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
        // Each control is loaded from one field at most across the screen's tables.
        QStringList controls;
        for (const Binder* b : binders)
            for (const Binding& binding : b->bindings())
                if (binding.loads())
                    controls << QString::fromLatin1(binding.control);
        QCOMPARE(controls.removeDuplicates(), qsizetype(0));
        QVERIFY(!screen->windowTitle().isEmpty());
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstAllScreens)
#include "tst_allscreens.moc"
