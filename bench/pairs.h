#pragma once

// Figures of a benchmark against its floor: both measured in turn, the
// order alternated pair by pair (A B, B A, A B ...), and the ratio taken
// pair by pair, so a drift of the machine's speed, and whatever the first
// of two runs leaves warm for the second, hits both sides alike.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace zop::bench {

struct Spread {
    double median = 0, min = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

struct Pairs {
    std::vector<double> measured, floor, ratio;
};

// Runs `runs` pairs; each function returns one figure (ms, MB, ...).
inline Pairs pairwise(int runs, const std::function<double()>& measured, const std::function<double()>& floor)
{
    Pairs p;
    for (int i = 0; i < runs; ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = measured();
            b = floor();
        } else {
            b = floor();
            a = measured();
        }
        p.measured.push_back(a);
        p.floor.push_back(b);
        p.ratio.push_back(b > 0 ? a / b : 0);
    }
    return p;
}

// One line: the figure, its floor and the ratio, each as median [min-max],
// and the goal of the ratio (none when 0); a median ratio above its goal is
// marked "MISS".
inline void printPairs(const char* what, const char* unit, const Pairs& p, double goal)
{
    const Spread a = spreadOf(p.measured), b = spreadOf(p.floor), r = spreadOf(p.ratio);
    char goalText[48] = "no goal";
    if (goal > 0)
        std::snprintf(goalText, sizeof goalText, "goal <= %.2f %s", goal, r.median <= goal ? "met" : "MISS");
    std::printf("%-44s %8.2f %s [%.2f-%.2f]  floor %8.2f %s [%.2f-%.2f]  ratio %.2f [%.2f-%.2f]  %s  (%zu pairs)\n",
                what, a.median, unit, a.min, a.max, b.median, unit, b.min, b.max, r.median, r.min, r.max, goalText,
                p.ratio.size());
    std::fflush(stdout);
}

} // namespace zop::bench
