#pragma once

// The certificates module (NSS and OpenSSL): its table of functions.
#include "certificatesummary.h"

namespace zop {

struct CertificatesModule {
    CertificateList (*listPersonalCertificates)(const QString& folder);
    CertificateRead (*findCertificateBySerial)(const QString& folder, const QString& serial);
    CertificateRead (*readPkcs12File)(const QString& path, const QString& password);
};

} // namespace zop
