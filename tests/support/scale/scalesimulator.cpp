#include "scalesimulator.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace zop::test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto streamPeriod = std::chrono::milliseconds(20);

enum class Family { FiveDigits, Urano, Magna, Digitron, Signed, Saturno, Streaming, Magellan };

// Model list positions, as on the settings screen.
Family familyOf(int model)
{
    switch (model) {
    case 5:
    case 10:
        return Family::Urano;
    case 6:
    case 15:
    case 17:
        return Family::Streaming;
    case 7:
        return Family::Magna;
    case 8:
        return Family::Digitron;
    case 9:
        return Family::Magellan;
    case 12:
    case 13:
        return Family::Signed;
    case 14:
        return Family::Saturno;
    default: // Filizola, the Toledos, Lider, Generica
        return Family::FiveDigits;
    }
}

QByteArray printed(const char* format, double value)
{
    return QString::asprintf(format, value).toLatin1();
}

QByteArray stx(const QByteArray& body, const char* end)
{
    return '\x02' + body + end;
}

QByteArray fill(char letter, int count)
{
    return QByteArray(count, letter);
}

void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            if (::poll(&out, 1, 200) <= 0)
                return; // nobody reads: drop the rest, as a real line would
        } else {
            return;
        }
    }
}

} // namespace

ScaleSimulator::ScaleSimulator(int model) : model_(model)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0
        || ::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal");
    portName_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0)
        throw std::runtime_error("cannot open the pseudo-terminal's device");
    ::cfmakeraw(&raw); // no echo: what the scale sends never comes back to it
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (::pipe(wake_) != 0)
        throw std::runtime_error("no pipe");

    switch (familyOf(model)) {
    case Family::Magna:
        request_ = "P";
        break;
    case Family::Magellan:
        request_ = "W";
        break;
    case Family::Streaming:
        break;
    default:
        request_ = "\x05";
    }
    thread_ = std::thread([this] { run(); });
}

ScaleSimulator::~ScaleSimulator()
{
    hangUp();
}

