/*
 * Runs zop::httpExchange against scripted peers on the loopback address and checks both the
 * response handed back and, in several cases, the raw request that arrived. A case queues its
 * replies in an HttpTestServer first, points the request at the server's URL, makes one exchange
 * and then reads ok, status, body, failure and error. Refused URLs and the closed port need no
 * server. Slots with a _data twin run once for each row of it. Only the proxy case touches
 * process-wide state, and it removes its variables again before it asserts.
 */
#include "common/network/http.h"
#include "support/closedport.h"
#include "support/http/httptestserver.h"

#include <QTcpServer>
#include <QTest>

using zop::test::HttpTestServer;

namespace {

// Cuts each header line at its first colon, so "Accept: text/html" gives "Accept". A line without
// a colon is kept whole, because left(-1) returns the entire array. Case is preserved, so lookups
// in the result are case-sensitive.
QList<QByteArray> headerNames(const QByteArray& raw)
{
    QList<QByteArray> names;
    for (const QByteArray& line : HttpTestServer::headerLines(raw))
        names << line.left(line.indexOf(':'));
    return names;
}

} // namespace

class TestHttp : public QObject {
    Q_OBJECT

private slots:
    void getReturnsBodyStatusAndContentType();
    void postHttp10SendsExactlyTheGivenHeaders();
    void failures_data();
    void failures();
    void nothingListeningIsToldInPortuguese();
    void redirectsFollowedUpToTheLimit_data();
    void redirectsFollowedUpToTheLimit();
    void redirectToAnotherSchemeIsRefused();
    void urlsOtherThanHttpAreRefused_data();
    void urlsOtherThanHttpAreRefused();
    void proxyFromEnvironmentIsIgnored();
    void everyExchangeEndsWithinItsBounds_data();
    void everyExchangeEndsWithinItsBounds();
};

void TestHttp::getReturnsBodyStatusAndContentType()
{
    HttpTestServer server;
    server.enqueue(HttpTestServer::ok("<zop>ok</zop>", "text/xml; charset=utf-8"));
    zop::HttpRequest r;
    r.url = server.url("/pasta/arquivo.xml");
    r.userAgent = "Agente/1.0";
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY2(response.ok, qPrintable(response.error));
    // The L suffix matters: QCOMPARE wants both sides of one type, and the status is compared as a
    // long throughout.
    QCOMPARE(response.status, 200L);
    QCOMPARE(response.body, QByteArray("<zop>ok</zop>"));
    QCOMPARE(response.contentType, QByteArray("text/xml; charset=utf-8"));

    // The count is checked before first() is called, since first() must not be used on an empty
    // list.
    QCOMPARE(server.requests().size(), 1);
    const QByteArray raw = server.requests().first();
    QCOMPARE(HttpTestServer::requestLine(raw), QByteArray("GET /pasta/arquivo.xml HTTP/1.1"));
    QVERIFY(HttpTestServer::headerLines(raw).contains("User-Agent: Agente/1.0"));
    QVERIFY(!headerNames(raw).contains("Accept")); // only what was asked for
}

void TestHttp::postHttp10SendsExactlyTheGivenHeaders()
{
    HttpTestServer server;
    server.enqueue(HttpTestServer::ok("<zop><resp><status>OK</status></resp></zop>"));
    zop::HttpRequest r;
    r.url = server.url();
    r.method = "POST";
    r.http10 = true;
    r.body = QByteArray(3000, 'x'); // large enough that HTTP/1.1 clients would ask "Expect"
    // The order of this list is part of the test: the expected lines below have the same three
    // headers in the same order, between Host and Content-Length.
    r.headers = {{"Accept", "text/html, */*"},
                 {"User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"},
                 {"Content-Type", "application/x-www-form-urlencoded"}};
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY2(response.ok, qPrintable(response.error));

    // value(0) yields an empty array when no request was recorded, so that case fails on the
    // comparison below instead of reading past the list.
    const QByteArray raw = server.requests().value(0);
    QCOMPARE(HttpTestServer::requestLine(raw), QByteArray("POST / HTTP/1.0"));
    const QList<QByteArray> lines = HttpTestServer::headerLines(raw);
    // The whole list is compared, so an extra header such as Expect or Connection fails the case
    // just as a missing or reordered one does. Host carries the port because the test server does
    // not listen on the default one.
    const QList<QByteArray> expected = {
        "Host: 127.0.0.1:" + QByteArray::number(server.port()),
        "Accept: text/html, */*",
        "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0",
        "Content-Type: application/x-www-form-urlencoded",
        "Content-Length: 3000",
    };
    QCOMPARE(lines, expected);
    QCOMPARE(HttpTestServer::body(raw), r.body);
}

