// The printer list and the test prints against a real CUPS scheduler (the
// "cups" fixture), whose raw queues send their jobs to AppSocket printers of
// this test on 127.0.0.1.
#include "common/printers.h"
#include "common/responsive.h"
#include "common/printing/codepage850.h"
#include "common/printing/cupsconnection.h"
#include "common/printing/escpos.h"
#include "common/printing/printingtexts.h"
#include "common/printing/testprints.h"
#include "common/printing/waitingprints.h"
#include "support/cups/cupstestserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace cups = zop::test::cupsserver;
using zop::ReceiptModel;
using zop::test::AppSocketPrinter;

namespace {

// Queue names of this test only; the accented one as a shop might name it.
const QString receiptQueue = QStringLiteral("zoptest-Térmica-Balcão");
// Has no paper setting of its own, which makes it the A4 case, and is made the scheduler's default
// in initTestCase.
const QString pageQueue = QStringLiteral("zoptest-danfe");
// Its default medium is set to oe_80x200mm, so pages sent to it must take the roll's size.
const QString rollQueue = QStringLiteral("zoptest-danfce-80mm");
// Stops accepting jobs in refusedJobGivesTheSchedulersReason and stays that way until it is
// removed, so no other test may print to it.
const QString refusingQueue = QStringLiteral("zoptest-recusa");
// Exists only inside printerRemovedAfterListing, which adds and removes it once per row.
const QString goneQueue = QStringLiteral("zoptest-removida");

} // namespace

// The queues and printers are set up once and shared by all tests. Received jobs pile up in the
// printers, so a test that prints notes the count first and looks only at the job after it.
class TestPrintingCups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void listsTheSchedulersQueuesWithTheDefault();
    void receiptReachesThePrinterRaw_data();
    void receiptReachesThePrinterRaw();
    void textPageReachesThePrinterAsPdf_data();
    void textPageReachesThePrinterAsPdf();
    void refusedJobGivesTheSchedulersReason();
    void printerRemovedAfterListing_data();
    void printerRemovedAfterListing();
    void cupsNotRunning();
    void cupsAcceptsButNeverAnswers_data();
    void cupsAcceptsButNeverAnswers();

private:
    // Stands in as HOME for the whole run and is deleted with the test object.
    QTemporaryDir home_;
    AppSocketPrinter receiptPrinter_;
    AppSocketPrinter pagePrinter_;
    AppSocketPrinter rollPrinter_;
    // Behind both the refusing and the removed queue. No job may ever arrive here, and both tests
    // check that it is still empty.
    AppSocketPrinter otherPrinter_;
};

void TestPrintingCups::initTestCase()
{
    // When this fails, Qt Test skips the test functions but still calls cleanupTestCase, which
    // makes the same check.
    QVERIFY2(cups::missing().isEmpty(), qPrintable(cups::missing()));
    // No lpoptions of the account running the tests may choose the default.
    QVERIFY(home_.isValid());
    qputenv("HOME", home_.path().toUtf8());
    // The code under test and the fixture must mean the same scheduler; otherwise queues would be
    // added to one and looked for on another.
    QCOMPARE(zop::cupsServerAddress(), cups::address());
    // The results are ignored on purpose: after a normal run none of these queues exists, and
    // removing them fails.
    for (const QString& queue : {receiptQueue, pageQueue, rollQueue, refusingQueue, goneQueue})
        cups::removeQueue(queue); // left by an interrupted run
    // The fixture's calls return an empty string on success and the reason otherwise, so comparing
    // with QString() puts that reason in the test log.
    QCOMPARE(cups::addRawQueue(receiptQueue, receiptPrinter_.deviceUri()), QString());
    QCOMPARE(cups::addRawQueue(pageQueue, pagePrinter_.deviceUri()), QString());
    QCOMPARE(cups::addRawQueue(rollQueue, rollPrinter_.deviceUri()), QString());
    QCOMPARE(cups::setQueueDefault(rollQueue, "media-default", "oe_80x200mm"), QString());
    QCOMPARE(cups::addRawQueue(refusingQueue, otherPrinter_.deviceUri()), QString());
    // Has to follow the adding of pageQueue, since only an existing queue can be the default.
    QCOMPARE(cups::setDefault(pageQueue), QString());
}

