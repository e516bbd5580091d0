#pragma once

#include <QByteArray>

namespace zop::scale {

// Weights below zero that stand for a reply without a usable weight. A
// caller that only needs "no weight" tests for a value below zero.
namespace weight {
inline constexpr double unstable = -1.0; // the scale is still settling
inline constexpr double negative = -2.0; // below zero (plate lifted, tare)
inline constexpr double overload = -3.0; // above the scale's capacity
inline constexpr double invalid = -4.0;  // bytes came, but no usable reply among them
inline constexpr double noReply = -5.0;  // nothing came in time, or the port was lost
} // namespace weight

// One reply taken from the byte stream: the weight in kilograms (or a code
// above) and the frame's bytes as they came.
struct Reading {
    double weight;
    QByteArray frame;
};

} // namespace zop::scale
