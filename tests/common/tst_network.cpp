/*
 * Exercises the network helpers against servers that the tests start on the loopback address, so
 * the outcome does not hang on an outside network. Address and name lookups are steered by
 * replaceable sources, port probes meet a QTcpServer, and downloads meet an HttpTestServer whose
 * replies are queued before the call. What the server received is then read back to prove what was
 * sent, or that nothing was. Sources, timeouts and working folder are process-wide settings, so
 * cleanup() puts them back after each test and each data row.
 */
#include "common/network.h"
#include "common/textfiles.h"
#include "common/workingfolder.h"
#include "support/closedport.h"
#include "support/files.h"
#include "support/http/httptestserver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <thread>

using zop::test::bytesOf;
using zop::test::HttpTestServer;

namespace {

QByteArray jpeg()
{
    // JPEG is lossy, so the tests that decode this picture compare its 16 x 8 size and not its
    // pixels.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

// Qt Test runs the private slots in order. A slot with a partner ending in _data runs once for
// each row of that partner, and initTestCase() runs once before them all.
class TestNetwork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pickLocalAddress_data();
    void pickLocalAddress();
    void iplocalUsesTheReplaceableSource();
    void iphost_data();
    void iphost();
    void nomehostAnswersFromTheLookup();
    void nomehostGivesUpAfterTheTimeOut();
    void nomehostOfLoopbackUsesTheSystemResolver();

    void testaportaListeningAndRefused();
    void testaportaSendsNothing();
    void testaportaFromManyThreadsAtOnce();
    void testaportaBadArguments();

    void baixaarquivoWritesTheBody();
    void baixaarquivoFailures_data();
    void baixaarquivoFailures();
    void baixaarquivoRefusesOtherSchemesAndUnwritableFiles();

    void imagemcameraLoadsTheSnapshot();
    void imagemcameraGivesAnEmptyPictureOnFailure_data();
    void imagemcameraGivesAnEmptyPictureOnFailure();
    void imagemcameraLetsEventsRunWhileItWaits();

private:
    // One folder serves the whole run, so a file left by one test is still there for the next. It
    // is deleted together with the test object.
    QTemporaryDir dir_;
    QString startFolder_;
};

void TestNetwork::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Taken before a test moves the working folder, because cleanup() returns to this value.
    startFolder_ = zop::workingFolder();
    // jpeg() ignores the result of save(), so a Qt without a JPEG writer would give empty bytes.
    // Checking here stops the run early instead of letting the download tests fail for an
    // unrelated reason.
    QVERIFY(!jpeg().isEmpty());
}

void TestNetwork::cleanup()
{
    // This also runs after a failed test, since a failed check merely returns from the test
    // function. It matters for the lookup in nomehostAnswersFromTheLookup(), which holds a
    // reference to a local list and must not stay installed once that list is gone.
    zop::setLocalAddressSource({});
    zop::setReverseLookup({});
    zop::setDownloadTimeouts(5000, 5000, 10000);
    zop::setWorkingFolder(startFolder_);
}

void TestNetwork::pickLocalAddress_data()
{
    QTest::addColumn<QStringList>("ofName");
    QTest::addColumn<QStringList>("ofInterfaces");
    QTest::addColumn<QString>("chosen");
    // A usable IPv4 address of the host name wins over those of the interfaces.
    QTest::newRow("name resolves to the network") << QStringList{"192.168.0.7", "10.0.0.2"}
                                                  << QStringList{"10.0.0.2"} << "192.168.0.7";
    QTest::newRow("Debian: name on loopback") << QStringList{"127.0.1.1"}
                                              << QStringList{"fe80::1", "192.168.10.20", "10.1.1.1"}
                                              << "192.168.10.20";
    QTest::newRow("IPv6 first") << QStringList{"2001:db8::5", "172.16.0.9"} << QStringList{}
                                << "172.16.0.9";
    // Loopback is the last resort: it is still preferred to an empty answer.
    QTest::newRow("no network: the loopback") << QStringList{"127.0.1.1"} << QStringList{} << "127.0.1.1";
    QTest::newRow("no IPv4 at all") << QStringList{"::1"} << QStringList{"fe80::2"} << "";
}

