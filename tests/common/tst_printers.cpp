// The printer list, the hints about a named printer and the test receipt's
// bytes, with a printer source of the test's own: no CUPS needed.
#include "common/errors.h"
#include "common/printers.h"
#include "common/printing/codepage850.h"
#include "common/printing/escpos.h"
#include "common/printing/printingtexts.h"
#include "common/printing/testprints.h"

#include <QTest>

using zop::PrinterEntry;
using zop::ReceiptModel;

namespace {

// The order is not alphabetical, so a listing that sorted the names would not match the expected
// rows of listMarksTheDefault.
const QStringList namesFromTheSource = {"PDF", "Térmica Balcão", "Laser"};

// As CUPS does: no names while it is not answering.
void installPrinters(const QString& defaultName, const QString& unavailable = {})
{
    // The lambdas capture by value because they are called after this function has returned. The
    // source stays in force for later zop calls until cleanup() replaces it.
    zop::setPrinterSource({[unavailable] { return unavailable.isEmpty() ? namesFromTheSource : QStringList(); },
                           [defaultName] { return defaultName; }, [unavailable] { return unavailable; }});
}

// Takes ints so that values above 0x7F can be written without a narrowing error, and so that a
// zero byte counts like the others; a plain string literal would end at its first zero.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A single-digit day, month, minute and second, so that the receipt's "09/03/2024 14:05:07" also
// proves the zero padding and the day-before-month order.
const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));

} // namespace

namespace zop {
// Lives in zop so that argument-dependent lookup finds it when QCOMPARE compares two
// QList<PrinterEntry>. Names are compared exactly, case included.
bool operator==(const PrinterEntry& a, const PrinterEntry& b)
{
    return a.name == b.name && a.isDefault == b.isDefault;
}
} // namespace zop

namespace QTest {
// Lets a failed QCOMPARE print the entries that differ. The specialization has to stand before the
// first comparison that would use it.
template <>
char* toString(const PrinterEntry& e)
{
    // The text is copied because qPrintable points into a temporary that dies with this statement.
    // Qt Test frees the result with delete[], which matches qstrdup.
    return qstrdup(qPrintable(e.name + (e.isDefault ? " (padrão)" : "")));
}
} // namespace QTest

// Most tests install a printer source, call zop functions and compare plain values. The class
// holds no fields: what tests could leave to each other is the installed source, which cleanup()
// resets.
class TestPrinters : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // source never leaks into the next row.
    void cleanup() { zop::setPrinterSource({}); }

    void listMarksTheDefault_data();
    void listMarksTheDefault();
    void listIsEmptyWhenPrintingIsUnavailable();
    void sourceWithItsOwnNamesAnswers();
    void installedAndProblem_data();
    void installedAndProblem();

    void codePage850_data();
    void codePage850();
    void cutCommand_data();
    void cutCommand();
    void cutCommandRefusesWhatItCannotRead_data();
    void cutCommandRefusesWhatItCannotRead();
    void receiptLayout_data();
    void receiptLayout();
    void receiptCarriesNoCommandFromNames();

    void paperForMedia_data();
    void paperForMedia();
    void testPrintsRefuseBeforeAskingCups_data();
    void testPrintsRefuseBeforeAskingCups();
};

void TestPrinters::listMarksTheDefault_data()
{
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QList<PrinterEntry>>("expected");
    // The default stays in second place: listing marks it and does not move it to the front.
    QTest::newRow("default in the middle")
        << "Térmica Balcão"
        << QList<PrinterEntry>{{"PDF", false}, {"Térmica Balcão", true}, {"Laser", false}};
    // An empty default name means that no entry is marked; the list itself is unchanged.
    QTest::newRow("no default") << ""
                                << QList<PrinterEntry>{{"PDF", false}, {"Térmica Balcão", false}, {"Laser", false}};
}

void TestPrinters::listMarksTheDefault()
{
    QFETCH(QString, defaultName);
    QFETCH(QList<PrinterEntry>, expected);
    installPrinters(defaultName);
    const zop::PrinterList list = zop::listPrinters();
    // Checked before the entries, so that a source taken as unavailable fails with its reason and
    // not with an unexplained empty list.
    QCOMPARE(list.unavailable, QString());
    QCOMPARE(list.printers, expected);
}

