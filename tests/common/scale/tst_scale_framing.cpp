/*
 * Tests how FrameReader cuts frames out of a byte stream that comes in arbitrary pieces.
 * framingNamed builds one of four framings from the name in a table row, the test feeds the
 * chunks, and drain collects the bodies after each. The flood tests feed a megabyte of noise and
 * check that the buffer stays small, then that ReplyReader, which works on top of a scale's
 * protocol, still finds a reply.
 */
#include "common/scale/framing.h"
#include "common/scale/models.h"
#include "common/scale/protocol.h"

#include <QRandomGenerator>
#include <QTest>

using zop::scale::Framing;
using zop::scale::FrameReader;

namespace {

// One framing of each kind the families use.
Framing framingNamed(const QString& name)
{
    Framing f;
    if (name == QLatin1String("opened")) {
        f.starts = "\x02";
        // Either byte ends a frame by itself; the rows close some with ETX and others with CR.
        f.ends = QByteArray("\x03\r");
        f.maxBody = 6;
    } else if (name == QLatin1String("lines")) {
        f.ends = "\r\n";
        f.maxBody = 8;
    } else if (name == QLatin1String("fixed")) {
        f.starts = "+-";
        // The sign opens the frame and is part of the value, so it stays in the body. The fixed
        // length counts what follows it: "+001.250" is the sign and 7 characters.
        f.keepStart = true;
        f.fixedLength = 7;
    } else {
        // Every other name, even a misspelt one, ends up here. The closing letter is kept because
        // it is part of what the frame says.
        f.ends = "EO";
        f.keepEnd = true;
        f.maxBody = 12;
    }
    return f;
}

// One chunk may complete several frames, so next() is asked until it has none left.
QByteArrayList drain(FrameReader& reader)
{
    QByteArrayList bodies;
    while (auto frame = reader.next())
        bodies << frame->body;
    return bodies;
}

QByteArray randomBytes(qsizetype size)
{
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(1234);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace

class TestFraming : public QObject {
    Q_OBJECT

private slots:
    void framesAreCutOut_data();
    void framesAreCutOut();
    void rawFrameKeepsItsControlBytes();
    void floodKeepsTheBufferBounded_data();
    void floodKeepsTheBufferBounded();
    void replyAfterAFloodIsFound();
};

void TestFraming::framesAreCutOut_data()
{
    QTest::addColumn<QString>("framing");
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("bodies");

    // The literal is split after \x02 because a hexadecimal escape takes in every hex digit that
    // follows; the digits of the weight would become part of it.
    QTest::newRow("opened: one frame") << "opened" << QByteArrayList{"\x02" "01250" "\x03"} << QByteArrayList{"01250"};
    QTest::newRow("opened: garbage before") << "opened" << QByteArrayList{"zz\x7f\x02" "01250\r"}
                                            << QByteArrayList{"01250"};
    QTest::newRow("opened: in pieces") << "opened" << QByteArrayList{"\x02" "01", "2", "50\x03"}
                                       << QByteArrayList{"01250"};
    // A second opening byte starts over: the unfinished "012" is dropped and only "00500" comes
    // out.
    QTest::newRow("opened: cut short, then whole") << "opened" << QByteArrayList{"\x02" "012\x02" "00500\x03"}
                                                   << QByteArrayList{"00500"};
    // Ten digits exceed maxBody, 6, so the closing byte delivers nothing, and the next frame is
    // still found.
    QTest::newRow("opened: overlong body dropped") << "opened"
                                                   << QByteArrayList{"\x02" "0123456789\x03\x02" "1\x03"}
                                                   << QByteArrayList{"1"};
    QTest::newRow("opened: closing byte alone") << "opened" << QByteArrayList{"01250\x03"} << QByteArrayList{};
    QTest::newRow("opened: not finished yet") << "opened" << QByteArrayList{"\x02" "0125"} << QByteArrayList{};
    QTest::newRow("opened: two frames") << "opened" << QByteArrayList{"\x02" "1\x03\x02" "2\r"}
                                        << QByteArrayList{"1", "2"};

    // LF after CR closes an empty line, which must not come out as a body.
    QTest::newRow("lines: CR LF") << "lines" << QByteArrayList{"1.25\r\n2.5\r\n"} << QByteArrayList{"1.25", "2.5"};
    QTest::newRow("lines: in pieces") << "lines" << QByteArrayList{"1.", "25", "\n"} << QByteArrayList{"1.25"};
    // The run passes 8 bytes in the first chunk, and the skipping must last over the next feeds up
    // to the line end. Otherwise "qrs" would come out as a line.
    QTest::newRow("lines: overlong run skipped to its end")
        << "lines" << QByteArrayList{"abcdefghijkl", "mnop", "qrs\n2.5\n"} << QByteArrayList{"2.5"};
    QTest::newRow("lines: overlong line in one piece") << "lines" << QByteArrayList{"abcdefghijkl\n7\n"}
                                                       << QByteArrayList{"7"};

    QTest::newRow("fixed: one frame") << "fixed" << QByteArrayList{"+001.250"} << QByteArrayList{"+001.250"};
    QTest::newRow("fixed: garbage and pieces") << "fixed" << QByteArrayList{"xx+00", "1.250\r\n"}
                                               << QByteArrayList{"+001.250"};
    // A sign inside an unfinished frame opens a new one, so "+00" is lost and "-000.250" is whole.
    QTest::newRow("fixed: cut short by a sign") << "fixed" << QByteArrayList{"+00-000.250"}
                                                << QByteArrayList{"-000.250"};
    QTest::newRow("fixed: not finished yet") << "fixed" << QByteArrayList{"+001.25"} << QByteArrayList{};

    // With no opening byte, whatever follows one frame belongs to the next: the CR LF after E
    // heads the second body.
    QTest::newRow("flagged: two frames") << "flagged" << QByteArrayList{"001.250E\r\n001.250O"}
                                         << QByteArrayList{"001.250E", "\r\n001.250O"};
    // Thirteen characters stand before the first E, one more than maxBody allows.
    QTest::newRow("flagged: overlong dropped") << "flagged" << QByteArrayList{"0123456789012E1.5E"}
                                               << QByteArrayList{"1.5E"};
}

void TestFraming::framesAreCutOut()
{
    QFETCH(QString, framing);
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, bodies);
    FrameReader reader(framingNamed(framing));
    QByteArrayList found;
    for (const QByteArray& chunk : chunks) {
        reader.feed(chunk);
        // Draining between chunks shows that a partial frame survives a call of next() that finds
        // nothing.
        found << drain(reader);
    }
    QCOMPARE(found, bodies);
}

void TestFraming::rawFrameKeepsItsControlBytes()
{
    FrameReader reader(framingNamed(QStringLiteral("opened")));
    reader.feed("zz\x02" "01250\x03" "rest");
    const auto frame = reader.next();
    QVERIFY(frame);
    // raw runs from the opening to the closing byte, without the noise on either side.
    QCOMPARE(frame->raw, QByteArray("\x02" "01250\x03"));
}

void TestFraming::floodKeepsTheBufferBounded_data()
{
    QTest::addColumn<QString>("framing");
    for (const char* name : {"opened", "lines", "fixed", "flagged"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFraming::floodKeepsTheBufferBounded()
{
    QFETCH(QString, framing);
    const Framing f = framingNamed(framing);
    FrameReader reader(f);
    const QByteArray flood = randomBytes(1 << 20);
    qsizetype most = 0;
    // The flood is 256 slices of 4096 bytes exactly, so sliced() never reaches past its end.
    for (qsizetype at = 0; at < flood.size(); at += 4096) {
        reader.feed(QByteArrayView(flood).sliced(at, 4096));
        drain(reader);
        // Measured after draining, so only bytes of an unfinished frame are counted.
        most = std::max(most, reader.buffered());
    }
    // At most the longest body and one byte more may wait: 7 for "opened", 13 for "flagged".
    QVERIFY2(most <= std::max(f.maxBody, f.fixedLength) + 1, qPrintable(QString::number(most)));
}

void TestFraming::replyAfterAFloodIsFound()
{
    zop::scale::ReplyReader reader(zop::scale::protocolForModel(2));
    QByteArray flood = randomBytes(1 << 20);
    flood.replace('\x02', 'x'); // no frame can open inside the flood
    // Here the whole megabyte comes in a single feed, and it must neither give a reading nor stay
    // in the buffer.
    QVERIFY(!reader.feed(flood));
    QVERIFY(reader.buffered() <= zop::scale::ReplyReader::slice);
    // The reader must be ready for a frame right after the noise, with nothing reset in between.
    const auto reading = reader.feed("\x02" "01250\x03");
    QVERIFY(reading);
    QCOMPARE(reading->weight, 1.25);
    QVERIFY(reader.sawBytes());
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestFraming)
#include "tst_scale_framing.moc"
