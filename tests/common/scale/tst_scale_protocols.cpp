/*
 * Tests what each scale model's replies are read as, what is sent to ask for a weight, and how a
 * number field is parsed. A model number goes to protocolForModel, and a ReplyReader on that
 * protocol is fed the chunks of a row until it gives a Reading. Conditions such as unstable or
 * overload come back in the weight itself, as the weight:: codes. Rows that must give no result
 * carry NaN, which the tests look for before they compare.
 */
#include "common/scale/models.h"
#include "common/scale/protocol.h"
#include "common/scale/weight.h"
#include "common/scale/weighttext.h"

#include <QTest>
#include <cmath>

namespace weight = zop::scale::weight;

namespace {

// Means that feed() returns nothing at all. A reply that is recognised but has no usable weight
// gives a reading with weight::invalid instead.
constexpr double none = std::numeric_limits<double>::quiet_NaN(); // no reply found

// The values go in the order of the columns declared in replies_data. All chunks but the last must
// leave the reply incomplete, since replies() fails on an early reading.
void row(const char* name, int model, const QByteArrayList& chunks, double expected)
{
    QTest::newRow(name) << model << chunks << expected;
}

} // namespace

class TestProtocols : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void requests_data();
    void requests();
    void modelPositionsWithoutAProtocol();
    void numbers_data();
    void numbers();
};

