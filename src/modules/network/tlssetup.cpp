/*
 * Applies TLS options to a libcurl handle and, after a failed transfer, turns what OpenSSL saw
 * into a failure kind and a sentence. setUpTls registers onContext, which libcurl calls with the
 * SSL_CTX before the handshake; it adds the extra roots, loads the client certificate and installs
 * onVerify and onInfo. Those two record what they see in the TlsWatch attached to the context.
 * tlsFailure reads that record, so it belongs after the transfer. The watch points to the options,
 * so these must live as long as the transfer too.
 */
#include "tlssetup.h"

#include <QDir>
#include <QFile>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>

namespace zop::impl {

namespace {

// A root certificate is a few kilobytes; a bundle of them well under this.
constexpr qint64 maxRootFileBytes = 1 << 20;

int watchIndex()
{
    // The slot is reserved once, on first use, and shared by all contexts; a second index would
    // not find the watch stored under the first.
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

TlsWatch* watchOf(const SSL* ssl)
{
    return static_cast<TlsWatch*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), watchIndex()));
}

QString commonName(const X509_NAME* name)
{
    const int at = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (at >= 0) {
        unsigned char* utf8 = nullptr;
        const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
        if (length >= 0) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
            OPENSSL_free(utf8);
            return text;
        }
    }
    // Reached when the name has no common name or it cannot be converted: the whole name on one
    // line, cut to fit the buffer.
    char line[512] = {};
    X509_NAME_oneline(name, line, sizeof line);
    return QString::fromUtf8(line);
}

// Only observes: OpenSSL's verdict is returned unchanged on every path, so recording never makes a
// bad chain pass.
int onVerify(int ok, X509_STORE_CTX* store)
{
    if (ok)
        return ok;
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    TlsWatch* watch = ssl ? watchOf(ssl) : nullptr;
    // The first error is the one kept; later ones in the same chain do not replace it.
    if (!watch || !watch->verifyError.isEmpty())
        return ok;
    const int error = X509_STORE_CTX_get_error(store);
    watch->verifyError = QString::fromUtf8(X509_verify_cert_error_string(error));
    const X509* current = X509_STORE_CTX_get_current_cert(store);
    if (!current)
        return ok;
    // The chain stops at a certificate whose issuer no trusted root is, or
    // at a root that is not trusted itself.
    if (error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY || error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT)
        watch->missingAuthority = commonName(X509_get_issuer_name(current));
    else if (error == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN || error == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT)
        watch->missingAuthority = commonName(X509_get_subject_name(current));
    return ok;
}

void onInfo(const SSL* ssl, int where, int value)
{
    // The high byte of value is the alert's level and the low byte its description: 0x0230 is a
    // fatal alert 48, unknown CA. Only alerts read from the peer count, not those sent to it.
    if (!(where & SSL_CB_READ_ALERT) || (value >> 8) != SSL3_AL_FATAL)
        return;
    if (TlsWatch* watch = watchOf(ssl))
        watch->peerAlert = value & 0xff;
}

struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};

// The BIO reads the bytes in place without copying them, so `bytes` must outlive it.
std::unique_ptr<BIO, BioDeleter> memoryBio(const QByteArray& bytes)
{
    return std::unique_ptr<BIO, BioDeleter>(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// Every certificate of every regular file in `folder`, PEM (one or many) or DER.
void addRoots(SSL_CTX* context, const QString& folder)
{
    if (folder.isEmpty())
        return;
    // The store belongs to the context and is not freed here; the roots are added to those it
    // already holds.
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        if (!info.isFile() || info.size() > maxRootFileBytes)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Bounded again, as the file may have grown since its size was taken.
        const QByteArray bytes = file.read(maxRootFileBytes);
        if (bytes.contains("-----BEGIN CERTIFICATE-----")) {
            auto bio = memoryBio(bytes);
            while (X509* root = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
                X509_STORE_add_cert(store, root); // a root already there is no harm
                // The store holds its own reference to the root, so this one is released.
                X509_free(root);
            }
        } else {
            const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
            // d2i_X509 moves the pointer it is given, hence the separate `data`. A file that is
            // not a certificate yields null and is passed over.
            if (X509* root = d2i_X509(nullptr, &data, long(bytes.size()))) {
                X509_STORE_add_cert(store, root);
                X509_free(root);
            }
        }
    }
    // Reading PEM to its end leaves an error in this thread's OpenSSL queue, as does an unreadable
    // file; left there, it could be taken for a failure of the handshake.
    ERR_clear_error();
}

// The leaf, then its chain, and the key that goes with the leaf.
QString useClientCertificate(SSL_CTX* context, const TlsOptions& options)
{
    // Read twice from the same position onwards: the first certificate is taken as the leaf and
    // the loop below continues with the rest, so the order in the PEM matters.
    auto certificates = memoryBio(options.clientCertificatePem);
    X509* leaf = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr);
    if (!leaf || SSL_CTX_use_certificate(context, leaf) != 1) {
        X509_free(leaf);
        return QStringLiteral("O certificado do cliente não pôde ser usado.");
    }
    // The context took its own reference, unlike with the chain certificates below, which are
    // handed over and must not be freed.
    X509_free(leaf);
    while (X509* link = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr))
        SSL_CTX_add0_chain_cert(context, link); // the context owns it now
    auto keyBio = memoryBio(options.clientKeyPem);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr);
    // The check compares the key with the leaf, so the leaf has to be loaded first. An unreadable
    // key stops at the first test and gives the same sentence as a mismatch.
    const bool keyUsed = key && SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
    EVP_PKEY_free(key);
    return keyUsed ? QString() : QStringLiteral("A chave privada não corresponde ao certificado do cliente.");
}

