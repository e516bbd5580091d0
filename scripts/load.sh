#!/usr/bin/env bash
# Many terminals saving the shop's shared records at once on one PostgreSQL
# server, each a process of its own driving the screens offscreen; prints
# conflicts, lost updates, errors and save latencies beside one terminal's.
#   scripts/load.sh [TERMINALS] [SAVES] [--reinicio] [--pausa MS]   (default 50 x 100)
# --reinicio restarts the server once, mid-run; --pausa is an operator's mean
# pause between saves (1000 ms; 0 presses again at once). The server is a throwaway
# one on 127.0.0.1 (bench/load/run.sh), never the tests' own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/bench/load/run.sh" "${BUILD_DIR:-$root/build}" "$@"
