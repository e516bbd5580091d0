#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>

namespace zop {

// TLS versions a request may be held to; Any lets the library choose among
// those it allows.
enum class TlsVersion { Any, Tls1_0, Tls1_1, Tls1_2, Tls1_3 };

// What an https exchange proves about its peers. The server is always
// verified (chain and name); these only add to it.
struct TlsOptions {
    QByteArray clientCertificatePem; // the client's certificate, then its chain; "" sends none
    QByteArray clientKeyPem;         // its private key, unencrypted; kept in memory only
    QString extraRootsFolder;        // PEM or DER roots trusted besides the system's store
    TlsVersion version = TlsVersion::Any; // exactly this version, unless Any
};

// One HTTP exchange through libcurl, with exact control of what goes on the wire.
struct HttpRequest {
    QString url;                        // only http:// and https:// are accepted
    QByteArray method = "GET";          // "GET" or "POST"
    QByteArray body;                    // POST body, sent as is
    QList<QPair<QByteArray, QByteArray>> headers; // name, value; sent in this order
    QByteArray userAgent;
    bool http10 = false;                // HTTP/1.0 instead of 1.1
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 5000;           // longest silence while waiting for data
    // Every exchange ends: a peer that drips bytes or repeats "100 Continue"
    // keeps the silence short but not the whole, nor the memory.
    int totalTimeoutMs = 10000;         // the whole exchange, redirects included
    qint64 maxBodyBytes = 8 * 1024 * 1024; // a longer reply body is a failure
    int maxRedirects = 0;               // 0: redirects are not followed
    TlsOptions tls;
    // Set from another thread to stop the exchange within a tenth of a second.
    const std::atomic<bool>* cancel = nullptr;
};

enum class HttpFailure {
    None,
    Refused,   // not an http or https address; nothing was sent
    Transfer,  // connection refused, reset, name not found, bad reply...
    TimedOut,  // connect, silence or whole-exchange bound passed
    TooLarge,  // the body passed maxBodyBytes
    Status,    // an answer whose status is not 2xx
    Cancelled, // stopped through HttpRequest::cancel
    Untrusted, // the server's certificate did not verify
    ClientCertificateRefused, // the server turned down the client's certificate (or its absence)
    ProtocolRefused,          // no TLS version both sides accept
    ClientCertificateUnusable, // the given certificate or key could not be loaded
};

struct HttpResponse {
    bool ok = false;                    // transfer done and status 2xx
    HttpFailure failure = HttpFailure::None;
    long status = 0;
    QByteArray body;
    QByteArray contentType;             // header value, e.g. "text/xml; charset=utf-8"
    QString error;                      // why it failed, for messages
    // With Untrusted: the name of the authority missing from the trusted
    // roots (the issuer of the last certificate the server sent), when known.
    QString missingAuthority;
};

// Blocks the calling thread until the exchange ends, within the bounds of
// the request. Safe to call from any thread.
HttpResponse httpExchange(const HttpRequest& request);

} // namespace zop
