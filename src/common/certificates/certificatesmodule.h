#pragma once

// The certificates module (NSS and OpenSSL): its functions, listed once.
#include "certificatesummary.h"
#include "clientidentity.h"
#include "sealedtext.h"
#include "common/modules/module.h"

#define ZOP_CERTIFICATES_FUNCTIONS(X)                                                                    \
    X(CertificateList, listPersonalCertificates, (const QString& folder), (folder))                      \
    X(CertificateRead, findCertificateBySerial, (const QString& folder, const QString& serial),          \
      (folder, serial))                                                                                  \
    X(CertificateRead, readPkcs12File, (const QString& path, const QString& password), (path, password))      \
    X(ClientIdentity, identityBySerial, (const QString& folder, const QString& serial), (folder, serial))     \
    X(ClientIdentity, identityFromPkcs12, (const QString& path, const QString& password), (path, password))    \
    X(Sealed, sealWithPassphrase, (const QByteArray& plain, const QString& passphrase,                   \
                                   const QByteArray& context), (plain, passphrase, context))              \
    X(std::optional<QByteArray>, openWithPassphrase, (const Sealed& sealed, const QString& passphrase,   \
                                                      const QByteArray& context), (sealed, passphrase, context))

namespace zop {

ZOP_MODULE_TABLE_TYPE(CertificatesModule, ZOP_CERTIFICATES_FUNCTIONS)

} // namespace zop