void TestHttp::failures_data()
{
    QTest::addColumn<HttpTestServer::Reply>("reply");
    QTest::addColumn<long>("status");
    QTest::addColumn<QString>("errorPart");
    QTest::addColumn<zop::HttpFailure>("failure");
    QTest::newRow("not found") << HttpTestServer::notFound() << 404L << "404" << zop::HttpFailure::Status;
    QTest::newRow("server error") << HttpTestServer::status(500, "Internal Server Error") << 500L << "500"
                                  << zop::HttpFailure::Status;
    // failures() leaves maxRedirects at its default, and the row expects the 302 itself as the
    // final status, reported as a failure.
    QTest::newRow("redirect not followed") << HttpTestServer::redirect("/outro") << 302L << "302"
                                           << zop::HttpFailure::Status;
    // Status 0 stands for an exchange that never got a status line. The silence is ended by the
    // 300 ms read timeout set in failures().
    QTest::newRow("never answers") << HttpTestServer::stall() << 0L << "Sem resposta" << zop::HttpFailure::TimedOut;
    // libcurl's failures in the operator's words, its own text below.
    QTest::newRow("closes without answering") << HttpTestServer::Reply{} << 0L
                                              << "O servidor encerrou a conexão sem responder.\n"
                                              << zop::HttpFailure::Transfer;
    // The bytes form a complete line but no HTTP status line, so the client must tell a wrong
    // protocol from a server that closes in silence. The newline in the expected text checks that
    // the Portuguese sentence ends there and more text follows.
    HttpTestServer::Reply notHttp;
    notHttp.raw = "SSH-2.0-OpenSSH_9.2\r\n";
    QTest::newRow("not HTTP") << notHttp << 0L << "O servidor deu uma resposta que não é HTTP.\n"
                              << zop::HttpFailure::Transfer;
}

void TestHttp::failures()
{
    QFETCH(HttpTestServer::Reply, reply);
    QFETCH(long, status);
    QFETCH(QString, errorPart);
    QFETCH(zop::HttpFailure, failure);
    HttpTestServer server;
    server.enqueue(reply);
    // A spare good reply is queued so that a retry or a followed redirect would be served and
    // noticed. The request count of 1 at the end shows that the failure was final.
    server.enqueue(HttpTestServer::ok("should not be fetched"));
    zop::HttpRequest r;
    r.url = server.url("/a");
    r.readTimeoutMs = 300;
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY(!response.ok);
    QCOMPARE(response.status, status);
    QVERIFY2(response.error.contains(errorPart), qPrintable(response.error));
    QCOMPARE(response.failure, failure);
    QCOMPARE(server.requests().size(), 1);
}

void TestHttp::nothingListeningIsToldInPortuguese()
{
    zop::HttpRequest r;
    r.url = QStringLiteral("http://127.0.0.1:%1/").arg(zop::test::closedPort());
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY(!response.ok);
    // Exactly two lines are expected: the Portuguese sentence first, then libcurl's text. The size
    // is checked before either line is indexed.
    const QStringList lines = response.error.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("Não foi possível conectar: nada atende nesse endereço e porta."));
    QVERIFY2(lines[1].contains(QStringLiteral("127.0.0.1")), qPrintable(lines[1])); // libcurl's own words
}

void TestHttp::redirectsFollowedUpToTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("redirects");
    QTest::addColumn<bool>("ok");
    QTest::newRow("within") << 15 << 2 << true;
    QTest::newRow("at the limit") << 2 << 2 << true;
    // With a limit of 1 the first redirect is followed and the second is one too many, so "fim" is
    // never fetched.
    QTest::newRow("beyond") << 1 << 2 << false;
}

void TestHttp::redirectsFollowedUpToTheLimit()
{
    QFETCH(int, limit);
    QFETCH(int, redirects);
    QFETCH(bool, ok);
    HttpTestServer server;
    // Replies are served in the order queued. For two redirects the chain is / to /r0, /r0 to /r1,
    // and then the final 200 with "fim".
    for (int i = 0; i < redirects; ++i)
        server.enqueue(HttpTestServer::redirect(server.url(QStringLiteral("/r%1").arg(i)).toUtf8()));
    server.enqueue(HttpTestServer::ok("fim"));
    zop::HttpRequest r;
    r.url = server.url();
    r.maxRedirects = limit;
    const zop::HttpResponse response = zop::httpExchange(r);
    QCOMPARE(response.ok, ok);
    if (ok)
        QCOMPARE(response.body, QByteArray("fim"));
}

