/*
 * Opens a PKCS#12 file with its password and gives back a summary, or a full client identity in
 * PEM. Both public functions run the same opening step, which fills a holder with either the
 * parsed key, certificate and chain or a failure kind and text. The holder owns the OpenSSL
 * objects, so the PEM texts have to be made while it is still in scope.
 */
#include "common/certificates/certificatesmodule.h"

#include "pemtext.h"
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
// Held for the whole run: dropping the handle would leave the provider
// loaded but owned by nobody.
OSSL_PROVIDER* legacyProvider = nullptr;

// A provider that cannot be loaded is not an error here: the handle stays null and the errors are
// dropped. Files that use newer algorithms still open.
void loadLegacyAlgorithmsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        legacyProvider = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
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

namespace {

// What a PKCS#12 file holds once opened; the parts are freed with it.
struct Pkcs12Contents {
    CertificateRead read;
    // Kept beside the summary because CertificateRead has the error text, while an identity also
    // has to report the kind of failure.
    ClientIdentity::Failure why = ClientIdentity::Failure::None;
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    // Starts as null so that PKCS12_parse allocates a new stack instead of adding to an existing
    // one.
    STACK_OF(X509)* chain = nullptr;

    Pkcs12Contents() = default;
    // A copy would free the same OpenSSL objects twice.
    Pkcs12Contents(const Pkcs12Contents&) = delete;
    Pkcs12Contents& operator=(const Pkcs12Contents&) = delete;
    ~Pkcs12Contents()
    {
        // Each of these accepts null, so a holder that was never filled or only partly filled can
        // be destroyed too.
        EVP_PKEY_free(key);
        X509_free(certificate);
        sk_X509_pop_free(chain, X509_free);
    }
    void fail(ClientIdentity::Failure kind, const QString& text)
    {
        why = kind;
        read = failure(text);
    }
};

// Leaves `out` either with read.ok set and both key and certificate present, or with a failure
// kind and its text.
void openPkcs12(const QString& path, const QString& password, Pkcs12Contents& out)
{
    using Failure = ClientIdentity::Failure;
    if (path.trimmed().isEmpty())
        return out.fail(Failure::NotFound, QStringLiteral("Nenhum arquivo de certificado informado."));
    const FileBytes file = readRegularFile(path, maxFileSize);
    if (file.status == FileBytes::Status::Missing)
        return out.fail(Failure::NotFound, QStringLiteral("Arquivo de certificado \"%1\" não encontrado.").arg(path));
    if (!file.read())
        return out.fail(Failure::Unreadable,
                        QStringLiteral("Não foi possível ler o arquivo de certificado \"%1\": %2.").arg(path, file.why));
    const QByteArray& bytes = file.bytes;

    loadLegacyAlgorithmsOnce();
    // The error text further down is built from the whole queue, so entries left by earlier
    // OpenSSL calls must go first.
    ERR_clear_error();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &data, long(bytes.size()));
    if (!p12) {
        ERR_clear_error();
        return out.fail(Failure::Unreadable,
                        QStringLiteral("O arquivo \"%1\" não é um certificado PKCS#12 (PFX).").arg(path));
    }

    // An empty password may have been written as empty or as absent.
    const QByteArray secret = password.toUtf8();
    const char* pass = secret.constData();
    // Checking the MAC before parsing separates a wrong password from a damaged file. A file
    // without a MAC skips the check, so there a wrong password can only show up as a parse
    // failure.
    if (PKCS12_mac_present(p12)) {
        bool opened = PKCS12_verify_mac(p12, pass, int(secret.size())) == 1;
        if (!opened && secret.isEmpty()) {
            // PKCS#12 encodes an empty password as two zero bytes and an absent one as none, so
            // their MACs differ. The pointer is set to null so the parse uses the same form.
            pass = nullptr;
            opened = PKCS12_verify_mac(p12, nullptr, 0) == 1;
        }
        if (!opened) {
            PKCS12_free(p12);
            ERR_clear_error();
            return out.fail(Failure::WrongPassword,
                            QStringLiteral("A senha não abre o arquivo de certificado \"%1\".").arg(path));
        }
    }

    if (PKCS12_parse(p12, pass, &out.key, &out.certificate, &out.chain) != 1) {
        out.fail(Failure::Unreadable, QStringLiteral("Não foi possível abrir o arquivo de certificado \"%1\": %2")
                                          .arg(path, takeOpenSslErrors()));
    } else if (!out.certificate || !out.key) {
        out.fail(Failure::NoKey,
                 QStringLiteral("O arquivo \"%1\" não contém um certificado com sua chave privada.").arg(path));
    } else {
        out.read.certificate = summarizeX509(out.certificate);
        out.read.ok = true;
    }
    // The parsed key, certificate and chain are separate objects, so they stay valid after this.
    PKCS12_free(p12);
    ERR_clear_error();
}

} // namespace

CertificateRead impl::readPkcs12File(const QString& path, const QString& password)
{
    Pkcs12Contents contents;
    openPkcs12(path, password, contents);
    return contents.read;
}

ClientIdentity impl::identityFromPkcs12(const QString& path, const QString& password)
{
    Pkcs12Contents contents;
    openPkcs12(path, password, contents);
    ClientIdentity identity;
    identity.failure = contents.why;
    identity.error = contents.read.error;
    if (!contents.read.ok)
        return identity;
    identity.certificate = contents.read.certificate;
    identity.certificatePem = pemOfCertificate(contents.certificate);
    // A file without further certificates may leave the chain null; the count is then -1 and the
    // loop does not run.
    for (int i = 0; i < sk_X509_num(contents.chain); ++i)
        identity.certificatePem += pemOfCertificate(sk_X509_value(contents.chain, i));
    identity.keyPem = pemOfKey(contents.key);
    identity.ok = !identity.keyPem.isEmpty();
    if (!identity.ok) {
        identity.failure = ClientIdentity::Failure::NoKey;
        identity.error = QStringLiteral("A chave privada do arquivo \"%1\" não pôde ser lida.").arg(path);
    }
    return identity;
}

} // namespace zop
