// The alert window as the operator answers it, and the real UI services'
// alert run through its own modal loop.
#include "app/frmalerta.h"
#include "app/qtuiservices.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zop;

// The alert window is driven in two ways. Shown directly, it gets its text and `qual` before
// show(), takes keys or clicks, and `confirma` is read once it has hidden itself. Through
// ui().alerta(), with a QtUiServices installed by setUi(), the call returns only after the answer,
// so the code that answers must be scheduled before it. Each slot builds its own windows, and
// cleanup() checks after each one that none is left visible.
class AlertaTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void kindsShowTheirButtons_data();
    void kindsShowTheirButtons();
    void clickOnTheOnlyButtonCloses();
    void noCloseBoxAndItsCaption();
    void shortMessageKeepsTheDesignedLook();
    void longMessageWrapsAndTheWindowGrows();
    void realAlertRunsItsOwnLoop();
    void heldEnterDoesNotReachTheWindowBeneath_data();
    void heldEnterDoesNotReachTheWindowBeneath();
    void cleanup();
};

void AlertaTest::keys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("confirma");

    const int enter = Qt::Key_Return, space = Qt::Key_Space, esc = Qt::Key_Escape, tab = Qt::Key_Tab;
    QTest::newRow("0 Enter") << 0 << QList<int>{enter} << true;
    QTest::newRow("0 Space") << 0 << QList<int>{space} << true;
    QTest::newRow("0 Esc") << 0 << QList<int>{esc} << false;
    QTest::newRow("1 Enter is yes") << 1 << QList<int>{enter} << true;
    QTest::newRow("1 Space is yes") << 1 << QList<int>{space} << true;
    QTest::newRow("1 Esc is no") << 1 << QList<int>{esc} << false;
    // Tab moves the focus from OK to Cancel, so the same Enter that means yes in the row without
    // Tab means no here.
    QTest::newRow("1 Tab Enter is no") << 1 << QList<int>{tab, enter} << false;
    QTest::newRow("2 Enter is no") << 2 << QList<int>{enter} << false;
    QTest::newRow("2 Space is no") << 2 << QList<int>{space} << false;
    QTest::newRow("2 Esc is no") << 2 << QList<int>{esc} << false;
    // Kind 2 starts on Cancel, so one Tab reaches OK; the same two keys give the opposite answer
    // for kind 1.
    QTest::newRow("2 Tab Enter is yes") << 2 << QList<int>{tab, enter} << true;
    // Esc does not depend on the focus: it answers no even with OK focused.
    QTest::newRow("2 Tab Esc is no") << 2 << QList<int>{tab, esc} << false;
    // A kind outside 0 to 2 answers as kind 1 does, with Enter as yes.
    QTest::newRow("9 Enter is yes") << 9 << QList<int>{enter} << true;
}

void AlertaTest::keys()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, keys);
    QFETCH(bool, confirma);

    Tfrmalerta form;
    form.lbalerta()->setText(QStringLiteral("Deseja apagar o item selecionado ?!"));
    form.qual = kind;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    for (int key : keys) {
        // Checked before each key, so a window that closed on the Tab of {tab, enter} fails here
        // instead of passing the final visibility check.
        QVERIFY2(form.isVisible(), "closed before the last key");
        // Looked up again for each key because Tab moves the focus, and keyClick() sends to the
        // widget it is given, not to the focused one.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key(key));
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(form.confirma, confirma);
}

void AlertaTest::kindsShowTheirButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("cancelVisible");
    // Holds an object name, compared below with that of the widget that has the focus.
    QTest::addColumn<QString>("focused");
    QTest::newRow("0") << 0 << false << "btok";
    QTest::newRow("1") << 1 << true << "btok";
    QTest::newRow("2") << 2 << true << "btcancela";
    QTest::newRow("other") << 7 << true << "btok";
}

void AlertaTest::kindsShowTheirButtons()
{
    QFETCH(int, kind);
    QFETCH(bool, cancelVisible);
    QFETCH(QString, focused);

    Tfrmalerta form;
    form.qual = kind;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.btok()->isVisible());
    QCOMPARE(form.btcancela()->isVisible(), cancelVisible);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QCOMPARE(form.btok()->text(), QStringLiteral("ENTER - Ok"));
    QCOMPARE(form.btcancela()->text(), QStringLiteral("ESC - Cancelar"));
    form.close();
}

void AlertaTest::clickOnTheOnlyButtonCloses()
{
    Tfrmalerta form;
    // The answer starts as no, so the yes at the end can only come from the click.
    QCOMPARE(form.confirma, false);
    form.qual = 0;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.btok(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(form.confirma);
}

void AlertaTest::noCloseBoxAndItsCaption()
{
    Tfrmalerta form;
    QCOMPARE(form.windowTitle(), QStringLiteral("A T E N Ç Ã O"));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    // CustomizeWindowHint turns off the default title bar hints; without it the window system
    // could still add a close box.
    QVERIFY(form.windowFlags() & Qt::CustomizeWindowHint);
    // Equal limits mean that the operator cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
}

void AlertaTest::shortMessageKeepsTheDesignedLook()
{
    Tfrmalerta form;
    // Taken before the text is set and the window shown, so any growth on showing would make the
    // comparison below fail.
    const QSize designed = form.size();
    form.lbalerta()->setText(QStringLiteral("Usuário não encontrado !"));
    form.qual = 0;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.lbalerta()->wordWrap());
    QVERIFY(form.lbalerta()->alignment() & Qt::AlignHCenter);
    QCOMPARE(form.size(), designed);
    // Compared as it stands, unlike the long message: a short text must come through with no break
    // characters added.
    QCOMPARE(form.lbalerta()->text(), QStringLiteral("Usuário não encontrado !"));
    form.close();
}

