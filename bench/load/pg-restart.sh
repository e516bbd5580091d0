#!/usr/bin/env bash
# Restarts the throwaway PostgreSQL server that pg-test-server.sh started
# in DIR (fast: sessions are ended, unfinished transactions rolled back),
# with the options it was started with.
#   pg-restart.sh DIR
set -euo pipefail
dir=$1
cluster=$(cat "$dir/cluster")
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -m fast -w -t 60 restart >/dev/null