void TestPrinters::listIsEmptyWhenPrintingIsUnavailable()
{
    // Even a source that still names printers lists none then.
    const QString why = zop::cupsUnreachableText("127.0.0.1:9");
    // Unlike installPrinters, this source gives names, a default and a reason all at once. Zero
    // entries can therefore only come from listPrinters() itself dropping the names.
    zop::setPrinterSource({[] { return namesFromTheSource; }, [] { return QStringLiteral("PDF"); }, [why] { return why; }});
    const zop::PrinterList list = zop::listPrinters();
    QCOMPARE(list.printers.size(), 0);
    QCOMPARE(list.unavailable, why);
    QCOMPARE(zop::printingUnavailable(), why);
}

// The pickers' tests give names and a default only; they never ask CUPS.
void TestPrinters::sourceWithItsOwnNamesAnswers()
{
    // The third callback is left empty. A source without it has to count as available, with an
    // empty reason, and listing must not depend on it.
    zop::setPrinterSource({[] { return namesFromTheSource; }, [] { return QString(); }, {}});
    QCOMPARE(zop::printingUnavailable(), QString());
    QCOMPARE(zop::listPrinters().printers.size(), namesFromTheSource.size());
}

// An empty "unavailable" stands for a working printing system. "installed" and "problem" are
// separate columns because they do not always agree, as the empty name shows.
void TestPrinters::installedAndProblem_data()
{
    QTest::addColumn<QString>("unavailable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("problem");
    const QString down = zop::cupsUnreachableText("127.0.0.1:9");
    QTest::newRow("installed") << "" << "Laser" << true << "";
    // Differs from "Térmica Balcão" only in the case of T and B, and still has to match.
    QTest::newRow("other case") << "" << "térmica balcão" << true << "";
    QTest::newRow("not installed") << "" << "Jato" << false << zop::printerNotInstalledText("Jato");
    // The quotes and the semicolon must come back unescaped and unshortened, since the hint shows
    // the user what was typed.
    QTest::newRow("hostile name kept verbatim")
        << "" << "a\"b';rm -rf" << false << zop::printerNotInstalledText("a\"b';rm -rf");
    // Not installed, yet without a problem text: a field nobody has filled in is no mistake to
    // report.
    QTest::newRow("empty name needs no hint") << "" << "" << false << "";
    // "Laser" is missing here only because the source gives no names while it is down. The hint
    // must give that cause instead of claiming that the printer is not installed.
    QTest::newRow("printing system down") << down << "Laser" << false << down;
}

void TestPrinters::installedAndProblem()
{
    QFETCH(QString, unavailable);
    QFETCH(QString, name);
    QFETCH(bool, installed);
    QFETCH(QString, problem);
    installPrinters("PDF", unavailable);
    QCOMPARE(zop::printerInstalled(name), installed);
    QCOMPARE(zop::printerProblem(name), problem);
}

void TestPrinters::codePage850_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ASCII as is") << "Total R$ 10,00" << QByteArray("Total R$ 10,00");
    // One byte per character: the 15 characters, blanks included, become 15 bytes, where UTF-8
    // would need two for each accented letter.
    QTest::newRow("lower-case accents") << "áéíóú âêô ãõ çà"
                                        << bytes({0xA0, 0x82, 0xA1, 0xA2, 0xA3, ' ', 0x83, 0x88, 0x93, ' ', 0xC6,
                                                  0xE4, ' ', 0x87, 0x85});
    QTest::newRow("upper-case accents") << "ÁÉÍÓÚ ÂÊÔ ÃÕ ÇÀ"
                                        << bytes({0xB5, 0x90, 0xD6, 0xE0, 0xE9, ' ', 0xB6, 0xD2, 0xE2, ' ', 0xC7,
                                                  0xE5, ' ', 0x80, 0xB7});
    // A hex escape in a literal runs on through every hex digit, so the blanks after \xA7 and \xA6
    // are also what ends those escapes.
    QTest::newRow("ordinals and degree") << "1º 2ª 30°" << QByteArray("1\xA7 2\xA6 30\xF8");
    QTest::newRow("outside the page") << "€ 5 – ok" << QByteArray("? 5 ? ok");
    QTest::newRow("one mark per character beyond 16 bits") << "a😀b" << QByteArray("a?b");
    // The literal is split because \x1bb and \x7fd would each be read as one longer escape. The
    // line feed becomes a question mark too, so a caller has to add line ends after converting.
    QTest::newRow("control characters") << QString("a\x1b" "b\nc\x7f" "d") << QByteArray("a?b?c?d");
}

