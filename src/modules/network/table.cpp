/*
 * Passes NetworkModule and the network function list to the module-table macro.
 */
#include "common/network/networkmodule.h"

namespace zop {

ZOP_MODULE_TABLE(NetworkModule, ZOP_NETWORK_FUNCTIONS)

} // namespace zop
