// The service-status test against a loopback stand-in for the authorizer:
// its own certificate authority, trusted only through the extra-roots
// folder; a client certificate required from the test's issuing authority;
// the request checked as the manual gives it. The real authorizers are
// never contacted: their table is only read.
#include "certificatefactory.h"
#include "common/sefaz/authorizers.h"
#include "common/sefaz/statusmessage.h"
#include "common/sefaz/statustest.h"
#include "support/sefaz/sefazpeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <openssl/ssl.h>

#include <thread>

using namespace zop;
using namespace zop::sefaz;
using zop::test::CertificateFactory;
using zop::test::SefazPeer;

// Lets the type be a test data column and be read back by QFETCH.
Q_DECLARE_METATYPE(SefazPeer::Reply)

namespace {

// Which certificate the test is run with.
enum class Certificate {
    DatabaseSerial,  // the issuer's, from the NSS database by serial number
    File,            // the issuer's PFX file
    WrongPassword,   // the issuer's PFX file, another password
    FileWithoutKey,  // a PFX file with the certificate alone
    DatabaseNoKey,   // a certificate in the NSS database without its key
    DatabaseMissing, // a serial number the database does not hold
    Expired,         // a PFX file whose certificate is past its validity
    Stranger,        // a PFX file from an authority the server does not accept
};

} // namespace
// Has to stand at global scope and after the whole enum, since the macro specializes a Qt template
// for a complete type.
Q_DECLARE_METATYPE(Certificate)

class TstSefazStatus : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Subfolders of dir_, filled once by initTestCase(): the issuers' certificates and NSS
    // database, the other authority's, the server's, and two folders of extra roots. noRoots_
    // stays empty, which is how a row makes the server untrusted.
    QString issuers_, strangers_, server_, roots_, noRoots_;

    QString at(const QString& folder, const QString& file) const { return QDir(folder).filePath(file); }

    // Starts from a PFX file with the right password, and each case changes just what sets it
    // apart. The cases from the database turn byFile off and give a serial number instead of a
    // file.
    CertificateChoice choice(Certificate which) const
    {
        CertificateChoice c;
        c.byFile = true;
        c.password = QStringLiteral("s3nha");
        c.databaseFolder = at(issuers_, QStringLiteral("nssdb"));
        switch (which) {
        case Certificate::DatabaseSerial:
            c.byFile = false;
            // Written in lower case with a colon on purpose: the certificate was made with serial
            // 1A2B, and the lookup has to match the two.
            c.serial = QStringLiteral("1a:2b");
            break;
        case Certificate::DatabaseNoKey:
            c.byFile = false;
            // The serial of "orfao", which initTestCase() imports into the database without its
            // key.
            c.serial = QStringLiteral("0C0C");
            break;
        case Certificate::DatabaseMissing:
            c.byFile = false;
            c.serial = QStringLiteral("FFFF");
            break;
        case Certificate::File: c.file = at(issuers_, QStringLiteral("emissor.pfx")); break;
        case Certificate::WrongPassword:
            c.file = at(issuers_, QStringLiteral("emissor.pfx"));
            c.password = QStringLiteral("outra");
            break;
        // Holds the same certificate as emissor.pfx, so the lack of the key is the one difference
        // under test.
        case Certificate::FileWithoutKey: c.file = at(issuers_, QStringLiteral("semchave.pfx")); break;
        case Certificate::Expired: c.file = at(issuers_, QStringLiteral("vencido.pfx")); break;
        case Certificate::Stranger: c.file = at(strangers_, QStringLiteral("estranho.pfx")); break;
        }
        return c;
    }

    // The server shows its own certificate and accepts clients signed by the issuers' authority. A
    // certificate from strangers_ is therefore refused, though it is within its dates.
    SefazPeer::Options peerOptions(SefazPeer::Reply reply) const
    {
        SefazPeer::Options o;
        o.certificateFile = at(server_, QStringLiteral("servidor.crt"));
        o.keyFile = at(server_, QStringLiteral("servidor.key"));
        o.clientAuthorityFile = at(issuers_, QStringLiteral("ac.crt"));
        o.reply = reply;
        return o;
    }

    // The settings of a test that should succeed; callers then change what their case is about.
    // Model and environment keep their defaults, and outcomes() relies on that when it expects
    // tpAmb 2.
    StatusTestSettings settingsFor(const SefazPeer& peer, Certificate which) const
    {
        StatusTestSettings s;
        s.uf = QStringLiteral("SP");
        s.certificate = choice(which);
        s.tlsPosition = 5; // LT_TLSv1_2
        s.timeoutMs = 10000;
        // Sends the request to the loopback peer in place of the address the table gives for the
        // state.
        s.overrideAddress = peer.url();
        s.extraRootsFolder = roots_;
        return s;
    }

