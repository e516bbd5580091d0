/*
 * Reads an NSS certificate database in a folder and yields either summaries of its certificates or
 * one certificate with its private key as PEM. Each operation opens the database read-only under
 * nssMutex, walks the certificates, drops the list and closes the context again, so no NSS object
 * outlives a call. Certificates go from DER bytes to a summary, and serials are matched on that
 * summary. The lookup of an identity first uses the plain listing to decide which failure to
 * report, then reopens the database to export the key. The public functions take the mutex
 * themselves, so none may be called while it is held.
 */
#include "common/certificates/certificatesmodule.h"

#include "pemtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// NSS names a structure member "slots", which Qt defines as a keyword.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
#include <keyhi.h>
#include <secasn1.h>
#include <nss.h>
#include <pk11pub.h>
#include <prerror.h>
#pragma pop_macro("slots")

#include <algorithm>
#include <memory>
#include <mutex>

namespace zop {

namespace {

// NSS state is process-wide: one database open at a time.
std::mutex nssMutex;

// NSPR keeps the last error per thread, so this must run on the failing thread before another NSS
// call replaces it. When the code has no message, its symbolic name is used.
QString nssErrorText()
{
    const PRErrorCode code = PR_GetError();
    const char* text = PR_ErrorToString(code, PR_LANGUAGE_I_DEFAULT);
    return text && *text ? QString::fromUtf8(text) : QString::fromLatin1(PR_ErrorToName(code));
}

// "sql:" for the current format, "dbm:" for the legacy one; "" when neither is there.
QString databaseSpec(const QString& folder)
{
    // The order matters when a folder holds both files: with cert9.db and cert8.db side by side,
    // the "sql:" form is returned and cert8.db is not looked at.
    const QDir dir(folder);
    if (dir.exists(QStringLiteral("cert9.db")))
        return QStringLiteral("sql:") + dir.absolutePath();
    if (dir.exists(QStringLiteral("cert8.db")))
        return QStringLiteral("dbm:") + dir.absolutePath();
    return {};
}

// unique_ptr skips its deleter for a null pointer, so a failed PK11_ListCerts needs no special
// case when the list goes out of scope.
struct CertListDeleter {
    void operator()(CERTCertList* list) const { CERT_DestroyCertList(list); }
};

// The key leaves the token only wrapped (keys in a database are sensitive):
// sealed with a random passphrase, then opened again by OpenSSL.
QByteArray exportKey(SECKEYPrivateKey* key)
{
    // 32 random bytes become 64 hexadecimal characters below, which gives NSS and OpenSSL the same
    // plain ASCII passphrase.
    QByteArray passphrase(32, '\0');
    if (PK11_GenerateRandom(reinterpret_cast<unsigned char*>(passphrase.data()), int(passphrase.size())) != SECSuccess)
        return {};
    passphrase = passphrase.toHex();
    // The item only points into the passphrase's buffer, so the passphrase must not be changed or
    // resized until the export has run.
    SECItem secret{siBuffer, reinterpret_cast<unsigned char*>(passphrase.data()), unsigned(passphrase.size())};
    SECKEYEncryptedPrivateKeyInfo* sealed = PK11_ExportEncryptedPrivKeyInfoV2(
        key->pkcs11Slot, SEC_OID_PKCS5_PBES2, SEC_OID_AES_256_CBC, SEC_OID_HMAC_SHA256, &secret, key, 2048, nullptr);
    QByteArray pem;
    if (sealed) {
        // With no arena given, the encoder allocates the DER bytes itself. PR_FALSE in the later
        // free releases those bytes but not the item, which lives on the stack.
        SECItem der{siBuffer, nullptr, 0};
        if (SEC_ASN1EncodeItem(nullptr, &der, sealed, SECKEY_EncryptedPrivateKeyInfoTemplate)) {
            pem = pemOfEncryptedPkcs8Key(QByteArray(reinterpret_cast<const char*>(der.data), int(der.len)), passphrase);
            SECITEM_FreeItem(&der, PR_FALSE);
        }
        SECKEY_DestroyEncryptedPrivateKeyInfo(sealed, PR_TRUE);
    }
    // This comes last because both the export and the OpenSSL step read the passphrase. It is
    // overwritten on failure as well, and an empty result tells the caller that some step failed.
    passphrase.fill('\0');
    return pem;
}

// Whether the database holds the certificate of that serial without its key
// (the personal list leaves such certificates out).
bool withoutKey(const QString& folder, const QString& serial, CertificateSummary& certificate)
{
    // The caller must not hold the mutex. It must also have listed the folder successfully,
    // because an empty databaseSpec is not checked here.
    std::lock_guard lock(nssMutex);
    NSSInitContext* context = NSS_InitContext(QFile::encodeName(databaseSpec(folder)).constData(), "", "", "",
                                              nullptr, NSS_INIT_READONLY | NSS_INIT_NOROOTINIT);
    if (!context)
        return false;
    bool found = false;
    {
        // PK11CertListAll includes certificates that have no private key, while the listing for
        // the user asks for PK11CertListUser. A serial found here but not there is therefore one
        // without its key.
        std::unique_ptr<CERTCertList, CertListDeleter> list(PK11_ListCerts(PK11CertListAll, nullptr));
        // A null list starts the walk with a null node, so the loop body does not run and the
        // answer is false. The walk ends at the first match.
        for (CERTCertListNode* node = list ? CERT_LIST_HEAD(list.get()) : nullptr;
             !found && node && !CERT_LIST_END(node, list.get()); node = CERT_LIST_NEXT(node)) {
            const SECItem& der = node->cert->derCert;
            const CertificateRead read =
                summarizeDerCertificate(QByteArray(reinterpret_cast<const char*>(der.data), int(der.len)));
            if (read.ok && sameSerial(read.certificate.serial, serial)) {
                certificate = read.certificate;
                found = true;
            }
        }
    }
    // The inner block has already destroyed the list. NSS cannot shut down fully while
    // certificates are still referenced, so that order must be kept.
    NSS_ShutdownContext(context);
    return found;
}

} // namespace

// Failures come back as a result with an error text and without ok being set. A readable database
// without personal certificates is a success with an empty list, and callers rely on that
// difference.
CertificateList impl::listPersonalCertificates(const QString& folder)
{
    CertificateList result;
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists()) {
        result.error = QStringLiteral("A pasta do banco de certificados \"%1\" não existe.").arg(folder);
        return result;
    }
    if (!info.isDir()) {
        result.error = QStringLiteral("\"%1\" não é uma pasta de banco de certificados.").arg(folder);
        return result;
    }
    // Checking for the database files first gives a plain message for an ordinary folder, instead
    // of an NSS error from trying to open it.
    const QString spec = databaseSpec(folder);
    if (spec.isEmpty()) {
        result.error = QStringLiteral("A pasta \"%1\" não contém um banco de certificados.").arg(folder);
        return result;
    }

