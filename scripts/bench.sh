#!/usr/bin/env bash
# Builds and runs every benchmark in bench/, printing their figures: each
# beside its floor, the ratio and its goal, as median [min-max] over pairs
# run in alternating order. The benchmarks that need a database server get
# a throwaway PostgreSQL server on 127.0.0.1, on a port free at run time;
# the X servers pick free displays themselves. At the end, every figure
# with a goal is listed again, and those that miss it are marked "MISS".
#   scripts/bench.sh [benchmark name ...]     (default: all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${ZOP_BENCH_NO_BUILD:-}" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh" --target all benchmarks
fi
build=${BUILD_DIR:-$root/build}

# A port of the dynamic range that nobody listens on now.
free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$((49152 + RANDOM % 16000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  echo "no free port found" >&2
  return 1
}

pgdir=$(mktemp -d /tmp/zop-bench-pg.XXXXXX)
log=$(mktemp /tmp/zop-bench-log.XXXXXX)
port=$(free_port)
"$root/scripts/pg-test-server.sh" start "$pgdir" "$port" >/dev/null
trap '"$root/scripts/pg-test-server.sh" stop "$pgdir" >/dev/null; rm -rf "$pgdir" "$log"' EXIT
export ZOP_TEST_PG_DIR="$pgdir" QT_QPA_PLATFORM=offscreen
echo "PostgreSQL on 127.0.0.1:$port; $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"

status=0
for b in "$build"/bench/bench_*; do
  # Only the benchmark programs: not their generated *_autogen folders.
  [ -f "$b" ] && [ -x "$b" ] || continue
  name=$(basename "$b")
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  echo "== $name" | tee -a "$log"
  "$b" | tee -a "$log" || { echo "$name failed" | tee -a "$log"; status=1; }
done

echo
echo "== goals (ratio median against its goal)"
grep -E "goal <= " "$log" | sed -E 's/^ +//' || true
misses=$(grep -c "MISS" "$log" || true)
echo "$misses figure(s) miss their goal"
exit $status