void TestNetwork::pickLocalAddress()
{
    QFETCH(QStringList, ofName);
    QFETCH(QStringList, ofInterfaces);
    QFETCH(QString, chosen);
    // The table holds plain strings to keep the rows readable; they become QHostAddress objects
    // only here.
    auto addresses = [](const QStringList& texts) {
        QList<QHostAddress> list;
        for (const QString& t : texts)
            list << QHostAddress(t);
        return list;
    };
    QCOMPARE(zop::pickLocalAddress(addresses(ofName), addresses(ofInterfaces)), chosen);
}

void TestNetwork::iplocalUsesTheReplaceableSource()
{
    zop::setLocalAddressSource([] { return QStringLiteral("127.0.0.1"); });
    QCOMPARE(::iplocal(), QStringLiteral("127.0.0.1"));
    // An empty host name stands for this computer, so iphost() must give the same address as
    // iplocal().
    QCOMPARE(::iphost(QString()), QStringLiteral("127.0.0.1"));
}

void TestNetwork::iphost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("address");
    QTest::newRow("dotted resolves to itself") << "127.0.0.5" << "127.0.0.5";
    QTest::newRow("localhost") << "localhost" << "127.0.0.1";
    // An address that exists only as IPv6 yields an empty string, not the IPv6 text.
    QTest::newRow("IPv6 literal has no IPv4") << "::1" << "";
}

void TestNetwork::iphost()
{
    QFETCH(QString, host);
    QFETCH(QString, address);
    QCOMPARE(::iphost(host), address);
}

void TestNetwork::nomehostAnswersFromTheLookup()
{
    QStringList asked;
    zop::setReverseLookup([&asked](const QString& a) {
        asked << a;
        return a == u"127.0.0.9" ? QStringLiteral("servidor") : QString();
    });
    QCOMPARE(::nomehost(QStringLiteral("127.0.0.9")), QStringLiteral("servidor"));
    QCOMPARE(::nomehost(QStringLiteral("127.0.0.8")), QString());
    // Text that is not an address gives an empty name without reaching the lookup, which is why
    // the list compared below holds two entries after three calls.
    QCOMPARE(::nomehost(QStringLiteral("nao e endereco")), QString());
    QCOMPARE(asked, (QStringList{"127.0.0.9", "127.0.0.8"}));
}

// A resolver that never answers (no PTR record, dead DNS) does not hold the caller.
void TestNetwork::nomehostGivesUpAfterTheTimeOut()
{
    // The lookup may still be blocked when nomehost() has returned. The lambda holds its own share
    // of the semaphore, so the semaphore outlives this function if the lookup needs it longer.
    auto release = std::make_shared<QSemaphore>();
    zop::setReverseLookup([release](const QString&) {
        release->acquire();
        return QStringLiteral("tarde demais");
    });
    QCOMPARE(::nomehost(QStringLiteral("127.0.0.7"), 100), QString());
    // Lets the blocked lookup run to its end instead of waiting for the rest of the process.
    release->release();
}

void TestNetwork::nomehostOfLoopbackUsesTheSystemResolver()
{
    QVERIFY(!::nomehost(QStringLiteral("127.0.0.1"), 5000).isEmpty());
}

void TestNetwork::testaportaListeningAndRefused()
{
    QTcpServer server;
    // Port 0 asks the system for any free port, so parallel runs do not collide; serverPort() then
    // tells which one it was.
    QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QVERIFY(::testaporta(QStringLiteral("127.0.0.1"), server.serverPort(), 1000));
    QVERIFY(::testaporta(QStringLiteral("localhost"), server.serverPort(), 1000));
    QVERIFY(!::testaporta(QStringLiteral("127.0.0.1"), zop::test::closedPort(), 1000));
}

void TestNetwork::testaportaSendsNothing()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QVERIFY(::testaporta(QStringLiteral("127.0.0.1"), server.serverPort(), 1000));
    // The probe succeeds before the server accepts anything, because the system completes the
    // connection on behalf of a listening socket. The test picks that connection up only now,
    // without an event loop.
    QVERIFY(server.waitForNewConnection(2000));
    QTcpSocket* peer = server.nextPendingConnection();
    QVERIFY(peer);
    // The probe has closed: the peer sees the end without a single byte.
    if (peer->state() == QAbstractSocket::ConnectedState)
        peer->waitForDisconnected(2000);
    QCOMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    // Bytes that arrived before the close would still be in the read buffer, so an empty read
    // after the disconnection proves that none were sent.
    QCOMPARE(peer->readAll(), QByteArray());
}

