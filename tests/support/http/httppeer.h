#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>
#include <functional>

namespace zop::test {

// Parts of one raw HTTP message, and a reply put together.
namespace rawhttp {
QByteArray requestLine(const QByteArray& raw);
QList<QByteArray> headerLines(const QByteArray& raw); // in order, "Name: value"
QByteArray body(const QByteArray& raw);
QByteArray reply(const QByteArray& version, int code, const QByteArray& reason, const QByteArray& body,
                 const QList<QPair<QByteArray, QByteArray>>& headers = {});
} // namespace rawhttp

// A real HTTP server on a loopback address, on its own thread so that a
// blocking client on the test's thread can talk to it. Every complete
// request goes to the handler (on the peer's thread); its answer is sent
// and the connection closed.
class HttpPeer {
public:
    struct Answer {
        QByteArray raw;   // status line, headers and body, sent as they are
        int delayMs = 0;  // wait this long first
        bool stall = false; // never answer
    };
    using Handler = std::function<Answer(const QByteArray& request)>;

    // Port 0 takes any free port.
    HttpPeer(const QString& address, quint16 port, Handler handler);
    ~HttpPeer();

    bool listening() const { return port_ != 0; }
    quint16 port() const { return port_; }

private:
    QThread thread_;
    class HttpPeerWorker* worker_ = nullptr;
    quint16 port_ = 0;
};

} // namespace zop::test