CURLcode onContext(CURL*, void* sslContext, void* user)
{
    auto* context = static_cast<SSL_CTX*>(sslContext);
    auto* watch = static_cast<TlsWatch*>(user);
    // Must come before the handshake: onVerify and onInfo find the watch only through this slot.
    SSL_CTX_set_ex_data(context, watchIndex(), watch);
    // libcurl's own mode stays: the server is always verified.
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), onVerify);
    SSL_CTX_set_info_callback(context, onInfo);
    addRoots(context, watch->options->extraRootsFolder);
    if (!watch->options->clientCertificatePem.isEmpty()) {
        watch->loadError = useClientCertificate(context, *watch->options);
        ERR_clear_error();
        // Returning an error makes libcurl give up before the handshake, and tlsFailure later
        // reports loadError.
        if (!watch->loadError.isEmpty())
            return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
}

// Sets the lowest and the highest version alike, so only the chosen one is offered; Any leaves the
// range to libcurl.
long curlVersion(TlsVersion version)
{
    switch (version) {
    case TlsVersion::Tls1_0: return long(CURL_SSLVERSION_TLSv1_0) | long(CURL_SSLVERSION_MAX_TLSv1_0);
    case TlsVersion::Tls1_1: return long(CURL_SSLVERSION_TLSv1_1) | long(CURL_SSLVERSION_MAX_TLSv1_1);
    case TlsVersion::Tls1_2: return long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
    case TlsVersion::Tls1_3: return long(CURL_SSLVERSION_TLSv1_3) | long(CURL_SSLVERSION_MAX_TLSv1_3);
    case TlsVersion::Any: break;
    }
    return CURL_SSLVERSION_DEFAULT;
}

// Alerts with which a server turns down the client's certificate.
bool refusesClientCertificate(int alert)
{
    switch (alert) {
    case SSL_AD_BAD_CERTIFICATE:
    case SSL_AD_UNSUPPORTED_CERTIFICATE:
    case SSL_AD_CERTIFICATE_REVOKED:
    case SSL_AD_CERTIFICATE_EXPIRED:
    case SSL_AD_CERTIFICATE_UNKNOWN:
    case SSL_AD_UNKNOWN_CA:
    case SSL_AD_ACCESS_DENIED:
    case SSL_AD_CERTIFICATE_REQUIRED:
        return true;
    default:
        return false;
    }
}

} // namespace

void setUpTls(CURL* handle, const TlsOptions& options, TlsWatch& watch)
{
    watch.options = &options;
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, besides having a valid chain.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, curlVersion(options.version));
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, onContext);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &watch);
}

HttpFailure tlsFailure(CURLcode result, const TlsWatch& watch, const QString& libraryText, QString& error)
{
    const QString detail = QLatin1Char('\n') + libraryText;
    // The order matters: a client certificate that failed to load ended the transfer before the
    // server was judged, so it is told first.
    if (!watch.loadError.isEmpty()) {
        error = watch.loadError + detail;
        return HttpFailure::ClientCertificateUnusable;
    }
    // The result code covers what onVerify does not see, such as a valid chain issued for another
    // host name.
    if (!watch.verifyError.isEmpty() || result == CURLE_PEER_FAILED_VERIFICATION) {
        error = QStringLiteral("O certificado do servidor não é confiável.") + detail;
        return HttpFailure::Untrusted;
    }
    // Without an alert peerAlert is -1, which matches no case.
    if (refusesClientCertificate(watch.peerAlert)) {
        error = QStringLiteral("O servidor recusou o certificado do cliente.") + detail;
        return HttpFailure::ClientCertificateRefused;
    }
    // When this side finds no common version there may be no alert from the server, so OpenSSL's
    // wording is searched too, regardless of case.
    const QString lower = libraryText.toLower();
    if (watch.peerAlert == SSL_AD_PROTOCOL_VERSION || watch.peerAlert == SSL_AD_INSUFFICIENT_SECURITY
        || lower.contains(QLatin1String("no protocols available"))
        || lower.contains(QLatin1String("unsupported protocol"))) {
        error = QStringLiteral("O servidor e este computador não têm versão de TLS em comum.") + detail;
        return HttpFailure::ProtocolRefused;
    }
    // `error` is left untouched here, so the caller has to supply its own sentence.
    return HttpFailure::None;
}

} // namespace zop::impl
