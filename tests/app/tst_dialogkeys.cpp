// Enter in the program's own dialogs, as in its screens: it moves to the
// next box, and presses OK only on the last one.
#include "app/databaselogindialog.h"
#include "app/firstoperatordialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace zop;

namespace {

// A dialog and its boxes in the order Enter walks them.
struct Subject {
    // Owns the dialog; the pointers in `boxes` are valid only as long as it lives.
    std::unique_ptr<QDialog> dialog;
    QList<QLineEdit*> boxes;
};

// Any name other than "Primeiro operador" gives the login dialog, so a misspelt name in a data row
// would test the wrong dialog without an error.
Subject make(const QString& which)
{
    if (which == u"Primeiro operador") {
        auto* d = new FirstOperatorDialog;
        return {std::unique_ptr<QDialog>(d), {d->code(), d->name(), d->password(), d->again()}};
    }
    auto* d = new DatabaseLoginDialog({QStringLiteral("loja"), QString(), QString()});
    return {std::unique_ptr<QDialog>(d), {d->user(), d->password()}};
}

} // namespace

// Both dialogs go through one data-driven walk: make() builds the dialog with its boxes in order,
// and the test types into whichever box has the focus, so a wrong move shows at once. The second
// test follows one dialog by hand to see where the text lands and what an unfinished form does.
class DialogKeysTest : public QObject {
    Q_OBJECT

private slots:
    void enterMovesOnThenPressesOk_data();
    void enterMovesOnThenPressesOk();
    void firstOperatorKeepsEachValueInItsBox();
    void cleanup();
};

void DialogKeysTest::enterMovesOnThenPressesOk_data()
{
    QTest::addColumn<QString>("dialog");
    // One entry for each box, in the order of Subject::boxes, since the walk indexes both lists
    // together: four for the first operator, two for the login.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("enterKey");
    QTest::newRow("Primeiro operador, Enter") << "Primeiro operador" << QStringList{"ADM", "Dona", "S3NHA", "S3NHA"}
                                              << int(Qt::Key_Return);
    QTest::newRow("Primeiro operador, keypad Enter") << "Primeiro operador" << QStringList{"ADM", "Dona", "S3NHA", "S3NHA"}
                                                     << int(Qt::Key_Enter);
    QTest::newRow("Database Login") << "Database Login" << QStringList{"gerente", "s3nha"} << int(Qt::Key_Return);
}

void DialogKeysTest::enterMovesOnThenPressesOk()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, typed);
    QFETCH(int, enterKey);
    Subject s = make(dialog);
    s.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    QCOMPARE(QApplication::focusWidget(), s.boxes.first());
    for (int i = 0; i < s.boxes.size(); ++i) {
        QLineEdit* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QCOMPARE(box, s.boxes[i]);
        QTest::keyClicks(box, typed[i]);
        // Keypad Enter is a key code of its own and carries the keypad modifier, as a real
        // keyboard sends it.
        QTest::keyClick(box, Qt::Key(enterKey), enterKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // With four boxes this holds for i = 0, 1 and 2; after the fourth, Enter presses OK and
        // there is no next box to look at.
        if (i + 1 < s.boxes.size()) {
            QVERIFY2(s.dialog->isVisible(), "Enter before the last box closed the dialog");
            QCOMPARE(QApplication::focusWidget(), s.boxes[i + 1]);
        }
    }
    QVERIFY(!s.dialog->isVisible());
    // A cancelled dialog is hidden too; only the result tells that OK closed it.
    QCOMPARE(s.dialog->result(), int(QDialog::Accepted));
    // Compared in capitals because a box may change the case of what is typed: "adm" reads back as
    // "ADM" in the test below.
    for (int i = 0; i < s.boxes.size(); ++i)
        QCOMPARE(s.boxes[i]->text().toUpper(), typed[i].toUpper());
}

// Code, Enter, name: the name lands in its own box, not after the code.
void DialogKeysTest::firstOperatorKeepsEachValueInItsBox()
{
    FirstOperatorDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("adm"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Dona"));
    QCOMPARE(d.code()->text(), QStringLiteral("ADM"));
    QCOMPARE(d.name()->text(), QStringLiteral("Dona"));
    // OK on an unfinished form only says what is missing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The first two strokes moved from the name through both password boxes, left empty; this
    // third one, in the last box, presses OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget(), d.again());
    // The form refused OK and is still open, so it is closed here.
    d.reject();
}

void DialogKeysTest::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
}

#include "support/testmain.h"
QTEST_MAIN(DialogKeysTest)
#include "tst_dialogkeys.moc"
