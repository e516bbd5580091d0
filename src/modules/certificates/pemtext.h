#pragma once

#include <QByteArray>

struct x509_st;
struct evp_pkey_st;

namespace zop {

// PEM texts for handing a certificate and its key to the TLS client.
QByteArray pemOfCertificate(const x509_st* certificate);
QByteArray pemOfKey(const evp_pkey_st* key); // PKCS#8, unencrypted
// The same from DER bytes; "" when they are no certificate or key.
QByteArray pemOfDerCertificate(const QByteArray& der);
// An EncryptedPrivateKeyInfo (PKCS#8) opened with `password`.
QByteArray pemOfEncryptedPkcs8Key(const QByteArray& der, const QByteArray& password);

} // namespace zop
