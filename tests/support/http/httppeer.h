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
        // After raw, `repeat` is sent again and again, one every
        // repeatEveryMs (0: as fast as the client reads), until the client
        // goes away or, when repeatTimes >= 0, that many were sent and the
        // connection is closed (so a client without bounds fails soon
        // rather than hanging its test).
        QByteArray repeat = {};
        int repeatEveryMs = 0;
        int repeatTimes = -1;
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

// Peers that never finish an answer, for clients that must end on their own.
namespace endless {
// A 200 announcing a small body that comes one byte every everyMs.
HttpPeer::Answer drip(int everyMs, int times = -1);
// "HTTP/1.1 100 Continue" and a blank line every everyMs, and nothing else.
HttpPeer::Answer continueFlood(int everyMs, int times = -1);
// A 200 without a length whose body never ends, sent as fast as it is read
// in pieces of 64 KiB.
HttpPeer::Answer body(int times = -1);
} // namespace endless

} // namespace zop::test