void TestPrinters::codePage850()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(zop::toCodePage850(text), expected);
}

void TestPrinters::cutCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("commas") << "27,109" << bytes({27, 109});
    QTest::newRow("Delphi character codes") << "#29#86#1" << bytes({29, 86, 1});
    // A run of separators counts as one and those at the ends are ignored: four numbers give four
    // bytes, and the final 0 is a real byte, not an end mark.
    QTest::newRow("blanks and semicolons") << " 29 ; 86,  66 0 " << bytes({29, 86, 66, 0});
    // "027" is decimal 27, not octal 23, and 255 is the largest value accepted; 256 is refused in
    // the table further down.
    QTest::newRow("leading zeros and the top byte") << "027,255" << bytes({27, 255});
    // Blank text is valid and yields no bytes, which is how a model says that it has no cutter.
    QTest::newRow("blank: a model without cutter") << "  " << QByteArray();
}

void TestPrinters::cutCommand()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(zop::escpos::cutCommand({"Modelo", text}), expected);
}

void TestPrinters::cutCommandRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("text");
    // Cut down to one byte, 256 would become 0 and send a different command, so it has to be
    // refused.
    QTest::newRow("above a byte") << "27,256";
    QTest::newRow("names of keys") << "ESC m";
    QTest::newRow("hexadecimal") << "0x1B,0x6D";
    // QString::toInt would accept the plus sign; the parser has to be stricter than that.
    QTest::newRow("signed") << "+27";
    // The leading #27 is readable by itself, but one unreadable part refuses the whole text, so no
    // half command is sent.
    QTest::newRow("quoted letter") << "#27'm'";
}

void TestPrinters::cutCommandRefusesWhatItCannotRead()
{
    QFETCH(QString, text);
    try {
        zop::escpos::cutCommand({"Bematech MP-4200", text});
        // Reached only when nothing was thrown; without it such a row would pass unnoticed.
        QFAIL("accepted");
    } catch (const zop::Error& e) {
        // The message must quote both the model and the text as typed, so that the user can find
        // the entry to correct.
        QVERIFY2(e.text().contains("\"Bematech MP-4200\"") && e.text().contains('"' + text + '"'),
                 qPrintable(e.text()));
    }
}

void TestPrinters::receiptLayout_data()
{
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QByteArray>("ending");
    // Part of all three endings, so the paper is fed out even when no cut follows.
    const QByteArray feed = bytes({0x1b, 0x64, 5});
    QTest::newRow("no model: standard cut") << false << "" << feed + bytes({0x1d, 0x56, 0x42, 0});
    QTest::newRow("model's cut command") << true << "27,105" << feed + bytes({0x1b, 0x69});
    // Differs from the first row only in having a model. A missing model means the standard cut,
    // while a model with a blank command means no cut at all.
    QTest::newRow("model without cutter") << true << "" << feed;
}

void TestPrinters::receiptLayout()
{
    QFETCH(bool, withModel);
    QFETCH(QString, cut);
    QFETCH(QByteArray, ending);
    std::optional<ReceiptModel> model;
    if (withModel)
        model = ReceiptModel{"Elgin i9", cut};
    const QByteArray receipt = zop::escpos::testReceipt("Térmica Balcão", model, when);
    // These setup bytes have to come before any text, because the accented bytes checked below
    // depend on the selected code page.
    QVERIFY(receipt.startsWith(bytes({0x1b, 0x40, 0x1b, 0x74, 2})));
    QVERIFY(receipt.contains("TESTE DE IMPRESS\xC7O\n"));
    QVERIFY(receipt.contains("Impressora: T\x82rmica Balc\xC6o\n"));
    QVERIFY(receipt.contains(withModel ? QByteArray("Modelo: Elgin i9\n") : QByteArray("Modelo: padr\xC6o ESC/POS\n")));
    QVERIFY(receipt.contains("Data: 09/03/2024 14:05:07\n"));
    // The longest ending is 7 bytes, 3 of feed and 4 of cut, so the 8 bytes shown on failure cover
    // it.
    QVERIFY2(receipt.endsWith(ending), receipt.right(8).toHex(' ').constData());
}