void TestProtocols::replies_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<double>("weight");

    // Without a separator the last three digits are decimals: "01250" is 1.250.
    row("Filizola stable", 1, {"\x02" "01250\x03"}, 1.25);
    row("Filizola zero", 1, {"\x02" "00000\x03"}, 0);
    row("Filizola unstable", 1, {"\x02IIIII\x03"}, weight::unstable);
    row("Filizola negative", 1, {"\x02NNNNN\x03"}, weight::negative);
    row("Filizola overload", 1, {"\x02SSSSS\x03"}, weight::overload);
    row("Filizola garbage first", 1, {"\xff\x13zz", "\x02" "00500\x03"}, 0.5);
    row("Filizola partial frame", 1, {"\x02" "012", "50", "\x03"}, 1.25);
    row("Filizola letters in the digits", 1, {"\x02" "12a45\x03"}, none);
    // Filizola's digits must be exactly five here, while the Toledo rows take five or six and
    // refuse four.
    row("Filizola six characters", 1, {"\x02" "012500\x03"}, none);

    row("Toledo five digits", 2, {"\x02" "01250\x03"}, 1.25);
    row("Toledo six digits", 2, {"\x02" "001250\x03"}, 1.25);
    row("Toledo six characters, CR", 2, {"\x02" "01.250\r"}, 1.25);
    // A weight below zero is reported as the code weight::negative, not as -0.25.
    row("Toledo signed", 2, {"\x02" "-0.250\r"}, weight::negative);
    row("Toledo unstable", 2, {"\x02IIIII\x03"}, weight::unstable);
    row("Toledo negative", 2, {"\x02NNNNN\x03"}, weight::negative);
    row("Toledo overload", 2, {"\x02SSSSSS\r"}, weight::overload);
    row("Toledo partial frame", 2, {"\x02" "0", "1250\x03"}, 1.25);
    // A closed frame with nonsense in it gives no reading and doesn't stop the search; the next
    // good frame answers.
    row("Toledo garbage, then a frame", 2, {"\x02zz\x03\x81", "\x02" "02000\x03"}, 2.0);
    row("Toledo cut short", 2, {"\x02" "01\x02" "00750\x03"}, 0.75);
    row("Toledo four digits", 2, {"\x02" "1250\x03"}, none);
    row("Toledo 2090", 3, {"\x02" "01250\x03"}, 1.25);
    row("Toledo 2180", 4, {"\x02" "01.250\r"}, 1.25);

    // The number is taken out of the text around it, with a comma as the decimal separator.
    row("Urano text", 5, {"PESO: 5,10kg\r\n"}, 5.1);
    row("Urano between STX and ETX", 5, {"\x02PESO: 1,250kg\x03"}, 1.25);
    row("Urano negative", 5, {"PESO: -0,250kg\r\n"}, weight::negative);
    // A line of text without a number is still an answer and gives weight::invalid; the empty
    // lines two rows below are no answer.
    row("Urano without a weight", 5, {"PESO: INSTAVEL\r\n"}, weight::invalid);
    row("Urano partial line", 5, {"PES", "O: 2,5", "kg\r\n"}, 2.5);
    row("Urano empty lines", 5, {"\r\n\r\n"}, none);
    row("Urano POP", 10, {"PESO: 0,755kg\r\n"}, 0.755);

    row("Magna line", 7, {"  1.250 kg\r\n"}, 1.25);
    row("Magna negative", 7, {"-0.250 kg\n"}, weight::negative);
    row("Magna unstable", 7, {"IIIIII\n"}, weight::unstable);
    row("Magna overload", 7, {"SSSSSS\n"}, weight::overload);
    row("Magna partial line", 7, {" 0.", "5", "00 kg\n"}, 0.5);
    // The 40 bytes are skipped up to their line end, so the reply after it is read whole.
    row("Magna overlong garbage, then a line", 7, {QByteArray(40, 'x') + "\n", "0.5 kg\n"}, 0.5);
    row("Magna noise line, then the reply", 7, {"zzz\n", " 0.750 kg\n"}, 0.75);
    // Unlike Urano, a Magna line without a weight is taken for noise, and the reader goes on
    // waiting.
    row("Magna line without a weight", 7, {"zzz\n"}, none);

    // Two decimals are implied here: "000125" is 1.25, where three would make it 0.125.
    row("Digitron two decimals", 8, {"\x02" "000125\x03"}, 1.25);
    row("Digitron decimal point", 8, {"\x02" "1.25\r"}, 1.25);
    row("Digitron unstable", 8, {"\x02IIIIII\x03"}, weight::unstable);
    row("Digitron negative", 8, {"\x02NNNNNN\x03"}, weight::negative);
    row("Digitron overload", 8, {"\x02SSSSSS\x03"}, weight::overload);
    row("Digitron partial frame", 8, {"\x02" "0001", "25\x03"}, 1.25);
    row("Digitron garbage", 8, {"\x02zzz\x03"}, none);

    row("Magellan weight", 9, {"\x02" "01.250\r"}, 1.25);
    // A question mark in place of the weight announces a status, and the letter after it chooses
    // the code.
    row("Magellan in motion", 9, {"\x02?A\r"}, weight::unstable);
    row("Magellan out of range", 9, {"\x02?B\r"}, weight::overload);
    row("Magellan under zero", 9, {"\x02?C\r"}, weight::negative);
    row("Magellan outside zero capture", 9, {"\x02?D\r"}, weight::invalid);
    row("Magellan garbage, then a frame", 9, {"\x02zz\r", "\x02" "00.500\r"}, 0.5);
    row("Magellan partial frame", 9, {"\x02" "01.", "250\r"}, 1.25);

    row("Lider STX frame", 11, {"\x02" "01250\x03"}, 1.25);
    // No opening byte here: the Lider reply is accepted as a bare line as well as between STX and
    // ETX, and so is the Generica's below.
    row("Lider unstable", 11, {"IIIII\r"}, weight::unstable);
    row("Generica text line", 16, {"1.250 kg\r\n"}, 1.25);
    row("Generica negative", 16, {"-0.250\r\n"}, weight::negative);
    row("Generica overload", 16, {"\x02SSSSS\x03"}, weight::overload);
    row("Generica noise line", 16, {"zz?\r\n"}, none);
    row("Generica partial frame", 16, {"\x02" "00", "750\x03"}, 0.75);

    row("Rinnert weight", 12, {"+001.250\r\n"}, 1.25);
    // Seven digits after the sign, the last three of them decimals: 0001.250.
    row("Rinnert digits only", 12, {"+0001250"}, 1.25);
    row("Rinnert negative", 12, {"-000.250"}, weight::negative);
    row("Rinnert unstable", 12, {"+IIIIIII"}, weight::unstable);
    row("Rinnert overload", 12, {"+SSSSSSS"}, weight::overload);
    row("Rinnert garbage and pieces", 12, {"\x13zz+00", "1.250"}, 1.25);
    // The second sign starts a new frame, so "+12" is dropped and can't be joined to the digits
    // after it.
    row("Rinnert cut short", 12, {"+12+002.000"}, 2.0);
    row("Rinnert garbage only", 12, {"+abcdefg"}, none);
    row("Muller", 13, {"+000.500\r\n"}, 0.5);

    // The closing letter tells the state: E for a settled weight, O for an oscillating one,
    // whatever the digits say.
    row("Saturno stable", 14, {"001.250E\r\n"}, 1.25);
    row("Saturno oscillating", 14, {"001.250O\r\n"}, weight::unstable);
    row("Saturno negative", 14, {"-00.250E\r\n"}, weight::negative);
    row("Saturno overload", 14, {"SSSSSSSE\r\n"}, weight::overload);
    // The line end left over from an earlier reply heads this frame and must not spoil it.
    row("Saturno zero after a line end", 14, {"\r\n000.000E"}, 0);
    row("Saturno partial frame", 14, {"001.", "250", "E"}, 1.25);
    row("Saturno garbage", 14, {"xyzE"}, none);
    row("Saturno noise line, then a frame", 14, {"\x13zz?\r\n001.250E"}, 1.25);
    // Noise on a line of its own is dropped, as in the row above, but noise joined to the digits
    // makes the whole frame unusable; no weight is guessed from its tail.
    row("Saturno noise glued to the weight", 14, {"?xy001.250E"}, none);

    row("LucasTec stream", 6, {"\x02" "01.250\r"}, 1.25);
    // A scale that sends all the time may be joined halfway through a frame. The tail "250" has no
    // opening byte and must not be read as a weight.
    row("LucasTec joined mid-frame", 6, {"250\r\x02" "01.", "250\r"}, 1.25);
    row("AFTS unstable", 15, {"\x02IIIIII\r"}, weight::unstable);
    row("AFTS negative", 15, {"\x02-0.250\r"}, weight::negative);
    row("AFTS overload", 15, {"\x02SSSSSS\r"}, weight::overload);
    row("Libratek digits only", 17, {"\x02" "001250\r"}, 1.25);
    row("Libratek garbage", 17, {"\x02zz\r"}, none);
}

