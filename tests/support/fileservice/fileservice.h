#pragma once

#include "support/http/httppeer.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zop::test {

// The suite's file service as a test peer: a real HTTP server on a loopback
// address, port 12003, on its own thread so a blocking client can talk to
// it. It takes one request document per POST (undoing the percent-encoding
// after the first "="), keeps the files in a temporary folder and answers
// with a reply document whose status is "OK" or "ERRO".
class FileService {
public:
    struct Options {
        int delayMs = 0;            // wait this long before each answer
        bool redirectFirst = false; // a POST to "/" is sent on to "/servico" (307) first
        QByteArray charset;         // declared in the reply's Content-Type; none: ISO-8859-1
        bool lowercaseOk = false;   // success says "ok"
        bool refuse = false;        // every request answered with status "ERRO"
        int httpStatus = 200;       // another code answers every request with it
        // An answer that never ends (support/http/httppeer.h): none, or a
        // drip, a flood of "100 Continue" every endlessEveryMs, or an
        // endless body; cut after endlessTimes pieces (-1: never).
        enum class Endless { None, Drip, ContinueFlood, Body } endless = Endless::None;
        int endlessEveryMs = 2000;
        int endlessTimes = -1;
    };

    explicit FileService(const QString& address);
    FileService(const QString& address, const Options& options);
    ~FileService();

    bool listening() const { return listening_; }
    QString address() const { return address_; }
    void setOptions(const Options& options);
    Options options() const;

    // Where a document's pasta and arquivo are kept: the folder text with
    // "\" or "/" between its parts and drive colons dropped, under root().
    QString root() const { return dir_.path(); }
    QString localPath(const QString& pasta, const QString& arquivo) const;
    void putFile(const QString& pasta, const QString& arquivo, const QString& text);
    bool hasFile(const QString& pasta, const QString& arquivo) const;
    QString fileText(const QString& pasta, const QString& arquivo) const;

    // Raw bytes of every complete request, redirected ones included.
    QList<QByteArray> requests() const;
    // The documents as the service read them, after decoding.
    QStringList documents() const;

    static QByteArray requestLine(const QByteArray& raw) { return rawhttp::requestLine(raw); }
    static QList<QByteArray> headerLines(const QByteArray& raw) { return rawhttp::headerLines(raw); }
    static QByteArray body(const QByteArray& raw) { return rawhttp::body(raw); }
    // A posted body as a form-reading service takes it: the part after the
    // first "=" percent-decoded, the whole read as UTF-8.
    static QString decodeBody(const QByteArray& body);

private:
    HttpPeer::Answer answer(const QByteArray& raw);

    QString address_;
    QTemporaryDir dir_;
    mutable QMutex mutex_;
    Options options_;
    QList<QByteArray> requests_;
    QStringList documents_;
    std::unique_ptr<HttpPeer> peer_;
    bool listening_ = false;
};

} // namespace zop::test
