/*
 * Turns certificates and keys into PEM text through OpenSSL. The writers share one helper that
 * collects output in a memory BIO, and the DER readers parse first and then hand the object to
 * those writers. Failures give an empty array and leave the thread's OpenSSL error queue empty.
 */
#include "pemtext.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <functional>

namespace zop {

namespace {

// The callback must return 1 for success, as the PEM writers do; with another value the result
// stays empty.
QByteArray written(const std::function<int(BIO*)>& write)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    QByteArray text;
    if (write(bio) == 1) {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        // A copy is needed, since the pointer leads into the BIO's own buffer, which is wiped and
        // freed below.
        text = QByteArray(data, qsizetype(length));
    }
    // The key's bytes do not linger in freed memory.
    BIO_set_close(bio, BIO_CLOSE);
    BUF_MEM* buffer = nullptr;
    BIO_get_mem_ptr(bio, &buffer);
    // The wipe covers the allocated size, not just the text length, and must come before BIO_free.
    if (buffer && buffer->data)
        OPENSSL_cleanse(buffer->data, buffer->max);
    BIO_free(bio);
    ERR_clear_error();
    return text;
}

} // namespace

QByteArray pemOfCertificate(const x509_st* certificate)
{
    return written([&](BIO* bio) { return PEM_write_bio_X509(bio, const_cast<X509*>(certificate)); });
}

QByteArray pemOfKey(const evp_pkey_st* key)
{
    return written([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
}

QByteArray pemOfDerCertificate(const QByteArray& der)
{
    // The parser advances the pointer it is given, hence a local one.
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    X509* certificate = d2i_X509(nullptr, &data, long(der.size()));
    if (!certificate) {
        ERR_clear_error();
        return {};
    }
    QByteArray pem = pemOfCertificate(certificate);
    X509_free(certificate);
    return pem;
}

QByteArray pemOfEncryptedPkcs8Key(const QByteArray& der, const QByteArray& password)
{
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    X509_SIG* sealed = d2i_X509_SIG(nullptr, &data, long(der.size()));
    // Each step yields null if the one before failed, and the free functions below accept null.
    PKCS8_PRIV_KEY_INFO* info = sealed ? PKCS8_decrypt(sealed, password.constData(), int(password.size())) : nullptr;
    EVP_PKEY* key = info ? EVP_PKCS82PKEY(info) : nullptr;
    QByteArray pem = key ? pemOfKey(key) : QByteArray();
    EVP_PKEY_free(key);
    PKCS8_PRIV_KEY_INFO_free(info);
    X509_SIG_free(sealed);
    ERR_clear_error();
    return pem;
}

} // namespace zop