    // Taken only once the folder checks are done, and held to the end of the function, since the
    // open, the walk and the shutdown must not interleave with another context.
    std::lock_guard lock(nssMutex);
    // The root certificates module is not needed to list the user's own certificates.
    NSSInitContext* context = NSS_InitContext(QFile::encodeName(spec).constData(), "", "", "", nullptr,
                                              NSS_INIT_READONLY | NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE);
    if (!context) {
        result.error = QStringLiteral("Não foi possível abrir o banco de certificados em \"%1\" "
                                      "(bloqueado por outro programa ou sem permissão de leitura): %2")
                           .arg(folder, nssErrorText());
        return result;
    }
    {
        // No password function is set, so no token asks for a login here.
        std::unique_ptr<CERTCertList, CertListDeleter> list(PK11_ListCerts(PK11CertListUser, nullptr));
        if (list) {
            for (CERTCertListNode* node = CERT_LIST_HEAD(list.get()); !CERT_LIST_END(node, list.get());
                 node = CERT_LIST_NEXT(node)) {
                const SECItem& der = node->cert->derCert;
                const CertificateRead read =
                    summarizeDerCertificate(QByteArray(reinterpret_cast<const char*>(der.data), int(der.len)));
                // A certificate that cannot be parsed is left out and does not fail the whole
                // listing.
                if (read.ok)
                    result.certificates << read.certificate;
            }
        }
    }
    // The list is gone by now, as its block has closed, so nothing still refers to the context's
    // certificates.
    NSS_ShutdownContext(context);
    result.ok = true;

    std::stable_sort(result.certificates.begin(), result.certificates.end(),
                     [](const CertificateSummary& a, const CertificateSummary& b) {
                         // Sorted by holder, then by the later expiry. Two certificates of one
                         // holder that end in 2025 and 2026 are listed with the 2026 one first,
                         // and full ties keep the database's order.
                         const int byHolder = QString::localeAwareCompare(a.holder, b.holder);
                         return byHolder != 0 ? byHolder < 0 : a.notAfter > b.notAfter;
                     });
    return result;
}

// Searches the sorted personal list, so of several entries that match the serial the first in that
// order wins. Database errors are passed on unchanged.
CertificateRead impl::findCertificateBySerial(const QString& folder, const QString& serial)
{
    CertificateRead read;
    const CertificateList list = listPersonalCertificates(folder);
    if (!list.ok) {
        read.error = list.error;
        return read;
    }
    const auto found = std::find_if(list.certificates.begin(), list.certificates.end(),
                                    [&](const CertificateSummary& c) { return sameSerial(c.serial, serial); });
    if (found == list.certificates.end()) {
        read.error = QStringLiteral("Certificado de número de série %1 não encontrado.").arg(serial.trimmed());
        return read;
    }
    read.certificate = *found;
    read.ok = true;
    return read;
}