// The server discovery probes many addresses at once from worker threads.
void TestNetwork::testaportaFromManyThreadsAtOnce()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 open = server.serverPort();
    const quint16 closed = zop::test::closedPort();
    constexpr int count = 32;
    // Each thread writes its own bool, a separate memory location, so no lock is needed. A
    // std::vector<bool> packs its elements into shared bits and would make these writes a data
    // race.
    std::array<bool, count> results {};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            // Even indexes probe the listening port and odd ones the closed port: probe 4 must
            // give true and probe 5 false. Mixed answers would expose results swapped between
            // threads.
            results[i] = ::testaporta(QStringLiteral("127.0.0.1"), i % 2 ? closed : open, 2000);
        });
    // All threads are joined before the first check. A failed QCOMPARE returns at once, and
    // destroying a std::thread that is still joinable ends the process.
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < count; ++i)
        QCOMPARE(results[i], i % 2 == 0);
}

void TestNetwork::testaportaBadArguments()
{
    QVERIFY(!::testaporta(QStringLiteral("127.0.0.1"), 0, 500));
    // 70000 does not fit in 16 bits. Cut down to a quint16 it would become 70000 - 65536 = 4464,
    // another port altogether, so it has to be refused before any such conversion.
    QVERIFY(!::testaporta(QStringLiteral("127.0.0.1"), 70000, 500));
    // Unlike iphost(), the probe does not take an empty host as this computer.
    QVERIFY(!::testaporta(QString(), 80, 500));
}

void TestNetwork::baixaarquivoWritesTheBody()
{
    HttpTestServer server;
    const QByteArray picture = jpeg();
    server.enqueue(HttpTestServer::ok(picture, "image/jpeg"));
    const QString file = dir_.filePath("foto.jpg");
    QVERIFY(::baixaarquivo(server.url("/snapshot.jpg"), file));
    QCOMPARE(bytesOf(file), picture);
    QCOMPARE(::tamanhoarquivo(file), qint64(picture.size()));

    // value(0) gives an empty array when no request came, so the checks below fail cleanly instead
    // of reading past the end of the list.
    const QByteArray raw = server.requests().value(0);
    QCOMPARE(HttpTestServer::requestLine(raw), QByteArray("GET /snapshot.jpg HTTP/1.1"));
    // The whole header line is compared, so any change to the agent text breaks this test.
    QVERIFY(HttpTestServer::headerLines(raw).contains("User-Agent: Mozilla/4.0, Indy Library (Windows; en-US)"));
}

void TestNetwork::baixaarquivoFailures_data()
{
    QTest::addColumn<HttpTestServer::Reply>("reply");
    QTest::newRow("not found") << HttpTestServer::notFound();
    QTest::newRow("empty body") << HttpTestServer::emptyBody();
    // The redirect itself counts as a failure: the target address is not requested.
    QTest::newRow("redirect not followed") << HttpTestServer::redirect("/outra.jpg");
    QTest::newRow("never answers") << HttpTestServer::stall();
    // Cut by the bounds: 2 s for the whole download, 8 MiB for the body.
    QTest::newRow("one byte every 100 ms") << zop::test::endless::drip(100, 60);
    QTest::newRow("100 Continue every 100 ms") << zop::test::endless::continueFlood(100, 60);
    QTest::newRow("endless body") << zop::test::endless::body(256);
}

// Every failure leaves no file behind, not even the one that was there.
void TestNetwork::baixaarquivoFailures()
{
    QFETCH(HttpTestServer::Reply, reply);
    // Short limits keep the rows that never finish from slowing the run. The last value is the 2 s
    // bound on the whole download.
    zop::setDownloadTimeouts(1000, 300, 2000);
    HttpTestServer server;
    server.enqueue(reply);
    // A good picture waits as second reply. Were the redirect followed or the download tried
    // again, that call would succeed and two requests would be counted instead of one.
    server.enqueue(HttpTestServer::ok(jpeg(), "image/jpeg"));
    const QString file = dir_.filePath("foto.jpg");
    QFile old(file);
    // The file must exist beforehand, otherwise its absence after the call would not prove that it
    // was deleted.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("antiga");
    old.close();
    QVERIFY(!::baixaarquivo(server.url("/a.jpg"), file));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(server.requests().size(), 1);
}

