#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace zop::test {

// A checkout scale on a pseudo-terminal, on its own thread, so that both an
// asynchronous driver and a blocking client on the test's thread can talk to
// it. It speaks the framing of the model it is made for: a request-reply
// scale answers each request, a streaming scale sends a frame every 20 ms.
// portName() is the terminal's device (/dev/pts/N) for the driver to open.
class ScaleSimulator {
public:
    enum class State {
        Stable,   // the weight given to setState
        Unstable,
        Negative,
        Overload,
        Silent,   // never answers
        Garbage,  // answers bytes that hold no frame
        Flood,    // sends garbage without pause, asked or not
    };

    explicit ScaleSimulator(int model); // throws std::runtime_error when no terminal can be had
    ~ScaleSimulator();
    ScaleSimulator(const ScaleSimulator&) = delete;
    ScaleSimulator& operator=(const ScaleSimulator&) = delete;

    QString portName() const { return portName_; }
    void setState(State state, double kg = 0);
    // Bytes sent before every frame (noise on the line).
    void setNoise(const QByteArray& noise);
    // Sends each frame a byte at a time, 2 ms apart.
    void setTrickle(bool trickle);
    // Closes the terminal: the device disappears, as when unplugged.
    void hangUp();
    int requests() const { return requests_; }

    // The bytes this model sends for a state; the garbage holds no frame of any model.
    QByteArray frame(State state, double kg) const;
    static QByteArray garbage();

private:
    void run();
    void answer();
    void send(const QByteArray& bytes, bool trickle);
    bool streams() const;

    int model_;
    int master_ = -1;
    int slave_ = -1; // held so that the terminal lives before and between its users
    int wake_[2] = {-1, -1};
    QString portName_;
    QByteArray request_;

    mutable std::mutex mutex_;
    State state_ = State::Silent;
    double kg_ = 0;
    QByteArray noise_;
    bool trickle_ = false;

    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace zop::test