void TestHttp::redirectToAnotherSchemeIsRefused()
{
    HttpTestServer server;
    server.enqueue(HttpTestServer::redirect("file:///etc/hostname"));
    zop::HttpRequest r;
    r.url = server.url();
    // Five redirects are allowed, so the refusal here can only come from the file scheme and not
    // from the limit. The empty body shows that nothing of the local file was returned.
    r.maxRedirects = 5;
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY(!response.ok);
    QVERIFY(response.body.isEmpty());
}

void TestHttp::urlsOtherThanHttpAreRefused_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("ftp") << "ftp://127.0.0.1/x";
    // Without a scheme libcurl would guess one and go on as HTTP, so this row shows that such a
    // URL is turned down instead.
    QTest::newRow("no scheme") << "127.0.0.1/x";
    QTest::newRow("empty") << "";
}

void TestHttp::urlsOtherThanHttpAreRefused()
{
    QFETCH(QString, url);
    zop::HttpRequest r;
    r.url = url;
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY(!response.ok);
    QVERIFY(response.body.isEmpty());
    // Checking for "recusado" separates a refusal of the URL from an ordinary connection or
    // transfer error, which would also leave ok false.
    QVERIFY2(response.error.contains(QStringLiteral("recusado")), qPrintable(response.error));
}

void TestHttp::proxyFromEnvironmentIsIgnored()
{
    HttpTestServer server;
    server.enqueue(HttpTestServer::ok("direto"));
    // The proxy address is a port where nothing listens, so an exchange that went through it would
    // fail. Success with the body "direto" therefore shows a direct connection.
    const QString unused = QStringLiteral("http://127.0.0.1:%1").arg(zop::test::closedPort());
    qputenv("http_proxy", unused.toUtf8());
    qputenv("HTTP_PROXY", unused.toUtf8());
    zop::HttpRequest r;
    r.url = server.url();
    const zop::HttpResponse response = zop::httpExchange(r);
    // The variables are removed before the checks because a failing QVERIFY2 returns from the
    // function at once and would leave them set for the cases that follow.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    QVERIFY2(response.ok, qPrintable(response.error));
    QCOMPARE(response.body, QByteArray("direto"));
}

void TestHttp::everyExchangeEndsWithinItsBounds_data()
{
    QTest::addColumn<HttpTestServer::Reply>("reply");
    QTest::addColumn<zop::HttpFailure>("failure");
    QTest::addColumn<QString>("errorPart");
    // Each peer gives up after about 4 s, well past the bounds below: a
    // client without them ends another way and fails the case.
    QTest::newRow("one byte every 100 ms") << zop::test::endless::drip(100, 40) << zop::HttpFailure::TimedOut
                                           << "não terminou em 1500 ms";
    QTest::newRow("100 Continue every 100 ms") << zop::test::endless::continueFlood(100, 40)
                                               << zop::HttpFailure::TimedOut << "não terminou em 1500 ms";
    QTest::newRow("endless body") << zop::test::endless::body(64) << zop::HttpFailure::TooLarge
                                  << "passou de 1048576 bytes";
    // The body is 2 MiB, twice the cap, and its length is known up front. The row above covers the
    // cap being reached while data streams in.
    QTest::newRow("announced body above the cap")
        << HttpTestServer::ok(QByteArray(2 * 1024 * 1024, 'x')) << zop::HttpFailure::TooLarge
        << "passou de 1048576 bytes";
}

// A peer that keeps the line busy without finishing is cut by the whole
// exchange's bound, and an endless body by the size cap.
void TestHttp::everyExchangeEndsWithinItsBounds()
{
    QFETCH(HttpTestServer::Reply, reply);
    QFETCH(zop::HttpFailure, failure);
    QFETCH(QString, errorPart);
    HttpTestServer server;
    server.enqueue(reply);
    zop::HttpRequest r;
    r.url = server.url();
    r.method = "POST";
    r.http10 = true;
    r.body = "<zop/>";
    // The peers that send something every 100 ms never leave a gap of 1000 ms, so the read timeout
    // does not end them. Only the 1500 ms total does, and that figure is the one expected in the
    // error text.
    r.readTimeoutMs = 1000;
    r.totalTimeoutMs = 1500;
    r.maxBodyBytes = 1024 * 1024;
    const zop::HttpResponse response = zop::httpExchange(r);
    QVERIFY(!response.ok);
    QCOMPARE(response.failure, failure);
    QVERIFY2(response.error.contains(errorPart), qPrintable(response.error));
    // Even when the cap ends the transfer, the part of the body kept must not exceed it.
    QVERIFY(response.body.size() <= r.maxBodyBytes);
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