void TestNetwork::baixaarquivoRefusesOtherSchemesAndUnwritableFiles()
{
    zop::setDownloadTimeouts(1000, 300, 2000);
    // A refused address deletes the old file as any failed download does.
    for (const QString& url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/x"), QString()}) {
        QFile old(dir_.filePath("x.tmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antiga");
        old.close();
        QVERIFY(!::baixaarquivo(url, old.fileName()));
        QVERIFY2(!QFile::exists(old.fileName()), qPrintable(url));
    }
    QVERIFY(!::baixaarquivo(QStringLiteral("http://127.0.0.1:%1/").arg(zop::test::closedPort()), dir_.filePath("y.tmp")));
    QVERIFY(!QFile::exists(dir_.filePath("y.tmp")));

    HttpTestServer server;
    server.enqueue(HttpTestServer::ok(jpeg(), "image/jpeg"));
    // The folder sem/pasta does not exist, so the file cannot be created. The request count of
    // zero shows that the download is given up before the server is contacted.
    QVERIFY(!::baixaarquivo(server.url(), dir_.filePath("sem/pasta/z.tmp")));
    QCOMPARE(server.requests().size(), 0);
}

void TestNetwork::imagemcameraLoadsTheSnapshot()
{
    // imagemcamera() stores the download as imagem.tmp in the working folder, so that folder is
    // pointed at the temporary one first.
    zop::setWorkingFolder(dir_.path());
    HttpTestServer server;
    server.enqueue(HttpTestServer::ok(jpeg(), "image/jpeg"));
    const QImage picture = ::imagemcamera(server.url("/snapshot.jpg"));
    QCOMPARE(picture.size(), QSize(16, 8));
    QVERIFY(QFile::exists(dir_.filePath("imagem.tmp"))); // left in place
}

void TestNetwork::imagemcameraGivesAnEmptyPictureOnFailure_data()
{
    QTest::addColumn<bool>("withUrl");
    QTest::addColumn<HttpTestServer::Reply>("reply");
    // The queued picture is good on purpose: an empty result can then come only from the missing
    // URL, and the request count must stay at zero.
    QTest::newRow("no URL") << false << HttpTestServer::ok(jpeg(), "image/jpeg");
    QTest::newRow("not found") << true << HttpTestServer::notFound();
    // Here the download itself succeeds and the decoding fails, as when a camera answers with its
    // login page.
    QTest::newRow("not a JPEG") << true << HttpTestServer::ok("<html>login</html>", "text/html");
    QTest::newRow("camera never answers") << true << HttpTestServer::stall();
}

void TestNetwork::imagemcameraGivesAnEmptyPictureOnFailure()
{
    QFETCH(bool, withUrl);
    QFETCH(HttpTestServer::Reply, reply);
    zop::setWorkingFolder(dir_.path());
    zop::setDownloadTimeouts(1000, 300, 2000);
    HttpTestServer server;
    server.enqueue(reply);
    QVERIFY(::imagemcamera(withUrl ? server.url("/snapshot.jpg") : QString()).isNull());
    QCOMPARE(server.requests().size(), withUrl ? 1 : 0);
}

// A slow camera does not freeze the window: the caller's timers go on.
void TestNetwork::imagemcameraLetsEventsRunWhileItWaits()
{
    zop::setWorkingFolder(dir_.path());
    HttpTestServer server;
    HttpTestServer::Reply slow = HttpTestServer::ok(jpeg(), "image/jpeg");
    // The reply takes 800 ms and the timer fires every 20 ms, which leaves room for about 40
    // ticks. The check asks for just one, so a loaded machine does not fail it.
    slow.delayMs = 800;
    server.enqueue(slow);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(20);
    // This function runs no event loop of its own, so ticks can be counted only if the call
    // processes events while it waits.
    const QImage picture = ::imagemcamera(server.url("/snapshot.jpg"));
    timer.stop();
    QCOMPARE(picture.size(), QSize(16, 8));
    QVERIFY2(ticks > 0, "the timer never ticked while the picture came");
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
