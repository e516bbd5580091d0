#include "httppeer.h"

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zop::test {

class HttpPeerWorker : public QObject {
    Q_OBJECT
public:
    explicit HttpPeerWorker(HttpPeer::Handler handler) : handler_(std::move(handler)) {}

    Q_INVOKABLE quint16 start(const QString& address, quint16 port)
    {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &HttpPeerWorker::accept);
        return server_->listen(QHostAddress(address), port) ? server_->serverPort() : quint16(0);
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
            connect(s, &QObject::destroyed, this, [this, s] { pending_.remove(s); });
        }
    }

    // Answers once the headers and the body that Content-Length announces are in.
    void read(QTcpSocket* s)
    {
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : rawhttp::headerLines(buffer))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        const QByteArray raw = buffer.left(end + 4 + length);
        pending_.remove(s);
        const HttpPeer::Answer answer = handler_(raw);
        if (answer.stall)
            return;
        QPointer<QTcpSocket> socket(s);
        QTimer::singleShot(answer.delayMs, this, [socket, answer] {
            if (!socket)
                return;
            socket->write(answer.raw);
            if (answer.repeat.isEmpty())
                socket->disconnectFromHost();
            else
                repeat(socket, answer);
        });
    }

    // The timer belongs to the socket and ends with it.
    static void repeat(QTcpSocket* socket, const HttpPeer::Answer& answer)
    {
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket, timer, piece = answer.repeat, left = answer.repeatTimes]() mutable {
            if (left == 0) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            // Only as fast as the client takes it, so the peer's memory stays small.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * piece.size()) {
                socket->write(piece);
                if (left > 0)
                    --left;
            }
        });
        timer->start(answer.repeatEveryMs);
    }

    HttpPeer::Handler handler_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> pending_;
};

HttpPeer::HttpPeer(const QString& address, quint16 port, Handler handler)
{
    thread_.setObjectName(QStringLiteral("HttpPeer"));
    thread_.start();
    worker_ = new HttpPeerWorker(std::move(handler));
    worker_->moveToThread(&thread_);
    QMetaObject::invokeMethod(worker_, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, port_),
                              Q_ARG(QString, address), Q_ARG(quint16, port));
}

HttpPeer::~HttpPeer()
{
    QMetaObject::invokeMethod(worker_, "stop", Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

namespace rawhttp {

QByteArray requestLine(const QByteArray& raw)
{
    return raw.left(raw.indexOf("\r\n"));
}

QList<QByteArray> headerLines(const QByteArray& raw)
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

QByteArray body(const QByteArray& raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : raw.mid(end + 4);
}

QByteArray reply(const QByteArray& version, int code, const QByteArray& reason, const QByteArray& body,
                 const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QByteArray raw = version + ' ' + QByteArray::number(code) + ' ' + reason + "\r\n";
    for (const auto& [name, value] : headers)
        raw += name + ": " + value + "\r\n";
    return raw + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace rawhttp

namespace endless {

HttpPeer::Answer drip(int everyMs, int times)
{
    HttpPeer::Answer a;
    a.repeatTimes = times;
    a.raw = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<";
    a.repeat = "z";
    a.repeatEveryMs = everyMs;
    return a;
}

HttpPeer::Answer continueFlood(int everyMs, int times)
{
    HttpPeer::Answer a;
    a.repeatTimes = times;
    a.repeat = "HTTP/1.1 100 Continue\r\n\r\n";
    a.repeatEveryMs = everyMs;
    return a;
}

HttpPeer::Answer body(int times)
{
    HttpPeer::Answer a;
    a.repeatTimes = times;
    a.raw = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<zop><resp><status>OK</status><texto>";
    a.repeat = QByteArray(64 * 1024, 'z');
    return a;
}

} // namespace endless

} // namespace zop::test

#include "httppeer.moc"
