#pragma once

#include <QByteArray>
#include <optional>

// How scales write a weight in their frames. Each function gives the weight
// in kilograms or a code of weight.h, and nothing when the bytes hold no
// weight at all.
namespace zop::scale::text {

// Drops spaces and control bytes (STX, CR, LF...) at both ends.
QByteArray trimmed(const QByteArray& bytes);

// A field filled with one status letter: I unstable, N negative, S overload
// ("IIIII", the convention of Brazilian checkout scales).
std::optional<double> statusFill(const QByteArray& field);

// A whole field holding a number: an optional sign (spaces may follow it),
// digits and at most one '.' or ','. Without a separator the last
// impliedDecimals digits are the decimals ("01250" with 3 is 1.250). A minus
// sign before a value other than zero gives weight::negative.
std::optional<double> number(const QByteArray& field, int impliedDecimals);

// statusFill, else number: the weight field of the STX ... ETX families.
std::optional<double> field(const QByteArray& field, int impliedDecimals);

// The first number inside free text ("PESO: 5,10kg"), by the rules of number().
std::optional<double> numberInText(const QByteArray& text, int impliedDecimals);

} // namespace zop::scale::text
