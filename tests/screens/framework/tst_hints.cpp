// Hint lines beside boxes: what they say follows the boxes, checked while
// typing or, for checks that ask the system, when a box is left.
#include "common/errors.h"
#include "screens/framework/hints.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zop;
using namespace zop::screens;

namespace {

struct HintsForm {
    QWidget widget;
    QLineEdit* code = new QLineEdit(&widget);
    QLineEdit* id = new QLineEdit(&widget);
    QLineEdit* printer = new QLineEdit(&widget);
    QPushButton* other = new QPushButton("outro", &widget);
    QLabel* codeHint = new QLabel(&widget);
    QLabel* printerHint = new QLabel(&widget);

    HintsForm()
    {
        auto* layout = new QVBoxLayout(&widget);
        for (auto [w, name] : {std::pair<QWidget*, const char*>{code, "code"}, {id, "id"}, {printer, "printer"},
                               {other, "other"}, {codeHint, "codehint"}, {printerHint, "printerhint"}}) {
            w->setObjectName(name);
            layout->addWidget(w);
        }
    }
};

// The code is at most 3 letters; with a code, the id is needed.
QString codeProblem(const QStringList& t)
{
    if (t[0].size() > 3)
        return "código longo";
    if (!t[0].isEmpty() && t[1].isEmpty())
        return "falta o id";
    return {};
}

} // namespace

class TstHints : public QObject {
    Q_OBJECT

private slots:
    void followsTheBoxesWhileTyping()
    {
        HintsForm form;
        form.code->setText("ABCD");
        attachHints(form.widget, {{{"code", "id"}, "codehint", codeProblem}});
        QCOMPARE(form.codeHint->text(), QString("código longo"));
        form.widget.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.widget));

        form.code->clear();
        QCOMPARE(form.codeHint->text(), QString());
        form.code->setFocus();
        QTest::keyClicks(form.code, "AB");
        QCOMPARE(form.codeHint->text(), QString("falta o id"));
        // The second box counts too.
        QTest::keyClicks(form.id, "7");
        QCOMPARE(form.codeHint->text(), QString());
        QTest::keyClicks(form.code, "CD");
        QCOMPARE(form.codeHint->text(), QString("código longo"));
    }

    // A check that asks the system is not run at each key, only when the
    // box is left or the program puts a text there.
    void systemCheckWaitsForTheBoxToBeLeft()
    {
        HintsForm form;
        QStringList asked;
        auto problem = [&asked](const QStringList& t) {
            asked << t[0];
            return t[0].isEmpty() || t[0] == "PDF" ? QString() : QString("não instalada: %1").arg(t[0]);
        };
        attachHints(form.widget, {{{"printer"}, "printerhint", problem, false}});
        QCOMPARE(asked, QStringList{""});
        form.widget.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.widget));

        form.printer->setFocus();
        QTest::keyClicks(form.printer, "Laser");
        QCOMPARE(asked, QStringList{""});
        QCOMPARE(form.printerHint->text(), QString());
        form.other->setFocus();
        QCOMPARE(asked, QStringList({"", "Laser"}));
        QCOMPARE(form.printerHint->text(), QString("não instalada: Laser"));

        // Set by the program (a picker) while another control has the focus.
        form.printer->setText("PDF");
        QCOMPARE(asked.last(), QString("PDF"));
        QCOMPARE(form.printerHint->text(), QString());
    }

    void missingControlIsNamed()
    {
        HintsForm form;
        try {
            attachHints(form.widget, {{{"code", "nada"}, "codehint", codeProblem}});
            QFAIL("a missing box was accepted");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains("nada"), qPrintable(e.text()));
        }
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstHints)
#include "tst_hints.moc"
