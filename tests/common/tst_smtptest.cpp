/*
 * Sends test e-mails to an SMTP server run inside the test on loopback, and checks both the result
 * given to the caller and what that server recorded. A typical case starts an SmtpPeer with a
 * chosen behaviour, takes the settings from its port with settingsFor, calls sendTestEmail or
 * sendTestEmailWaiting, and then reads peer.record(). initTestCase has to run first, because
 * peerOptions takes its certificate paths from the factory made there. The same certificate file
 * identifies the peer and is given to the client as its CA, so leaving it out of the client's
 * options is enough to make the server untrusted.
 */
#include "certificatefactory.h"
#include "common/network/smtptest.h"
#include "support/closedport.h"
#include "support/smtp/smtppeer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using zop::SmtpSettings;
using zop::SmtpTestResult;
using zop::test::SmtpPeer;

// Lets QtTest keep these enums in a QVariant, which addColumn and QFETCH need. The macro has to
// stand at global scope and before the first use of the types.
Q_DECLARE_METATYPE(SmtpPeer::Behaviour)
Q_DECLARE_METATYPE(SmtpPeer::Tls)

namespace {

// One constant fills the settings and serves the checks, so a search for it in an error text looks
// for exactly what was sent.
const QString password = QStringLiteral("S3nha#Secreta");

// The peer must already be listening, since its port goes into the settings. Encryption flags keep
// their defaults for the caller to change. User and sender are the same address, and the checks on
// the recorded login and envelope count on that.
SmtpSettings settingsFor(const SmtpPeer& peer)
{
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::number(peer.port());
    s.user = QStringLiteral("nfe@loja.com.br");
    s.password = password;
    s.sender = QStringLiteral("nfe@loja.com.br");
    return s;
}

// The body of a message with a base64 body, decoded.
QString decodedBody(const QByteArray& message)
{
    // The four bytes skipped are the CR LF CR LF that ends the headers, so the message must
    // contain that blank line. Line breaks inside the base64 body do no harm, because fromBase64
    // skips characters outside its alphabet.
    const qsizetype end = message.indexOf("\r\n\r\n");
    return QString::fromUtf8(QByteArray::fromBase64(message.mid(end + 4)));
}

QByteArray header(const QByteArray& message, const QByteArray& name)
{
    // Just the part before the blank line is searched, so body text that looks like a header
    // cannot match. Splitting at LF leaves a CR on each line, which trimmed() removes. For "To"
    // the prefix is "To: " and the value starts at byte 4.
    for (const QByteArray& line : message.left(message.indexOf("\r\n\r\n")).split('\n'))
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).trimmed();
    // An absent header gives an empty value, so the comparison in the caller fails with a readable
    // difference.
    return {};
}

} // namespace

// QtTest runs the private slots in the order declared, with initTestCase before the others. A slot
// ending in _data supplies the rows for the slot of the same name without that ending.
class TestSmtpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void message();
    void accepted_data();
    void accepted();
    void failures_data();
    void failures();
    void refusedBeforeAnyConnection_data();
    void refusedBeforeAnyConnection();
    void waitingKeepsTheEventLoopRunning();
    void passwordNeverShown_data();
    void passwordNeverShown();
    void autoTlsNeverSendsTheLoginInClear();

private:
    SmtpPeer::Options peerOptions(SmtpPeer::Behaviour behaviour, SmtpPeer::Tls tls) const
    {
        // The certificate paths are filled in for plain peers too, so callers need not treat them
        // apart. The file names must match the name given to makeServerCertificate.
        SmtpPeer::Options options;
        options.behaviour = behaviour;
        options.tls = tls;
        options.certificateFile = factory_->path("servidor.crt");
        options.keyFile = factory_->path("servidor.key");
        return options;
    }

    // Holds the certificate and key files and removes them when the test object is destroyed.
    QTemporaryDir dir_;
    // Not owned: it points at the static factory in initTestCase and is null until that has run.
    zop::test::CertificateFactory* factory_ = nullptr;
};

void TestSmtpTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Static, so that the pointer kept in factory_ is still valid after this function returns.
    static zop::test::CertificateFactory factory(dir_.path());
    factory_ = &factory;
    QVERIFY2(factory.makeServerCertificate("servidor"), qPrintable(factory.error()));
    // Pins the default time limit at 15 seconds, which applies to the sends below that set no
    // totalMs.
    QCOMPARE(zop::SmtpOptions{}.totalMs, 15000);
}

void TestSmtpTest::message()
{
    // A fixed offset keeps the expected Date header the same in any time zone of the machine: -3 *
    // 3600 is -10800 seconds, written as -0300.
    const QDateTime when(QDate(2026, 3, 10), QTime(9, 30), Qt::OffsetFromUTC, -3 * 3600);
    const QByteArray m = zop::testEmailMessage(QStringLiteral("nfe@loja.com.br"), when);
    QCOMPARE(header(m, "From"), QByteArray("<nfe@loja.com.br>"));
    QCOMPARE(header(m, "To"), QByteArray("<nfe@loja.com.br>"));
    QCOMPARE(header(m, "Date"), QByteArray("Tue, 10 Mar 2026 09:30:00 -0300"));
    QCOMPARE(header(m, "Content-Type"), QByteArray("text/plain; charset=UTF-8"));
    const QByteArray subject = header(m, "Subject");
    // The subject must be a single encoded word. Its 44 UTF-8 bytes become 60 base64 characters,
    // and with the 12 characters around them that makes 72, within the 75 the mail standard allows
    // for one word.
    QVERIFY(subject.startsWith("=?UTF-8?B?") && subject.endsWith("?="));
    // The opening mark takes 10 characters and the closing one 2, hence the start at 10 and the
    // length less 12.
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(subject.mid(10, subject.size() - 12))),
             QStringLiteral("Teste de e-mail da configuração do sistema"));
    QVERIFY(decodedBody(m).startsWith(QStringLiteral("Esta é uma mensagem de teste")));
    // Mail lines may hold at most 998 characters before the CR LF. After the split each piece with
    // content must still end in CR, which shows that no bare LF follows text; the piece after the
    // last break is empty.
    for (const QByteArray& line : m.split('\n'))
        QVERIFY(line.size() <= 998 && (line.isEmpty() || line.endsWith('\r')));
}

void TestSmtpTest::accepted_data()
{
    // The first column is what the server speaks, the next two are what the settings ask for,
    // login tells whether a user name is given, and encrypted is what the server should have seen.
    QTest::addColumn<SmtpPeer::Tls>("tls");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<bool>("autoTls");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("plain with login") << SmtpPeer::Tls::None << false << false << true << false;
    QTest::newRow("without login") << SmtpPeer::Tls::None << false << false << false << false;
    QTest::newRow("Auto TLS, server offers STARTTLS") << SmtpPeer::Tls::StartTls << false << true << true << true;
    // Nothing secret to protect: the message goes as it would without Auto TLS.
    QTest::newRow("Auto TLS, server without STARTTLS, no login")
        << SmtpPeer::Tls::None << false << true << false << false;
    QTest::newRow("STARTTLS offered, not asked") << SmtpPeer::Tls::StartTls << false << false << true << false;
    QTest::newRow("SSL") << SmtpPeer::Tls::Implicit << true << false << true << true;
    // Over a connection encrypted from the start, Auto TLS must not lead to a STARTTLS as well;
    // accepted() expects that command just from a StartTls peer.
    QTest::newRow("SSL and Auto TLS") << SmtpPeer::Tls::Implicit << true << true << true << true;
}

