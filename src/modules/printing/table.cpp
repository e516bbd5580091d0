/*
 * Applies the module table macro to PrintingModule with the printing function list.
 */
#include "common/printing/printingmodule.h"

namespace zop {

ZOP_MODULE_TABLE(PrintingModule, ZOP_PRINTING_FUNCTIONS)

} // namespace zop
