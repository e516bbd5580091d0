#include "httptestserver.h"

namespace zop::test {

HttpTestServer::Reply HttpTestServer::status(int code, const QByteArray& reason, const QByteArray& body,
                                             const QList<QPair<QByteArray, QByteArray>>& headers)
{
    Reply r;
    r.raw = rawhttp::reply("HTTP/1.1", code, reason, body, headers);
    return r;
}

HttpTestServer::Reply HttpTestServer::ok(const QByteArray& body, const QByteArray& contentType)
{
    return status(200, "OK", body, {{"Content-Type", contentType}});
}

HttpTestServer::Reply HttpTestServer::notFound()
{
    return status(404, "Not Found", "no such file", {{"Content-Type", "text/plain"}});
}

HttpTestServer::Reply HttpTestServer::redirect(const QByteArray& location, int code)
{
    return status(code, "Found", {}, {{"Location", location}});
}

HttpTestServer::Reply HttpTestServer::emptyBody()
{
    return status(200, "OK", {}, {{"Content-Type", "image/jpeg"}});
}

HttpTestServer::Reply HttpTestServer::stall()
{
    Reply r;
    r.stall = true;
    return r;
}

HttpTestServer::HttpTestServer()
    : peer_(std::make_unique<HttpPeer>(QStringLiteral("127.0.0.1"), 0,
                                       [this](const QByteArray& raw) { return answer(raw); })),
      port_(peer_->port())
{
}

HttpTestServer::~HttpTestServer() = default;

QString HttpTestServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void HttpTestServer::enqueue(const Reply& reply)
{
    QMutexLocker lock(&mutex_);
    replies_.enqueue(reply);
}

QList<QByteArray> HttpTestServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

// On the peer's thread: keep the request, answer with the next reply.
HttpPeer::Answer HttpTestServer::answer(const QByteArray& raw)
{
    QMutexLocker lock(&mutex_);
    requests_ << raw;
    return replies_.isEmpty() ? notFound() : replies_.dequeue();
}

} // namespace zop::test

