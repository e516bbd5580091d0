/*
 * Applies the shared module-table macro to BarcodesModule and its function list.
 */
#include "common/labelpreview/barcodesmodule.h"

namespace zop::labelpreview {

ZOP_MODULE_TABLE(BarcodesModule, ZOP_BARCODES_FUNCTIONS)

} // namespace zop::labelpreview
