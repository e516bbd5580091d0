// What the program calls; the work is done in the network module.
#include "networkmodule.h"

namespace zop {

namespace {

const NetworkModule& module()
{
    return modules::load<NetworkModule>("network");
}

} // namespace

ZOP_NETWORK_FUNCTIONS(ZOP_MODULE_FORWARDER)

} // namespace zop
