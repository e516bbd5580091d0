// What every screen does by itself: Enter presses the focused button, Tab
// leaves a multi-line box, Esc and Enter elsewhere do nothing; and the one
// registry that the menu and the openers read.
#include "screens/framework/screen.h"
#include "screens/registry.h"
#include "support/scriptedui.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <set>

using namespace zop;
using namespace zop::screens;

namespace {

// Runs a bare Screen with one multi-line box and two buttons, so the key handling seen here comes
// from the base class and not from a real form. Each keyboard case builds its own Plain, shows it
// and waits for an active window before sending keys to the child widgets. The last case opens no
// window and walks the registry entries instead.
class Plain : public Screen {
public:
    Plain()
    {
        auto* layout = new QVBoxLayout(this);
        memo = new QPlainTextEdit(this);
        ok = new QPushButton("&Salvar", this);
        other = new QPushButton("ESC - Cancelar", this);
        layout->addWidget(memo);
        layout->addWidget(ok);
        layout->addWidget(other);
    }
    QPlainTextEdit* memo;
    QPushButton* ok;
    QPushButton* other;
    // Counts load() calls, so a test can tell that showing the screen loaded it exactly once.
    int loads = 0;

protected:
    void load() override { ++loads; }
};

} // namespace

class TstScreen : public QObject {
    Q_OBJECT

    test::ScriptedUi ui_;

private slots:
    void enterPressesTheFocusedButtonOnly()
    {
        Plain s;
        s.show();
        // hasFocus() holds only in the active window, so the focus steps depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QCOMPARE(s.loads, 1);
        QSignalSpy ok(s.ok, &QPushButton::clicked), other(s.other, &QPushButton::clicked);
        s.ok->setFocus();
        QTest::keyClick(s.ok, Qt::Key_Return);
        QCOMPARE(ok.count(), 1);
        QCOMPARE(other.count(), 0);
        s.memo->setFocus();
        QTest::keyClick(s.memo, Qt::Key_Escape);
        QVERIFY(s.isVisible());
        // The total is still the 1 click from Return: Escape pressed nothing, not even the button
        // captioned ESC.
        QCOMPARE(ok.count() + other.count(), 1);
        s.close();
    }

    void tabLeavesAMultiLineBox()
    {
        Plain s;
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.memo->setFocus();
        QTest::keyClicks(s.memo, "linha");
        QTest::keyClick(s.memo, Qt::Key_Tab);
        // QPlainTextEdit by default types a tab character, which would make this text differ.
        QCOMPARE(s.memo->toPlainText(), QString("linha"));
        QVERIFY(!s.memo->hasFocus());
        s.close();
    }

    // Each screen is listed once; each menu button once, in the menu's order.
    void registryListsEachScreenOnce()
    {
        std::set<QString> names, buttons;
        QStringList menu;
        for (const ScreenEntry& e : allScreens()) {
            // insert().second is false for a name already in the set, and the message then names
            // the duplicate.
            QVERIFY2(names.insert(e.name).second, e.name);
            if (e.menu) {
                QVERIFY2(buttons.insert(e.menu->control).second, e.menu->control);
                menu << e.menu->control;
            }
        }
        QCOMPARE(menu, (QStringList{"btdados", "btta", "btnfce", "btconfignfe", "btnfe", "btetiquetadora",
                                    "btimpressoras", "btnpix"}));
        // Addresses are compared, so the lookup must return the registry's own second entry, not
        // an equal copy.
        QCOMPARE(&screenEntry("Tfrmterminal"), &allScreens()[1]);
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstScreen)
#include "tst_screen.moc"
