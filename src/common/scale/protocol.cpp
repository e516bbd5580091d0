#include "protocol.h"

#include <utility>

namespace zop::scale {

ReplyReader::ReplyReader(std::shared_ptr<const ScaleProtocol> protocol)
    : protocol_(std::move(protocol)), frames_(protocol_->framing())
{
}

std::optional<Reading> ReplyReader::feed(QByteArrayView bytes)
{
    sawBytes_ = sawBytes_ || !bytes.isEmpty();
    for (qsizetype at = 0; at < bytes.size(); at += slice) {
        frames_.feed(bytes.sliced(at, std::min(slice, bytes.size() - at)));
        if (auto reading = take())
            return reading;
    }
    return std::nullopt;
}

std::optional<Reading> ReplyReader::take()
{
    while (auto frame = frames_.next())
        if (auto weight = protocol_->decode(frame->body))
            return Reading{*weight, frame->raw};
    return std::nullopt;
}

void ReplyReader::clear()
{
    frames_.clear();
    sawBytes_ = false;
}

} // namespace zop::scale
