#include "decimaltext.h"

#include "errors.h"

#include <algorithm>
#include <cmath>

namespace zop {

namespace {

QString stripLeadingZeros(const QString& digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.isEmpty() ? QStringLiteral("0") : digits.mid(i);
}

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Adds one unit to the last digit, carrying to the left.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return u'1' + digits;
}

// Where the discarded digits (a fraction of one unit of the last kept
// digit) lie against one half: -1 below, 0 at it (within 10^-tolerance
// when tolerance > 0), 1 above.
int sideOfHalf(const QString& discarded, int tolerance)
{
    if (tolerance <= 0) {
        if (discarded[0] != u'5')
            return discarded[0] > u'5' ? 1 : -1;
        return discarded.mid(1).count(u'0') == discarded.size() - 1 ? 0 : 1;
    }
    // Whole digits compared as integers; 18 of them fit, and the ones
    // beyond cannot move the value past the tolerance.
    const int n = int(std::min<qsizetype>(std::max<qsizetype>(discarded.size(), tolerance), 18));
    const qint64 digits = discarded.left(n).leftJustified(n, u'0').toLongLong();
    const qint64 half = 5 * power10(n - 1);
    const qint64 slack = n >= tolerance ? power10(n - tolerance) : 0;
    if (std::abs(digits - half) <= slack)
        return 0;
    return digits > half ? 1 : -1;
}

} // namespace

DecimalText DecimalText::parse(const QString& text)
{
    auto bad = [&] { return Error(QStringLiteral("\"%1\" não é um número válido.").arg(text)); };
    QString s = text.trimmed();
    DecimalText d;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        d.negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    int exponent = 0;
    const qsizetype e = s.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = s.mid(e + 1).toInt(&ok);
        if (!ok)
            throw bad();
        s.truncate(e);
    }
    const qsizetype point = s.indexOf(u'.');
    QString digits = s;
    qsizetype wholeCount = s.size();
    if (point >= 0) {
        digits.remove(point, 1);
        wholeCount = point;
    }
    if (digits.isEmpty() || !allDigits(digits))
        throw bad();
    wholeCount += exponent;
    if (wholeCount < 0) {
        digits.prepend(QString(-wholeCount, u'0'));
        wholeCount = 0;
    }
    if (wholeCount > digits.size())
        digits.append(QString(wholeCount - digits.size(), u'0'));
    d.whole = stripLeadingZeros(digits.left(wholeCount));
    d.fraction = digits.mid(wholeCount);
    return d;
}

DecimalText DecimalText::fromDouble(double x, int decimals)
{
    if (!std::isfinite(x))
        throw Error(QStringLiteral("\"%1\" não é um número válido.").arg(x));
    return parse(QString::number(x, 'f', decimals));
}

DecimalText DecimalText::rounded(int decimals, Half half, int halfToleranceDecimals) const
{
    DecimalText r = *this;
    if (r.fraction.size() <= decimals) {
        r.fraction.append(QString(decimals - r.fraction.size(), u'0'));
        return r;
    }
    QString kept = whole + fraction.left(decimals);
    const int side = sideOfHalf(fraction.mid(decimals), halfToleranceDecimals);
    bool up = side > 0;
    if (side == 0)
        up = half == Half::AwayFromZero || (kept.back().unicode() - u'0') % 2 == 1;
    if (up)
        kept = incremented(kept);
    const qsizetype wholeCount = kept.size() - decimals;
    r.whole = stripLeadingZeros(kept.left(wholeCount));
    r.fraction = kept.mid(wholeCount);
    if (r.isZero())
        r.negative = false; // no "-0,00"
    return r;
}

bool DecimalText::isZero() const
{
    return whole.count(u'0') == whole.size() && fraction.count(u'0') == fraction.size();
}

QString DecimalText::brazilian() const
{
    QString grouped;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += u'.';
        grouped += whole[i];
    }
    QString text = negative && !isZero() ? u'-' + grouped : grouped;
    if (!fraction.isEmpty())
        text += u',' + fraction;
    return text;
}

QString padNumber(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

} // namespace zop
