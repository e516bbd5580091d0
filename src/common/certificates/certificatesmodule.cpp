// What the program calls; the work is done in the certificates module.
#include "certificatesmodule.h"

#include "certificatestore.h"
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

ZOP_CERTIFICATES_FUNCTIONS(ZOP_MODULE_FORWARDER)

} // namespace zop