// Works in two passes: the first finds the certificate or settles why it is missing, the second
// reopens the database for the key and the chain. The certificate summary is already filled in
// when the second pass fails, so the caller can still name the certificate.
ClientIdentity impl::identityBySerial(const QString& folder, const QString& serial)
{
    using Failure = ClientIdentity::Failure;
    ClientIdentity identity;
    if (serial.trimmed().isEmpty()) {
        identity.failure = Failure::NotFound;
        identity.error = QStringLiteral("Nenhum número de série de certificado informado.");
        return identity;
    }
    // Finding it first tells a missing database from a missing certificate.
    const CertificateRead found = findCertificateBySerial(folder, serial);
    if (!found.ok) {
        // The failed search does not say which kind of failure it was, so the listing is run
        // again. If it succeeds the database is readable and the serial is absent; otherwise the
        // database itself is the problem.
        const bool databaseRead = listPersonalCertificates(folder).ok;
        identity.failure = databaseRead ? Failure::NotFound : Failure::Unreadable;
        identity.error = found.error;
        // Only a readable database is searched for a certificate without its key. A hit replaces
        // NotFound with NoKey and fills in the certificate.
        if (databaseRead && withoutKey(folder, serial, identity.certificate)) {
            identity.failure = Failure::NoKey;
            identity.error = QStringLiteral("O certificado de número de série %1 está no banco de certificados sem a "
                                            "sua chave privada.")
                                 .arg(serial.trimmed());
        }
        return identity;
    }
    identity.certificate = found.certificate;

    // Locked only now because the helpers above lock the same non-recursive mutex; taking it
    // earlier would deadlock.
    std::lock_guard lock(nssMutex);
    NSSInitContext* context = NSS_InitContext(QFile::encodeName(databaseSpec(folder)).constData(), "", "", "",
                                              nullptr, NSS_INIT_READONLY | NSS_INIT_NOROOTINIT);
    if (!context) {
        identity.failure = Failure::Unreadable;
        identity.error = QStringLiteral("Não foi possível abrir o banco de certificados em \"%1\": %2")
                             .arg(folder, nssErrorText());
        return identity;
    }
    {
        std::unique_ptr<CERTCertList, CertListDeleter> list(PK11_ListCerts(PK11CertListUser, nullptr));
        // Borrowed from the list, not owned, so the key lookup and the chain have to be done
        // inside this block.
        CERTCertificate* chosen = nullptr;
        for (CERTCertListNode* node = list ? CERT_LIST_HEAD(list.get()) : nullptr;
             node && !CERT_LIST_END(node, list.get()); node = CERT_LIST_NEXT(node)) {
            const SECItem& der = node->cert->derCert;
            const CertificateRead read =
                summarizeDerCertificate(QByteArray(reinterpret_cast<const char*>(der.data), int(der.len)));
            if (read.ok && sameSerial(read.certificate.serial, serial)) {
                chosen = node->cert;
                break;
            }
        }
        // The database was closed since the first search, so the certificate may be gone by now.
        // That case and a missing key both end as NoKey.
        SECKEYPrivateKey* key = chosen ? PK11_FindKeyByAnyCert(chosen, nullptr) : nullptr;
        if (!key) {
            identity.failure = Failure::NoKey;
            identity.error = QStringLiteral("A chave privada do certificado de número de série %1 não está no banco "
                                            "de certificados (ou o banco pede senha).")
                                 .arg(serial.trimmed());
        } else {
            identity.keyPem = exportKey(key);
            // The exported PEM text is independent of the NSS key, so the key can be released
            // before the result is examined.
            SECKEY_DestroyPrivateKey(key);
            if (identity.keyPem.isEmpty()) {
                identity.failure = Failure::NoKey;
                identity.error = QStringLiteral("A chave privada do certificado de número de série %1 não pôde ser "
                                                "lida do banco de certificados: %2")
                                     .arg(serial.trimmed(), nssErrorText());
            } else {
                // The certificate, then the authorities the database knows above it.
                CERTCertificateList* chain = CERT_CertChainFromCert(chosen, certUsageSSLClient, PR_FALSE);
                // Without a chain the length is 0 and the identity carries the certificate alone.
                const int length = chain ? chain->len : 0;
                const SECItem& leaf = chosen->derCert;
                identity.certificatePem =
                    pemOfDerCertificate(QByteArray(reinterpret_cast<const char*>(leaf.data), int(leaf.len)));
                // Entry 0 of the chain is the certificate itself, already written above. A chain
                // of three therefore adds entries 1 and 2.
                for (int i = 1; i < length; ++i)
                    identity.certificatePem += pemOfDerCertificate(
                        QByteArray(reinterpret_cast<const char*>(chain->certs[i].data), int(chain->certs[i].len)));
                if (chain)
                    CERT_DestroyCertificateList(chain);
                identity.ok = !identity.certificatePem.isEmpty();
            }
        }
    }
    // The block above has released the key, the chain and the list before the context closes.
    NSS_ShutdownContext(context);
    return identity;
}

} // namespace zop
