// Key behaviours attached to listed controls, and the focus order, worked
// with real key events on a shown, active window.
#include "common/errors.h"
#include "support/controls.h"
#include "support/scriptedui.h"
#include "screens/framework/keys.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace zop;
using namespace zop::screens;

namespace {

using zop::test::inactiveBorder;

// Four edits a..d, a check box and a leave button, shown and active.
struct KeysForm {
    // Parent of the controls below, which it deletes with itself. The plain pointers are therefore
    // valid for as long as the form is.
    QWidget widget;
    QLineEdit* a;
    QLineEdit* b;
    QLineEdit* c;
    QLineEdit* d;
    QCheckBox* check;
    QPushButton* leave;

    KeysForm()
    {
        auto* layout = new QVBoxLayout(&widget);
        // The list holds the addresses of the member pointers, so that one loop can create each
        // edit, store it in its member and name it. The names matter: attachKeys and setFocusOrder
        // are given controls by object name.
        for (auto [edit, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}, {&d, "d"}}) {
            *edit = new QLineEdit(&widget);
            (*edit)->setObjectName(name);
            layout->addWidget(*edit);
        }
        check = new QCheckBox("marca", &widget);
        check->setObjectName("check");
        layout->addWidget(check);
        leave = new QPushButton("ESC - Cancelar", &widget);
        leave->setObjectName("leave");
        layout->addWidget(leave);
    }

    // Focus is only given in an active window, so the tests that send keys or read the focus call
    // this first. It returns false when the window does not become active in time.
    bool show()
    {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }
};

// The typing rules of a row of the typed-character tables.
KeyRules typingRules(const QString& swallow, int filter, bool upper)
{
    KeyRules rules;
    rules.swallow = swallow;
    // The filter travels through the test tables as a plain int, and becomes the enum again here.
    rules.filter = CharFilter(filter);
    rules.upperCase = upper;
    return rules;
}

// The Base colour is the background of an edit, which is what the highlight changes.
QColor base(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

} // namespace

class TstKeys : public QObject {
    Q_OBJECT

    test::ScriptedUi ui_;

private slots:
    void highlightFollowsTheFocus()
    {
        KeysForm f;
        KeyRules rules;
        rules.highlight = true;
        // The rules are attached before the window is shown, so b must have its idle colour
        // without ever having had the focus.
        attachKeys(f.widget, {"a", "b"}, rules);
        QVERIFY(f.show());
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        // The focused box has the application's default background; it is the idle listed boxes
        // that are coloured.
        QCOMPARE(base(f.a), QPalette().color(QPalette::Base));
        QCOMPARE(base(f.b), inactiveBorder);
        f.b->setFocus();
        QTRY_VERIFY(f.b->hasFocus());
        QCOMPARE(base(f.a), inactiveBorder);
        QCOMPARE(base(f.b), QPalette().color(QPalette::Base));
        // A control not listed keeps its colours.
        QCOMPARE(base(f.c), QPalette().color(QPalette::Base));
    }

