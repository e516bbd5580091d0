// The real UI services' notice and error window, and the one top-level
// error handler: a failing action shows its own text and the program goes on.
#include "app/application.h"
#include "app/databaselogindialog.h"
#include "app/errorwindow.h"
#include "app/frmaviso.h"
#include "app/qtuiservices.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "support/scriptedui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zop;

// Drives the program's windows and its error path inside the test process. Some cases register a
// real QtUiServices with setUi and take it out again before it leaves scope; the others use
// ScriptedUi, whose list collects the error texts. Calls that block on a modal window are answered
// by a zero timer queued beforehand, which plays the operator. After each case, cleanup checks
// that no window stayed open, since the notice cases search the application's top-level windows.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void noticeShowsAndFollowsTheTask();
    void closingTheNoticeStopsTheTaskSafely();
    void taskClosingItsNoticeIsNoCancel();
    void errorInAnUnwrappedSlotReachesTheHandler_data();
    void errorInAnUnwrappedSlotReachesTheHandler();
    void errorInAGuardedActionReachesTheHandler_data();
    void errorInAGuardedActionReachesTheHandler();
    void errorInATimerReachesTheHandler();
    void errorWindowShowsTheTextAndCloses();
    void databaseLoginAnswersOrCancels();
    void cleanup();
};

void ShellTest::noticeShowsAndFollowsTheTask()
{
    QtUiServices services;
    setUi(&services);
    auto notice = ui().openNotice(QStringLiteral("Procurando servidores"), QStringLiteral("* * *"), QStringLiteral("1"));
    QPointer<Tfrmaviso> form;
    // openNotice returns a handle and not the window, so the form is looked up among the visible
    // top-level windows. The QPointer turns null when the form is deleted, which is how its
    // release is seen later.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tfrmaviso*>(w); f && f->isVisible())
            form = f;
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("A  T  E  N  Ç  Ã  O"));
    QCOMPARE(form->Aviso()->text(), QStringLiteral("Procurando servidores"));
    notice->setAvisar1(QStringLiteral("127.0.0.7"));
    QCOMPARE(form->avisar1()->text(), QStringLiteral("127.0.0.7"));
    QVERIFY(!notice->cancelled());
    notice.reset(); // the handle closes and releases its window
    // The form is still used here, so closing must hide it at once and leave the deletion to the
    // event loop. The wait below runs that loop until the pointer is null.
    QVERIFY(!form->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
    setUi(nullptr);
}

void ShellTest::closingTheNoticeStopsTheTaskSafely()
{
    QtUiServices services;
    setUi(&services);
    auto notice = ui().openNotice(QStringLiteral("Aviso"), QStringLiteral("* * *"), QStringLiteral("* * *"));
    QPointer<Tfrmaviso> form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tfrmaviso*>(w); f && f->isVisible())
            form = f;
    QVERIFY(form);
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);

    // The operator closes it with the close box while the task still runs.
    QVERIFY(form->close());
    // The close came from the window and not from the handle, and that is what counts as a cancel.
    QVERIFY(notice->cancelled());
    // The form is closed but the event loop has not run since, so this write falls between the
    // closing and the deletion. The later setAviso covers the time after it.
    notice->setAvisar1(QStringLiteral("still writing"));
    QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
    // The window is gone; the task's writes and its own close do nothing.
    notice->setAviso(QStringLiteral("after release"));
    notice->close();
    // The task's own close does not take back the operator's cancel.
    QVERIFY(notice->cancelled());
    setUi(nullptr);
}

void ShellTest::taskClosingItsNoticeIsNoCancel()
{
    // Made on the heap because closing the notice ends in the form's deletion; a form on the stack
    // would be freed twice.
    Tfrmaviso* raw = new Tfrmaviso;
    QPointer<Tfrmaviso> form(raw);
    AvisoNotice notice(raw);
    raw->show();
    notice.close();
    // Counterpart of the close box case: here the handle closes the window, so the task must not
    // read it as a cancel.
    QVERIFY(!notice.cancelled());
    QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
}

namespace {

// Clicks the button twice: each click's failure reaches the handler, and the
// program goes on as before.
void clickFailsTwice(QPushButton& button, const QString& expected, const test::ScriptedUi& ui)
{
    button.show();
    // The click is sent once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    // The count goes from 1 to 2 over the two clicks. An error list stuck at 1 would mean that the
    // first exception left the button or the event delivery unable to work.
    QCOMPARE(ui.errors.size(), 1);
    QVERIFY2(ui.errors.first().contains(expected), qPrintable(ui.errors.first()));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(ui.errors.size(), 2);
    QVERIFY(button.isVisible());
    button.close();
}

} // namespace

// A slot that throws unwraps Qt's own event delivery up to the application's
// handler. Qt is built without exceptions, so the frames it skips never free
// their copies of the mouse event (the sanitizer run lets this one test leak).
void ShellTest::errorInAnUnwrappedSlotReachesTheHandler_data()
{
    QTest::addColumn<bool>("ownError");
    QTest::newRow("own error") << true;
    QTest::newRow("standard exception") << false;
}