// A name or model pasted with control characters cannot smuggle a command
// (here ESC p, which would open the cash drawer).
void TestPrinters::receiptCarriesNoCommandFromNames()
{
    // QStringLiteral takes its length from the array, so the zero in the middle and what follows
    // it stay in the string.
    const QString hostile = QStringLiteral("Caixa\x1bp\x00\x19\x19\"';");
    const QByteArray receipt =
        zop::escpos::testReceipt(hostile, ReceiptModel{hostile, "27,105"}, when);
    // Four control characters become four question marks, one after "Caixa" and three after the p;
    // the printable quotes and semicolon stay.
    QVERIFY(receipt.contains("Impressora: Caixa?p???\"';\n"));
    QVERIFY(receipt.contains("Modelo: Caixa?p???\"';\n"));
    QVERIFY(!receipt.contains("\x1bp"));
}

void TestPrinters::paperForMedia_data()
{
    QTest::addColumn<QString>("media");
    QTest::addColumn<QSize>("points");
    // Millimetres become points as mm / 25.4 * 72, rounded: 210 gives 595.28, so 595, and 297
    // gives 841.89, so 842.
    QTest::newRow("A4") << "iso_a4_210x297mm" << QSize(595, 842);
    // Inches are multiplied by 72 directly: 8.5 gives 612 and 11 gives 792. The unit at the end of
    // the name decides which rule applies.
    QTest::newRow("letter in inches") << "na_letter_8.5x11in" << QSize(612, 792);
    QTest::newRow("80 mm roll") << "oe_80x200mm" << QSize(227, 567);
    // From here on the names hold no usable size, and the answer falls back to A4.
    QTest::newRow("no size in the name") << "A4" << QSize(595, 842);
    QTest::newRow("empty") << "" << QSize(595, 842);
    // One zero side discards the whole size: the result is full A4, not a page 0 points wide.
    QTest::newRow("zero width") << "custom_0x297mm" << QSize(595, 842);
}

void TestPrinters::paperForMedia()
{
    QFETCH(QString, media);
    QFETCH(QSize, points);
    QCOMPARE(zop::paperForMedia(media).sizePoints(), points);
}

// None of these sends anything to CUPS, so they answer the same whether it runs or not.
void TestPrinters::testPrintsRefuseBeforeAskingCups_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "  " << "" << zop::printerNameMissingText();
    // Each name breaks the queue name rule in its own way: quotes, slashes, #, a blank, a question
    // mark or a tab. The last one, 128 plain letters, is refused for its length alone.
    for (const QString& name : {QStringLiteral("Laser \"Balcão\""), QStringLiteral("a'b"), QStringLiteral("../classes/x"),
                                QStringLiteral("fila#1"), QStringLiteral("Epson TM-T20"), QStringLiteral("c:\\lpt1"),
                                QStringLiteral("x?y"), QStringLiteral("a\tb"), QString(128, u'x')})
        QTest::newRow(qPrintable("not a queue name: " + name.left(20)))
            << name << "" << zop::printerNotInstalledText(name);
    // The queue name is well formed, so the refusal comes from the cut command, which is checked
    // before the queue is looked up.
    QTest::newRow("unreadable cut command")
        << "recibo" << "ESC m" << QStringLiteral("O comando de guilhotina do modelo \"Modelo X\" não é válido: \"ESC m\". "
                                                 "Informe os códigos decimais separados por vírgula, como 29,86,66,0 !!");
}

void TestPrinters::testPrintsRefuseBeforeAskingCups()
{
    QFETCH(QString, printer);
    QFETCH(QString, cut);
    QFETCH(QString, message);
    // cutCommand throws for unreadable text, but here the same complaint has to arrive as a
    // refused outcome with a message, not as an exception.
    const zop::PrintOutcome receipt = zop::printReceiptTest(printer, ReceiptModel{"Modelo X", cut});
    QVERIFY(!receipt.accepted);
    QCOMPARE(receipt.message, message);
    // A test page has no cut command, so only the rows that fail because of the printer name apply
    // to it.
    if (cut.isEmpty()) {
        const zop::PrintOutcome page = zop::printTestPage(printer, "DANFE");
        QVERIFY(!page.accepted);
        QCOMPARE(page.message, message);
    }
}

#include "support/testmain.h"
QTEST_MAIN(TestPrinters)
#include "tst_printers.moc"