    void navigationKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("enter") << int(Qt::Key_Return) << "b" << "c";
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "b" << "c";
        QTest::newRow("down") << int(Qt::Key_Down) << "b" << "c";
        QTest::newRow("up") << int(Qt::Key_Up) << "b" << "a";
        // Starts at a, the box before the disabled b, so the focus has to land on c.
        QTest::newRow("enter skips a disabled control") << int(Qt::Key_Return) << "a" << "c";
        // d is not in the list given to attachKeys: the rules decide where a key is handled, not
        // where the focus may go.
        QTest::newRow("enter reaches a control without keys") << int(Qt::Key_Return) << "c" << "d";
    }

    void navigationKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        KeysForm f;
        KeyRules rules;
        rules.navigate = true;
        // Swallowing Enter and Esc together with navigation must not stop Enter from moving the
        // focus.
        rules.swallow = enterEsc;
        attachKeys(f.widget, {"a", "b", "c"}, rules, f.leave);
        // The row is recognised by its tag, so a new name for it in the data table has to be given
        // here as well. Otherwise b stays enabled and the focus stops there.
        if (QTest::currentDataTag() == QByteArray("enter skips a disabled control"))
            f.b->setEnabled(false);
        QVERIFY(f.show());
        auto* start = f.widget.findChild<QLineEdit*>(from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        // Some text in the box shows that the key moves the focus without changing what was typed.
        start->setText("x");
        QTest::keyClick(start, Qt::Key(key));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
        QCOMPARE(start->text(), QString("x"));
    }

    void escActsAsTheLeaveButton()
    {
        KeysForm f;
        KeyRules rules;
        rules.navigate = true;
        attachKeys(f.widget, {"a"}, rules, f.leave);
        // Esc is checked through the button's own clicked signal, so whatever is connected to the
        // button also runs for the key.
        QSignalSpy clicked(f.leave, &QPushButton::clicked);
        QVERIFY(f.show());
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_Escape);
        QCOMPARE(clicked.count(), 1);
        // A control without the keys does not leave.
        QTest::keyClick(f.b, Qt::Key_Escape);
        // The count is still the 1 from the first Esc, since b was not listed.
        QCOMPARE(clicked.count(), 1);
    }

    void typedCharacters_data()
    {
        QTest::addColumn<QString>("swallow");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("nothing swallowed") << "" << int(CharFilter::None) << false << "a'b\"c" << "a'b\"c";
        QTest::newRow("enter and esc only") << enterEsc << int(CharFilter::None) << false << "a'b\"c" << "a'b\"c";
        // Only the quote named in the swallow set is lost; the double quote still gets in. The
        // next row is the reverse.
        QTest::newRow("single quote") << enterEscQuote << int(CharFilter::None) << false << "a'b\"c" << "ab\"c";
        QTest::newRow("double quote") << enterEscDoubleQuote << int(CharFilter::None) << false << "a'b\"c" << "a'bc";
        // The letter, comma, minus, point and space are all dropped, leaving 12345.
        QTest::newRow("digits") << "" << int(CharFilter::Digits) << false << "1a2,-3.4 5" << "12345";
        // Comma and minus are kept wherever they are typed, but the point is dropped and not
        // converted: 12,-345.
        QTest::newRow("decimal") << "" << int(CharFilter::Decimal) << false << "1a2,-3.4 5" << "12,-345";
        // Here the point is turned into a comma, and the minus is refused along with the letter:
        // 2.5a-1 gives 2,51.
        QTest::newRow("decimal comma: a point becomes a comma") << "" << int(CharFilter::DecimalComma) << false << "2.5a-1" << "2,51";
        QTest::newRow("upper case") << "" << int(CharFilter::None) << true << "com1 ab" << "COM1 AB";
        // Both rules work on the same key: the quote is dropped and the letters are raised.
        QTest::newRow("upper case with quote swallowed") << enterEscQuote << int(CharFilter::None) << true << "a'b" << "AB";
    }

    void typedCharacters()
    {
        QFETCH(QString, swallow);
        QFETCH(int, filter);
        QFETCH(bool, upper);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        KeysForm f;
        attachKeys(f.widget, {"a"}, typingRules(swallow, filter, upper));
        QVERIFY(f.show());
        f.a->setFocus();
        QTest::keyClicks(f.a, typed);
        QCOMPARE(f.a->text(), shown);
    }

    // A filtered box keeps its shortcuts, and a paste (Ctrl+V or the box's
    // menu) goes through the same rules as typing.
    void shortcutsAndPasteInFilteredBoxes_data()
    {
        QTest::addColumn<QString>("swallow");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("digits") << "" << int(CharFilter::Digits) << false << "12a.3 4" << "1234";
        // A pasted point is converted just as a typed one is, and the percent sign is dropped:
        // 2.5% gives 2,5.
        QTest::newRow("decimal comma") << "" << int(CharFilter::DecimalComma) << false << "2.5%" << "2,5";
        QTest::newRow("quotes swallowed") << enterEscBothQuotes << int(CharFilter::None) << false << "d'a\"b" << "dab";
        // Raising the case changes the letters only, so the slashes stay.
        QTest::newRow("capitals") << "" << int(CharFilter::None) << true << "/dev/x" << "/DEV/X";
    }

    void shortcutsAndPasteInFilteredBoxes()
    {
        QFETCH(QString, swallow);
        QFETCH(int, filter);
        QFETCH(bool, upper);
        QFETCH(QString, clipboard);
        QFETCH(QString, pasted);
        KeysForm f;
        attachKeys(f.widget, {"a"}, typingRules(swallow, filter, upper));
        QVERIFY(f.show());
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        // A digit is accepted under every row's rules, so the same text serves for the select,
        // copy, cut and undo steps.
        QTest::keyClicks(f.a, "9");

        // Ctrl with a letter is a command and not a typed letter. A filter that judged it by its
        // letter would refuse A, C, X, Z and V in a digits box.
        QTest::keyClick(f.a, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.a->selectedText(), QString("9"));
        QTest::keyClick(f.a, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("9"));
        QTest::keyClick(f.a, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.a->text(), QString());
        // Undo brings back what was cut, so the rules must leave the box's undo history working.
        QTest::keyClick(f.a, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.a->text(), QString("9"));

        // Clears any selection and puts the cursor at the end, so that the paste is added after
        // the 9 and does not replace it: the digits row gives 91234.
        f.a->end(false);
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(f.a, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.a->text(), "9" + pasted);

        // The context menu's "Colar" pastes the same way.
        f.a->clear();
        // The timer is set before the event is sent because the text is compared as soon as
        // sendEvent returns. The choice has to be made while the menu is open inside that call.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failure here leaves only the lambda, not the test function; the comparison after
            // sendEvent still runs.
            QVERIFY(menu);
            // Matched by the start of the text, because the entry also carries its shortcut after
            // the name. The name is taken through QLineEdit's translation, so it fits the language
            // in use.
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QLineEdit::tr("&Paste")))
                    action->trigger();
            // Closed whether or not a paste entry was found, so that the menu does not stay open
            // and hold up the test.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), f.a->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(f.a, &event);
        // The box was cleared first, so there is no leading 9 this time.
        QCOMPARE(f.a->text(), pasted);
    }

    // Tab moves on from a filtered box as from any other: it is no typed character.
    void tabLeavesAFilteredBox_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("swallow");
        QTest::newRow("digits") << int(CharFilter::Digits) << QString();
        QTest::newRow("decimal") << int(CharFilter::Decimal) << QString();
        QTest::newRow("decimal comma") << int(CharFilter::DecimalComma) << QString();
        // This row has no filter, only a swallow set, so Tab is tried against both ways of
        // refusing characters.
        QTest::newRow("quotes") << int(CharFilter::None) << enterEscQuote;
    }

    void tabLeavesAFilteredBox()
    {
        QFETCH(int, filter);
        QFETCH(QString, swallow);
        KeysForm f;
        KeyRules rules;
        rules.filter = CharFilter(filter);
        rules.swallow = swallow;
        attachKeys(f.widget, {"a", "b"}, rules);
        QVERIFY(f.show());
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        QTest::keyClicks(f.a, "12");
        QTest::keyClick(f.a, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.b);
        // Shift+Tab reaches a widget as Key_Backtab, so going back is a separate key that the
        // filter must also let through.
        QTest::keyClick(f.b, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), f.a);
        // Neither key may leave a character behind or remove one on its way out.
        QCOMPARE(f.a->text(), QString("12"));
    }

    // Rules attached one after another add up, whatever their order: the
    // navigation keys survive a digit filter attached later, and the reverse.
    void rulesComposeInAnyOrder_data()
    {
        QTest::addColumn<bool>("navigationFirst");
        QTest::newRow("navigation, then digits") << true;
        QTest::newRow("digits, then navigation") << false;
    }

    void rulesComposeInAnyOrder()
    {
        QFETCH(bool, navigationFirst);
        KeysForm f;
        QSignalSpy left(f.leave, &QPushButton::clicked);
        KeyRules navigation;
        navigation.highlight = true;
        navigation.navigate = true;
        KeyRules digits;
        digits.filter = CharFilter::Digits;
        // This set of rules brings a filter, a swallow set and a leave action, while the other
        // brings colour and navigation. The checks below need something from both, so a later call
        // that replaced the earlier one would fail.
        digits.swallow = enterEscQuote;
        int leftBox = 0;
        digits.onLeave.push_back([&] { ++leftBox; });
        // Only the navigation call is given the leave button. In the second order it must still
        // take effect on a box that already has rules.
        if (navigationFirst) {
            attachKeys(f.widget, {"a"}, navigation, f.leave);
            attachKeys(f.widget, {"a"}, digits);
        } else {
            attachKeys(f.widget, {"a"}, digits);
            attachKeys(f.widget, {"a"}, navigation, f.leave);
        }
        QVERIFY(f.show());
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        QTest::keyClicks(f.a, "1x'2");
        // The digit filter refuses x and the quote, so 1x'2 leaves 12.
        QCOMPARE(f.a->text(), QString("12"));
        QCOMPARE(base(f.a), QPalette().color(QPalette::Base));
        QTest::keyClick(f.a, Qt::Key_Return);
        QTRY_VERIFY(f.b->hasFocus());
        QCOMPARE(base(f.a), inactiveBorder);
        // One departure runs the action once, although attachKeys was called twice for the same
        // box.
        QCOMPARE(leftBox, 1);
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        QTest::keyClick(f.a, Qt::Key_Escape);
        // The count covers the whole test, so it also shows that the earlier Enter did not press
        // the button.
        QCOMPARE(left.count(), 1);
    }

    void swallowedEnterAndEscDoNothing()
    {
        KeysForm f;
        KeyRules rules;
        rules.swallow = enterEsc;
        // The leave button is given here too, but navigate is off: passing a button is not enough
        // to make Esc press it.
        attachKeys(f.widget, {"a"}, rules, f.leave);
        QSignalSpy clicked(f.leave, &QPushButton::clicked);
        // Watches whether Enter gets as far as the edit itself, which would emit returnPressed.
        QSignalSpy returned(f.a, &QLineEdit::returnPressed);
        QVERIFY(f.show());
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        QTest::keyClick(f.a, Qt::Key_Return);
        QTest::keyClick(f.a, Qt::Key_Escape);
        QVERIFY(f.a->hasFocus());
        QCOMPARE(returned.count(), 0);
        QCOMPARE(clicked.count(), 0);
    }

    // Backspace is no digit, yet it must get past the filter or a mistake could not be corrected:
    // 123 becomes 12.
    void backspacePassesTheDigitFilter()
    {
        KeysForm f;
        KeyRules rules;
        rules.filter = CharFilter::Digits;
        attachKeys(f.widget, {"a"}, rules);
        QVERIFY(f.show());
        f.a->setFocus();
        QTest::keyClicks(f.a, "123");
        QTest::keyClick(f.a, Qt::Key_Backspace);
        QCOMPARE(f.a->text(), QString("12"));
    }

    void upperCaseAlsoForPastedAndLoadedText()
    {
        KeysForm f;
        KeyRules rules;
        rules.upperCase = true;
        // The form is never shown in this test: the rule has to act on the text itself, since
        // setText and insert send no key events.
        attachKeys(f.widget, {"a"}, rules);
        f.a->setText("com3");
        QCOMPARE(f.a->text(), QString("COM3"));
        f.a->setCursorPosition(1);
        f.a->insert("x");
        QCOMPARE(f.a->text(), QString("CXOM3"));
        // An x inserted at position 1 leaves the cursor at 2, just after it. Raising the case by
        // setting the whole text again would send the cursor to the end, at 5, unless it is put
        // back.
        QCOMPARE(f.a->cursorPosition(), 2);
    }

    void functionKeyRunsItsAction()
    {
        KeysForm f;
        KeyRules rules;
        rules.navigate = true;
        // The action holds the form by reference, which is fine because the form outlives every
        // key sent below.
        rules.functionKeys.push_back({Qt::Key_F3, [&f] { f.check->toggle(); }});
        // Qt does not support exceptions passing through its event delivery, so the error has to
        // be caught where the key is handled.
        rules.functionKeys.push_back({Qt::Key_F4, [] { throw Error("falhou"); }});
        attachKeys(f.widget, {"a"}, rules, f.leave);
        QVERIFY(f.show());
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        QTest::keyClick(f.a, Qt::Key_F3);
        QVERIFY(f.check->isChecked());
        // A function key runs its action without moving the focus, even with navigation on.
        QVERIFY(f.a->hasFocus());
        QTest::keyClick(f.a, Qt::Key_F3);
        QVERIFY(!f.check->isChecked());
        // A failing action reaches the error window; the form stays usable.
        QTest::keyClick(f.a, Qt::Key_F4);
        // With no error recorded, value(0) gives an empty string, so the comparison fails instead
        // of reading outside the list.
        QCOMPARE(ui_.errors.value(0), QString("falhou"));
    }

    void enteringAndLeavingRunTheirActions()
    {
        KeysForm f;
        QStringList seen;
        KeyRules rules;
        rules.highlight = true;
        // The colour is read at the moment the action runs, so the list records the order of the
        // two steps and not just the final colour.
        rules.onEnter.push_back([&] { seen << "entra:" + f.a->palette().color(QPalette::Base).name(); });
        rules.onLeave.push_back([&] { seen << "sai"; });
        attachKeys(f.widget, {"a"}, rules, f.leave);
        // A second set of rules adds its enter action after the first one, which is why the
        // expected list ends with "mais".
        KeyRules more;
        more.onEnter.push_back([&] { seen << "mais"; });
        attachKeys(f.widget, {"a"}, more);
        QVERIFY(f.show());
        // The focus is moved away first, because setFocus on a box that already has it would cause
        // no enter event.
        f.b->setFocus();
        QTRY_VERIFY(f.b->hasFocus());
        seen.clear(); // the window may have put the focus in a first
        f.a->setFocus();
        QTRY_VERIFY(f.a->hasFocus());
        // The focus colour is already there when the action runs.
        QCOMPARE(seen, (QStringList{"entra:" + QPalette().color(QPalette::Base).name(), "mais"}));
        f.c->setFocus();
        QTRY_VERIFY(f.c->hasFocus());
        QCOMPARE(seen.last(), QString("sai"));
    }

    void radioGroupInTheFocusOrderStandsForItsButtons()
    {
        KeysForm f;
        auto* group = new QGroupBox("Unidade", &f.widget);
        group->setObjectName("rgunidade");
        auto* layout = new QVBoxLayout(group);
        QList<QRadioButton*> buttons;
        // The same word serves as caption and object name for each button.
        for (const char* name : {"mm", "pol"}) {
            buttons << new QRadioButton(name, group);
            buttons.last()->setObjectName(name);
            layout->addWidget(buttons.last());
        }
        f.widget.layout()->addWidget(group);
        setFocusOrder(f.widget, {"d", "rgunidade", "a"});
        // The group box itself is no stop in the chain: the order is d, mm, pol, a.
        QCOMPARE(f.d->nextInFocusChain(), buttons[0]);
        QCOMPARE(buttons[0]->nextInFocusChain(), buttons[1]);
        QCOMPARE(buttons[1]->nextInFocusChain(), static_cast<QWidget*>(f.a));
    }

    void focusOrderFromAList()
    {
        KeysForm f;
        // This order differs from the one in which the edits were created, a to d, so the default
        // order cannot pass for it.
        setFocusOrder(f.widget, {"d", "a", "c", "b"});
        KeyRules rules;
        rules.navigate = true;
        // The order of names given to attachKeys does not matter here; the focus chain set above
        // decides where Enter goes.
        attachKeys(f.widget, {"a", "b", "c", "d"}, rules);
        QVERIFY(f.show());
        f.d->setFocus();
        QTRY_VERIFY(f.d->hasFocus());
        QStringList visited{"d"};
        for (int i = 0; i < 3; ++i) {
            // Each Enter goes to whichever box has the focus by then, so three keys from d visit
            // a, c and b. A wrong step shows up in the list of names.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"d", "a", "c", "b"}));
        // Tab follows the same order.
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_Tab);
        // In the order of creation Tab would go from a to b; with the list it goes to c.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("c"));
        // Up goes back along it.
        QTest::keyClick(f.c, Qt::Key_Up);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("a"));
    }

    // A radio group in the list stands for its buttons, in their order.
    void radioGroupInTheFocusOrder()
    {
        KeysForm f;
        auto* group = new QGroupBox("grupo", &f.widget);
        group->setObjectName("grupo");
        auto* groupLayout = new QHBoxLayout(group);
        for (const char* name : {"r0", "r1"}) {
            auto* r = new QRadioButton(name, group);
            r->setObjectName(name);
            groupLayout->addWidget(r);
        }
        f.widget.layout()->addWidget(group);
        setFocusOrder(f.widget, {"d", "grupo", "a"});
        QVERIFY(f.show());
        // Here the chain is read after the window is shown, so the order must also survive showing
        // it.
        QCOMPARE(f.d->nextInFocusChain()->objectName(), QString("r0"));
        QCOMPARE(f.d->nextInFocusChain()->nextInFocusChain()->objectName(), QString("r1"));
        QCOMPARE(f.d->nextInFocusChain()->nextInFocusChain()->nextInFocusChain(), f.a);
    }

    void idleColourStaysWithTheFocus()
    {
        KeysForm f;
        // This takes the control itself and not its name, and needs no attachKeys. Unlike the
        // highlight rule, the colour does not give way when the box gets the focus.
        showIdleColour(*f.c);
        QVERIFY(f.show());
        f.c->setFocus();
        QTRY_VERIFY(f.c->hasFocus());
        QCOMPARE(base(f.c), inactiveBorder);
        QCOMPARE(base(f.d), QPalette().color(QPalette::Base));
    }

    void unknownControlsAreRefused()
    {
        KeysForm f;
        // A known name beside an unknown one is still refused, and so is a call with no rules set:
        // a misspelt name raises an Error instead of quietly leaving a control without its keys.
        QVERIFY_THROWS_EXCEPTION(Error, attachKeys(f.widget, {"a", "nada"}, KeyRules{}));
        QVERIFY_THROWS_EXCEPTION(Error, setFocusOrder(f.widget, {"a", "nada"}));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
