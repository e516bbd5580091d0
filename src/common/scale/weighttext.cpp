#include "weighttext.h"

#include "weight.h"

#include <cmath>

namespace zop::scale::text {

namespace {

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == '.' || c == ',';
}

} // namespace

QByteArray trimmed(const QByteArray& bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes.at(from)))
        ++from;
    while (to > from && isBlank(bytes.at(to - 1)))
        --to;
    return bytes.mid(from, to - from);
}

std::optional<double> statusFill(const QByteArray& field)
{
    if (field.isEmpty() || field.count(field.at(0)) != field.size())
        return std::nullopt;
    switch (field.at(0)) {
    case 'I':
        return weight::unstable;
    case 'N':
        return weight::negative;
    case 'S':
        return weight::overload;
    default:
        return std::nullopt;
    }
}

std::optional<double> number(const QByteArray& field, int impliedDecimals)
{
    qsizetype i = 0;
    bool minus = false;
    if (i < field.size() && (field.at(i) == '-' || field.at(i) == '+')) {
        minus = field.at(i) == '-';
        ++i;
        while (i < field.size() && field.at(i) == ' ')
            ++i;
    }
    QByteArray digits;
    int decimals = -1;
    for (; i < field.size(); ++i) {
        const char c = field.at(i);
        if (isDigit(c)) {
            digits.append(c);
            if (decimals >= 0)
                ++decimals;
        } else if (isSeparator(c) && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits.isEmpty() || digits.size() > 12)
        return std::nullopt;
    const double value = digits.toDouble() / std::pow(10.0, decimals >= 0 ? decimals : impliedDecimals);
    if (minus && value != 0)
        return weight::negative;
    return value;
}

std::optional<double> field(const QByteArray& field, int impliedDecimals)
{
    if (auto status = statusFill(field))
        return status;
    return number(field, impliedDecimals);
}

std::optional<double> numberInText(const QByteArray& text, int impliedDecimals)
{
    qsizetype first = 0;
    while (first < text.size() && !isDigit(text.at(first)))
        ++first;
    if (first == text.size())
        return std::nullopt;
    qsizetype last = first;
    while (last < text.size() && (isDigit(text.at(last)) || isSeparator(text.at(last))))
        ++last;
    while (last > first && isSeparator(text.at(last - 1)))
        --last; // a full stop after the number ends the sentence, not the weight
    qsizetype sign = first;
    while (sign > 0 && text.at(sign - 1) == ' ')
        --sign;
    if (sign > 0 && text.at(sign - 1) == '-')
        first = sign - 1;
    return number(text.mid(first, last - first), impliedDecimals);
}

} // namespace zop::scale::text
