#pragma once

#include "certificatesummary.h"

namespace zop {

// The certificate of a PKCS#12 (PFX) file opened with `password`, or why it
// could not be: no file given, not found, unreadable, not a PKCS#12 file,
// wrong password, or no certificate with its private key inside.
// Older files protected with RC2 or 3DES, as Windows exports them, are read too.
CertificateRead readPkcs12File(const QString& path, const QString& password);

} // namespace zop
