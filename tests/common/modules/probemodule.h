#pragma once

// A module of one function, to try the loader with.
#include "common/modules/module.h"

#ifndef ZOP_PROBE_FUNCTIONS
#define ZOP_PROBE_FUNCTIONS(X) X(int, probeAnswer, (int question), (question))
#endif

namespace zop::probe {

ZOP_MODULE_TABLE_TYPE(ProbeModule, ZOP_PROBE_FUNCTIONS)

} // namespace zop::probe
