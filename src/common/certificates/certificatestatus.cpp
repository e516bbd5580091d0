#include "certificatestatus.h"

#include "certificatestore.h"
#include "pkcs12file.h"

namespace zop {

namespace {

QString holderAndDocument(const CertificateSummary& c)
{
    if (c.document.isEmpty())
        return c.holder;
    const QString kind = c.document.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    return QStringLiteral("%1 - %2 %3").arg(c.holder, kind, formatDocument(c.document));
}

} // namespace

CertificateStatus certificateStatus(const CertificateRead& read, const QDateTime& now)
{
    if (!read.ok)
        return {QStringLiteral("Atenção: %1").arg(read.error), true};
    const CertificateSummary& c = read.certificate;
    const QString who = holderAndDocument(c);
    switch (c.stateAt(now)) {
    case CertificateState::Expired:
        return {QStringLiteral("Atenção: certificado vencido em %1 - %2").arg(certificateDate(c.notAfter), who), true};
    case CertificateState::ExpiresSoon:
        return {QStringLiteral("Atenção: certificado vence %1 (%2) - %3")
                    .arg(expiryPhrase(c.daysLeftAt(now)), certificateDate(c.notAfter), who),
                true};
    case CertificateState::Valid:
        break;
    }
    return {QStringLiteral("%1 - válido de %2 a %3")
                .arg(who, certificateDate(c.notBefore), certificateDate(c.notAfter)),
            false};
}

CertificateStatus serialCertificateStatus(const QString& folder, const QString& serial, const QDateTime& now)
{
    if (serial.trimmed().isEmpty())
        return {};
    return certificateStatus(findCertificateBySerial(folder, serial), now);
}

CertificateStatus fileCertificateStatus(const QString& path, const QString& password, const QDateTime& now)
{
    if (path.trimmed().isEmpty())
        return {};
    return certificateStatus(readPkcs12File(path, password), now);
}

} // namespace zop