void TestSmtpTest::accepted()
{
    QFETCH(SmtpPeer::Tls, tls);
    QFETCH(bool, ssl);
    QFETCH(bool, autoTls);
    QFETCH(bool, login);
    QFETCH(bool, encrypted);
    SmtpPeer peer(QStringLiteral("127.0.0.1"), peerOptions(SmtpPeer::Behaviour::Accept, tls));
    QVERIFY(peer.listening());

    SmtpSettings s = settingsFor(peer);
    s.ssl = ssl;
    s.tls = autoTls;
    // The password stays filled in, so this shows that an empty user name by itself is enough to
    // skip AUTH.
    if (!login)
        s.user.clear();
    zop::SmtpOptions limits;
    limits.caFile = factory_->path("servidor.crt");
    const SmtpTestResult result = zop::sendTestEmail(s, limits);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.error, QString());

    const SmtpPeer::Record r = peer.record();
    QCOMPARE(r.mailFrom, QByteArray("nfe@loja.com.br"));
    QCOMPARE(r.rcptTo, QByteArray("nfe@loja.com.br"));
    QCOMPARE(r.encrypted, encrypted);
    // STARTTLS is expected when the server offers it and the settings ask for it. For "STARTTLS
    // offered, not asked" the second half is false, so the command must be absent.
    QCOMPARE(r.commands.contains("STARTTLS"), tls == SmtpPeer::Tls::StartTls && autoTls);
    QCOMPARE(r.commands.contains("AUTH"), login);
    if (login) {
        QCOMPARE(r.user, QStringLiteral("nfe@loja.com.br"));
        QCOMPARE(r.password, password);
    }
    QVERIFY(decodedBody(r.message).contains(QStringLiteral("Configuração do sistema")));
    QCOMPARE(header(r.message, "To"), QByteArray("<nfe@loja.com.br>"));
}

void TestSmtpTest::failures_data()
{
    // A "%1" in the error column stands for the peer's port, known only once the peer listens. The
    // trusted column decides whether the client is given the certificate as its CA.
    QTest::addColumn<SmtpPeer::Behaviour>("behaviour");
    QTest::addColumn<SmtpPeer::Tls>("tls");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("error"); // exact, or what it starts with when it ends in "*"
    // With no "%1" and no "*", this text is compared whole: the server's own reply must reach the
    // caller unchanged.
    QTest::newRow("login refused") << SmtpPeer::Behaviour::RefuseLogin << SmtpPeer::Tls::None << true
                                   << "535 5.7.8 Usuario ou senha invalidos";
    QTest::newRow("closed mid-dialogue") << SmtpPeer::Behaviour::CloseMidDialogue << SmtpPeer::Tls::None << true
                                         << "O servidor SMTP 127.0.0.1:%1 encerrou a conexão no meio do diálogo: *";
    QTest::newRow("silent") << SmtpPeer::Behaviour::Silent << SmtpPeer::Tls::None << true
                            << "O servidor SMTP 127.0.0.1:%1 não respondeu em *";
    QTest::newRow("untrusted server certificate") << SmtpPeer::Behaviour::Accept << SmtpPeer::Tls::Implicit << false
                                                  << "O certificado do servidor SMTP 127.0.0.1:%1 não é confiável: *";
}

void TestSmtpTest::failures()
{
    QFETCH(SmtpPeer::Behaviour, behaviour);
    QFETCH(SmtpPeer::Tls, tls);
    QFETCH(bool, trusted);
    QFETCH(QString, error);
    SmtpPeer peer(QStringLiteral("127.0.0.1"), peerOptions(behaviour, tls));
    QVERIFY(peer.listening());
    SmtpSettings s = settingsFor(peer);
    s.ssl = tls == SmtpPeer::Tls::Implicit;
    zop::SmtpOptions limits;
    // Short limits let the silent row end after about 2 seconds instead of the default 15.
    limits.totalMs = 2000;
    limits.connectMs = 1000;
    if (trusted)
        limits.caFile = factory_->path("servidor.crt");

    QElapsedTimer clock;
    clock.start();
    const SmtpTestResult result = zop::sendTestEmail(s, limits);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!result.ok);
    // arg() is called just for texts with a place marker, because Qt prints a warning when there
    // is none to fill.
    const QString expected = error.contains(u'%') ? error.arg(peer.port()) : error;
    // The star is cut off for the prefix check but still counts in expected.size(), so at least
    // two more characters must follow the prefix.
    if (expected.endsWith(u'*'))
        QVERIFY2(result.error.startsWith(expected.chopped(1)) && result.error.size() > expected.size(),
                 qPrintable(result.error));
    else
        QCOMPARE(result.error, expected);
    QVERIFY(!result.error.contains(password));
    // The extra 3 seconds are slack for a slow machine: with totalMs at 2000 the send has to end
    // within 5 seconds.
    QVERIFY2(elapsed < limits.totalMs + 3000, qPrintable(QString::number(elapsed))); // bounded, not hung
}

