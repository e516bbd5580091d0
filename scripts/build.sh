#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); arguments go to the
# build step (e.g. --target benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Line tables only: enough for a backtrace, and the build spends far less
# time writing debug information nobody reads here.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" "$@"