void TestPrintingCups::cleanupTestCase()
{
    if (!cups::missing().isEmpty())
        return; // initTestCase has said why
    // init() does not run before this function, and the last test leaves the address at a server
    // that never answers.
    cups::pointAt(cups::address());
    // goneQueue is left out because its own test has already removed it, and a second removal
    // would fail the comparison.
    for (const QString& queue : {receiptQueue, pageQueue, rollQueue, refusingQueue})
        QCOMPARE(cups::removeQueue(queue), QString());
}

// Runs before each test and each data row, undoing the address change that cupsNotRunning and
// cupsAcceptsButNeverAnswers make.
void TestPrintingCups::init()
{
    cups::pointAt(cups::address());
}

void TestPrintingCups::listsTheSchedulersQueuesWithTheDefault()
{
    QCOMPARE(zop::cupsUnavailable(), QString());
    const zop::PrinterList list = zop::listPrinters();
    QCOMPARE(list.unavailable, QString());
    QStringList names;
    QStringList marked;
    for (const zop::PrinterEntry& entry : list.printers) {
        names << entry.name;
        if (entry.isDefault)
            marked << entry.name;
    }
    // Looks for the test's own queues instead of comparing the whole list, so other queues on the
    // scheduler do no harm.
    QVERIFY2(names.contains(receiptQueue) && names.contains(pageQueue), qPrintable(names.join(", ")));
    // Collecting every marked name proves two things at once: the right queue is the default, and
    // it is the only one.
    QCOMPARE(marked, QStringList{pageQueue});
    // toUpper() also turns é into É and ã into Ã, so the match must ignore case beyond the ASCII
    // letters.
    QVERIFY(zop::printerInstalled(receiptQueue.toUpper()));
    QCOMPARE(zop::printerProblem(receiptQueue), QString());
    QCOMPARE(zop::printerProblem("zoptest-nenhuma"), zop::printerNotInstalledText("zoptest-nenhuma"));
}

void TestPrintingCups::receiptReachesThePrinterRaw_data()
{
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<QByteArray>("cut");
    // The length is given because the command ends in a zero byte, which the constructor without a
    // length would drop.
    QTest::newRow("standard cut") << false << QByteArray("\x1d\x56\x42\x00", 4);
    // The bytes that the model's "#27#109" must turn into: 27 is 0x1b and 109 is 0x6d.
    QTest::newRow("model's cut command") << true << QByteArray("\x1b\x6d");
}

void TestPrintingCups::receiptReachesThePrinterRaw()
{
    QFETCH(bool, withModel);
    QFETCH(QByteArray, cut);
    std::optional<ReceiptModel> model;
    if (withModel)
        model = ReceiptModel{"Bematech MP-4200 TH", "#27#109"};
    // Earlier rows have left jobs in the same printer. The new one is at index "before", and
    // waiting for before + 1 jobs means waiting for exactly that one.
    const qsizetype before = receiptPrinter_.jobs().size();

    const zop::PrintOutcome outcome = zop::printReceiptTest(receiptQueue, model);
    QVERIFY2(outcome.accepted, qPrintable(outcome.message));
    QVERIFY(outcome.job > 0);
    QCOMPARE(outcome.message, zop::jobAcceptedText(receiptQueue, outcome.job));

    // An accepted outcome only says that the scheduler took the job; it delivers it to the printer
    // afterwards.
    QVERIFY(receiptPrinter_.waitForJobs(before + 1));
    const QByteArray job = receiptPrinter_.jobs().at(before);
    QVERIFY2(job.startsWith(zop::escpos::initialize + zop::escpos::codePage850), job.left(8).toHex(' ').constData());
    // The line feed is added after the conversion, because toCodePage850 would turn it into a
    // question mark.
    QVERIFY(job.contains(zop::toCodePage850("TESTE DE IMPRESSÃO") + '\n'));
    QVERIFY(job.contains(zop::toCodePage850("Impressora: " + receiptQueue) + '\n'));
    if (model)
        QVERIFY(job.contains("Modelo: Bematech MP-4200 TH\n"));
    QVERIFY2(job.endsWith(QByteArray("\x1b\x64\x05", 3) + cut), job.right(8).toHex(' ').constData());
    // The receipt's own seven commands and the cut, nothing more.
    QCOMPARE(job.count('\x1b') + job.count('\x1d'), 7 + cut.count('\x1b') + cut.count('\x1d'));
}

