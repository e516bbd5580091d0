#include "httptestserver.h"

#include <QHostAddress>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

namespace zop::test {

class HttpTestWorker : public QObject {
    Q_OBJECT
public:
    explicit HttpTestWorker(HttpTestServer& owner) : owner_(owner) {}

    Q_INVOKABLE quint16 start()
    {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &HttpTestWorker::accept);
        server_->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        return server_->serverPort();
    }

    Q_INVOKABLE void stop()
    {
        delete server_; // closes stalled connections too (they are its children)
        server_ = nullptr;
    }

private:
    void accept()
    {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* s)
    {
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : HttpTestServer::headerLines(buffer)) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return;
        const QByteArray raw = buffer.left(end + 4 + length);
        pending_.remove(s);
        owner_.record(raw);
        const HttpTestServer::Reply reply = owner_.next();
        if (reply.stall)
            return;
        s->write(reply.raw);
        s->disconnectFromHost();
    }

    HttpTestServer& owner_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> pending_;
};

HttpTestServer::Reply HttpTestServer::status(int code, const QByteArray& reason, const QByteArray& body,
                                             const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QByteArray raw = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\n";
    for (const auto& [name, value] : headers)
        raw += name + ": " + value + "\r\n";
    raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return {raw, false};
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
    return {{}, true};
}

HttpTestServer::HttpTestServer()
{
    thread_.setObjectName(QStringLiteral("HttpTestServer"));
    thread_.start();
    worker_ = new HttpTestWorker(*this);
    worker_->moveToThread(&thread_);
    QMetaObject::invokeMethod(worker_, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, port_));
}

HttpTestServer::~HttpTestServer()
{
    QMetaObject::invokeMethod(worker_, "stop", Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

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

HttpTestServer::Reply HttpTestServer::next()
{
    QMutexLocker lock(&mutex_);
    return replies_.isEmpty() ? notFound() : replies_.dequeue();
}

void HttpTestServer::record(const QByteArray& raw)
{
    QMutexLocker lock(&mutex_);
    requests_ << raw;
}

QByteArray HttpTestServer::requestLine(const QByteArray& raw)
{
    return raw.left(raw.indexOf("\r\n"));
}

QList<QByteArray> HttpTestServer::headerLines(const QByteArray& raw)
{
    const qsizetype first = raw.indexOf("\r\n");
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (first < 0 || end <= first)
        return {};
    QList<QByteArray> lines;
    for (const QByteArray& line : raw.mid(first + 2, end - first - 2).split('\n'))
        lines << line.trimmed();
    return lines;
}

QByteArray HttpTestServer::body(const QByteArray& raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : raw.mid(end + 4);
}

} // namespace zop::test

#include "httptestserver.moc"
