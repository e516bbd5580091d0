#include "common/certificates/certificatesmodule.h"

#include "x509summary.h"

#include "common/regularfile.h"

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <mutex>

namespace zop {

namespace {

// A certificate file is a few kilobytes; anything far larger is not one.
constexpr qint64 maxFileSize = 1 << 20;

// Windows exports protect the certificates with RC2-40 or 3DES, which
// OpenSSL 3 keeps in its legacy provider; the default one stays available.
void loadLegacyAlgorithmsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        ERR_clear_error();
    });
}

CertificateRead failure(const QString& text)
{
    CertificateRead read;
    read.error = text;
    return read;
}

} // namespace

CertificateRead impl::readPkcs12File(const QString& path, const QString& password)
{
    if (path.trimmed().isEmpty())
        return failure(QStringLiteral("Nenhum arquivo de certificado informado."));
    const FileBytes file = readRegularFile(path, maxFileSize);
    if (file.status == FileBytes::Status::Missing)
        return failure(QStringLiteral("Arquivo de certificado \"%1\" não encontrado.").arg(path));
    if (!file.read())
        return failure(QStringLiteral("Não foi possível ler o arquivo de certificado \"%1\": %2.").arg(path, file.why));
    const QByteArray& bytes = file.bytes;
    const QString notPkcs12 = QStringLiteral("O arquivo \"%1\" não é um certificado PKCS#12 (PFX).").arg(path);

    loadLegacyAlgorithmsOnce();
    ERR_clear_error();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &data, long(bytes.size()));
    if (!p12) {
        ERR_clear_error();
        return failure(notPkcs12);
    }

    // An empty password may have been written as empty or as absent.
    const QByteArray secret = password.toUtf8();
    const char* pass = secret.constData();
    if (PKCS12_mac_present(p12)) {
        bool opened = PKCS12_verify_mac(p12, pass, int(secret.size())) == 1;
        if (!opened && secret.isEmpty()) {
            pass = nullptr;
            opened = PKCS12_verify_mac(p12, nullptr, 0) == 1;
        }
        if (!opened) {
            PKCS12_free(p12);
            ERR_clear_error();
            return failure(QStringLiteral("A senha não abre o arquivo de certificado \"%1\".").arg(path));
        }
    }

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    CertificateRead read;
    if (PKCS12_parse(p12, pass, &key, &certificate, &chain) != 1) {
        read.error = QStringLiteral("Não foi possível abrir o arquivo de certificado \"%1\": %2")
                         .arg(path, takeOpenSslErrors());
    } else if (!certificate || !key) {
        read.error = QStringLiteral("O arquivo \"%1\" não contém um certificado com sua chave privada.").arg(path);
    } else {
        read.certificate = summarizeX509(certificate);
        read.ok = true;
    }
    EVP_PKEY_free(key);
    X509_free(certificate);
    sk_X509_pop_free(chain, X509_free);
    PKCS12_free(p12);
    ERR_clear_error();
    return read;
}

} // namespace zop
