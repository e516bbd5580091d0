/*
 * Extracts the displayed fields of an X.509 certificate: holder, document, issuer, validity and
 * serial. DER input is parsed by OpenSSL and then takes the same path as a certificate that is
 * already parsed. Small helpers turn names, times and serial into Qt values, with fallbacks for
 * fields that are absent.
 */
#include "x509summary.h"

#include <QStringList>

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/x509.h>

namespace zop {

namespace {

QString entryText(const X509_NAME* name, int nid)
{
    // Starting from -1 finds the first entry of that kind; later ones are ignored.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    const ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    // The converter allocates the buffer, which must be released with OPENSSL_free. A negative
    // length means that nothing was allocated.
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
        return {};
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

// The whole name in RFC 2253 form, for names without a common name.
QString wholeName(const X509_NAME* name)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    // Without the ESC_MSB flag, accented letters stay as UTF-8 instead of turning into backslash
    // escapes.
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    QString text = QString::fromUtf8(data, int(length));
    BIO_free(bio);
    return text;
}

QString displayName(const X509_NAME* name)
{
    // Tried from the most specific to the most general: common name, unit, organization. The first
    // text that is not empty wins.
    for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName}) {
        const QString text = entryText(name, nid);
        if (!text.isEmpty())
            return text;
    }
    return wholeName(name);
}

QDateTime toDateTime(const ASN1_TIME* time)
{
    struct tm t = {};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1)
        return {};
    // struct tm counts years from 1900 and months from 0, so year 125 and month 0 become January
    // 2025.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     Qt::UTC);
}

QString serialText(const ASN1_INTEGER* serial)
{
    const QByteArray bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)), ASN1_STRING_length(serial));
    // Two uppercase digits per byte, leading zeros kept: bytes 0A 1B give "0A1B".
    const QString hex = QString::fromLatin1(bytes.toHex().toUpper());
    return hex.isEmpty() ? QStringLiteral("00") : hex;
}

} // namespace

CertificateSummary summarizeX509(const x509_st* certificate)
{
    CertificateSummary s;
    const X509_NAME* subject = X509_get_subject_name(certificate);
    QString commonName = entryText(subject, NID_commonName);
    // A subject without a common name still gets a holder, taken from the unit, the organization
    // or the whole name.
    if (commonName.isEmpty())
        commonName = displayName(subject);
    splitCommonName(commonName, s.holder, s.document);
    s.issuer = displayName(X509_get_issuer_name(certificate));
    s.notBefore = toDateTime(X509_get0_notBefore(certificate));
    s.notAfter = toDateTime(X509_get0_notAfter(certificate));
    s.serial = serialText(X509_get0_serialNumber(certificate));
    return s;
}

QString takeOpenSslErrors()
{
    QStringList texts;
    // ERR_get_error removes the oldest entry and returns 0 once the queue is empty, which ends the
    // loop.
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        texts << QString::fromLatin1(buffer);
    }
    return texts.join(QStringLiteral("; "));
}

CertificateRead summarizeDerCertificate(const QByteArray& der)
{
    CertificateRead read;
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    X509* certificate = d2i_X509(nullptr, &data, long(der.size()));
    if (!certificate) {
        read.error = QStringLiteral("Certificado ilegível: %1").arg(takeOpenSslErrors());
        return read;
    }
    read.certificate = summarizeX509(certificate);
    read.ok = true;
    // The summary holds its own Qt values, so the parsed certificate can be freed here.
    X509_free(certificate);
    return read;
}

} // namespace zop