void ScaleSimulator::hangUp()
{
    if (thread_.joinable()) {
        stop_ = true;
        const char c = 0;
        (void)::write(wake_[1], &c, 1);
        thread_.join();
    }
    for (int* fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void ScaleSimulator::setState(State state, double kg)
{
    {
        std::lock_guard lock(mutex_);
        state_ = state;
        kg_ = kg;
    }
    const char c = 0;
    (void)::write(wake_[1], &c, 1); // a flood starts at once
}

void ScaleSimulator::setNoise(const QByteArray& noise)
{
    std::lock_guard lock(mutex_);
    noise_ = noise;
}

void ScaleSimulator::setTrickle(bool trickle)
{
    std::lock_guard lock(mutex_);
    trickle_ = trickle;
}

bool ScaleSimulator::streams() const
{
    return request_.isEmpty();
}

QByteArray ScaleSimulator::garbage()
{
    // No STX, ETX, CR, LF, sign, digit, "E" or "O": no family can find a frame in it.
    return QByteArray("\x81\xfe#@!zqk~\x7f?xy", 13);
}

QByteArray ScaleSimulator::frame(State state, double kg) const
{
    const Family family = familyOf(model_);
    const bool stable = state == State::Stable;
    switch (family) {
    case Family::FiveDigits:
        return stx(stable                      ? QByteArray::number(qRound(kg * 1000)).rightJustified(5, '0')
                   : state == State::Unstable ? fill('I', 5)
                   : state == State::Negative ? fill('N', 5)
                                              : fill('S', 5),
                   "\x03");
    case Family::Urano:
        return stable                      ? "PESO: " + printed("%.3f", kg).replace('.', ',') + "kg\r\n"
               : state == State::Negative ? QByteArray("PESO: -0,250kg\r\n")
               : state == State::Unstable ? QByteArray("PESO: INSTAVEL\r\n")
                                          : QByteArray("PESO: SOBRECARGA\r\n");
    case Family::Magna:
        return stable                      ? printed("%7.3f kg\r\n", kg)
               : state == State::Negative ? QByteArray(" -0.250 kg\r\n")
               : state == State::Unstable ? QByteArray("IIIIII\r\n")
                                          : QByteArray("SSSSSS\r\n");
    case Family::Digitron:
        return stx(stable                      ? QByteArray::number(qRound(kg * 100)).rightJustified(6, '0')
                   : state == State::Unstable ? fill('I', 6)
                   : state == State::Negative ? fill('N', 6)
                                              : fill('S', 6),
                   "\x03");
    case Family::Signed:
        return (stable                      ? '+' + printed("%07.3f", kg)
                : state == State::Negative ? QByteArray("-000.250")
                : state == State::Unstable ? '+' + fill('I', 7)
                                           : '+' + fill('S', 7))
               + "\r\n";
    case Family::Saturno:
        return (stable                      ? printed("%07.3fE", kg)
                : state == State::Unstable ? printed("%07.3fO", kg)
                : state == State::Negative ? QByteArray("-00.250E")
                                           : fill('S', 7) + 'E')
               + "\r\n";
    case Family::Streaming:
        return stx(stable                      ? printed("%06.3f", kg)
                   : state == State::Unstable ? fill('I', 6)
                   : state == State::Negative ? QByteArray("-0.250")
                                              : fill('S', 6),
                   "\r");
    case Family::Magellan:
        return stx(stable                      ? printed("%06.3f", kg)
                   : state == State::Unstable ? QByteArray("?A")
                   : state == State::Negative ? QByteArray("?C")
                                              : QByteArray("?B"),
                   "\r");
    }
    return {};
}

void ScaleSimulator::send(const QByteArray& bytes, bool trickle)
{
    if (!trickle) {
        writeAll(master_, bytes);
        return;
    }
    for (char c : bytes) {
        if (stop_)
            return;
        writeAll(master_, QByteArray(1, c));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ScaleSimulator::answer()
{
    State state;
    double kg;
    QByteArray noise;
    bool trickle;
    {
        std::lock_guard lock(mutex_);
        state = state_;
        kg = kg_;
        noise = noise_;
        trickle = trickle_;
    }
    switch (state) {
    case State::Silent:
    case State::Flood: // busy flooding anyway
        return;
    case State::Garbage:
        send(noise + garbage(), trickle);
        return;
    default:
        send(noise + frame(state, kg), trickle);
    }
}

void ScaleSimulator::run()
{
    QByteArray input;
    auto nextFrame = Clock::now();
    while (!stop_) {
        bool flooding;
        {
            std::lock_guard lock(mutex_);
            flooding = state_ == State::Flood;
        }
        int timeout = -1;
        if (flooding)
            timeout = 0;
        else if (streams())
            timeout = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - Clock::now()).count()));
        pollfd fds[2] = {{master_, short(POLLIN | (flooding ? POLLOUT : 0)), 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, flooding ? 50 : timeout) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            (void)::read(wake_[0], drain, sizeof drain);
            continue;
        }
        if (fds[0].revents & POLLIN) {
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0 && !streams()) {
                input.append(buffer, n);
                qsizetype at;
                while ((at = input.indexOf(request_)) >= 0) {
                    input.remove(0, at + request_.size());
                    ++requests_;
                    answer();
                }
                input = input.right(request_.size() - 1); // a request cut in two
            }
        }
        if (flooding && (fds[0].revents & POLLOUT)) {
            const QByteArray chunk = garbage().repeated(256);
            (void)::write(master_, chunk.constData(), static_cast<size_t>(chunk.size()));
        }
        if (streams() && !flooding && Clock::now() >= nextFrame) {
            nextFrame = Clock::now() + streamPeriod;
            answer();
        }
    }
}

} // namespace zop::test
