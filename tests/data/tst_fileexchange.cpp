// The shared text file exchange on both routes: the local data folder, and
// the file service (a real HTTP peer on a loopback address) when the system
// database is on the server.
#include "common/errors.h"
#include "data/fileexchange.h"
#include "support/fileservice/fileservice.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace zop;
using namespace zop::test;

namespace {

// Drives the text exchange through its public calls and compares what comes back, what was stored
// and, on the server route, the raw bytes sent. A server case starts a FileService on its own
// address, points a RemoteTerminal at it, runs the exchange and then inspects the recorded
// requests and files. A local case connects to SQLite instead and looks at the data folder on
// disk. ScriptedUi records alerts and beeps, which separates the calls that speak to the user from
// those that only return a reason. The time bounds of the exchange outlive a single case, so a
// case that shortens them has to put them back.
const QString termo = QStringLiteral("termo.txt");

// Each case its own loopback address, and each run of this program its own
// range: the service's port is fixed, and copies of this test run at once
// from other build folders.
QString serviceAddress(int n)
{
    // The second number falls between 20 and 219 and the last one is 20 + n. Process 4321 with n =
    // 1 gives 4321 % 200 + 20 = 141, so 127.141.0.21. A new case needs an n that is not used
    // below; note that one data-driven case takes 5 to 9.
    return QStringLiteral("127.%1.0.%2").arg(QCoreApplication::applicationPid() % 200 + 20).arg(20 + n);
}

// A terminal connected to the test server, whose file service is at `address`.
struct RemoteTerminal {
    // Connecting to Postgres is what puts the program in remote mode. The path entries then name
    // the service's host and a data folder written as the server sees it, so the Windows path does
    // not have to exist on the machine running the test.
    explicit RemoteTerminal(const QString& address)
    {
        t.connectFresh(Engine::Postgres);
        t.setPath({{QStringLiteral("hostserver"), address}, {QStringLiteral("dados"), QStringLiteral("c:\\zop\\dados")}});
    }
    TestTerminal t;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name, which then runs once per row. Services and
// terminals are locals, so they are gone before the next row reuses the same address.
class TestFileExchange : public QObject {
    Q_OBJECT
private slots:
    void remoteWriteAndReadTravelExactly()
    {
        ScriptedUi ui;
        FileService service(serviceAddress(1));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        QVERIFY(dm().remoteMode());
        QCOMPARE(pastadocumentos(), QStringLiteral("c:\\zop\\dados\\documentos"));

        // The text has markup characters, a percent sign and line ends but no equals sign, so it
        // must reach the service byte for byte, without escaping.
        const QString text = QStringLiteral("Linha 1\r\nLinha <2> & 50% [x]\r\n");
        QVERIFY(gravararquivotexto(text, pastadocumentos(), termo));
        QCOMPARE(service.fileText(QStringLiteral("c:\\zop\\dados\\documentos"), termo), text);
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), text);

        const QList<QByteArray> requests = service.requests();
        // One request per call, in call order: index 0 is the write and index 1 the read. The
        // checks below rely on that order.
        QCOMPARE(requests.size(), 2);
        const QByteArray expectedWrite =
            "<zop><req><tpreq>ENVIO</tpreq><pasta>c:\\zop\\dados\\documentos</pasta><arquivo>termo.txt</arquivo>"
            "<texto>Linha 1\r\nLinha <2> & 50% [x]\r\n</texto></req></zop>";
        const QByteArray expectedRead =
            "<zop><req><tpreq>RECTXT</tpreq><pasta>c:\\zop\\dados\\documentos</pasta><arquivo>termo.txt</arquivo>"
            "</req></zop>";
        QCOMPARE(FileService::body(requests[0]), expectedWrite);
        QCOMPARE(FileService::body(requests[1]), expectedRead);
        for (const QByteArray& raw : requests) {
            QCOMPARE(FileService::requestLine(raw), QByteArray("POST / HTTP/1.0"));
            QList<QByteArray> headers = FileService::headerLines(raw);
            QVERIFY(headers.contains("Host: " + service.address().toLatin1() + ":12003"));
            // The length is counted in bytes of the body as sent, so it must be taken from the raw
            // request and not from the text's character count.
            QVERIFY(headers.contains("Content-Length: " + QByteArray::number(FileService::body(raw).size())));
            // The three headers of the exchange, in this order.
            headers.removeIf([](const QByteArray& h) {
                return !h.startsWith("Accept:") && !h.startsWith("User-Agent:") && !h.startsWith("Content-Type:");
            });
            // Host and Content-Length were checked above wherever they stand; once the other
            // headers are filtered out, this comparison fixes both the values and the relative
            // order of these three.
            QCOMPARE(headers, (QList<QByteArray>{
                                  "Accept: text/html, */*",
                                  "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0",
                                  "Content-Type: application/x-www-form-urlencoded",
                              }));
        }
        QVERIFY(ui.alerts.isEmpty());
    }

