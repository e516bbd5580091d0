/*
 * Reduces press times in microseconds to a median, 99th percentile and maximum in milliseconds,
 * plus a count; an empty list gives zeros.
 */
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace zop::load {

// Latencies of the save button's presses, in microseconds.
struct Latency {
    double p50 = 0, p99 = 0, max = 0; // milliseconds
    std::size_t count = 0;
};

// Nearest-rank percentiles.
inline Latency latencyOf(std::vector<qint64> micros)
{
    Latency l;
    l.count = micros.size();
    if (micros.empty())
        return l;
    std::sort(micros.begin(), micros.end());
    auto rank = [&](double p) {
        // Rounds the rank up: 150 values at 0.99 give 148.5, so the 149th is taken.
        std::size_t i = std::size_t(p * double(micros.size()) + 0.999999);
        return double(micros[std::clamp<std::size_t>(i, 1, micros.size()) - 1]) / 1000.0;
    };
    l.p50 = rank(0.50);
    l.p99 = rank(0.99);
    l.max = double(micros.back()) / 1000.0;
    return l;
}

} // namespace zop::load
