#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster on 127.0.0.1 for the tests.
#   pg-test-server.sh start DIR PORT
#   pg-test-server.sh stop DIR
# DIR receives "port" and "password" (of the superuser "zoptest") for the
# tests. The cluster itself lives in a fresh folder under /tmp, which the
# postgres account can reach wherever the checkout is.
set -euo pipefail

action=$1
dir=$2
port=${3:-54329}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found; run scripts/install-deps.sh" >&2; exit 1; }

# initdb and postgres refuse to run as root: use the postgres account then.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
  [ -f "$dir/cluster" ] || return 0
  local cluster
  cluster=$(cat "$dir/cluster")
  if [ -f "$cluster/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$cluster" in /tmp/zop-pg.*) rm -rf "$cluster" ;; esac
  rm -f "$dir/cluster"
}

case "$action" in
  start)
    stop_cluster
    rm -rf "$dir"
    mkdir -p "$dir"
    cluster=$(mktemp -d /tmp/zop-pg.XXXXXX)
    echo "$cluster" > "$dir/cluster"
    head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' > "$cluster/password"
    [ "$(id -u)" -eq 0 ] && chown -R postgres "$cluster"
    as_owner "$bindir/initdb" -D "$cluster/data" -U zoptest --pwfile="$cluster/password" \
      --auth-host=scram-sha-256 --auth-local=trust -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1 \
      || { cat "$cluster/initdb.log" >&2; exit 1; }
    # Two rules the login tests need, before initdb's own: every connection
    # to "zop_recusado" is turned away, and any role may ask for
    # "zop_confia" (never created) unchecked, so an unknown role is told.
    hba="$cluster/data/pg_hba.conf"
    { printf 'host zop_recusado all 127.0.0.1/32 reject\nhost zop_confia all 127.0.0.1/32 trust\n'; cat "$hba"; } > "$hba.new"
    mv "$hba.new" "$hba"
    [ "$(id -u)" -eq 0 ] && chown postgres "$hba"
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $cluster -c fsync=off -c max_connections=60" start \
      || { cat "$cluster/server.log" >&2; exit 1; }
    cp "$cluster/password" "$dir/password"
    echo "$port" > "$dir/port"
    echo "PostgreSQL test server on 127.0.0.1:$port"
    ;;
  stop)
    stop_cluster
    echo "PostgreSQL test server stopped"
    ;;
  *)
    echo "usage: $0 start DIR [PORT] | stop DIR" >&2
    exit 2
    ;;
esac