private slots:
    // Runs once, before the tests, because keys, certificates and the NSS database can be shared:
    // the tests read them and change nothing.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        issuers_ = at(dir_.path(), QStringLiteral("emissores"));
        strangers_ = at(dir_.path(), QStringLiteral("estranhos"));
        server_ = at(dir_.path(), QStringLiteral("servidor"));
        roots_ = at(dir_.path(), QStringLiteral("raizes"));
        noRoots_ = at(dir_.path(), QStringLiteral("sem-raizes"));
        for (const QString& folder : {issuers_, strangers_, server_, roots_, noRoots_})
            QVERIFY(QDir().mkpath(folder));
        // The validity dates are counted from the moment of the run, so "vencido" has been out of
        // date for a day whenever the tests run, and the others started a day ago.
        const QDateTime now = QDateTime::currentDateTimeUtc();

        // The steps depend on their order: the authority signs the certificates, the exports need
        // the certificates, and the imports need the database. The && chain stops at the first
        // failure, so error() is read right after the step that failed.
        CertificateFactory issuers(issuers_);
        QVERIFY2(issuers.makeAuthority(QStringLiteral("AC EMISSORES TESTE"))
                     && issuers.makeCertificate("emissor", "LOJA TESTE LTDA:12345678000195", "1A2B", now.addDays(-1),
                                                now.addYears(1))
                     && issuers.makeCertificate("vencido", "LOJA VENCIDA LTDA:12345678000195", "0BAD",
                                                now.addYears(-2), now.addDays(-1))
                     && issuers.makeCertificate("orfao", "LOJA ORFA LTDA:12345678000195", "0C0C", now.addDays(-1),
                                                now.addYears(1))
                     && issuers.exportPkcs12("emissor", "emissor.pfx", "s3nha")
                     && issuers.exportPkcs12("emissor", "semchave.pfx", "s3nha", false, false)
                     && issuers.exportPkcs12("vencido", "vencido.pfx", "s3nha")
                     && issuers.createDatabase("nssdb") && issuers.importWithKey("nssdb", "emissor")
                     && issuers.importWithoutKey("nssdb", "orfao"),
                 qPrintable(issuers.error()));

        // A second authority with a certificate that is valid in itself; what makes it a stranger
        // is that the peer is given the issuers' ac.crt.
        CertificateFactory strangers(strangers_);
        QVERIFY2(strangers.makeAuthority(QStringLiteral("AC DESCONHECIDA"))
                     && strangers.makeCertificate("estranho", "OUTRA LOJA LTDA:98765432000198", "0D0D",
                                                  now.addDays(-1), now.addYears(1))
                     && strangers.exportPkcs12("estranho", "estranho.pfx", "s3nha"),
                 qPrintable(strangers.error()));

        CertificateFactory server(server_);
        QVERIFY2(server.makeAuthority(QStringLiteral("AC SERVIDOR TESTE")) && server.issueServerCertificate("servidor"),
                 qPrintable(server.error()));
        // The server's root is trusted only through the extra-roots folder.
        QVERIFY(QFile::copy(at(server_, QStringLiteral("ac.crt")), at(roots_, QStringLiteral("ac-servidor.crt"))));
    }

    // Every outcome, from the answer to each reason there is none.
    void outcomes_data()
    {
        QTest::addColumn<SefazPeer::Reply>("reply");
        QTest::addColumn<Certificate>("certificate");
        // Chooses between roots_ and noRoots_ as the folder of extra roots.
        QTest::addColumn<bool>("serverTrusted");
        QTest::addColumn<int>("tlsPosition");
        // Raises the peer's lowest version to TLS 1.3, leaving no version in common with a client
        // held to 1.2.
        QTest::addColumn<bool>("peerOnlyTls13");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<bool>("inOperation");
        QTest::addColumn<QString>("sentence"); // what the sentence starts with
        QTest::addColumn<QString>("detail");   // a part of the detail line
        QTest::addColumn<bool>("requestSeen"); // the request reached the service

        using R = SefazPeer::Reply;
        using C = Certificate;
        // The certificate's common name is "LOJA TESTE LTDA:12345678000195". The detail line has
        // to split it at the colon and punctuate the 14 digits, giving 12.345.678/0001-95.
        const QString issuer = "LOJA TESTE LTDA, CNPJ 12.345.678/0001-95";
        QTest::newRow("107, certificate from the NSS database")
            << R::InOperation << C::DatabaseSerial << true << 5 << false << 10000 << true
            << "Comunicação com a SEFAZ (SP) funcionando: serviço em operação." << "cStat 107 - Serviço em Operação"
            << true;
        QTest::newRow("107, certificate from a PFX file")
            << R::InOperation << C::File << true << 5 << false << 10000 << true
            << "Comunicação com a SEFAZ (SP) funcionando" << issuer << true;
        // Position 0 leaves the TLS version open, where the other successful rows ask for position
        // 5.
        QTest::newRow("107, any TLS version")
            << R::InOperation << C::File << true << 0 << false << 10000 << true
            << "Comunicação com a SEFAZ (SP) funcionando" << "tempo médio 1 s" << true;
        QTest::newRow("108") << R::PausedForNow << C::File << true << 5 << false << 10000 << false
                             << "A SEFAZ (SP) respondeu que o serviço está paralisado momentaneamente."
                             << "cStat 108 - Serviço Paralisado Momentaneamente" << true;
        QTest::newRow("109") << R::PausedIndefinitely << C::DatabaseSerial << true << 5 << false << 10000 << false
                             << "A SEFAZ (SP) respondeu que o serviço está paralisado, sem previsão de volta."
                             << "cStat 109" << true;
        // The sentence has to carry the fault's reason and the detail line its code, so that both
        // reach the user. The request did arrive, hence the last true.
        QTest::newRow("SOAP fault") << R::SoapFault << C::File << true << 5 << false << 10000 << false
                                    << "O servidor devolveu uma falha SOAP: Server was unable to process request. "
                                       "cUF inválido"
                                    << "soap:Receiver" << true;
        // An HTTP error has its own sentence, and the detail line has to keep a part of the page
        // the server sent.
        QTest::newRow("HTTP 500") << R::Http500 << C::File << true << 5 << false << 10000 << false
                                  << "O servidor respondeu com o erro HTTP 500." << "Runtime Error" << true;
        QTest::newRow("garbage") << R::Garbage << C::File << true << 5 << false << 10000 << false
                                 << "A resposta do servidor não é uma resposta de status da SEFAZ (retConsStatServ)."
                                 << "Manutenção programada" << true;
        // The short time-out keeps the row quick, and 1500 ms must be shown as "1,5", with a
        // decimal comma. The peer does receive the request; it just doesn't answer.
        QTest::newRow("silence") << R::Silence << C::File << true << 5 << false << 1500 << false
                                 << "A SEFAZ não respondeu em 1,5 segundos" << issuer << true;
        // The sentence goes on with a date that depends on the run, so the row gives only its
        // beginning. The peer would have answered 107, yet no request may reach it.
        QTest::newRow("expired certificate") << R::InOperation << C::Expired << true << 5 << false << 10000 << false
                                             << "O certificado digital venceu em" << "LOJA VENCIDA LTDA" << false;
        QTest::newRow("PFX without key") << R::InOperation << C::FileWithoutKey << true << 5 << false << 10000 << false
                                         << "O certificado digital não tem a sua chave privada" << "semchave.pfx"
                                         << false;
        // The certificate is found by its serial number and then fails for want of a key; the next
        // row is the case where the serial number itself is not found.
        QTest::newRow("NSS certificate without key")
            << R::InOperation << C::DatabaseNoKey << true << 5 << false << 10000 << false
            << "O certificado digital não tem a sua chave privada" << "sem a sua chave privada" << false;
        QTest::newRow("serial not in the database")
            << R::InOperation << C::DatabaseMissing << true << 5 << false << 10000 << false
            << "O certificado digital não foi encontrado no banco de certificados." << "FFFF" << false;
        QTest::newRow("wrong PFX password") << R::InOperation << C::WrongPassword << true << 5 << false << 10000
                                            << false << "A senha do certificado digital não abre o arquivo."
                                            << "emissor.pfx" << false;
        // The name in quotes is the one given to makeAuthority() for the server, so the user
        // learns which root to install. The client breaks off before it sends the request.
        QTest::newRow("server from an untrusted authority")
            << R::InOperation << C::File << false << 5 << false << 10000 << false
            << "O certificado do servidor não é confiável: falta a raiz de \"AC SERVIDOR TESTE\". Instale as raízes "
               "da ICP-Brasil na pasta"
            << issuer << false;
        // The client trusts the server here; it is the server that turns the certificate down. The
        // outcome has to blame the issuer's certificate and not the server's.
        QTest::newRow("client certificate refused")
            << R::InOperation << C::Stranger << true << 5 << false << 10000 << false
            << "O servidor recusou o certificado digital do emissor." << "OUTRA LOJA LTDA" << false;
        // Both certificates are good, so the refused handshake comes from the versions alone: the
        // client offers 1.2 and the peer wants 1.3.
        QTest::newRow("TLS version refused")
            << R::InOperation << C::File << true << 5 << true << 10000 << false
            << "O protocolo TLS da configuração avançada de transmissão (LT_TLSv1_2) foi recusado." << issuer
            << false;
        // The peer is ready to answer, so a request arriving there would show that the setting had
        // been followed instead of refused.
        QTest::newRow("SSLv3 is never used") << R::InOperation << C::File << true << 2 << false << 10000 << false
                                             << "O protocolo LT_SSLv3 da configuração avançada de transmissão é inseguro"
                                             << "" << false;
    }

    void outcomes()
    {
        QFETCH(SefazPeer::Reply, reply);
        QFETCH(Certificate, certificate);
        QFETCH(bool, serverTrusted);
        QFETCH(int, tlsPosition);
        QFETCH(bool, peerOnlyTls13);
        QFETCH(int, timeoutMs);
        QFETCH(bool, inOperation);
        QFETCH(QString, sentence);
        QFETCH(QString, detail);
        QFETCH(bool, requestSeen);

        SefazPeer::Options options = peerOptions(reply);
        // Set before the peer is built, since the options are handed to its constructor.
        if (peerOnlyTls13)
            options.minTlsVersion = TLS1_3_VERSION;
        SefazPeer peer(options);
        // Checked first, so that a peer that could not start is reported as such and not as a
        // wrong outcome of the status test.
        QVERIFY2(peer.listening(), qPrintable(peer.error()));
        StatusTestSettings settings = settingsFor(peer, certificate);
        settings.tlsPosition = tlsPosition;
        settings.timeoutMs = timeoutMs;
        settings.extraRootsFolder = serverTrusted ? roots_ : noRoots_;
        // A new pacer for each row: the rows share SP and the same environment, and a common one
        // would refuse the second row for coming within a minute.
        StatusTestPacer pacer;

        const StatusTestResult result = testStatusService(settings, pacer, QDateTime::currentDateTimeUtc());
        // Both texts are printed on failure, since the detail line often tells why another
        // sentence came out.
        QVERIFY2(result.sentence.startsWith(sentence), qPrintable(result.sentence + " | " + result.detail));
        QVERIFY2(result.detail.contains(detail), qPrintable(result.detail));
        QCOMPARE(result.inOperation, inOperation);
        // The detail line names the certificate and its file; the password that opens the file
        // must not slip into either text.
        QVERIFY(!result.detail.contains("s3nha"));
        QVERIFY(!result.sentence.contains("s3nha"));

        const QList<SefazPeer::Seen> seen = peer.seen();
        // Exactly one request is expected when the service is reached, so a silent second attempt
        // would fail here as well.
        QCOMPARE(seen.size(), requestSeen ? 1 : 0);
        // The guard keeps seen[0] from being read in the rows where the list is empty.
        if (requestSeen) {
            QVERIFY2(seen[0].problems.isEmpty(), qPrintable(seen[0].problems.join("; ")));
            QCOMPARE(seen[0].tpAmb, QString("2"));
            QCOMPARE(seen[0].cUF, QString("35"));
            QCOMPARE(seen[0].xServ, QString("STATUS"));
            // Taken from the certificate the peer received in the handshake, which shows that the
            // chosen one was really presented. The rows that get this far all use the "emissor"
            // certificate.
            QCOMPARE(seen[0].clientCommonName, QString("LOJA TESTE LTDA:12345678000195"));
        }
    }

    // tpAmb and cUF follow the environment and the state; the model picks the authorizer.
    void requestFollowsStateAndEnvironment_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("environment");
        QTest::addColumn<QString>("cUF");
        QTest::addColumn<QString>("authorizer");
        // Between them the rows cover a state with an authorizer of its own and two shared ones.
        // "ma" is in lower case to check that the state is still found and sent as 21.
        QTest::newRow("MG NFC-e production") << "MG" << 65 << 1 << "31" << "(MG)";
        QTest::newRow("ma NF-e homologation") << "ma" << 55 << 2 << "21" << "(SVAN)";
        QTest::newRow("RJ NFC-e homologation") << "RJ" << 65 << 2 << "33" << "(SVRS)";
    }

    void requestFollowsStateAndEnvironment()
    {
        QFETCH(QString, uf);
        QFETCH(int, model);
        QFETCH(int, environment);
        QFETCH(QString, cUF);
        QFETCH(QString, authorizer);
        // One peer stands in for every authorizer, so the choice can't be seen from the address
        // reached; it is read from the sentence instead.
        SefazPeer peer(peerOptions(SefazPeer::Reply::InOperation));
        QVERIFY2(peer.listening(), qPrintable(peer.error()));
        StatusTestSettings settings = settingsFor(peer, Certificate::File);
        settings.uf = uf;
        settings.model = Model(model);
        // The enum's numbers are the tpAmb codes themselves, which is why the same integer is
        // compared with the request further down.
        settings.environment = Environment(environment);
        StatusTestPacer pacer;
        const StatusTestResult result = testStatusService(settings, pacer, QDateTime::currentDateTimeUtc());
        QVERIFY2(result.inOperation, qPrintable(result.sentence + " | " + result.detail));
        QVERIFY2(result.sentence.contains(authorizer), qPrintable(result.sentence));
        QCOMPARE(peer.seen().size(), 1);
        QCOMPARE(peer.seen()[0].tpAmb, QString::number(environment));
        QCOMPARE(peer.seen()[0].cUF, cUF);
        QVERIFY(peer.seen()[0].problems.isEmpty());
    }

    // One test a minute per state and environment; the refusal sends nothing.
    void pace_data()
    {
        QTest::addColumn<QString>("secondUf");
        QTest::addColumn<int>("secondEnvironment");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("refused");
        // This row and the next fix the limit: 59 seconds are too few and 60 are enough.
        QTest::newRow("same, 59 s later") << "SP" << 2 << 59 << true;
        QTest::newRow("same, a minute later") << "SP" << 2 << 60 << false;
        QTest::newRow("other environment") << "SP" << 1 << 1 << false;
        QTest::newRow("other state") << "RJ" << 2 << 1 << false;
        // The pace is kept by state whatever the case of its letters; otherwise "sp" would get
        // round the wait.
        QTest::newRow("same state, lower case") << "sp" << 2 << 1 << true;
    }

    void pace()
    {
        QFETCH(QString, secondUf);
        QFETCH(int, secondEnvironment);
        QFETCH(int, secondsLater);
        QFETCH(bool, refused);
        SefazPeer peer(peerOptions(SefazPeer::Reply::InOperation));
        QVERIFY2(peer.listening(), qPrintable(peer.error()));
        StatusTestPacer pacer;
        // The pacer goes by the time it is handed, so the minute is simulated with addSecs() and
        // the test does not wait.
        const QDateTime first = QDateTime::currentDateTimeUtc();
        // This first test has to go through: it starts the minute and is the one request counted
        // below even when the second is refused.
        QVERIFY(testStatusService(settingsFor(peer, Certificate::File), pacer, first).inOperation);

        StatusTestSettings again = settingsFor(peer, Certificate::File);
        again.uf = secondUf;
        again.environment = Environment(secondEnvironment);
        const StatusTestResult result = testStatusService(again, pacer, first.addSecs(secondsLater));
        // Compared with the flag in both directions: the sentence must appear when refused and
        // must be absent otherwise.
        QCOMPARE(result.sentence.startsWith("A SEFAZ pede que a consulta de status da mesma UF e ambiente não se repita "
                                            "em menos de um minuto (rejeição 656, consumo indevido)"),
                 refused);
        QCOMPARE(peer.seen().size(), refused ? 1 : 2);
    }

    // Separate runs of the command share the pace through a file.
    void paceKeptInAFile()
    {
        const QString file = at(dir_.path(), QStringLiteral("consultas.ini"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // admit() returns the reason for a refusal, so an empty string means go ahead. Each line
        // builds a new pacer on the same file, which leaves the file as the only link between
        // them.
        QVERIFY(StatusTestPacer(file).admit("SP", Environment::Production, now).isEmpty());
        QVERIFY(!StatusTestPacer(file).admit("SP", Environment::Production, now.addSecs(30)).isEmpty());
        // 61 seconds after the first test but 31 after the refused one: a refusal must not start
        // the minute again.
        QVERIFY(StatusTestPacer(file).admit("SP", Environment::Production, now.addSecs(61)).isEmpty());
    }

    // A cancel ends a test long before its time-out.
    void cancel()
    {
        // A peer that doesn't answer keeps the test waiting, so there is something to cancel.
        SefazPeer peer(peerOptions(SefazPeer::Reply::Silence));
        QVERIFY2(peer.listening(), qPrintable(peer.error()));
        StatusTestSettings settings = settingsFor(peer, Certificate::File);
        // Twice the 30 seconds allowed below, so that a test ended by its time-out can't pass for
        // a cancelled one.
        settings.timeoutMs = 60000;
        StatusTestPacer pacer;
        // Written by the other thread while the test reads it, hence atomic.
        std::atomic<bool> cancelled = false;
        std::thread canceller([&] {
            // Waits until the request has arrived, so the cancel falls in the wait for the answer
            // and not before the connection.
            while (peer.seen().isEmpty())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            cancelled = true;
        });
        QElapsedTimer clock;
        clock.start();
        const StatusTestResult result = testStatusService(settings, pacer, QDateTime::currentDateTimeUtc(), &cancelled);
        // Joined before the checks: a failed check returns at once, and destroying a thread that
        // is still joinable would end the program.
        canceller.join();
        QCOMPARE(result.sentence, QString("Teste cancelado."));
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    }

    // The answer is read by namespace, whatever prefixes the server chose.
    void reader_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value"); // cStat, the fault's reason or the problem
        // The kinds travel as plain integers, which spares declaring the enum as a Qt metatype.
        const int answer = int(StatusAnswer::Kind::Answer);
        const int fault = int(StatusAnswer::Kind::SoapFault);
        const int none = int(StatusAnswer::Kind::NotAnAnswer);
        QTest::newRow("SOAP 1.2") << SefazPeer::statusEnvelope("107", "Serviço em Operação", "2", "35") << answer
                                  << "107";
        // The same structure with the prefixes env, w and n: a reader that looked for "soap:Body"
        // as text would miss it.
        QTest::newRow("other prefixes")
            << QByteArray("<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
                          "<w:nfeResultMsg xmlns:w=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
                          "<n:retConsStatServ xmlns:n=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                          "<n:cStat>108</n:cStat><n:xMotivo>x</n:xMotivo></n:retConsStatServ></w:nfeResultMsg>"
                          "</env:Body></env:Envelope>")
            << answer << "108";
        QTest::newRow("SOAP 1.2 fault") << SefazPeer::faultEnvelope("falhou") << fault << "falhou";
        // SOAP 1.1 has another envelope namespace and gives the reason in faultstring, an element
        // without a namespace. It has to come out as the same kind as the 1.2 fault.
        QTest::newRow("SOAP 1.1 fault")
            << QByteArray("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                          "<faultcode>s:Client</faultcode><faultstring>pedido ruim</faultstring></s:Fault></s:Body>"
                          "</s:Envelope>")
            << fault << "pedido ruim";
        // The envelope is sound and cStat says 107, but the answer is in no namespace, so it must
        // not count as a service in operation.
        QTest::newRow("answer outside the NF-e namespace")
            << QByteArray("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                          "<retConsStatServ><cStat>107</cStat></retConsStatServ></soap:Body></soap:Envelope>")
            << none << "O envelope SOAP não traz retConsStatServ.";
        // The opposite case: the right namespace, but the answer stands alone as the root element.
        QTest::newRow("no envelope")
            << QByteArray("<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cStat>107</cStat>"
                          "</retConsStatServ>")
            << none << "A resposta não é um envelope SOAP.";
        // An answer without its code tells nothing about the service, so it is reported as a
        // problem and not as an answer with an empty cStat.
        QTest::newRow("no cStat")
            << QByteArray("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                          "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\"><xMotivo>x</xMotivo>"
                          "</retConsStatServ></soap:Body></soap:Envelope>")
            << none << "A resposta retConsStatServ não traz cStat.";
        QTest::newRow("not XML") << QByteArray("HTTP error") << none << "XML inválido";
    }

    void reader()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, value);
        const StatusAnswer a = readStatusAnswer(body);
        // Compared before the value, because the kind decides which field the value is read from.
        QCOMPARE(int(a.kind), kind);
        const QString got = a.kind == StatusAnswer::Kind::Answer  ? a.cStat
                          : a.kind == StatusAnswer::Kind::SoapFault ? a.faultReason
                                                                      : a.problem;
        // Only the beginning is compared, which leaves room for the XML parser's own message after
        // "XML inválido".
        QVERIFY2(got.startsWith(value), qPrintable(got));
    }

    // Every state has an authorizer with an https address in both
    // environments for both models. The addresses are read, never looked up.
    void authorizerTable()
    {
        const QStringList states = stateAbbreviations();
        // The 26 states and the Federal District.
        QCOMPARE(states.size(), 27);
        // Collects the IBGE codes; its size is compared with 27 at the end, so two states sharing
        // a code by mistake would be noticed.
        QSet<int> codes;
        for (const QString& uf : states) {
            const State* state = findState(uf);
            // Ends the test on a missing state before the pointer is used.
            QVERIFY(state);
            codes.insert(state->code);
            for (Model model : {Model::NFe, Model::NFCe}) {
                for (Environment environment : {Environment::Production, Environment::Homologation}) {
                    const QUrl url(statusServiceAddress(uf, model, environment));
                    QVERIFY2(url.isValid() && url.scheme() == "https" && !url.host().isEmpty(),
                             qPrintable(uf + ": " + url.toString()));
                    // The services differ in how they write the name in their paths, so the case
                    // of the letters is ignored.
                    QVERIFY2(url.path().contains("StatusServico4", Qt::CaseInsensitive), qPrintable(url.toString()));
                }
                // Catches a table entry with the same address copied into both environments, which
                // would send trial requests to production.
                QVERIFY(statusServiceAddress(uf, model, Environment::Production)
                        != statusServiceAddress(uf, model, Environment::Homologation));
            }
        }
        QCOMPARE(codes.size(), 27);
        // Goes through the table itself as well, which also reaches any row that the search by
        // state does not return.
        for (const StatusService* s = statusServicesBegin(); s != statusServicesEnd(); ++s)
            QVERIFY2(QString::fromLatin1(s->production).startsWith("https://"), s->production);
        QCOMPARE(findState("sp")->code, 35);
        QCOMPARE(authorizerOf("MA", Model::NFe), QString("SVAN"));
        QCOMPARE(authorizerOf("SC", Model::NFCe), QString("SVRS"));
        QCOMPARE(statusServiceAddress("SP", Model::NFCe, Environment::Homologation),
                 QString("https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx"));
        // An unknown state gives an empty address, not that of some default authorizer.
        QVERIFY(statusServiceAddress("XX", Model::NFe, Environment::Production).isEmpty());
    }

    // Without a state nothing is sent.
    void stateMissing()
    {
        SefazPeer peer(peerOptions(SefazPeer::Reply::InOperation));
        // The settings still carry the peer's address, so a request would have somewhere to go;
        // the empty list below shows that the state is checked before anything is sent.
        StatusTestSettings settings = settingsFor(peer, Certificate::File);
        settings.uf = "";
        StatusTestPacer pacer;
        QCOMPARE(testStatusService(settings, pacer, QDateTime::currentDateTimeUtc()).sentence,
                 QString("Escolha a UF da loja."));
        QVERIFY(peer.seen().isEmpty());
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstSefazStatus)
#include "tst_sefazstatus.moc"
