#include "common/certificates/certificatesmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// NSS names a structure member "slots", which Qt defines as a keyword.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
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

QString nssErrorText()
{
    const PRErrorCode code = PR_GetError();
    const char* text = PR_ErrorToString(code, PR_LANGUAGE_I_DEFAULT);
    return text && *text ? QString::fromUtf8(text) : QString::fromLatin1(PR_ErrorToName(code));
}

// "sql:" for the current format, "dbm:" for the legacy one; "" when neither is there.
QString databaseSpec(const QString& folder)
{
    const QDir dir(folder);
    if (dir.exists(QStringLiteral("cert9.db")))
        return QStringLiteral("sql:") + dir.absolutePath();
    if (dir.exists(QStringLiteral("cert8.db")))
        return QStringLiteral("dbm:") + dir.absolutePath();
    return {};
}

struct CertListDeleter {
    void operator()(CERTCertList* list) const { CERT_DestroyCertList(list); }
};

} // namespace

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
    const QString spec = databaseSpec(folder);
    if (spec.isEmpty()) {
        result.error = QStringLiteral("A pasta \"%1\" não contém um banco de certificados.").arg(folder);
        return result;
    }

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
                if (read.ok)
                    result.certificates << read.certificate;
            }
        }
    }
    NSS_ShutdownContext(context);
    result.ok = true;

    std::stable_sort(result.certificates.begin(), result.certificates.end(),
                     [](const CertificateSummary& a, const CertificateSummary& b) {
                         const int byHolder = QString::localeAwareCompare(a.holder, b.holder);
                         return byHolder != 0 ? byHolder < 0 : a.notAfter > b.notAfter;
                     });
    return result;
}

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

} // namespace zop
