// Every screen's binding tables name controls of its form and fields of
// the schema; a misspelt name is caught here rather than at the operator.
#include "support/scriptedui.h"
#include "screens/framework/screen.h"

#include <QTest>

using namespace zop::screens;

class TstAllScreens : public QObject {
    Q_OBJECT

    zop::test::ScriptedUi ui_;

private slots:
    void everyBindingResolves_data()
    {
        QTest::addColumn<int>("index");
        QVERIFY(!allScreens().empty());
        for (std::size_t i = 0; i < allScreens().size(); ++i)
            QTest::newRow(allScreens()[i].name) << int(i);
    }

    void everyBindingResolves()
    {
        QFETCH(int, index);
        const auto& entry = allScreens()[std::size_t(index)];
        const auto screen = entry.create();
        QVERIFY(screen);
        const auto binders = screen->binders();
        QVERIFY(!binders.empty());
        QStringList problems;
        for (const Binder* b : binders) {
            QVERIFY(!b->bindings().empty());
            problems << b->problems();
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
        // Each control is bound once across the screen's tables.
        QStringList controls;
        for (const Binder* b : binders)
            for (const Binding& binding : b->bindings())
                controls << QString::fromLatin1(binding.control);
        QCOMPARE(controls.removeDuplicates(), qsizetype(0));
        QVERIFY(!screen->windowTitle().isEmpty());
    }
};

QTEST_MAIN(TstAllScreens)
#include "tst_allscreens.moc"
