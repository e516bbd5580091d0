#pragma once

#include <QString>

namespace zop {

// A number held as its decimal digits, so that rounding decides on the
// decimal value the operator sees and not on the binary approximation.
struct DecimalText {
    bool negative = false;
    QString whole = QStringLiteral("0"); // integer digits, no leading zeros
    QString fraction;                    // decimal digits

    enum class Half { ToEven, AwayFromZero };

    // Parses what QString::number gives ("-12.5", "1.2345e-05"); throws
    // zop::Error for anything else (infinities and NaN included).
    static DecimalText parse(const QString& text);
    // The double exactly as written with `decimals` decimals (correctly rounded).
    static DecimalText fromDouble(double x, int decimals);

    // A discarded part within 10^-halfToleranceDecimals of one half of the
    // last kept digit's unit counts as exactly one half (0: only an exact
    // half does).
    DecimalText rounded(int decimals, Half half, int halfToleranceDecimals = 0) const;
    bool isZero() const;
    // Brazilian text: "." between thousands, "," before the decimals.
    QString brazilian() const;
};

// Pads a number text to `width` with blanks on the left; a longer text is
// returned whole, so that no leading digit is ever lost.
QString padNumber(const QString& text, int width);

} // namespace zop
