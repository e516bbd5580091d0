/*
 * Serves HTTPS on the loopback address from one background thread: it demands a client
 * certificate, reads one request per connection, notes what it found and sends the configured
 * reply. The constructor loads the certificates, binds a port and starts serve(), which takes
 * connections one after another and passes each to handle(). What check() finds goes into seen_
 * under mutex_, and the test's thread gets a copy from seen(). The atomic stop flag is polled
 * between connections, so the destructor can join the thread before it releases the socket and the
 * TLS context that thread uses.
 */
#include "sefazpeer.h"

#include "support/http/httppeer.h"

#include <QFile>
#include <QXmlStreamReader>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace zop::test {

namespace {

constexpr char soap12[] = "http://www.w3.org/2003/05/soap-envelope";
constexpr char wsdl[] = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
constexpr char nfe[] = "http://www.portalfiscal.inf.br/nfe";
// Looked for as a substring of the Content-Type value, quotes included, so an unquoted action
// counts as a problem while its place among the parameters does not matter.
constexpr char action[] = "action=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"";

// Waits up to `ms` for `socket` to be readable; false on time-out or stop.
bool readable(int socket, int ms)
{
    // A hang-up or socket error also makes poll() return more than 0, so a closed connection
    // counts as readable and the read that follows finds the end.
    pollfd p{socket, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

QString commonNameOf(X509* certificate)
{
    if (!certificate)
        return {};
    // Filled with zeros because a subject without a common name leaves the buffer untouched; the
    // result is then an empty string. A longer name is cut at 255 bytes.
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name, sizeof name);
    return QString::fromUtf8(name);
}

} // namespace

// A failure sets error_ and returns with port_ still 0, so listening() is false and no thread
// exists; the destructor copes with that half-built state.
SefazPeer::SefazPeer(const Options& options) : options_(options)
{
    context_ = SSL_CTX_new(TLS_server_method());
    // The certificate is loaded before the key because OpenSSL compares a new key with the
    // certificate already in the context and rejects one that does not belong to it.
    if (SSL_CTX_use_certificate_chain_file(context_, QFile::encodeName(options.certificateFile).constData()) != 1
        || SSL_CTX_use_PrivateKey_file(context_, QFile::encodeName(options.keyFile).constData(), SSL_FILETYPE_PEM) != 1
        || SSL_CTX_load_verify_locations(context_, QFile::encodeName(options.clientAuthorityFile).constData(), nullptr)
            != 1) {
        error_ = QStringLiteral("certificados do par de teste: %1").arg(ERR_error_string(ERR_get_error(), nullptr));
        return;
    }
    // SSL_VERIFY_PEER alone would still let in a client that sends no certificate; the second flag
    // makes that handshake fail.
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    if (options.minTlsVersion)
        SSL_CTX_set_min_proto_version(context_, options.minTlsVersion);
    if (options.maxTlsVersion)
        SSL_CTX_set_max_proto_version(context_, options.maxTlsVersion);

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the system for a free one, so test programs running side by
    // side do not collide. getsockname() then writes the chosen port back here.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // 127.0.0.1 only
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error_ = QStringLiteral("socket do par de teste");
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the context and the listening socket are complete. Clients may connect as
    // soon as the constructor returns, since the system queues them until accept().
    thread_ = std::thread([this] { serve(); });
}

SefazPeer::~SefazPeer()
{
    // The flag must be set before the join, or serve() would loop for good. An idle thread sees it
    // within 100 ms; one inside a TLS read sees it only after that read ends.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
    SSL_CTX_free(context_);
}

QString SefazPeer::url() const
{
    // The path must stay equal to the one check() expects in the request line.
    return QStringLiteral("https://127.0.0.1:%1/ws/NFeStatusServico4.asmx").arg(port_);
}

QList<SefazPeer::Seen> SefazPeer::seen() const
{
    QMutexLocker lock(&mutex_);
    return seen_;
}

void SefazPeer::serve()
{
    while (!stopping_) {
        // Polling in short slices keeps the loop from sitting in accept(), where it could not see
        // the stop flag.
        if (!readable(listener_, 100))
            continue;
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0)
            continue;
        // The next client waits in the listen queue until this one is finished, so a connection
        // held by Reply::Silence also holds up those behind it.
        handle(socket);
        ::close(socket);
    }
}

