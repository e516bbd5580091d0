#pragma once

#include "common/certificates/certificatesummary.h"

struct x509_st;

namespace zop {

// Summary of a certificate that OpenSSL has parsed.
CertificateSummary summarizeX509(const x509_st* certificate);

// OpenSSL's error queue as one line, emptied.
QString takeOpenSslErrors();

} // namespace zop
