#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into their own folder (build-asan/, or
# $ASAN_BUILD_DIR) and runs the tests through CTest. Arguments go to ctest,
# so "scripts/test-sanitizers.sh -R tst_textfiles" runs one test;
# SANITIZE_TARGETS="tst_a tst_b" builds only those targets.
# The test servers take their own ports ($ZOP_PG_PORT, $ZOP_CUPS_PORT), so
# this can run beside the ordinary build's tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DZOP_PG_PORT="${ZOP_PG_PORT:-54339}" -DZOP_CUPS_PORT="${ZOP_CUPS_PORT:-56319}" >/dev/null
targets=()
for t in ${SANITIZE_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" "${targets[@]}"

# A fault stops the test with the sanitizer's report; leaks are checked at
# exit, except the one-time allocations of system libraries listed (with
# their reasons) in the suppressions file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
# ASan's dlopen interceptor becomes the caller of dlopen, so the program's
# run path is no longer searched for its modules: name their folder here.
export LD_LIBRARY_PATH="$build/lib/configsistema/modules${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
