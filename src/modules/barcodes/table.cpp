#include "common/labelpreview/barcodesmodule.h"
#include "common/modules/module.h"

namespace {

const zop::labelpreview::BarcodesModule table{
    &zop::labelpreview::placeholderData,
    &zop::labelpreview::qrPlaceholderData,
    &zop::labelpreview::encodeBarcode,
    &zop::labelpreview::encodeQrCode,
};

} // namespace

ZOP_MODULE_TABLE(table)
