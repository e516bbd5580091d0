#include "connectprobes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zop {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto stopCheck = std::chrono::milliseconds(20);

struct Running {
    ConnectProbe probe;
    int fd;
    Clock::time_point deadline;
};

// A connect that did not end at once is left running; one that did is
// reported through `done`.
void start(const ConnectProbe& p, std::vector<Running>& running, std::deque<std::pair<ConnectProbe, bool>>& done)
{
    bool isIpv4 = false;
    const quint32 ipv4 = p.address.toIPv4Address(&isIpv4);
    const int fd = isIpv4 ? ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
    if (fd < 0) {
        done.emplace_back(p, false);
        return;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(p.port);
    a.sin_addr.s_addr = htonl(ipv4);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
        ::close(fd);
        done.emplace_back(p, true);
        return;
    }
    if (errno != EINPROGRESS) {
        ::close(fd);
        done.emplace_back(p, false);
        return;
    }
    running.push_back({p, fd, Clock::now() + std::chrono::milliseconds(p.timeoutMs)});
}

} // namespace

void runConnectProbes(std::vector<ConnectProbe> probes, const std::atomic<bool>& stop, const ProbeEnded& ended)
{
    std::vector<Running> running;
    std::deque<std::pair<ConnectProbe, bool>> done;
    for (const ConnectProbe& p : probes)
        start(p, running, done);
    std::vector<pollfd> polls;
    while (!stop) {
        while (!done.empty()) {
            const auto [probe, connected] = done.front();
            done.pop_front();
            for (const ConnectProbe& next : ended(probe, connected))
                start(next, running, done);
        }
        if (running.empty())
            break;
        Clock::time_point wake = Clock::now() + stopCheck;
        polls.clear();
        for (const Running& r : running) {
            polls.push_back({r.fd, POLLOUT, 0});
            wake = std::min(wake, r.deadline);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
        ::poll(polls.data(), polls.size(), int(std::max<long long>(0, wait)));
        const Clock::time_point now = Clock::now();
        std::vector<Running> still;
        still.reserve(running.size());
        for (std::size_t i = 0; i < running.size(); ++i) {
            const Running& r = running[i];
            if (polls[i].revents) {
                int error = 0;
                socklen_t length = sizeof error;
                const bool connected = ::getsockopt(r.fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                ::close(r.fd);
                done.emplace_back(r.probe, connected);
            } else if (now >= r.deadline) {
                ::close(r.fd);
                done.emplace_back(r.probe, false);
            } else {
                still.push_back(r);
            }
        }
        running.swap(still);
    }
    for (const Running& r : running)
        ::close(r.fd);
}

} // namespace zop
