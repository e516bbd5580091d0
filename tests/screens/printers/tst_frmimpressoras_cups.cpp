// The printers screen against a real CUPS scheduler (the "cups" fixture):
// its pickers list the scheduler's queues with the default marked, and its
// "Testar" buttons send their tests through raw queues to AppSocket
// printers of this test on 127.0.0.1, which check the bytes they receive.
#include "printersfixture.h"

#include "common/printers.h"
#include "common/printing/codepage850.h"
#include "common/printing/escpos.h"
#include "common/printing/printingtexts.h"
#include "support/cups/cupstestserver.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

namespace cups = zop::test::cupsserver;
using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmimpressoras;

namespace {

// Queue names of this test only.
const QString counterQueue = QStringLiteral("zopscreen-Térmica-Balcão");
const QString danfeQueue = QStringLiteral("zopscreen-danfe");
const QString goneQueue = QStringLiteral("zopscreen-removida");

// Whether an alert says that CUPS took the test for that printer, with a job id.
bool saysAccepted(const QString& message, const QString& printer)
{
    static const QRegularExpression job(QStringLiteral("\\(trabalho ([0-9]+)\\)"));
    const QRegularExpressionMatch m = job.match(message);
    return m.hasMatch() && m.captured(1).toInt() > 0 && message == jobAcceptedText(printer, m.captured(1).toInt());
}

} // namespace