void TestPrintingCups::textPageReachesThePrinterAsPdf_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QSize>("points");
    QTest::newRow("no default paper: A4") << pageQueue << QSize(595, 842);
    QTest::newRow("80 mm roll") << rollQueue << QSize(227, 567);
}

void TestPrintingCups::textPageReachesThePrinterAsPdf()
{
    QFETCH(QString, queue);
    QFETCH(QSize, points);
    // Must be a reference: each queue delivers to its own printer object, and the jobs are
    // collected there.
    AppSocketPrinter& printer = queue == pageQueue ? pagePrinter_ : rollPrinter_;
    const qsizetype before = printer.jobs().size();
    const zop::PrintOutcome outcome = zop::printTestPage(queue, "DANFE - Nota Fiscal Eletrônica");
    QVERIFY2(outcome.accepted, qPrintable(outcome.message));
    QCOMPARE(outcome.message, zop::jobAcceptedText(queue, outcome.job));
    QVERIFY(printer.waitForJobs(before + 1));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF pass through
    // unchanged and the patterns below can search the whole job.
    const QString job = QString::fromLatin1(printer.jobs().at(before));
    QVERIFY2(job.startsWith("%PDF-"), qPrintable(job.left(16)));
    QVERIFY(job.trimmed().endsWith("%%EOF"));
    // The lookahead keeps out /Type /Pages, the page tree's node, which would otherwise be counted
    // as a second page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    QCOMPARE(job.count(page), 1);
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch box = mediaBox.match(job);
    QVERIFY(box.hasMatch());
    // The PDF may hold fractions of a point, such as 226.77 for 80 mm, so both sides are rounded
    // before they are compared with 227 x 567.
    QCOMPARE(QSize(qRound(box.captured(1).toDouble()), qRound(box.captured(2).toDouble())), points);
}

void TestPrintingCups::refusedJobGivesTheSchedulersReason()
{
    // The queue still exists and only stops taking jobs, so the print gets as far as the scheduler
    // and the refusal is the scheduler's own.
    QCOMPARE(cups::rejectJobs(refusingQueue), QString());
    const zop::PrintOutcome outcome = zop::printReceiptTest(refusingQueue, std::nullopt);
    QVERIFY(!outcome.accepted);
    // With an empty reason the text is complete but for its detail. Dropping its last three
    // characters leaves the part that comes before any reason; the + 3 below is the length of that
    // empty text again, so a longer message must contain a reason.
    const QString prefix = zop::jobRefusedText(refusingQueue, QString()).chopped(3);
    QVERIFY2(outcome.message.startsWith(prefix) && outcome.message.size() > prefix.size() + 3,
             qPrintable(outcome.message));
    // Said in Portuguese, the scheduler's own text kept as the detail.
    QVERIFY2(outcome.message.contains(u"a impressora não está aceitando trabalhos ("), qPrintable(outcome.message));
    // A refused job must not have reached the device either.
    QVERIFY(otherPrinter_.jobs().isEmpty());
}

void TestPrintingCups::printerRemovedAfterListing_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::newRow("80 mm receipt") << true;
    QTest::newRow("DANFE page") << false;
}

void TestPrintingCups::printerRemovedAfterListing()
{
    QFETCH(bool, receipt);
    // Added anew for each row, since the row before has removed it.
    QCOMPARE(cups::addRawQueue(goneQueue, otherPrinter_.deviceUri()), QString());
    // Proves that the queue was visible a moment ago, so that the later "not installed" comes from
    // the removal and not from a queue that was never there.
    QVERIFY(zop::printerInstalled(goneQueue));
    QCOMPARE(cups::removeQueue(goneQueue), QString());

    const zop::PrintOutcome outcome = receipt ? zop::printReceiptTest(goneQueue, std::nullopt)
                                              : zop::printTestPage(goneQueue, "DANFE");
    QVERIFY(!outcome.accepted);
    // The user must read that the printer is gone, in the same words as the hint, and not a
    // general refusal by the scheduler.
    QCOMPARE(outcome.message, zop::printerNotInstalledText(goneQueue));
    QVERIFY(!zop::printerInstalled(goneQueue));
    QCOMPARE(zop::printerProblem(goneQueue), zop::printerNotInstalledText(goneQueue));
    QVERIFY(otherPrinter_.jobs().isEmpty());
}