void ShellTest::errorInAnUnwrappedSlotReachesTheHandler()
{
    QFETCH(bool, ownError);
    test::ScriptedUi ui;
    QPushButton button(QStringLiteral("&Salvar"));
    // Connected with plain connect, so nothing stands between the throw and Qt's event delivery;
    // the guarded cases use onClick instead.
    if (ownError)
        QObject::connect(&button, &QPushButton::clicked, [] { throw Error(QStringLiteral("Valor inválido: 1,2,3")); });
    else
        QObject::connect(&button, &QPushButton::clicked, [] { (void)std::stoi("x"); });
    // std::stoi("x") throws std::invalid_argument, whose text in the GNU library is just "stoi".
    // The handler must therefore report standard exceptions too, and not only Error.
    clickFailsTwice(button, ownError ? QStringLiteral("Valor inválido: 1,2,3") : QStringLiteral("stoi"), ui);
}

void ShellTest::errorInAGuardedActionReachesTheHandler_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("own error") << 0;
    QTest::newRow("refused statement") << 1;
    QTest::newRow("file that cannot be written") << 2;
}

void ShellTest::errorInAGuardedActionReachesTheHandler()
{
    QFETCH(int, how);
    test::ScriptedUi ui;
    QPushButton button(QStringLiteral("&Salvar"));
    QString expected;
    // Each case sets a piece of text that the reported error must contain, then connects an action
    // that fails in its own way.
    switch (how) {
    case 0:
        expected = QStringLiteral("Não foi possível gravar");
        onClick(&button, [] { throw Error(QStringLiteral("Não foi possível gravar")); });
        break;
    case 1: {
        expected = QStringLiteral("nao_existe");
        onClick(&button, [] {
            // The action runs once per click, so it adds and removes its connection each time and
            // the second click starts afresh.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_shell"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
            QSqlQuery q(db);
            // The database in memory is new and has no tables, so the update is refused with an
            // error that names the table.
            const bool ok = q.exec(QStringLiteral("update nao_existe set x=1"));
            const QString text = q.lastError().text();
            // The error text is already copied. The query and the database handle must both let go
            // of the connection before removeDatabase, or Qt warns that it is still in use.
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("tst_shell"));
            // Thrown last, so the connection is already removed when the exception leaves the
            // action.
            if (!ok)
                throw Error(text);
        });
        break;
    }
    case 2:
        expected = QStringLiteral("sem-pasta");
        onClick(&button, [] {
            // Opening for writing creates a file but not its folders, so this fails even for root.
            QFile f(QStringLiteral("/nao/existe/sem-pasta/termo.txt"));
            if (!f.open(QIODevice::WriteOnly))
                throw Error(f.fileName() + QStringLiteral(": ") + f.errorString());
        });
        break;
    }
    clickFailsTwice(button, expected, ui);
}

void ShellTest::errorInATimerReachesTheHandler()
{
    test::ScriptedUi ui;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // Set before the throw, since nothing after it would run. The zero timer fires when
        // qWaitFor below turns the event loop.
        ran = true;
        throw Error(QStringLiteral("Falha no passo"));
    });
    QVERIFY(QTest::qWaitFor([&] { return ran; }));
    QCOMPARE(ui.errors, QStringList{QStringLiteral("Falha no passo")});
}

void ShellTest::errorWindowShowsTheTextAndCloses()
{
    QtUiServices services;
    setUi(&services);
    QString shown;
    // showError does not return until its window closes, so the timer is queued first and fires
    // inside the window's own event loop. It copies the text while the window exists, and Return
    // then lets showError return.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ErrorWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        shown = window->message()->text();
        QTest::keyClick(window, Qt::Key_Return);
    });
    ui().showError(QStringLiteral("UNIQUE constraint failed: funcion.codigo"));
    setUi(nullptr);
    QCOMPARE(shown, QStringLiteral("UNIQUE constraint failed: funcion.codigo"));
}

void ShellTest::databaseLoginAnswersOrCancels()
{
    QtUiServices services;
    setUi(&services);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DatabaseLoginDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Database Login"));
        QCOMPARE(dialog->database()->text(), QStringLiteral("loja"));
        QCOMPARE(dialog->password()->echoMode(), QLineEdit::Password);
        // setText replaces the offered "sysdba", where typed keys might be added to it. The
        // database is left as offered, so the answer must mix kept, replaced and typed values.
        dialog->user()->setText(QStringLiteral("gerente"));
        QTest::keyClicks(dialog->password(), QStringLiteral("s3nha"));
        // Return in the password box accepts the dialog and ends the blocking call below.
        QTest::keyClick(dialog->password(), Qt::Key_Return);
    });
    const auto typed = ui().databaseLogin({QStringLiteral("loja"), QStringLiteral("sysdba"), QString()});
    QVERIFY(typed);
    QCOMPARE(typed->database, QStringLiteral("loja"));
    QCOMPARE(typed->user, QStringLiteral("gerente"));
    QCOMPARE(typed->password, QStringLiteral("s3nha"));

    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // Escape gives an empty answer, which callers can tell from a login with an empty password.
    QVERIFY(!ui().databaseLogin({QStringLiteral("loja"), QStringLiteral("sysdba"), QString()}));
    setUi(nullptr);
}

void ShellTest::cleanup()
{
    // Runs after each test function and each data row.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
}

#include "support/testmain.h"
int main(int argc, char** argv)
{
    // The program's own application object, with its top-level handler.
    Application app(argc, argv);
    // Declared after the application, so it is destroyed while the application still exists.
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