void TestSmtpTest::refusedBeforeAnyConnection_data()
{
    // Each row spoils one field of otherwise valid settings, so the error can come from that field
    // alone.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::newRow("no server") << "host" << "" << "Informe o servidor SMTP.";
    QTest::newRow("server with a path")
        << "host" << "127.0.0.1/x" << "O servidor SMTP \"127.0.0.1/x\" não é um endereço válido.";
    // The text must be refused as a whole and not read as port 25 up to the letter.
    QTest::newRow("port not a number") << "port" << "25a" << "A porta SMTP \"25a\" não é válida.";
    QTest::newRow("port too large") << "port" << "70000" << "A porta SMTP \"70000\" não é válida.";
    QTest::newRow("no sender") << "sender" << "" << "O endereço de e-mail do remetente \"\" não é válido.";
    // A line break in the address would end the MAIL FROM command early and make the rest a
    // command of its own.
    QTest::newRow("sender smuggling a command")
        << "sender" << "a@b.com>\r\nRCPT TO:<x@y.com"
        << "O endereço de e-mail do remetente \"a@b.com>\r\nRCPT TO:<x@y.com\" não é válido.";
    QTest::newRow("two addresses") << "sender" << "a@b.com,c@d.com"
                                   << "O endereço de e-mail do remetente \"a@b.com,c@d.com\" não é válido.";
}

void TestSmtpTest::refusedBeforeAnyConnection()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    SmtpPeer peer(QStringLiteral("127.0.0.1"), {});
    // The next statement picks one of three fields by name and assigns to it; a name other than
    // host or port means the sender.
    SmtpSettings s = settingsFor(peer);
    (field == u"host" ? s.host : field == u"port" ? s.port : s.sender) = value;
    const SmtpTestResult result = zop::sendTestEmail(s);
    QVERIFY(!result.ok);
    QFETCH(QString, error);
    QCOMPARE(result.error, error);
    // An empty command list shows that the setting was refused before any SMTP dialogue.
    QVERIFY(peer.record().commands.isEmpty());
}

void TestSmtpTest::waitingKeepsTheEventLoopRunning()
{
    SmtpPeer::Options options;
    options.behaviour = SmtpPeer::Behaviour::Silent;
    SmtpPeer silent(QStringLiteral("127.0.0.1"), options);
    SmtpSettings s = settingsFor(silent);
    zop::SmtpOptions limits;
    limits.totalMs = 1000;
    // Captured by reference in the timer's lambda. Being declared before the timer, it outlives
    // it.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    const SmtpTestResult result = zop::sendTestEmailWaiting(s, limits);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("O servidor SMTP 127.0.0.1:%1 não respondeu em 1 s.").arg(silent.port()));
    // In 1 second a 50 ms timer can fire about 20 times; asking for 5 leaves room for a loaded
    // machine.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks))); // the loop ran while the worker waited

    // And a server that answers at once.
    SmtpPeer peer(QStringLiteral("127.0.0.1"), {});
    const SmtpTestResult ok = zop::sendTestEmailWaiting(settingsFor(peer));
    QVERIFY2(ok.ok, qPrintable(ok.error));
    QCOMPARE(peer.record().password, password);

    // Nothing listening: refused at once, with the address in the text.
    SmtpSettings nowhere = settingsFor(peer);
    // Everything else stays as in the send that just worked, so the failure can come from the port
    // alone.
    nowhere.port = QString::number(zop::test::closedPort());
    const SmtpTestResult refused = zop::sendTestEmailWaiting(nowhere);
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.startsWith(
                 QStringLiteral("Não foi possível conectar ao servidor SMTP 127.0.0.1:%1: ").arg(nowhere.port)),
             qPrintable(refused.error));
}


