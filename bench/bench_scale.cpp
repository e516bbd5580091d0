// Time of one weight read from a Toledo scale simulated on a pseudo-terminal:
// through the driver (request, event loop, frame parser, signal) against its
// floor, a bare write of the request and blocking read of the reply on a
// terminal of the same kind. Both readers stay set up, and each pair makes
// one read of each, in alternating order.
//   bench_scale [reads]
#include "common/scale/scaledriver.h"
#include "pairs.h"
#include "support/scale/scalesimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

using zop::scale::ScaleDriver;
using zop::test::ScaleSimulator;

namespace {

constexpr int toledo = 2;

class ThroughDriver {
public:
    ThroughDriver() : scale_(toledo)
    {
        scale_.setState(ScaleSimulator::State::Stable, 1.25);
        driver_.setPort(scale_.portName());
        driver_.setModel(toledo);
        driver_.activate();
        QObject::connect(&driver_, &ScaleDriver::weightRead, &loop_, [this](double w) {
            weight_ = w;
            loop_.quit();
        });
    }
    double readUs()
    {
        weight_ = 0;
        QElapsedTimer clock;
        clock.start();
        driver_.requestWeight(1000);
        loop_.exec();
        const double us = clock.nsecsElapsed() / 1e3;
        if (weight_ != 1.25)
            throw std::runtime_error("the driver's reading failed");
        return us;
    }

private:
    ScaleSimulator scale_;
    ScaleDriver driver_;
    QEventLoop loop_;
    double weight_ = 0;
};

class BareTerminal {
public:
    BareTerminal() : scale_(toledo)
    {
        scale_.setState(ScaleSimulator::State::Stable, 1.25);
        fd_ = ::open(scale_.portName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd_ < 0)
            throw std::runtime_error("cannot open the terminal");
        termios raw{};
        ::tcgetattr(fd_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(fd_, TCSANOW, &raw);
    }
    ~BareTerminal() { ::close(fd_); }
    double readUs()
    {
        QElapsedTimer clock;
        clock.start();
        if (::write(fd_, "\x05", 1) != 1)
            throw std::runtime_error("the bare write failed");
        QByteArray reply;
        while (!reply.endsWith('\x03')) {
            pollfd in{fd_, POLLIN, 0};
            char buffer[64];
            if (::poll(&in, 1, 1000) <= 0)
                break;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            reply.append(buffer, n);
        }
        const double us = clock.nsecsElapsed() / 1e3;
        if (reply != QByteArray("\x02" "01250\x03"))
            throw std::runtime_error("the bare reading failed");
        return us;
    }

private:
    ScaleSimulator scale_;
    int fd_ = -1;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(1, atoi(argv[1])) : 301;
    try {
        ThroughDriver driver;
        BareTerminal bare;
        driver.readUs(); // the first read of each opens what it needs
        bare.readUs();
        const auto p = zop::bench::pairwise(reads, [&] { return driver.readUs(); }, [&] { return bare.readUs(); });
        zop::bench::printPairs("one weight read (Toledo, pseudo-terminal)", "us", p, 0);
    } catch (const std::exception& e) {
        std::printf("%s: no figures\n", e.what());
        return 1;
    }
    return 0;
}
