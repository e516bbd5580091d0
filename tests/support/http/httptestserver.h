#pragma once

#include "httppeer.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QQueue>
#include <QString>
#include <memory>

namespace zop::test {

// A scripted HTTP peer on 127.0.0.1 that runs on its own thread, so that a
// blocking client on the test's thread can talk to it. Each request is
// answered by the next scripted reply (a 404 when none is left) and the
// connection is closed; the raw bytes of every request are kept.
class HttpTestServer {
public:
    using Reply = HttpPeer::Answer;

    static Reply ok(const QByteArray& body, const QByteArray& contentType = "text/plain");
    static Reply status(int code, const QByteArray& reason, const QByteArray& body = {},
                        const QList<QPair<QByteArray, QByteArray>>& headers = {});
    static Reply notFound();
    static Reply redirect(const QByteArray& location, int code = 302);
    static Reply emptyBody();
    static Reply stall();

    HttpTestServer();
    ~HttpTestServer();

    quint16 port() const { return port_; }
    QString url(const QString& path = QStringLiteral("/")) const;

    void enqueue(const Reply& reply);
    // Raw bytes of each complete request received, in order.
    QList<QByteArray> requests() const;

    // Parts of one raw request, for assertions.
    static QByteArray requestLine(const QByteArray& raw) { return rawhttp::requestLine(raw); }
    static QList<QByteArray> headerLines(const QByteArray& raw) { return rawhttp::headerLines(raw); }
    static QByteArray body(const QByteArray& raw) { return rawhttp::body(raw); }

private:
    HttpPeer::Answer answer(const QByteArray& raw);

    mutable QMutex mutex_;
    QQueue<Reply> replies_;
    QList<QByteArray> requests_;
    std::unique_ptr<HttpPeer> peer_;
    quint16 port_ = 0;
};

} // namespace zop::test
