#include "common/modules/module.h"
#include "common/printing/printingmodule.h"

namespace {

const zop::PrintingModule table{
    &zop::cupsServerAddress,
    &zop::cupsUnavailable,
    &zop::printTestPage,
    &zop::paperForMedia,
    &zop::printReceiptTest,
};

} // namespace

ZOP_MODULE_TABLE(table)
