#pragma once

#include "certificatesummary.h"

namespace zop {

// A certificate with its private key, ready to prove who a TLS client is.
// The key exists only in memory, unencrypted, for the one exchange that
// needs it; it is never written nor logged.
struct ClientIdentity {
    enum class Failure { None, NotFound, Unreadable, WrongPassword, NoKey };

    bool ok = false;
    Failure failure = Failure::None;
    QString error;                   // why it could not be had, for the detail line
    CertificateSummary certificate;
    QByteArray certificatePem;       // the certificate, then the authorities that issued it
    QByteArray keyPem;               // PKCS#8, unencrypted
};

// The personal certificate with that serial number in the NSS database in
// `folder`, with its key (a database protected by a password is not opened).
ClientIdentity identityBySerial(const QString& folder, const QString& serial);

// The certificate and key of a PKCS#12 (PFX) file opened with `password`.
ClientIdentity identityFromPkcs12(const QString& path, const QString& password);

} // namespace zop
