#include "families.h"

#include "weighttext.h"

#include <utility>

namespace zop::scale {

namespace {

const QByteArray enq("\x05", 1);
const QByteArray stx("\x02", 1);
const QByteArray etx("\x03", 1);

Framing cut(QByteArray starts, QByteArray ends, int maxBody)
{
    Framing f;
    f.starts = std::move(starts);
    f.ends = std::move(ends);
    f.maxBody = maxBody;
    return f;
}

Framing opened(const QByteArray& ends, int maxBody)
{
    return cut(stx, ends, maxBody);
}

Framing lines(const QByteArray& ends, int maxBody)
{
    return cut({}, ends, maxBody);
}

// The sign opens the frame and belongs to the weight.
Framing signedFixed()
{
    Framing f = cut("+-", {}, 7);
    f.keepStart = true;
    f.fixedLength = 7;
    return f;
}

// The stability letter closes the frame and belongs to the reply.
Framing flagged()
{
    Framing f = cut({}, "EO", 32);
    f.keepEnd = true;
    return f;
}

// A text line's weight or status letters. A line with neither is taken for
// noise on the line: skipped, not a reply.
std::optional<double> lineWeight(const QByteArray& body, int impliedDecimals)
{
    const QByteArray line = text::trimmed(body);
    if (auto status = text::statusFill(line))
        return status;
    return text::numberInText(line, impliedDecimals);
}

// What follows the last line break: noise before a line break is not part
// of the frame that ends after it.
QByteArray afterLastBreak(const QByteArray& bytes)
{
    qsizetype i = bytes.size();
    while (i > 0 && static_cast<unsigned char>(bytes.at(i - 1)) >= ' ')
        --i;
    return bytes.mid(i);
}

} // namespace

FamilyProtocol::FamilyProtocol(QByteArray request, Framing framing)
    : request_(std::move(request)), framing_(std::move(framing))
{
}

FilizolaProtocol::FilizolaProtocol() : FamilyProtocol(enq, opened(etx, 5)) {}

std::optional<double> FilizolaProtocol::decode(const QByteArray& body) const
{
    if (body.size() != 5)
        return std::nullopt;
    return text::field(body, 3);
}

ToledoProtocol::ToledoProtocol() : FamilyProtocol(enq, opened(etx + "\r", 6)) {}

std::optional<double> ToledoProtocol::decode(const QByteArray& body) const
{
    if (body.size() < 5)
        return std::nullopt;
    return text::field(body, 3);
}

UranoProtocol::UranoProtocol() : FamilyProtocol(enq, lines("\r\n" + etx, 40)) {}

std::optional<double> UranoProtocol::decode(const QByteArray& body) const
{
    // The text carries its decimal comma; a bare number is whole kilograms.
    if (auto weight = lineWeight(body, 0))
        return weight;
    return body.toUpper().contains("PESO") ? std::optional(weight::invalid) : std::nullopt;
}

MagnaProtocol::MagnaProtocol() : FamilyProtocol("P", lines("\n", 32)) {}

std::optional<double> MagnaProtocol::decode(const QByteArray& body) const
{
    return lineWeight(body, 0);
}

DigitronProtocol::DigitronProtocol() : FamilyProtocol(enq, opened(etx + "\r", 8)) {}

std::optional<double> DigitronProtocol::decode(const QByteArray& body) const
{
    const QByteArray field = text::trimmed(body);
    if (field.size() < 3)
        return std::nullopt;
    return text::field(field, 2);
}

RinnertProtocol::RinnertProtocol() : FamilyProtocol(enq, signedFixed()) {}

std::optional<double> RinnertProtocol::decode(const QByteArray& body) const
{
    if (auto status = text::statusFill(body.mid(1)))
        return status;
    return text::number(body, 3);
}

SaturnoProtocol::SaturnoProtocol() : FamilyProtocol(enq, flagged()) {}

std::optional<double> SaturnoProtocol::decode(const QByteArray& body) const
{
    const auto value = text::field(text::trimmed(afterLastBreak(body.chopped(1))), 3);
    if (!value || *value < 0)
        return value;
    return body.endsWith('O') ? weight::unstable : *value;
}

StreamingProtocol::StreamingProtocol() : FamilyProtocol({}, opened("\r", 8)) {}

std::optional<double> StreamingProtocol::decode(const QByteArray& body) const
{
    const QByteArray field = text::trimmed(body);
    if (field.size() < 3)
        return std::nullopt;
    return text::field(field, 3);
}

MagellanProtocol::MagellanProtocol() : FamilyProtocol("W", opened("\r", 8)) {}

std::optional<double> MagellanProtocol::decode(const QByteArray& body) const
{
    if (body.size() == 2 && body.at(0) == '?') {
        switch (body.at(1)) {
        case 'A':
            return weight::unstable; // in motion
        case 'B':
            return weight::overload; // out of range
        case 'C':
            return weight::negative; // under zero
        default:
            return weight::invalid; // outside zero capture and the like
        }
    }
    return text::number(body, 3);
}

GenericEnqProtocol::GenericEnqProtocol() : FamilyProtocol(enq, lines(etx + "\r\n", 24)) {}

std::optional<double> GenericEnqProtocol::decode(const QByteArray& body) const
{
    return lineWeight(body, 3);
}

} // namespace zop::scale
