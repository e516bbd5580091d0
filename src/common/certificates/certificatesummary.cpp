#include "certificatesummary.h"

#include <algorithm>

namespace zop {

qint64 CertificateSummary::daysLeftAt(const QDateTime& now) const
{
    // Calendar days, as the operator counts them: 0 on the last day.
    return now.toLocalTime().date().daysTo(notAfter.toLocalTime().date());
}

CertificateState CertificateSummary::stateAt(const QDateTime& now) const
{
    if (!notAfter.isValid() || notAfter <= now)
        return CertificateState::Expired;
    if (notAfter <= now.addDays(certificateWarningDays))
        return CertificateState::ExpiresSoon;
    return CertificateState::Valid;
}

QString certificateDate(const QDateTime& moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

QString expiryPhrase(qint64 daysLeft)
{
    if (daysLeft <= 0)
        return QStringLiteral("hoje");
    return daysLeft == 1 ? QStringLiteral("em 1 dia") : QStringLiteral("em %1 dias").arg(daysLeft);
}

void splitCommonName(const QString& commonName, QString& holder, QString& document)
{
    const qsizetype colon = commonName.lastIndexOf(u':');
    if (colon >= 0) {
        const QString tail = commonName.mid(colon + 1).trimmed();
        const bool digits = !tail.isEmpty() && std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        if (digits && (tail.size() == 11 || tail.size() == 14)) {
            holder = commonName.left(colon).trimmed();
            document = tail;
            return;
        }
    }
    holder = commonName.trimmed();
    document.clear();
}

QString formatDocument(const QString& digits)
{
    if (digits.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(digits.left(2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
    if (digits.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(digits.left(3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
    return digits;
}

QString normalizedSerial(const QString& serial)
{
    QString s;
    for (QChar c : serial)
        if (c != u':' && c != u'-' && c != u'.' && !c.isSpace())
            s += c.toUpper();
    qsizetype zeros = 0;
    while (zeros < s.size() && s[zeros] == u'0')
        ++zeros;
    s.remove(0, zeros);
    return s.isEmpty() && !serial.trimmed().isEmpty() ? QStringLiteral("0") : s;
}

bool sameSerial(const QString& a, const QString& b)
{
    const QString na = normalizedSerial(a);
    return !na.isEmpty() && na == normalizedSerial(b);
}

} // namespace zop
