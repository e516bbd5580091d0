/*
 * Applies the shared module-table macro to CertificatesModule and its function list.
 */
#include "common/certificates/certificatesmodule.h"

namespace zop {

ZOP_MODULE_TABLE(CertificatesModule, ZOP_CERTIFICATES_FUNCTIONS)

} // namespace zop
