#pragma once

#include "framing.h"
#include "weight.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace zop::scale {

// What one scale family speaks: the bytes that ask for a weight, how its
// frames are cut, and what a frame's body means. Pure: no port, no time.
class ScaleProtocol {
public:
    virtual ~ScaleProtocol() = default;

    // Bytes that ask for one weight; empty for a scale that sends frames by itself.
    virtual QByteArray request() const = 0;
    virtual Framing framing() const = 0;
    // The weight in kilograms (or a code of weight.h) in one frame's body;
    // nothing when the body is not a reply of this scale (garbage).
    virtual std::optional<double> decode(const QByteArray& body) const = 0;
};

// Turns the bytes of one reading into its reply: frames that are not a reply
// of the scale are skipped, and the bytes are taken in slices so that a
// flooding port never makes the buffer grow beyond one slice and one frame.
class ReplyReader {
public:
    static constexpr qsizetype slice = 512;

    explicit ReplyReader(std::shared_ptr<const ScaleProtocol> protocol);

    // The first reply that these bytes complete, if any.
    std::optional<Reading> feed(QByteArrayView bytes);
    void clear();
    qsizetype buffered() const { return frames_.buffered(); }
    // Whether any byte came since the last clear (a time-out then means a
    // garbled reply rather than a silent scale).
    bool sawBytes() const { return sawBytes_; }

private:
    std::optional<Reading> take();

    std::shared_ptr<const ScaleProtocol> protocol_;
    FrameReader frames_;
    bool sawBytes_ = false;
};

} // namespace zop::scale
