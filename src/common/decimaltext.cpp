#include "decimaltext.h"

#include "errors.h"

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

DecimalText DecimalText::rounded(int decimals, Half half) const
{
    DecimalText r = *this;
    if (r.fraction.size() <= decimals) {
        r.fraction.append(QString(decimals - r.fraction.size(), u'0'));
        return r;
    }
    const QString discarded = fraction.mid(decimals);
    QString kept = whole + fraction.left(decimals);
    bool up = false;
    if (discarded[0] > u'5') {
        up = true;
    } else if (discarded[0] == u'5') {
        const bool exactHalf = discarded.mid(1).count(u'0') == discarded.size() - 1;
        if (!exactHalf || half == Half::AwayFromZero)
            up = true;
        else
            up = (kept.back().unicode() - u'0') % 2 == 1;
    }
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
