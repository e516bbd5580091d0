// Built twice: from the list of probemodule.h, and, as a module left from
// another build, from a list whose function takes another parameter.
#ifdef ZOP_PROBE_STALE
#define ZOP_PROBE_FUNCTIONS(X) X(int, probeAnswer, (int question, int extra), (question, extra))
#endif

#include "probemodule.h"

namespace zop::probe {

#ifdef ZOP_PROBE_STALE
int impl::probeAnswer(int question, int extra)
{
    return question + extra;
}
#else
int impl::probeAnswer(int question)
{
    return question + 1;
}
#endif

ZOP_MODULE_TABLE(ProbeModule, ZOP_PROBE_FUNCTIONS)

} // namespace zop::probe