// A server that echoes the login in its refusal: the server's words reach
// the operator, the password in none of the forms the login sent it.
void TestSmtpTest::passwordNeverShown_data()
{
    // The two mechanisms send the login in different shapes: PLAIN joins user and password with
    // NUL bytes in one base64 text, LOGIN sends each in a base64 text of its own.
    QTest::addColumn<QByteArray>("mechanism");
    QTest::addColumn<SmtpPeer::Tls>("tls");
    QTest::newRow("AUTH PLAIN") << QByteArray("PLAIN") << SmtpPeer::Tls::None;
    QTest::newRow("AUTH LOGIN") << QByteArray("LOGIN") << SmtpPeer::Tls::None;
    QTest::newRow("AUTH PLAIN under SSL") << QByteArray("PLAIN") << SmtpPeer::Tls::Implicit;
    QTest::newRow("AUTH LOGIN under SSL") << QByteArray("LOGIN") << SmtpPeer::Tls::Implicit;
}

void TestSmtpTest::passwordNeverShown()
{
    QFETCH(QByteArray, mechanism);
    QFETCH(SmtpPeer::Tls, tls);
    SmtpPeer::Options options = peerOptions(SmtpPeer::Behaviour::EchoLogin, tls);
    // Offering a single mechanism forces the client to use the form that this row is about.
    options.mechanisms = mechanism;
    SmtpPeer peer(QStringLiteral("127.0.0.1"), options);
    QVERIFY(peer.listening());
    SmtpSettings s = settingsFor(peer);
    s.ssl = tls == SmtpPeer::Tls::Implicit;
    zop::SmtpOptions limits;
    limits.caFile = factory_->path("servidor.crt");

    const SmtpTestResult result = zop::sendTestEmail(s, limits);
    QVERIFY(!result.ok);
    QCOMPARE(peer.record().password, password); // the server did get it, and echoed it
    // Hiding the password must not cost the operator the rest of the server's reply, so its words
    // and the user name are still expected.
    QVERIFY2(result.error.contains(QStringLiteral("Login recusado")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("Usuario nfe@loja.com.br")), qPrintable(result.error));
    const QByteArray user = s.user.toUtf8();
    const QByteArray secret = password.toUtf8();
    // Padding is left off so that the search finds the text whether or not the reply carries the
    // trailing equals signs.
    const auto base64 = [](const QByteArray& b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
    };
    // The password is looked for as typed, in base64 alone, and inside the PLAIN text both without
    // and with the user repeated as the identity in front.
    const QStringList forms = {password, base64(secret), base64('\0' + user + '\0' + secret),
                               base64(user + '\0' + user + '\0' + secret)};
    for (const QString& form : forms)
        QVERIFY2(!result.error.contains(form), qPrintable(form + QStringLiteral(" in ") + result.error));
}

// With "Auto TLS" ticked and a server that offers no STARTTLS, the login is
// never sent: the test stops and says the server offers no encryption.
void TestSmtpTest::autoTlsNeverSendsTheLoginInClear()
{
    SmtpPeer peer(QStringLiteral("127.0.0.1"), peerOptions(SmtpPeer::Behaviour::Accept, SmtpPeer::Tls::None));
    QVERIFY(peer.listening());
    SmtpSettings s = settingsFor(peer);
    s.tls = true;
    const SmtpTestResult result = zop::sendTestEmail(s);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(QStringLiteral("O servidor SMTP 127.0.0.1:%1 não oferece conexão criptografada; "
                                                    "o usuário e a senha não foram enviados")
                                         .arg(peer.port())),
             qPrintable(result.error));
    const SmtpPeer::Record r = peer.record();
    QVERIFY2(!r.commands.contains("AUTH"), qPrintable(r.commands.join(u' ')));
    // Dropping the login and sending the message anyway would also be wrong, so MAIL must be
    // absent too. That differs from the accepted row with no login, where there is nothing to
    // protect.
    QVERIFY(!r.commands.contains("MAIL"));
    QCOMPARE(r.password, QString());
    QVERIFY(r.message.isEmpty());
}

#include "support/testmain.h"
QTEST_MAIN(TestSmtpTest)
#include "tst_smtptest.moc"
