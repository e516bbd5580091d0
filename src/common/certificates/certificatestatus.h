#pragma once

#include "certificatesummary.h"

namespace zop {

// The line under a certificate page: who holds the certificate it points at
// and until when, or a warning. It informs only; nothing is blocked by it.
struct CertificateStatus {
    QString text;         // "" when the page points at nothing yet
    bool warning = false; // expired, expiring, not found, unreadable
};

CertificateStatus certificateStatus(const CertificateRead& read, const QDateTime& now);

// The line for a serial number looked up in the NSS database in `folder`.
CertificateStatus serialCertificateStatus(const QString& folder, const QString& serial, const QDateTime& now);
// The line for a PKCS#12 file opened with the typed password.
CertificateStatus fileCertificateStatus(const QString& path, const QString& password, const QDateTime& now);

} // namespace zop
