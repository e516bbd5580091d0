#pragma once

#include <time.h>

namespace zop::bench {

// Milliseconds on the monotonic clock.
inline double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace zop::bench