// Wrapped at its words, the whole text in a taller window; the width stays.
void AlertaTest::longMessageWrapsAndTheWindowGrows()
{
    Tfrmalerta form;
    const QSize designed = form.size();
    const QString text = QStringLiteral("Não existe banco de dados do sistema na pasta /home/operador/lojas/centro/dados. "
                                        "Criar um banco de dados novo nesta pasta ?!");
    form.lbalerta()->setText(text);
    form.qual = 1;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLabel* label = form.lbalerta();
    QVERIFY(label->wordWrap());
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QCOMPARE(form.width(), designed.width());
    QVERIFY(form.height() > designed.height());
    // The height the wrapped text needs at the label's real width must fit in the label, or its
    // last lines would be cut off.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // The label may hold zero-width spaces, which let a long path break between lines; without
    // them the text must be the one that was set.
    QCOMPARE(label->text().remove(QChar(0x200B)), text);
    // The taller label pushes the buttons down, and they must still lie inside the window.
    QVERIFY(form.btok()->geometry().bottom() < form.height());
    // The height has changed since construction, so both limits must have followed it for the size
    // to stay fixed.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    form.close();
}

void AlertaTest::realAlertRunsItsOwnLoop()
{
    QtUiServices services;
    setUi(&services);
    // The alert is modal: answer it from inside its loop, as the operator would.
    QTimer::singleShot(0, [] {
        QWidget* alert = QApplication::activeModalWidget();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowActive(alert));
        // Kind 2 has the focus on Cancel; Tab takes it to OK and Return then answers yes, which
        // alerta() returns as true.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const bool answer = ui().alerta(QStringLiteral("Carregar o padrão de transmissão da NFe ?!"), 2);
    // Done before the check, which leaves the function when it fails: the installed pointer must
    // not outlive the local `services`.
    setUi(nullptr);
    QVERIFY(answer);
}

// The alert closes on Enter's press; the repeats of the held key and its
// release must not press the button beneath that raised it (the scale test
// gave its alert twice that way).
void AlertaTest::heldEnterDoesNotReachTheWindowBeneath_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

// Space on the button raises an alert, a lone key press closes it, and the rest of that stroke is
// then sent by hand to the button beneath. `alerts` counts how often the button was pressed, so it
// must stay at 1 until a new stroke.
void AlertaTest::heldEnterDoesNotReachTheWindowBeneath()
{
    QFETCH(int, key);
    QtUiServices services;
    setUi(&services);
    // Presses the key on the alert as soon as it is up (its own loop runs then).
    auto pressOnTheAlert = [](int pressed) {
        // On the heap because it has to outlive this call; it goes on firing inside the alert's
        // loop and deletes itself after the press.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, pressed] {
            auto* alert = qobject_cast<Tfrmalerta*>(QApplication::activeModalWidget());
            // The first ticks may come before the alert is up, so the timer simply tries again 10
            // ms later.
            if (!alert || !alert->isVisible())
                return;
            // Stopped before the key is sent, so that no later tick can press a second time.
            poll->stop();
            // The timer is still emitting its signal here, so it cannot be deleted directly.
            poll->deleteLater();
            // Only the press is sent; keyClick() would add the release, which must reach the
            // button beneath after the alert has closed.
            QTest::sendKeyEvent(QTest::Press, alert->btok(), Qt::Key(pressed), QString(), Qt::NoModifier);
        });
        poll->start();
    };
    QDialog window;
    auto* button = new QPushButton(QStringLiteral("Testar"), &window);
    // Lets Enter press the focused button, so a repeat that got through would raise another alert
    // and be counted.
    button->setAutoDefault(true);
    int alerts = 0;
    // Captured by reference, so the later change to Return also applies to the second alert.
    int answerWith = key;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++alerts;
        // Scheduled first, because alerta() on the next line does not return until the alert is
        // answered.
        pressOnTheAlert(answerWith);
        ui().alerta(QStringLiteral("A balança não respondeu !"), 0);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    // A button clicks on the release of Space, so the alert is raised and answered within this
    // call.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(alerts, 1);
    // The key is still held: the system repeats it, then lets it go.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an automatic repeat, as the system does for a held
        // key.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &repeat);
    }
    // Not marked as a repeat: this is the real end of the stroke.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QCOMPARE(alerts, 1);
    // Matters for the Esc row: an Esc that reached the dialog would close it without raising the
    // count.
    QVERIFY(window.isVisible());
    // A new stroke is the window's again.
    answerWith = Qt::Key_Return;
    QTest::keyClick(button, Qt::Key_Return);
    // The second alert shows that the button ignores only the rest of the old stroke and does not
    // stay deaf to Enter.
    QCOMPARE(alerts, 2);
    setUi(nullptr);
    window.close();
}

void AlertaTest::cleanup()
{
    // Hidden top-level widgets are accepted; only a visible one fails the check.
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return false;
        return true;
    }());
}

#include "support/testmain.h"
QTEST_MAIN(AlertaTest)
#include "tst_alerta.moc"
