#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zop {

enum class CertificateState { Valid, ExpiresSoon, Expired };

// Days before the end of validity from which a certificate is flagged.
inline constexpr int certificateWarningDays = 30;

// What the operator needs to tell certificates apart and to see whether one
// still signs: ICP-Brasil certificates carry the holder and the CNPJ or CPF
// in the common name, as "NAME:DIGITS".
struct CertificateSummary {
    QString holder;      // common name before the colon
    QString document;    // CNPJ (14 digits) or CPF (11 digits) after it; "" when absent
    QString issuer;      // the issuer's common name
    QDateTime notBefore; // UTC
    QDateTime notAfter;  // UTC
    QString serial;      // upper-case hexadecimal without separators

    CertificateState stateAt(const QDateTime& now) const;
    // Days from `now`'s date to the date validity ends, in local time
    // (negative once that day has passed).
    qint64 daysLeftAt(const QDateTime& now) const;
};

// A certificate read from a store or a file, or why it could not be.
struct CertificateRead {
    bool ok = false;
    CertificateSummary certificate;
    QString error;
};

struct CertificateList {
    bool ok = false;
    QList<CertificateSummary> certificates;
    QString error;
};

// Splits an ICP-Brasil common name into holder and CNPJ/CPF; a name without
// an 11- or 14-digit tail after its last colon is all holder.
void splitCommonName(const QString& commonName, QString& holder, QString& document);

// A validity date as the operator reads it: "31/12/2026", local time.
QString certificateDate(const QDateTime& moment);
// When a certificate expires, after "vence": "hoje", "em 1 dia", "em 12 dias".
QString expiryPhrase(qint64 daysLeft);

// "12.345.678/0001-95" for a CNPJ, "123.456.789-09" for a CPF, any other text as is.
QString formatDocument(const QString& digits);

// Serial numbers are integers: "00:C2:a1", "c2 a1" and "C2A1" name the same one.
QString normalizedSerial(const QString& serial);
bool sameSerial(const QString& a, const QString& b);

// Summary of a DER-encoded X.509 certificate, parsed by OpenSSL.
CertificateRead summarizeDerCertificate(const QByteArray& der);

} // namespace zop