class TstFrmimpressorasCups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cups::missing().isEmpty(), qPrintable(cups::missing()));
        // No lpoptions of the account running the tests may choose the default.
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        for (const QString& queue : {counterQueue, danfeQueue, goneQueue})
            cups::removeQueue(queue); // left by an interrupted run
        QCOMPARE(cups::addRawQueue(counterQueue, counterPrinter_.deviceUri()), QString());
        QCOMPARE(cups::addRawQueue(danfeQueue, danfePrinter_.deviceUri()), QString());
        QCOMPARE(cups::setDefault(danfeQueue), QString());
    }

    void cleanupTestCase()
    {
        if (!cups::missing().isEmpty())
            return; // initTestCase has said why
        cups::pointAt(cups::address());
        for (const QString& queue : {counterQueue, danfeQueue})
            QCOMPARE(cups::removeQueue(queue), QString());
    }

    void init()
    {
        cups::pointAt(cups::address());
        zop::setPrinterSource({});
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    // The picker lists the scheduler's queues with its default marked, and
    // the chosen queue lands in the box beside the button.
    void pickerListsTheSchedulersPrinters()
    {
        PrintersTerminal t;
        Tfrmimpressoras form;
        form.show();
        QStringList listed;
        QString defaultLine;
        t.ui.modalHandlers << pickPrinter(counterQueue, &listed, &defaultLine);
        click(form, "SpeedButton3");
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QVERIFY2(listed.contains(counterQueue) && listed.contains(danfeQueue), qPrintable(listed.join(", ")));
        QCOMPARE(defaultLine, danfeQueue + defaultPrinterMark());
        QCOMPARE(edit(form, "edtta")->text(), counterQueue);
        click(form, "btsalvar");
        QCOMPARE(t.path().value("ta_nome_impressora_80mm").toString(), counterQueue);
    }

    // The 80 mm test is an ESC/POS receipt sent raw: the printer receives
    // it byte for byte, ending with the chosen model's cut command, or the
    // standard cut without a model.
    void receiptTestReachesThePrinter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("withModel");
        QTest::addColumn<QByteArray>("cut");
        const QByteArray modelCut("\x1b\x6d");
        QTest::newRow("counter, model's cut") << "bttestar_ta" << "edtta" << "TA_Impressora_modelo" << true << modelCut;
        QTest::newRow("counter, no model") << "bttestar_ta" << "edtta" << "TA_Impressora_modelo" << false << escpos::standardCut;
        QTest::newRow("service orders, model's cut") << "bttestar_os" << "edtos" << "OS_Impressora_modelo" << true << modelCut;
    }

    void receiptTestReachesThePrinter()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(bool, withModel);
        QFETCH(QByteArray, cut);
        PrintersTerminal t;
        const qint64 model = t.addModel("BEMATECH MP-4200 TH", "#27#109");
        t.terminal.setPath({{field, withModel ? QString::number(model) : QString()}});
        Tfrmimpressoras form;
        form.show();
        edit(form, box.toLatin1().constData())->setText(counterQueue);
        const qsizetype before = counterPrinter_.jobs().size();

        click(form, button.toLatin1().constData());
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.alerts.size(), 1);
        const QString message = t.ui.alerts.first().message;
        QVERIFY2(saysAccepted(message, counterQueue), qPrintable(message));
        QCOMPARE(t.ui.beeps, 0);

        QVERIFY(counterPrinter_.waitForJobs(before + 1));
        const QByteArray job = counterPrinter_.jobs().at(before);
        QVERIFY2(job.startsWith(escpos::initialize + escpos::codePage850), job.left(8).toHex(' ').constData());
        QVERIFY(job.contains(toCodePage850("Impressora: " + counterQueue) + '\n'));
        QCOMPARE(job.contains("Modelo: BEMATECH MP-4200 TH\n"), withModel);
        QVERIFY2(job.endsWith(cut), job.right(8).toHex(' ').constData());
        form.close();
    }

    // A DANFE printer's test is a page, handed to CUPS as PDF.
    void pageTestReachesThePrinter()
    {
        PrintersTerminal t;
        Tfrmimpressoras form;
        form.show();
        edit(form, "edtnfe")->setText(danfeQueue);
        const qsizetype before = danfePrinter_.jobs().size();
        click(form, "bttestar_nfe");
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.alerts.size(), 1);
        QVERIFY2(saysAccepted(t.ui.alerts.first().message, danfeQueue), qPrintable(t.ui.alerts.first().message));
        QVERIFY(danfePrinter_.waitForJobs(before + 1));
        QVERIFY(danfePrinter_.jobs().at(before).startsWith("%PDF-"));
        form.close();
    }

    // A printer picked while it existed and removed before its test: the
    // test says it is not installed, and nothing is sent.
    void printerRemovedBetweenListingAndTesting()
    {
        AppSocketPrinter gone;
        QCOMPARE(cups::addRawQueue(goneQueue, gone.deviceUri()), QString());
        PrintersTerminal t;
        Tfrmimpressoras form;
        form.show();
        t.ui.modalHandlers << pickPrinter(goneQueue);
        click(form, "SpeedButton4");
        QCOMPARE(edit(form, "edtos")->text(), goneQueue);
        QCOMPARE(cups::removeQueue(goneQueue), QString());

        click(form, "bttestar_os");
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.alertMessages(), QStringList{printerNotInstalledText(goneQueue)});
        QCOMPARE(t.ui.beeps, 1);
        QVERIFY(gone.jobs().isEmpty());
        QVERIFY(form.isVisible());
        form.close();
    }

    // CUPS not running: the picker lists nothing and says why, and the
    // test says the same; the screen stays open.
    void cupsNotRunning()
    {
        const QString nowhere = cups::closedAddress();
        cups::pointAt(nowhere);
        const QString down = cupsUnreachableText(nowhere);
        PrintersTerminal t;
        t.terminal.setPath({{"TA_Nome_Impressora_80mm", counterQueue}});
        Tfrmimpressoras form;
        form.show();
        int lines = -1;
        QString said;
        t.ui.modalHandlers << [&](QDialog& dialog) {
            auto* picker = qobject_cast<Tfrmbuscaimpressoras*>(&dialog);
            QVERIFY(picker);
            lines = picker->portas()->count();
            said = picker->lbaviso()->isHidden() ? QString() : picker->lbaviso()->text();
            picker->btvolta()->click();
        };
        click(form, "SpeedButton1");
        QCOMPARE(lines, 0);
        QCOMPARE(said, down);

        click(form, "bttestar_ta");
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        QCOMPARE(t.ui.alertMessages(), QStringList{down});
        QVERIFY(form.isVisible());
        form.close();
    }

    // CUPS takes the connection and never answers: the picker and the test
    // give up within their bound and say so, while the window's own events
    // go on (it repaints; it is not frozen).
    void cupsAcceptsButNeverAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("printer picker") << "SpeedButton1";
        QTest::newRow("80 mm receipt test") << "bttestar_ta";
        QTest::newRow("DANFE page test") << "bttestar_nfe";
    }

    void cupsAcceptsButNeverAnswers()
    {
        QFETCH(QString, button);
        QTcpServer silent; // the kernel completes each connection; nobody ever answers
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        const QString server = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
        cups::pointAt(server);
        PrintersTerminal t;
        t.terminal.setPath({{"TA_Nome_Impressora_80mm", counterQueue}, {"NFe_Nome_Impressora", danfeQueue}});
        Tfrmimpressoras form;
        form.show();
        QString said;
        t.ui.modalHandlers << [&](QDialog& dialog) {
            auto* picker = qobject_cast<Tfrmbuscaimpressoras*>(&dialog);
            QVERIFY(picker);
            said = picker->lbaviso()->isHidden() ? QString() : picker->lbaviso()->text();
            picker->btvolta()->click();
        };
        int ticks = 0;
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&] { ++ticks; });
        repaint.start(100);

        click(form, button.toLatin1().constData());
        QVERIFY2(t.ui.errors.isEmpty(), qPrintable(t.ui.errors.join("; ")));
        if (button.startsWith(u"bttestar")) {
            QCOMPARE(t.ui.alerts.size(), 1);
            said = t.ui.alerts.first().message;
        }
        QVERIFY2(ticks > 0, "the window's events stopped while CUPS was silent");
        QVERIFY2(said.contains(u"não respondeu") && said.contains(server), qPrintable(said));
        QVERIFY(form.isVisible());
        form.close();
    }

private:
    QTemporaryDir home_;
    AppSocketPrinter counterPrinter_;
    AppSocketPrinter danfePrinter_;
};

#include "support/testmain.h"
QTEST_MAIN(TstFrmimpressorasCups)
#include "tst_frmimpressoras_cups.moc"
