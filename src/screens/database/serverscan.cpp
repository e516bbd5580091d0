/*
 * Finds hosts that accept connections on two ports, then looks up their names. In scanServers one
 * worker thread runs the probes and settles each host in a shared ScanState, while the calling
 * thread polls that state and asks keepGoing whether to continue. serverNames instead starts one
 * detached thread per address and counts the finished ones under a mutex. In both, keepGoing runs
 * on the calling thread with no lock held, and a stop gives nullopt.
 */
#include "serverscan.h"

#include "common/network.h"
#include "common/network/connectprobes.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <memory>
#include <mutex>
#include <vector>

namespace zop {

namespace {

constexpr int firstHost = firstScannedHost;
constexpr int lastHost = lastScannedHost;
// 255 - 2 + 1 gives 254 slots: index 0 is host 2 and index 253 is host 255.
constexpr int hostCount = lastHost - firstHost + 1;
// The longest wait between two calls of keepGoing, and so about how late a cancel is noticed.
constexpr auto pollStep = std::chrono::milliseconds(25);

// Pending must stay 0, because the outcome vector starts with zeroed values.
enum Outcome : int { Pending, Silent, Answered };

// What the worker and the waiting thread share.
struct ScanState {
    std::vector<std::atomic<int>> outcome = std::vector<std::atomic<int>>(hostCount);
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::condition_variable changed;
    int settled = 0; // under mutex

    // The first outcome of a host wins. A second call for the same index returns before counting,
    // so settled reaches hostCount exactly once.
    void settle(int index, Outcome o)
    {
        int expected = Pending;
        if (!outcome[size_t(index)].compare_exchange_strong(expected, o))
            return;
        // The waiting thread shows progress at its own pace; waking it for
        // each of 254 answers cost more than the probes themselves.
        std::lock_guard lock(mutex);
        if (++settled == hostCount)
            changed.notify_all();
    }
};

} // namespace

std::optional<QStringList> scanServers(const QString& prefix, const std::function<bool(int)>& keepGoing,
                                       const ServerPorts& ports)
{
    // Checks only the shape: "999.1.1." passes, but then no address can be made from it and each
    // host settles as Silent.
    static const QRegularExpression networkPrefix(QStringLiteral("^(\\d{1,3}\\.){3}$"));
    auto state = std::make_shared<ScanState>();
    const bool probing = networkPrefix.match(prefix).hasMatch();

    std::unique_ptr<QThread> worker;
    if (probing) {
        // Plain sockets and one poll on a thread of its own: hundreds of
        // sockets of an event loop cost many times what the probes wait.
        worker.reset(QThread::create([prefix, ports, state] {
            std::vector<ConnectProbe> first;
            for (int i = 0; i < hostCount; ++i) {
                QHostAddress address;
                if (!address.setAddress(prefix + QString::number(firstHost + i))
                    || address.protocol() != QAbstractSocket::IPv4Protocol) {
                    // Settled at once, since a host without a probe would otherwise stay Pending
                    // and the wait would not end.
                    state->settle(i, Silent);
                    continue;
                }
                first.push_back({address, quint16(ports.first), ports.firstTimeoutMs, i, 0});
            }
            runConnectProbes(std::move(first), state->stop,
                             [&](const ConnectProbe& p, bool connected) -> std::vector<ConnectProbe> {
                                 // A first answer starts a probe of the second port and leaves the
                                 // host Pending. Host 10, for example, has tag 8: connected on
                                 // 12004, it is tried on 12005 as stage 1, and only that result
                                 // settles it.
                                 if (connected && p.stage == 0)
                                     return {{p.address, quint16(ports.second), ports.secondTimeoutMs, p.tag, 1}};
                                 state->settle(p.tag, connected ? Answered : Silent);
                                 return {};
                             });
        }));
        worker->start();
    }

    bool cancelled = false;
    for (;;) {
        // Starts at 256, one past the last host; if it is still there after the search, nothing is
        // pending and the loop ends.
        int lowest = lastHost + 1;
        for (int i = 0; i < hostCount && probing; ++i)
            if (state->outcome[size_t(i)] == Pending) {
                lowest = firstHost + i;
                break;
            }
        if (!probing || lowest > lastHost)
            break;
        if (!keepGoing(lowest)) {
            cancelled = true;
            break;
        }
        std::unique_lock lock(state->mutex);
        state->changed.wait_for(lock, pollStep, [&] { return state->settled == hostCount; });
    }
    // Set on every way out, so a cancelled worker is told to end. The wait must follow, because
    // destroying a QThread that is still running aborts the program.
    state->stop = true;
    if (worker)
        worker->wait();
    if (cancelled)
        return std::nullopt;

    QStringList found;
    for (int i = 0; i < hostCount && probing; ++i)
        if (state->outcome[size_t(i)] == Answered)
            found << prefix + QString::number(firstHost + i);
    return found;
}

std::optional<QStringList> serverNames(const QStringList& addresses, const std::function<bool()>& keepGoing,
                                       int timeoutMs)
{
    struct Lookups {
        std::mutex mutex;
        std::condition_variable changed;
        QStringList names;
        int done = 0;
    };
    // Each thread holds a share, so lookups that outlast a cancel still write into live memory.
    auto shared = std::make_shared<Lookups>();
    // Sized before the threads start: each one fills its own slot, and the names keep the order of
    // the addresses.
    shared->names.resize(addresses.size());
    // Detached, so that a cancel does not wait for them; each ends by its time-out.
    for (int i = 0; i < addresses.size(); ++i)
        std::thread([shared, i, address = addresses[i], timeoutMs] {
            // Looked up before the lock is taken; under the lock the lookups would run one after
            // another.
            QString name = nomehost(address, timeoutMs);
            std::lock_guard lock(shared->mutex);
            shared->names[i] = std::move(name);
            ++shared->done;
            shared->changed.notify_all();
        }).detach();

    std::unique_lock lock(shared->mutex);
    // With no addresses the loop is skipped and the result is an empty list, not nullopt.
    while (shared->done < addresses.size()) {
        // Released during the callback, which may take a while, so that finished lookups can store
        // their names meanwhile.
        lock.unlock();
        if (!keepGoing())
            return std::nullopt;
        lock.lock();
        shared->changed.wait_for(lock, pollStep, [&] { return shared->done == addresses.size(); });
    }
    QStringList names = shared->names;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isEmpty())
            names[i] = addresses[i]; // without a reverse name the address itself reaches the server
    return names;
}

} // namespace zop
