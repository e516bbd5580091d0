#!/usr/bin/env bash
# Builds and runs every benchmark in bench/, printing their figures. The
# benchmarks that need a database server get the same throwaway PostgreSQL
# server on 127.0.0.1 that the tests use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target all benchmarks
build=${BUILD_DIR:-$root/build}
pgdir="$build/pgbench"
"$root/scripts/pg-test-server.sh" start "$pgdir" 54339 >/dev/null
trap '"$root/scripts/pg-test-server.sh" stop "$pgdir" >/dev/null' EXIT
export ZOP_TEST_PG_DIR="$pgdir" QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/bench_*; do
  # Only the benchmark programs: not their generated *_autogen folders.
  [ -f "$b" ] && [ -x "$b" ] || continue
  case "$b" in *_autogen) continue ;; esac
  echo "== $(basename "$b")"
  "$b"
done