void SefazPeer::handle(int socket)
{
    // SSL_set_fd() does not hand over the descriptor: each way out of handle() frees ssl, and
    // serve() closes the socket.
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, socket);
    // Each step waits at most five seconds, so a client that hangs cannot hold the test.
    timeval limit{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (SSL_accept(ssl) != 1) {
        ++failedHandshakes_;
        // OpenSSL keeps its error queue per thread, and this thread goes on to other connections,
        // so it is emptied before leaving.
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    QByteArray request;
    char buffer[4096];
    for (;;) {
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end >= 0) {
            qsizetype length = 0;
            for (const QByteArray& line : rawhttp::headerLines(request))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // With the blank line found at 200 and a Content-Length of 50, the request is complete
            // at 200 + 4 + 50 = 254 bytes. Without that header the length is 0 and the request
            // ends at the blank line.
            if (request.size() >= end + 4 + length)
                break;
        }
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
            // The client's certificate is checked by now; a TLS 1.3 client
            // learns of a refusal only here.
            ++failedHandshakes_;
            ERR_clear_error();
            SSL_free(ssl);
            return;
        }
        request.append(buffer, n);
    }
    Seen seen = check(request);
    // This call takes a reference of its own, which X509_free() gives back after the name has been
    // copied out.
    X509* client = SSL_get1_peer_certificate(ssl);
    seen.clientCommonName = commonNameOf(client);
    X509_free(client);
    {
        // Recorded before the reply is sent, so a client that has its answer can already find its
        // request in seen(). The lock covers just the append, not the parsing.
        QMutexLocker lock(&mutex_);
        seen_ << seen;
    }

    QByteArray reply;
    const QList<QPair<QByteArray, QByteArray>> soapType{{"Content-Type", "application/soap+xml; charset=utf-8"}};
    // The reply depends on the options and not on seen.problems: a malformed request is answered
    // as configured, and the test learns of the differences from seen().
    switch (options_.reply) {
    case Reply::InOperation:
        reply = rawhttp::reply("HTTP/1.1", 200, "OK",
                               statusEnvelope("107", QStringLiteral("Serviço em Operação"), seen.tpAmb, seen.cUF), soapType);
        break;
    case Reply::PausedForNow:
        reply = rawhttp::reply("HTTP/1.1", 200, "OK",
                               statusEnvelope("108", QStringLiteral("Serviço Paralisado Momentaneamente (curto prazo)"),
                                              seen.tpAmb, seen.cUF),
                               soapType);
        break;
    case Reply::PausedIndefinitely:
        reply = rawhttp::reply("HTTP/1.1", 200, "OK",
                               statusEnvelope("109", QStringLiteral("Serviço Paralisado sem Previsão"), seen.tpAmb,
                                              seen.cUF),
                               soapType);
        break;
    case Reply::SoapFault:
        // SOAP 1.2 sends a fault with status 500.
        reply = rawhttp::reply("HTTP/1.1", 500, "Internal Server Error",
                               faultEnvelope(QStringLiteral("Server was unable to process request. cUF inválido")),
                               soapType);
        break;
    case Reply::Http500:
        reply = rawhttp::reply("HTTP/1.1", 500, "Internal Server Error", "<html><body>Runtime Error</body></html>",
                               {{"Content-Type", "text/html"}});
        break;
    case Reply::Garbage:
        reply = rawhttp::reply("HTTP/1.1", 200, "OK", "<html><body>Manutenção programada</body></html>",
                               {{"Content-Type", "text/html"}});
        break;
    case Reply::Silence:
        // Holds the connection open without a word until the client leaves.
        while (!stopping_) {
            if (readable(socket, 100)) {
                // Further bytes from the client are read and dropped; a result of zero or less, as
                // a closed connection gives, ends the wait.
                if (SSL_read(ssl, buffer, sizeof buffer) <= 0)
                    break;
            }
        }
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    SSL_write(ssl, reply.constData(), int(reply.size()));
    // Sends the TLS close notice, by which the client can tell a finished reply from one cut
    // short.
    SSL_shutdown(ssl);
    ERR_clear_error();
    SSL_free(ssl);
}