void TestPrintingCups::cupsNotRunning()
{
    const QString nowhere = cups::closedAddress();
    cups::pointAt(nowhere);
    // Built from the same address, so the comparisons also prove that the message names the server
    // that was tried.
    const QString down = zop::cupsUnreachableText(nowhere);

    const zop::PrinterList list = zop::listPrinters();
    QCOMPARE(list.printers.size(), 0);
    QCOMPARE(list.unavailable, down);
    // The queue does exist on the real scheduler, but with no answer the hint has to report the
    // outage and not a missing printer.
    QCOMPARE(zop::printerProblem(receiptQueue), down);
    QCOMPARE(zop::printReceiptTest(receiptQueue, std::nullopt).message, down);
    QCOMPARE(zop::printTestPage(pageQueue, "DANFE").message, down);
}

// A scheduler that takes the connection and never says a word: each call
// gives up within its bound and says that CUPS did not answer, while the
// calling thread's events (the window's repaints) go on.
void TestPrintingCups::cupsAcceptsButNeverAnswers_data()
{
    // Names the call to make; the test body turns it into one of four ways of asking the silent
    // server.
    QTest::addColumn<QString>("call");
    QTest::newRow("printer list") << "list";
    QTest::newRow("80 mm receipt") << "receipt";
    QTest::newRow("DANFE page") << "page";
    QTest::newRow("printer box hint") << "hint";
}

void TestPrintingCups::cupsAcceptsButNeverAnswers()
{
    QFETCH(QString, call);
    QTcpServer silent; // the kernel completes each connection; nobody ever answers
    // Port 0 lets the system choose a free port, which is read back below to build the address.
    QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    cups::pointAt(server);

    int ticks = 0;
    QTimer repaint;
    // Timer events are delivered only while this thread's event loop runs, so each tick shows that
    // the window could have repainted during the call.
    QObject::connect(&repaint, &QTimer::timeout, [&] { ++ticks; });
    repaint.start(100);
    QElapsedTimer clock;
    clock.start();
    QString message;
    if (call == u"list") {
        const zop::PrinterList list = zop::listPrintersWaiting();
        QCOMPARE(list.printers.size(), 0);
        message = list.unavailable;
    } else if (call == u"hint") {
        // printerProblem waits for its answer by itself, so it is wrapped here to keep events
        // running, while the other calls use their Waiting variants.
        message = zop::runResponsive([] { return zop::printerProblem(receiptQueue); });
    } else {
        const zop::PrintOutcome outcome = call == u"receipt" ? zop::printReceiptTestWaiting(receiptQueue, std::nullopt)
                                                             : zop::printTestPageWaiting(pageQueue, "DANFE");
        QVERIFY(!outcome.accepted);
        message = outcome.message;
    }
    // Taken before the checks, so the figure covers the call alone.
    const qint64 took = clock.elapsed();
    qInfo("%s: %lld ms, %d ticks of the caller's timer", QTest::currentDataTag(), took, ticks);

    QVERIFY2(took < 30000, qPrintable(QString::number(took))); // far above the bound: a hang, not a speed figure
    // A call that blocked this thread would leave the count at zero, however soon it gave up.
    QVERIFY2(ticks > 0, "the calling thread's events stopped");
    QVERIFY2(message.contains(u"não respondeu") && message.contains(server), qPrintable(message));
    // Silence and refusal are different faults for the user: a timeout must not be reported as a
    // connection that was refused.
    QVERIFY2(!message.contains(u"recusou"), qPrintable(message));
}

#include "support/testmain.h"
QTEST_MAIN(TestPrintingCups)
#include "tst_printing_cups.moc"
