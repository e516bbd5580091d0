// Connection probes over loopback: a listening port connects, a closed one
// is refused, a host whose queue is full stays silent until its time-out;
// a probe's follow-up starts as it ends, and a stop ends the run.
#include "common/network/connectprobes.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace zop;

namespace {

const QHostAddress loopback(QStringLiteral("127.0.0.1"));

// A port that takes no connection: its one queue place is taken by a
// connection nobody accepts, so a new attempt gets no answer at all.
class SilentPort {
public:
    SilentPort()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort()
    {
        ::close(filler_);
        ::close(listener_);
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    quint16 port_ = 0;
};

quint16 closedPort()
{
    QTcpServer s;
    s.listen(loopback, 0);
    return s.serverPort(); // closed again when s goes
}

} // namespace

class TstConnectProbes : public QObject {
    Q_OBJECT

private slots:
    void eachProbeEndsAsItsPeerAnswers()
    {
        QTcpServer first, second;
        QVERIFY(first.listen(loopback, 0) && second.listen(loopback, 0));
        SilentPort silent;
        QVERIFY(silent.port() != 0);
        const quint16 closed = closedPort();

        QStringList ended;
        std::atomic<bool> stop = false;
        runConnectProbes({{loopback, silent.port(), 1500, 1, 0},
                          {loopback, first.serverPort(), 5000, 2, 0},
                          {loopback, closed, 5000, 3, 0}},
                         stop, [&](const ConnectProbe& p, bool connected) -> std::vector<ConnectProbe> {
                             ended << QStringLiteral("%1.%2 %3").arg(p.tag).arg(p.stage).arg(connected);
                             if (connected && p.stage == 0)
                                 return {{loopback, second.serverPort(), 5000, p.tag, 1}};
                             return {};
                         });
        // The silent one ends last, by its time-out; the others at once.
        QCOMPARE(ended.size(), 4);
        QCOMPARE(ended.last(), QStringLiteral("1.0 0"));
        ended.sort();
        QCOMPARE(ended, QStringList({"1.0 0", "2.0 1", "2.1 1", "3.0 0"}));
    }

    void aStopEndsTheRun()
    {
        SilentPort silent;
        QVERIFY(silent.port() != 0);
        std::atomic<bool> stop = false;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop = true;
        });
        QElapsedTimer clock;
        clock.start();
        int reported = 0;
        runConnectProbes({{loopback, silent.port(), 60000, 1, 0}}, stop,
                         [&](const ConnectProbe&, bool) -> std::vector<ConnectProbe> {
                             ++reported;
                             return {};
                         });
        stopper.join();
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(reported, 0);
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstConnectProbes)
#include "tst_connectprobes.moc"
