// What the program calls; the work is done in the certificates module.
#include "certificatesmodule.h"

#include "certificatestore.h"
#include "common/modules/module.h"
#include "pkcs12file.h"

#include <QDir>

namespace zop {

namespace {

const CertificatesModule& module()
{
    return modules::load<CertificatesModule>("certificates");
}

} // namespace

QString defaultCertificateDatabaseFolder()
{
    return QDir::home().filePath(QStringLiteral(".pki/nssdb"));
}

CertificateList listPersonalCertificates(const QString& folder)
{
    return module().listPersonalCertificates(folder);
}

CertificateRead findCertificateBySerial(const QString& folder, const QString& serial)
{
    return module().findCertificateBySerial(folder, serial);
}

CertificateRead readPkcs12File(const QString& path, const QString& password)
{
    return module().readPkcs12File(path, password);
}

} // namespace zop
