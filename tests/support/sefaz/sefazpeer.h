#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

struct ssl_ctx_st;

namespace zop::test {

// A stand-in for a tax authority's service-status web service on
// 127.0.0.1: HTTPS through OpenSSL (so a refused handshake ends with the
// alert a real server sends), its certificate from the test's own
// authority, a client certificate required from another test authority.
// It checks each request as the manual describes it and answers as told.
class SefazPeer {
public:
    enum class Reply { InOperation, PausedForNow, PausedIndefinitely, SoapFault, Http500, Garbage, Silence };

    struct Options {
        QString certificateFile;     // PEM, for 127.0.0.1
        QString keyFile;
        QString clientAuthorityFile; // the authority whose certificates are accepted from clients
        int minTlsVersion = 0;       // OpenSSL's TLS1_x_VERSION; 0 leaves the library's choice
        int maxTlsVersion = 0;
        Reply reply = Reply::InOperation;
    };

    // What one request carried, as the peer read it.
    struct Seen {
        QString clientCommonName;
        QByteArray contentType;
        QString tpAmb, cUF, xServ, versao;
        QStringList problems; // what differs from the manual's request
    };

    explicit SefazPeer(const Options& options);
    ~SefazPeer();
    SefazPeer(const SefazPeer&) = delete;
    SefazPeer& operator=(const SefazPeer&) = delete;

    bool listening() const { return port_ != 0; }
    QString error() const { return error_; }
    quint16 port() const { return port_; }
    QString url() const;
    QList<Seen> seen() const;
    // Handshakes that did not complete (a client refused or refusing).
    int failedHandshakes() const { return failedHandshakes_; }

    // The body of each reply, for tests of the reader too.
    static QByteArray statusEnvelope(const QString& cStat, const QString& xMotivo, const QString& tpAmb,
                                     const QString& cUF);
    static QByteArray faultEnvelope(const QString& reason);

private:
    void serve();
    void handle(int socket);
    static Seen check(const QByteArray& request);

    Options options_;
    ::ssl_ctx_st* context_ = nullptr;
    int listener_ = -1;
    quint16 port_ = 0;
    QString error_;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> failedHandshakes_ = 0;
    mutable QMutex mutex_;
    QList<Seen> seen_;
    std::thread thread_;
};

} // namespace zop::test
