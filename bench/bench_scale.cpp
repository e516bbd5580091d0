// Time of one weight read from a Toledo scale simulated on a pseudo-terminal:
// through the driver (request, event loop, frame parser, signal) and, as the
// floor, a bare write of the request and blocking read of the reply on the
// terminal. Medians over repeated reads, and their ratio.
#include "common/scale/scaledriver.h"
#include "support/scale/scalesimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using zop::scale::ScaleDriver;
using zop::test::ScaleSimulator;

namespace {

constexpr int reads = 300;
constexpr int toledo = 2;

double medianUs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1000.0;
}

// Nothing: the reading failed and the figure would mean nothing.
std::optional<std::vector<qint64>> throughDriver()
{
    ScaleSimulator scale(toledo);
    scale.setState(ScaleSimulator::State::Stable, 1.25);
    ScaleDriver driver;
    driver.setPort(scale.portName());
    driver.setModel(toledo);
    driver.activate();
    std::vector<qint64> times;
    QEventLoop loop;
    double weight = 0;
    QObject::connect(&driver, &ScaleDriver::weightRead, &loop, [&](double w) {
        weight = w;
        loop.quit();
    });
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer clock;
        clock.start();
        driver.requestWeight(1000);
        loop.exec();
        times.push_back(clock.nsecsElapsed());
        if (weight != 1.25)
            return std::nullopt;
    }
    return times;
}

std::optional<std::vector<qint64>> bareTerminal()
{
    ScaleSimulator scale(toledo);
    scale.setState(ScaleSimulator::State::Stable, 1.25);
    const int fd = ::open(scale.portName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    std::vector<qint64> times;
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (::write(fd, "\x05", 1) != 1)
            break;
        QByteArray reply;
        while (!reply.endsWith('\x03')) {
            pollfd in{fd, POLLIN, 0};
            char buffer[64];
            if (::poll(&in, 1, 1000) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            reply.append(buffer, n);
        }
        times.push_back(clock.nsecsElapsed());
        if (reply != QByteArray("\x02" "01250\x03"))
            break;
    }
    ::close(fd);
    if (times.size() != reads)
        return std::nullopt;
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto driver = throughDriver();
    const auto bare = bareTerminal();
    if (!driver || !bare) {
        std::printf("a reading failed: no figures\n");
        return 1;
    }
    const double viaDriver = medianUs(*driver);
    const double floor = medianUs(*bare);
    std::printf("one weight read (Toledo, pseudo-terminal), median of %d:\n", reads);
    std::printf("  through the driver: %.1f us\n", viaDriver);
    std::printf("  bare terminal (floor): %.1f us\n", floor);
    std::printf("  ratio: %.2f\n", viaDriver / floor);
    return 0;
}