// Gathers differences instead of stopping at the first, except on the element path: once a level
// is wrong, the levels below it cannot be located.
SefazPeer::Seen SefazPeer::check(const QByteArray& request)
{
    Seen seen;
    if (!request.startsWith("POST /ws/NFeStatusServico4.asmx HTTP/1.1\r\n"))
        seen.problems << QStringLiteral("linha de pedido: ") + QString::fromLatin1(rawhttp::requestLine(request));
    for (const QByteArray& line : rawhttp::headerLines(request))
        if (line.toLower().startsWith("content-type:"))
            seen.contentType = line.mid(13).trimmed();
    if (!seen.contentType.startsWith("application/soap+xml") || !seen.contentType.contains(action))
        seen.problems << QStringLiteral("Content-Type/ação SOAP: ") + QString::fromLatin1(seen.contentType);

    // Envelope > Body > nfeDadosMsg > consStatServ, each in its namespace.
    QXmlStreamReader xml(rawhttp::body(request));
    const QList<QPair<const char*, const char*>> path{
        {soap12, "Envelope"}, {soap12, "Body"}, {wsdl, "nfeDadosMsg"}, {nfe, "consStatServ"}};
    for (const auto& [ns, name] : path) {
        // Each call goes one level deeper and accepts just the first child, so a Header before
        // Body is reported too. Comparing by namespace URI leaves the client free to choose its
        // prefixes.
        if (!xml.readNextStartElement() || xml.namespaceUri() != QLatin1String(ns) || xml.name() != QLatin1String(name)) {
            seen.problems << QStringLiteral("esperado {%1}%2, veio {%3}%4")
                                 .arg(QLatin1String(ns), QLatin1String(name), xml.namespaceUri(), xml.name());
            return seen;
        }
    }
    // Attributes belong to the current element, so this must come before the loop moves on to the
    // children.
    seen.versao = xml.attributes().value(QStringLiteral("versao")).toString();
    QStringList order;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (xml.namespaceUri() != QLatin1String(nfe))
            seen.problems << QStringLiteral("%1 fora do namespace da NF-e").arg(name);
        order << name;
        // Also consumes the end tag, so the next round finds the sibling. A nested element here
        // raises a reader error, which is reported at the end.
        const QString text = xml.readElementText();
        if (name == u"tpAmb")
            seen.tpAmb = text;
        else if (name == u"cUF")
            seen.cUF = text;
        else if (name == u"xServ")
            seen.xServ = text;
    }
    // Comparing whole lists catches missing, extra, repeated and swapped fields alike: cUF sent
    // first gives "campos: cUF,tpAmb,xServ".
    if (order != QStringList{"tpAmb", "cUF", "xServ"})
        seen.problems << QStringLiteral("campos: ") + order.join(u',');
    if (seen.versao != u"4.00")
        seen.problems << QStringLiteral("versao ") + seen.versao;
    if (xml.hasError())
        seen.problems << xml.errorString();
    return seen;
}

QByteArray SefazPeer::statusEnvelope(const QString& cStat, const QString& xMotivo, const QString& tpAmb,
                                     const QString& cUF)
{
    // The values go in without XML escaping, so they must hold no markup characters. The
    // four-argument arg() fills all places in one pass, so a "%1" inside a value stays as it is.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
               "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
               "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
               "<tpAmb>%3</tpAmb><verAplic>TESTE_PL_009</verAplic><cStat>%1</cStat><xMotivo>%2</xMotivo>"
               "<cUF>%4</cUF><dhRecbto>2026-12-15T09:30:00-03:00</dhRecbto><tMed>1</tMed>"
               "</retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>")
        .arg(cStat, xMotivo, tpAmb, cUF)
        .toUtf8();
}

QByteArray SefazPeer::faultEnvelope(const QString& reason)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                          "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                          "<soap:Reason><soap:Text xml:lang=\"pt\">%1</soap:Text></soap:Reason>"
                          "<soap:Detail/></soap:Fault></soap:Body></soap:Envelope>")
        .arg(reason)
        .toUtf8();
}

} // namespace zop::test
