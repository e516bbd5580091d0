#!/usr/bin/env bash
# Runs the load driver against a PostgreSQL server of its own: a throwaway
# cluster on 127.0.0.1, on the first free port from ZOP_LOAD_PORT (55400),
# in a folder of its own, so that a restart never touches the server that
# the tests share. The server is stopped (through its own pid file) at the end.
#   run.sh BUILD_DIR [TERMINALS] [SAVES] [--reinicio] [--exigir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
shift
program="$build/bench/load/zop_load"
[ -x "$program" ] || { echo "$program is not built" >&2; exit 2; }

port=${ZOP_LOAD_PORT:-55400}
free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
until free "$port"; do
  port=$((port + 1))
  [ "$port" -lt 65000 ] || { echo "no free port" >&2; exit 2; }
done

server="$build/pgload.$$"
work=$(mktemp -d /tmp/zop-load.XXXXXX)
cleanup() {
  "$root/scripts/pg-test-server.sh" stop "$server" >/dev/null 2>&1 || true
  rm -rf "$server" "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
"$root/scripts/pg-test-server.sh" start "$server" "$port" >/dev/null

"$program" "$@" --servidor "$server" --pasta "$work" \
  --reinicio-comando "'$root/bench/load/pg-restart.sh' '$server'"