void TestProtocols::replies()
{
    QFETCH(int, model);
    QFETCH(QByteArrayList, chunks);
    QFETCH(double, weight);
    const auto protocol = zop::scale::protocolForModel(model);
    QVERIFY(protocol);
    zop::scale::ReplyReader reader(protocol);
    std::optional<zop::scale::Reading> reading;
    for (const QByteArray& chunk : chunks) {
        // Checked before each feed, so a reading made from a partial frame fails the row even if
        // its value happens to be right.
        QVERIFY2(!reading, "a reply before its last piece came");
        reading = reader.feed(chunk);
    }
    // NaN rows end here, before the reading is used, because there must be none.
    if (std::isnan(weight)) {
        QVERIFY2(!reading, reading ? qPrintable(QString::number(reading->weight)) : "");
        return;
    }
    QVERIFY(reading);
    QCOMPARE(reading->weight, weight);
    // The reported frame must be a continuous run of the bytes sent, even when they came in
    // several chunks.
    QVERIFY(chunks.join().contains(reading->frame));
}

// The three groups together cover models 1 to 17, each once.
void TestProtocols::requests_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("request");
    const QByteArray enq("\x05", 1);
    for (int model : {1, 2, 3, 4, 5, 8, 10, 11, 12, 13, 14, 16})
        QTest::addRow("model %d", model) << model << enq;
    QTest::newRow("Magna") << 7 << QByteArray("P");
    QTest::newRow("Magellan") << 9 << QByteArray("W");
    // These models send their weight unasked, so their request is empty.
    for (int model : {6, 15, 17})
        QTest::addRow("streaming model %d", model) << model << QByteArray();
}

void TestProtocols::requests()
{
    QFETCH(int, model);
    QFETCH(QByteArray, request);
    QCOMPARE(zop::scale::protocolForModel(model)->request(), request);
}

// A position with no protocol gives a result that tests false, also below zero and just past the
// end of the list, so a caller can check it before use.
void TestProtocols::modelPositionsWithoutAProtocol()
{
    QVERIFY(!zop::scale::protocolForModel(0));
    QVERIFY(!zop::scale::protocolForModel(-1));
    QVERIFY(!zop::scale::protocolForModel(zop::scale::modelCount));
}

void TestProtocols::numbers_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("implied");
    QTest::addColumn<double>("weight");
    // The implied count applies only to a field without a separator: "01250" becomes 1.25, but
    // "5,10" stays 5.1.
    QTest::newRow("implied decimals") << QByteArray("01250") << 3 << 1.25;
    QTest::newRow("decimal comma") << QByteArray("5,10") << 3 << 5.1;
    QTest::newRow("explicit plus") << QByteArray("+0.5") << 3 << 0.5;
    QTest::newRow("spaces after the sign") << QByteArray("-  0.250") << 3 << weight::negative;
    // The sign counts only when the value isn't zero, so an empty scale showing -0.000 isn't
    // reported as negative.
    QTest::newRow("negative zero is zero") << QByteArray("-0.000") << 3 << 0.0;
    QTest::newRow("two separators") << QByteArray("1.2.3") << 3 << none;
    QTest::newRow("sign only") << QByteArray("-") << 3 << none;
    // Thirteen digits are refused altogether, not cut to a shorter number.
    QTest::newRow("too many digits") << QByteArray("1234567890123") << 3 << none;
}

void TestProtocols::numbers()
{
    QFETCH(QByteArray, field);
    QFETCH(int, implied);
    QFETCH(double, weight);
    const auto value = zop::scale::text::number(field, implied);
    if (std::isnan(weight)) {
        QVERIFY(!value);
        return;
    }
    QVERIFY(value);
    // QCOMPARE allows doubles a tiny relative difference, so a value such as 5.1 needn't match to
    // the last bit.
    QCOMPARE(*value, weight);
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestProtocols)
#include "tst_scale_protocols.moc"
