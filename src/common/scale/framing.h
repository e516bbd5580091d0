#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace zop::scale {

// How a scale family cuts its frames out of the byte stream.
struct Framing {
    QByteArray starts;      // bytes that open a frame; empty: a frame runs from the end of the last one
    QByteArray ends;        // bytes that close a frame; empty with a fixed length
    int fixedLength = 0;    // bytes after the opening one, for frames without a closing byte
    int maxBody = 32;       // a longer body cannot be a frame and is dropped as garbage
    bool keepStart = false; // the opening byte belongs to the body (a sign)
    bool keepEnd = false;   // the closing byte belongs to the body (a stability letter)
};

struct Frame {
    QByteArray body;
    QByteArray raw; // the frame with its opening and closing bytes
};

// Finds complete frames in the bytes fed to it. Bytes that cannot belong to
// a frame are dropped, so garbage and a flood never make it grow: between
// calls it holds at most one unfinished frame.
class FrameReader {
public:
    explicit FrameReader(Framing framing);

    void feed(QByteArrayView bytes);
    // The next complete frame, or nothing until more bytes come.
    std::optional<Frame> next();
    void clear();
    qsizetype buffered() const { return buffer_.size(); }

private:
    std::optional<Frame> nextOpened();
    std::optional<Frame> nextFixed();
    std::optional<Frame> nextRunning();
    bool dropToStart(); // false when no frame opens in the buffer (then emptied)
    qsizetype indexOfAny(const QByteArray& set, qsizetype from, qsizetype to) const;

    Framing framing_;
    QByteArray buffer_;
    bool skipping_ = false; // inside an overlong run: drop up to the next closing byte
};

} // namespace zop::scale
