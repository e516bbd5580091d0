// What the program calls; the work is done in the barcodes module.
#include "barcodesmodule.h"

namespace zop::labelpreview {

namespace {

const BarcodesModule& module()
{
    return modules::load<BarcodesModule>("barcodes");
}

} // namespace

ZOP_BARCODES_FUNCTIONS(ZOP_MODULE_FORWARDER)

} // namespace zop::labelpreview
