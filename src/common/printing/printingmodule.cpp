// What the program calls; the work is done in the printing module.
#include "printingmodule.h"

namespace zop {

namespace {

const PrintingModule& module()
{
    return modules::load<PrintingModule>("printing");
}

} // namespace

ZOP_PRINTING_FUNCTIONS(ZOP_MODULE_FORWARDER)

} // namespace zop
