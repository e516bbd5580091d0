#include "framing.h"

#include <utility>

namespace zop::scale {

FrameReader::FrameReader(Framing framing) : framing_(std::move(framing)) {}

void FrameReader::feed(QByteArrayView bytes)
{
    buffer_.append(bytes);
}

void FrameReader::clear()
{
    buffer_.clear();
    skipping_ = false;
}

qsizetype FrameReader::indexOfAny(const QByteArray& set, qsizetype from, qsizetype to) const
{
    for (qsizetype i = from; i < to; ++i)
        if (set.contains(buffer_.at(i)))
            return i;
    return -1;
}

bool FrameReader::dropToStart()
{
    const qsizetype start = indexOfAny(framing_.starts, 0, buffer_.size());
    if (start < 0) {
        buffer_.clear();
        return false;
    }
    buffer_.remove(0, start);
    return true;
}

std::optional<Frame> FrameReader::next()
{
    if (framing_.starts.isEmpty())
        return nextRunning();
    return framing_.fixedLength > 0 ? nextFixed() : nextOpened();
}

// Frames between an opening and a closing byte. An opening byte seen before
// the closing one means the earlier frame was cut short: start over there.
std::optional<Frame> FrameReader::nextOpened()
{
    for (;;) {
        if (!dropToStart())
            return std::nullopt;
        const qsizetype limit = std::min<qsizetype>(buffer_.size(), framing_.maxBody + 2);
        const qsizetype stop = indexOfAny(framing_.starts + framing_.ends, 1, limit);
        if (stop < 0) {
            if (buffer_.size() - 1 <= framing_.maxBody)
                return std::nullopt; // the frame may still come
            buffer_.remove(0, 1);    // too long to be a frame
            continue;
        }
        if (framing_.starts.contains(buffer_.at(stop)) && !framing_.ends.contains(buffer_.at(stop))) {
            buffer_.remove(0, stop);
            continue;
        }
        Frame frame;
        frame.raw = buffer_.left(stop + 1);
        const qsizetype from = framing_.keepStart ? 0 : 1;
        const qsizetype to = framing_.keepEnd ? stop + 1 : stop;
        frame.body = buffer_.mid(from, to - from);
        buffer_.remove(0, stop + 1);
        return frame;
    }
}

// Frames of a fixed length after their opening byte.
std::optional<Frame> FrameReader::nextFixed()
{
    for (;;) {
        if (!dropToStart())
            return std::nullopt;
        const qsizetype length = 1 + framing_.fixedLength;
        const qsizetype restart = indexOfAny(framing_.starts, 1, std::min(buffer_.size(), length));
        if (restart > 0) {
            buffer_.remove(0, restart);
            continue;
        }
        if (buffer_.size() < length)
            return std::nullopt;
        Frame frame;
        frame.raw = buffer_.left(length);
        frame.body = framing_.keepStart ? frame.raw : frame.raw.mid(1);
        buffer_.remove(0, length);
        return frame;
    }
}

// Frames with no opening byte run from one closing byte to the next. A run
// longer than any frame is dropped, and so is the rest of it when it ends.
std::optional<Frame> FrameReader::nextRunning()
{
    for (;;) {
        if (skipping_) {
            const qsizetype end = indexOfAny(framing_.ends, 0, buffer_.size());
            if (end < 0) {
                buffer_.clear();
                return std::nullopt;
            }
            buffer_.remove(0, end + 1);
            skipping_ = false;
        }
        const qsizetype end = indexOfAny(framing_.ends, 0, buffer_.size());
        if (end < 0) {
            if (buffer_.size() > framing_.maxBody) {
                buffer_.clear();
                skipping_ = true;
            }
            return std::nullopt;
        }
        Frame frame;
        frame.raw = buffer_.left(end + 1);
        frame.body = framing_.keepEnd ? frame.raw : buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (end == 0 && !framing_.keepEnd)
            continue; // the second byte of a CR LF pair
        if (end > framing_.maxBody)
            continue;
        return frame;
    }
}

} // namespace zop::scale
