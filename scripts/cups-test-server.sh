#!/usr/bin/env bash
# Starts or stops a throwaway CUPS scheduler on 127.0.0.1 for the tests.
#   cups-test-server.sh start DIR PORT
#   cups-test-server.sh stop DIR
# DIR receives "port" for the tests, which reach the scheduler with
# CUPS_SERVER=127.0.0.1:PORT and add their own queues with lpadmin -h.
# Everything the scheduler keeps (configuration, spool, state, cache, logs)
# lives in a fresh folder under /tmp, which the lp account can reach wherever
# the checkout is. It listens on loopback only, shares and browses nothing
# and registers nothing with DNS-SD. As root it runs jobs as lp; as another
# user it runs them as that user.
set -euo pipefail

action=$1
dir=$2
port=${3:-56310}

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || { echo "cupsd not found; run scripts/install-deps.sh" >&2; exit 1; }
[ -x /usr/lib/cups/backend/socket ] || { echo "CUPS socket backend not found (package cups); run scripts/install-deps.sh" >&2; exit 1; }

# lpstat -r says whether a scheduler runs, but exits 0 either way.
scheduler_answers() {
  LC_ALL=C lpstat -h "127.0.0.1:$port" -r 2>/dev/null | grep -qx "scheduler is running"
}

# Anything listening there, CUPS or not.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

stop_server() {
  [ -f "$dir/root" ] || return 0
  local root pid
  root=$(cat "$dir/root")
  if [ -f "$root/pid" ]; then
    pid=$(cat "$root/pid")
    # Only the scheduler this script started: its id and its own configuration.
    if kill -0 "$pid" 2>/dev/null && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$root/cupsd.conf"; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  case "$root" in /tmp/zop-cups.*) rm -rf "$root" ;; esac
  rm -f "$dir/root" "$dir/port"
}

write_config() {
  local root=$1 user group
  if [ "$(id -u)" -eq 0 ]; then user=lp; group=lp; else user=$(id -un); group=$(id -gn); fi
  cat > "$root/cups-files.conf" <<EOF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
StateDir $root/run
CacheDir $root/cache
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
Printcap $root/run/printcap
User $user
Group $group
SystemGroup $(id -gn)
LogFileGroup $(id -gn)
FileDevice No
CreateSelfSignedCerts no
FatalErrors all -browse
EOF
  cat > "$root/cupsd.conf" <<EOF
LogLevel info
Listen 127.0.0.1:$port
ServerName 127.0.0.1
ServerAlias 127.0.0.1
HostNameLookups Off
Browsing No
BrowseLocalProtocols none
BrowseWebIF No
DefaultShared No
WebInterface No
DefaultAuthType None
DefaultEncryption Never
ErrorPolicy abort-job
MaxJobTime 60
Timeout 30
<Location />
  Order deny,allow
  Deny all
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

case "$action" in
  start)
    stop_server
    # Another scheduler on the port (another checkout's tests) would answer
    # in ours' place.
    if port_taken; then
      echo "127.0.0.1:$port is already in use; choose another port (ZOP_CUPS_PORT)" >&2
      exit 1
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    root=$(mktemp -d /tmp/zop-cups.XXXXXX)
    echo "$root" > "$dir/root"
    chmod 755 "$root"
    mkdir -p "$root/etc/ppd" "$root/spool/tmp" "$root/run/certs" "$root/cache" "$root/log"
    write_config "$root"
    # -f keeps the scheduler a child whose id we know; setsid detaches it
    # from the test command's terminal and process group.
    setsid "$cupsd" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" \
      </dev/null >>"$root/log/console" 2>&1 &
    echo $! > "$root/pid"
    for _ in $(seq 1 100); do
      kill -0 "$(cat "$root/pid")" 2>/dev/null || break
      if scheduler_answers; then
        echo "$port" > "$dir/port"
        echo "CUPS test server on 127.0.0.1:$port"
        exit 0
      fi
      sleep 0.1
    done
    cat "$root/log/console" "$root/log/error_log" >&2 2>/dev/null || true
    stop_server
    echo "CUPS test server did not start" >&2
    exit 1
    ;;
  stop)
    stop_server
    echo "CUPS test server stopped"
    ;;
  *)
    echo "usage: $0 start DIR [PORT] | stop DIR" >&2
    exit 2
    ;;
esac