    void textWithEqualsIsEncodedAfterTheFirstOne()
    {
        ScriptedUi ui;
        FileService service(serviceAddress(2));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        // The first equals sign splits the whole body, not just the text. Everything up to and
        // including "Valor =" goes as it is, and the rest is percent-encoded as UTF-8, closing
        // tags included. So " R$ 10" becomes "%20R$%2010" and "ç" becomes "%C3%A7", while "$", "/"
        // and later equals signs stay plain.
        const QString text = QStringLiteral("Valor = R$ 10\r\nação=<ok>");
        QVERIFY(gravararquivotexto(text, pastadocumentos(), termo));
        // value(0) gives an empty array when nothing was sent, so the comparison fails cleanly
        // where an index would stop the program.
        const QByteArray body = FileService::body(service.requests().value(0));
        QCOMPARE(body, QByteArray("<zop><req><tpreq>ENVIO</tpreq><pasta>c:\\zop\\dados\\documentos</pasta>"
                                  "<arquivo>termo.txt</arquivo><texto>Valor ="
                                  "%20R$%2010%0D%0Aa%C3%A7%C3%A3o=%3Cok%3E%3C/texto%3E%3C/req%3E%3C/zop%3E"));
        // A service that undoes the encoding keeps the text whole, accents included.
        QCOMPARE(service.fileText(QStringLiteral("c:\\zop\\dados\\documentos"), termo), text);
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), text);
    }

    // Accents are refused only where the text travels unencoded, that is without an equals sign or
    // before the first one. The closing tag is refused on either side of it and in any letter
    // case, as the "</TEXTO>" row shows, although the alert quotes it in small letters.
    void textTheServiceCannotTakeIsRefusedAndSaid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("alert");
        QTest::newRow("accent, no equals")
            << QStringLiteral("Declaro que não")
            << QStringLiteral("O caractere \"ã\" não pode ser enviado ao servidor: termo.txt não foi gravado !!");
        QTest::newRow("accent before the first equals")
            << QStringLiteral("Preço = 10")
            << QStringLiteral("O caractere \"ç\" não pode ser enviado ao servidor: termo.txt não foi gravado !!");
        QTest::newRow("closing tag in the text")
            << QStringLiteral("a</texto>b")
            << QStringLiteral("O texto de termo.txt contém \"</texto>\" e não pode ser gravado no servidor !!");
        QTest::newRow("closing tag after an equals")
            << QStringLiteral("a=1</TEXTO>")
            << QStringLiteral("O texto de termo.txt contém \"</texto>\" e não pode ser gravado no servidor !!");
    }

    void textTheServiceCannotTakeIsRefusedAndSaid()
    {
        QFETCH(QString, text);
        QFETCH(QString, alert);
        ScriptedUi ui;
        FileService service(serviceAddress(3));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        // An earlier file is put in place so that a refused write can be shown to leave it
        // untouched, not merely to store nothing new.
        service.putFile(QStringLiteral("c:\\zop\\dados\\documentos"), termo, QStringLiteral("anterior"));
        QVERIFY(!gravararquivotexto(text, pastadocumentos(), termo));
        QCOMPARE(ui.alertMessages(), QStringList{alert});
        // gravararquivotexto tells the user itself: one alert, one beep and a false result.
        // writeSharedText, used further down, hands the reason back and shows nothing.
        QCOMPARE(ui.beeps, 1);
        QVERIFY(service.requests().isEmpty());
        QCOMPARE(service.fileText(QStringLiteral("c:\\zop\\dados\\documentos"), termo), QStringLiteral("anterior"));
    }

    void readGivesATextHoldingTheClosingTagWhole()
    {
        ScriptedUi ui;
        FileService service(serviceAddress(4));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        const QString text = QStringLiteral("antes</texto>depois\r\n");
        // The file is placed straight into the service because a write with this text would be
        // refused. The read must therefore not stop at the first closing tag it meets, which would
        // return only "antes".
        service.putFile(QStringLiteral("c:\\zop\\dados\\documentos"), termo, text);
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), text);
    }

    void failuresGiveEmptyTextAndFalse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("status ok in small letters") << 0;
        QTest::newRow("error status of the service") << 1;
        QTest::newRow("HTTP error") << 2;
        QTest::newRow("no answer within the read time-out") << 3;
        QTest::newRow("service down") << 4;
    }

    // Both older calls fold every failure into a plain result, empty text or false, and raise no
    // alert. The kinds differ in whether the service answers, what it answers, and whether it
    // stored the text before the exchange was judged failed.
    void failuresGiveEmptyTextAndFalse()
    {
        QFETCH(int, kind);
        ScriptedUi ui;
        FileService::Options o;
        o.lowercaseOk = kind == 0;
        o.refuse = kind == 1;
        o.httpStatus = kind == 2 ? 500 : 200;
        // 7 s of silence is longer than the 5 s the exchange waits by default, so the answer comes
        // too late. This makes the row slow, since it goes through three exchanges.
        o.delayMs = kind == 3 ? 7000 : 0;
        // Each kind has an address of its own, 5 to 9 as n. For kind 4 nothing is started there,
        // so the connection has no one to answer it and the service pointer stays null in the
        // checks below.
        const QString address = serviceAddress(5 + kind);
        std::unique_ptr<FileService> service;
        if (kind != 4) {
            service = std::make_unique<FileService>(address, o);
            QVERIFY(service->listening());
        }
        RemoteTerminal r(address);
        if (service)
            service->putFile(pastadocumentos(), termo, QStringLiteral("guardado"));

        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), QString());
        QVERIFY(!gravararquivotexto(QStringLiteral("novo"), pastadocumentos(), termo));
        // Only from kind 2 on does the exchange itself fail and give the fixed failure reply.
        // Kinds 0 and 1 get a real answer from the service, whose status is then not accepted.
        if (kind >= 2)
            QCOMPARE(enviaservidor(fileservice::readRequest(pastadocumentos(), termo)), fileservice::failureReply);
        // A false result does not prove that the file is unchanged. With a small-letter "ok" or a
        // late answer the new text is already stored; with a refusal or HTTP 500 the old one
        // remains.
        if (kind == 0 || kind == 3) // the service did write; only its answer is not a success
            QCOMPARE(service->fileText(pastadocumentos(), termo), QStringLiteral("novo"));
        else if (service)
            QCOMPARE(service->fileText(pastadocumentos(), termo), QStringLiteral("guardado"));
        QVERIFY(ui.alerts.isEmpty());
    }

    // The result tells the service's empty file from every kind of failure.
    void readTellsAnEmptyFileFromAFailure()
    {
        ScriptedUi ui;
        FileService service(serviceAddress(13));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        service.putFile(pastadocumentos(), termo, QString());
        // lerarquivotexto would give an empty string for both files here. TextRead keeps them
        // apart: ok with empty text for the empty file, not ok with a reason for the missing one.
        const TextRead empty = readSharedText(pastadocumentos(), termo);
        QVERIFY2(empty.ok, qPrintable(empty.reason));
        QCOMPARE(empty.text, QString());

        const TextRead missing = readSharedText(pastadocumentos(), QStringLiteral("nada.txt"));
        QVERIFY(!missing.ok);
        QCOMPARE(missing.reason, QStringLiteral("O serviço de arquivos recusou a leitura de nada.txt (status \"ERRO\")."));
        QVERIFY(ui.alerts.isEmpty());
    }

    void failuresAreToldWithTheirReason_data()
    {
        QTest::addColumn<FileService::Options>("options");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("readReason");
        QTest::addColumn<QString>("writeReason");
        const QString timedOut = QStringLiteral("não respondeu a tempo");
        // The same options object is reused for the rows. It is reset with {} wherever the
        // settings of the row before must not carry over.
        FileService::Options o;
        o.lowercaseOk = true;
        QTest::newRow("status ok in small letters")
            << o << true << "recusou a leitura de termo.txt (status \"ok\")"
            << "recusou a gravação de termo.txt (status \"ok\")";
        o = {};
        o.refuse = true;
        QTest::newRow("error status of the service")
            << o << true << "recusou a leitura de termo.txt (status \"ERRO\")"
            << "recusou a gravação de termo.txt (status \"ERRO\")";
        o = {};
        o.httpStatus = 500;
        QTest::newRow("HTTP error") << o << true << "respondeu com o erro HTTP 500" << "respondeu com o erro HTTP 500";
        QTest::newRow("service down") << FileService::Options() << false << "Não foi possível falar com o serviço"
                                      << "Não foi possível falar com o serviço";
        o = {};
        // 1.5 s of silence is over the 1 s bound that the test sets, yet well under the 5 s
        // default.
        o.delayMs = 1500;
        QTest::newRow("slow service") << o << true << timedOut << timedOut;
        // The bounds below are 1 s of silence and 2 s in all; each peer
        // gives up after about 5 s, so only the bounds make these cases pass.
        o = {};
        // A byte every 100 ms never leaves 1 s of silence, so only the 2 s total can end it. Left
        // alone, the peer would go on for 50 × 100 ms = 5 s.
        o.endless = FileService::Options::Endless::Drip;
        o.endlessEveryMs = 100;
        o.endlessTimes = 50;
        QTest::newRow("one byte every 100 ms") << o << true << timedOut << timedOut;
        // There is no reset here on purpose: this row keeps the 100 ms interval and the 50 repeats
        // of the row above. Interim 100 Continue answers must count against the total time as
        // well.
        o.endless = FileService::Options::Endless::ContinueFlood;
        QTest::newRow("100 Continue every 100 ms") << o << true << timedOut << timedOut;
        o = {};
        o.endless = FileService::Options::Endless::Body;
        // 16 MiB over 256 pieces is 64 KiB each, so the 4194304 byte limit is reached after 64
        // pieces and the read has to stop long before the body ends.
        o.endlessTimes = 256; // 16 MiB
        QTest::newRow("endless body") << o << true << "passou de 4194304 bytes" << "passou de 4194304 bytes";
    }

    void failuresAreToldWithTheirReason()
    {
        QFETCH(FileService::Options, options);
        QFETCH(bool, up);
        QFETCH(QString, readReason);
        QFETCH(QString, writeReason);
        ScriptedUi ui;
        // The last value is the limit for the whole exchange. These bounds are not tied to the
        // terminal or the service, so they stay in force until they are set again.
        fileservice::setExchangeBounds(1000, 1000, 2000);
        const QString address = serviceAddress(14);
        std::unique_ptr<FileService> service;
        if (up) {
            service = std::make_unique<FileService>(address, options);
            QVERIFY(service->listening());
        }
        RemoteTerminal r(address);
        if (service)
            service->putFile(pastadocumentos(), termo, QStringLiteral("guardado"));

        const TextRead read = readSharedText(pastadocumentos(), termo);
        const Outcome written = writeSharedText(QStringLiteral("novo"), pastadocumentos(), termo);
        // The bounds go back before the first check, because a failing QVERIFY returns from the
        // function at once. Restoring them later could leave the short bounds on for the cases
        // that follow, and the next one depends on the 10 s total.
        fileservice::setExchangeBounds(5000, 5000, 10000);
        QVERIFY(!read.ok);
        QCOMPARE(read.text, QString());
        QVERIFY2(read.reason.contains(readReason), qPrintable(read.reason));
        QVERIFY(!written.ok);
        QVERIFY2(written.reason.contains(writeReason), qPrintable(written.reason));
        QVERIFY(ui.alerts.isEmpty());
    }

    // The documented bounds, 5 s of silence and 10 s in all, end a service
    // that sends one byte every two seconds.
    void aDrippingServiceIsCutAtTenSeconds()
    {
        ScriptedUi ui;
        FileService::Options o;
        o.endless = FileService::Options::Endless::Drip;
        o.endlessEveryMs = 2000;
        // 15 bytes at 2 s apart would take 30 s. The 2 s gaps stay below the 5 s silence bound, so
        // the 10 s total is the one that must cut the exchange, and the reason has to name it.
        o.endlessTimes = 15;
        FileService service(serviceAddress(15), o);
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        const TextRead read = readSharedText(pastadocumentos(), termo);
        QVERIFY(!read.ok);
        QVERIFY2(read.reason.contains(QStringLiteral("não terminou em 10000 ms")), qPrintable(read.reason));
    }

    // While the exchange waits, the window's events go on (timers tick).
    void eventsRunDuringASlowExchange()
    {
        ScriptedUi ui;
        FileService::Options o;
        // Long enough for many 20 ms ticks, short enough for the read to succeed within the
        // default bounds.
        o.delayMs = 800;
        FileService service(serviceAddress(16), o);
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        service.putFile(pastadocumentos(), termo, QStringLiteral("guardado"));
        int ticks = 0;
        QTimer timer;
        // readSharedText does not return until the exchange is over, so the counter can only grow
        // if events are processed inside that call.
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(20);
        const TextRead read = readSharedText(pastadocumentos(), termo);
        timer.stop();
        QVERIFY2(read.ok, qPrintable(read.reason));
        QCOMPARE(read.text, QStringLiteral("guardado"));
        // One tick is enough. Expecting about 800 / 20 = 40 would tie the result to the load of
        // the machine.
        QVERIFY2(ticks > 0, "the timer never ticked during the exchange");
    }

    // Characters the route cannot carry: refused by default, sent replaced
    // when asked; a closing tag is refused either way.
    void lostCharactersAreReplacedOnlyWhenAsked_data()
    {
        // The enum travels through the table as an int and is cast back in the test. An empty
        // refusal means that the write must succeed and leave "stored" in the file; a filled one
        // means nothing may be sent.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("untravelled");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal");
        const auto refuse = int(Untravelled::Refuse);
        const auto replace = int(Untravelled::Replace);
        // The message names each character once, in order of first appearance, however often it
        // occurs in the text.
        QTest::newRow("refused")
            << QStringLiteral("Declaração de não devolução") << refuse << QString()
            << QStringLiteral("Os caracteres \"ç\", \"ã\" não podem ser enviados ao servidor: termo.txt não foi gravado !!");
        QTest::newRow("replaced") << QStringLiteral("Declaração de não devolução") << replace
                                  << QStringLiteral("Declaracao de nao devolucao") << QString();
        // Only the "ç" stands before the equals sign and is replaced. The "à" after it travels
        // encoded, so it arrives intact and must not be simplified.
        QTest::newRow("replaced up to the first equals")
            << QStringLiteral("Preço = 10 à vista") << replace << QStringLiteral("Preco = 10 à vista") << QString();
        QTest::newRow("closing tag, replacing") << QStringLiteral("não</texto>") << replace << QString()
            << QStringLiteral("O texto de termo.txt contém \"</texto>\" e não pode ser gravado no servidor !!");
        // The text as typed holds no closing tag, but replacing "ó" turns it into "</zop>". The
        // check for tags therefore has to look at the text after the replacement.
        QTest::newRow("closing tag made by the replacement") << QStringLiteral("a</zóp>") << replace << QString()
            << QStringLiteral("O texto de termo.txt contém \"</zop>\" e não pode ser gravado no servidor !!");
    }

    void lostCharactersAreReplacedOnlyWhenAsked()
    {
        QFETCH(QString, text);
        QFETCH(int, untravelled);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        const auto how = Untravelled(untravelled);
        ScriptedUi ui;
        FileService service(serviceAddress(17));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        service.putFile(pastadocumentos(), termo, QStringLiteral("anterior"));

        // writeRefusal answers ahead of the write with the very reason the write would give. It
        // sends nothing itself, which is why the request count below is 1, not 2, for an accepted
        // text.
        QCOMPARE(fileservice::writeRefusal(text, pastadocumentos(), termo, how), refusal);
        const Outcome written = writeSharedText(text, pastadocumentos(), termo, how);
        QCOMPARE(written.ok, refusal.isEmpty());
        QCOMPARE(written.reason, refusal);
        QCOMPARE(service.fileText(pastadocumentos(), termo), refusal.isEmpty() ? stored : QStringLiteral("anterior"));
        QCOMPARE(service.requests().size(), refusal.isEmpty() ? 1 : 0);
        QVERIFY(ui.alerts.isEmpty());
    }

    // A name that would change on the way names another file: never sent.
    void aFolderNameThatCannotTravelIsRefused()
    {
        ScriptedUi ui;
        FileService service(serviceAddress(18));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        // The folder is changed after the terminal is set up, so the service's host stays as it
        // was and only the folder name is at fault.
        r.t.setPath({{QStringLiteral("dados"), QStringLiteral("c:\\zop\\loja são josé")}});
        const QString refusal = QStringLiteral("O nome da pasta ou do arquivo termo.txt contém \"ã\", \"é\", que não "
                                               "pode ser enviado ao servidor !!");
        const TextRead read = readSharedText(pastadocumentos(), termo);
        QVERIFY(!read.ok);
        QCOMPARE(read.reason, refusal);
        // Replace applies to the text only. Simplifying the folder to "sao jose" would point to a
        // different place, so the refusal is the same as for the read.
        QCOMPARE(fileservice::writeRefusal(QStringLiteral("x"), pastadocumentos(), termo, Untravelled::Replace), refusal);
        QVERIFY(!writeSharedText(QStringLiteral("x"), pastadocumentos(), termo, Untravelled::Replace).ok);
        QVERIFY(service.requests().isEmpty());
    }

    // The local route says before any write what the code page cannot hold,
    // and tells an unreadable or oversized file from an empty one.
    void localRouteResults()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        const QString documentos = QDir(t.dataFolder()).filePath(QStringLiteral("documentos"));
        // The folder has to exist first, since a write does not create it.
        QVERIFY(QDir().mkpath(documentos));
        const QString file = QDir(documentos).filePath(termo);

        // On the local route a file that does not exist yet reads as empty and ok, unlike on the
        // server route, where the service answers with an error status.
        const TextRead missing = readSharedText(pastadocumentos(), termo);
        QVERIFY(missing.ok);
        QCOMPARE(missing.text, QString());

        // "á" exists in Windows-1252 and is not named in the refusal. The emoji appears twice but
        // is listed once, and it must be handled as one character although it takes two UTF-16
        // units in a QString.
        const QString text = QStringLiteral("Olá 😀 ✓ 😀");
        const QString refusal = QStringLiteral("Os caracteres \"😀\", \"✓\" não podem ser gravados em termo.txt "
                                               "(página de código Windows-1252) !!");
        QCOMPARE(fileservice::writeRefusal(text, pastadocumentos(), termo), refusal);
        QCOMPARE(codePageRefusal(text, termo), refusal);
        QVERIFY(writeSharedText(QStringLiteral("antigo"), pastadocumentos(), termo).ok);
        // The write reports the same problem by code point, hence "U+1f600". The check comes
        // before the file is touched, so "antigo" survives.
        const Outcome refused = writeSharedText(text, pastadocumentos(), termo);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.reason.contains(QStringLiteral("U+1f600")), qPrintable(refused.reason));
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), QStringLiteral("antigo\r\n"));

        // One byte over the limit is the smallest size that must be refused. Resizing fills the
        // file out without writing that much text.
        QVERIFY(QFile::resize(file, maxSharedTextBytes + 1));
        const TextRead large = readSharedText(pastadocumentos(), termo);
        QVERIFY(!large.ok);
        QVERIFY2(large.reason.contains(QStringLiteral("aceitos")), qPrintable(large.reason));
        // The older call still returns empty text for an oversized file; only TextRead carries the
        // reason.
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), QString());

        QVERIFY(QFile::remove(file));
        // A folder standing in the file's place can be neither read nor written as a text file,
        // whatever rights the user has. The file must be removed first, or the folder could not be
        // created under that name.
        QVERIFY(QDir().mkdir(file));
        QVERIFY(!readSharedText(pastadocumentos(), termo).ok);
        const Outcome overFolder = writeSharedText(QStringLiteral("x"), pastadocumentos(), termo);
        QVERIFY(!overFolder.ok);
        QVERIFY2(overFolder.reason.contains(termo), qPrintable(overFolder.reason));
        QVERIFY(ui.alerts.isEmpty());
    }

    void redirectsAreFollowedWithThePost()
    {
        ScriptedUi ui;
        FileService::Options o;
        // Many HTTP clients turn a redirected POST into a GET without a body, which would lose the
        // text. The second request must still be a POST, to the new path, with the same body.
        o.redirectFirst = true;
        FileService service(serviceAddress(10), o);
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        QVERIFY(gravararquivotexto(QStringLiteral("redirecionado"), pastadocumentos(), termo));
        const QList<QByteArray> requests = service.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(FileService::requestLine(requests[0]), QByteArray("POST / HTTP/1.0"));
        QCOMPARE(FileService::requestLine(requests[1]), QByteArray("POST /servico HTTP/1.0"));
        QCOMPARE(FileService::body(requests[1]), FileService::body(requests[0]));
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), QStringLiteral("redirecionado"));
    }

    // ISO-8859-1 has no euro sign, so the row without a declared set leaves it out. The other two
    // rows include it because it takes three bytes in UTF-8 and one in Windows-1252, so a wrong
    // choice of set shows at once.
    void replyIsReadInItsDeclaredCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("text");
        QTest::newRow("none: ISO-8859-1") << QByteArray() << QStringLiteral("Ação à vista\r\n");
        QTest::newRow("utf-8") << QByteArray("utf-8") << QStringLiteral("Ação € 10\r\n");
        QTest::newRow("windows-1252") << QByteArray("windows-1252") << QStringLiteral("Ação € 10\r\n");
    }

    void replyIsReadInItsDeclaredCharacterSet()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QString, text);
        ScriptedUi ui;
        FileService::Options o;
        o.charset = charset;
        FileService service(serviceAddress(11), o);
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        service.putFile(pastadocumentos(), termo, text);
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), text);
    }

    void emptyDataFolderUsesTheSuiteDefault()
    {
        ScriptedUi ui;
        FileService service(serviceAddress(12));
        QVERIFY(service.listening());
        RemoteTerminal r(service.address());
        // Only the data folder is emptied; the service's host set by the terminal stays in force,
        // as the write below still reaches the service.
        r.t.setPath({{QStringLiteral("dados"), QString()}});
        QCOMPARE(pastadados(), QStringLiteral("c:\\zop\\tr71-k\\dados"));
        QCOMPARE(pastadocumentos(), QStringLiteral("c:\\zop\\tr71-k\\dados\\documentos"));
        QVERIFY(gravararquivotexto(QStringLiteral("x"), pastadocumentos(), termo));
        QVERIFY(service.hasFile(QStringLiteral("c:\\zop\\tr71-k\\dados\\documentos"), termo));
    }

    void localRouteReadsAndWritesTheDataFolder()
    {
        ScriptedUi ui;
        TestTerminal t;
        t.connectFresh(Engine::Sqlite);
        QVERIFY(!dm().remoteMode());
        QCOMPARE(pastadados(), t.dataFolder());
        const QString documentos = QDir(t.dataFolder()).filePath(QStringLiteral("documentos"));
        // Both sides are cleaned so that differences in separators do not matter, only the folder
        // they lead to.
        QCOMPARE(QDir::cleanPath(pastadocumentos()), QDir::cleanPath(documentos));

        // Missing "documentos": reading is empty, writing fails with a clear error.
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), QString());
        // A missing folder is raised as an Error, not returned as false, so a caller of the local
        // route must be ready to catch it. The text has to name both the cause and the file.
        try {
            gravararquivotexto(QStringLiteral("x"), pastadocumentos(), termo);
            QFAIL("a write into a missing folder succeeded");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(QStringLiteral("a pasta não existe")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(termo), qPrintable(e.text()));
        }

        QVERIFY(QDir().mkpath(documentos));
        QVERIFY(gravararquivotexto(QStringLiteral("Ação\r\nfim"), pastadocumentos(), termo));
        QFile f(QDir(documentos).filePath(termo));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // "ç" and "ã" take one byte each, E7 and E3, and no line end is added on writing. In such
        // literals a letter from a to f right after an escape would be read as part of it; "o" is
        // not a hex digit, so it ends the escape here.
        QCOMPARE(f.readAll(), QByteArray("A\xE7\xE3o\r\nfim")); // the suite's ANSI code page
        // Local reading ends the last line with a line break even when the file has none, so the
        // text comes back two characters longer than it was written. The server route returns it
        // exactly as stored.
        QCOMPARE(lerarquivotexto(pastadocumentos(), termo), QStringLiteral("Ação\r\nfim\r\n"));
        QVERIFY(ui.alerts.isEmpty());
    }
};

#include "support/testmain.h"
// Runs the cases under QCoreApplication, with no window system needed but with the event loop that
// timers and sockets rely on. The .moc include must stay after the class, since a Q_OBJECT class
// declared in a .cpp file needs its generated code compiled in here.
QTEST_GUILESS_MAIN(TestFileExchange)
#include "tst_fileexchange.moc"
