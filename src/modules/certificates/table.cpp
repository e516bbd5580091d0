#include "common/certificates/certificatesmodule.h"
#include "common/certificates/certificatestore.h"
#include "common/certificates/pkcs12file.h"
#include "common/modules/module.h"

namespace {

const zop::CertificatesModule table{
    &zop::listPersonalCertificates,
    &zop::findCertificateBySerial,
    &zop::readPkcs12File,
};

} // namespace

ZOP_MODULE_TABLE(table)
