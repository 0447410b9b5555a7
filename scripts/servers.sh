#!/usr/bin/env bash
# The servers of the network and cloud editions, for tests and trials on this machine:
#   - a Firebird 3 server on 127.0.0.1:9291 with its own configuration, lock folder and
#     security database, all below one private folder (the system's Firebird setup and the
#     embedded engine of the single-user edition are left alone);
#   - hemu-dirsvc, the directory service, on 127.0.0.1:9290.
#
# usage: scripts/servers.sh start [BUILD_DIR] | stop | status | clean
#
#   HEMU_SERVERS_DIR      private folder (default /tmp/hemu-servers-$UID); the server's data
#                         folder is $HEMU_SERVERS_DIR/data/
#   HEMU_SYSDBA_PASSWORD  SYSDBA password of that server; when unset, the one kept in
#                         $HEMU_SERVERS_DIR/sysdba.password (made up once, readable by the owner only)
#   HEMU_DIRSVC           the hemu-dirsvc binary (default: BUILD_DIR, build-ci, build-net or build)
#
# Tests read the folder and the password file from the same places and skip themselves
# when the servers are not running.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

dir="${HEMU_SERVERS_DIR:-/tmp/hemu-servers-$(id -u)}"
fb_port=9291
dir_port=9290
fb_lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$fb_lib" ] || fb_lib=$(dirname "$(find /usr/lib -path '*firebird/3.0/firebird.msg' 2>/dev/null | head -n1)")

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

wait_port() {
  for _ in $(seq 1 50); do
    listening "$1" && return 0
    sleep 0.2
  done
  return 1
}

stop_one() { # pidfile name
  if alive "$1"; then
    local pid
    pid=$(cat "$1")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
    echo "stopped $2 ($pid)"
  fi
  rm -f "$1"
}

# The Debian package's own service would hold port 3050 and the shared lock folder
# /tmp/firebird as user firebird, which breaks the embedded engine of other users.
quiet_system_service() {
  if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet firebird3.0 2>/dev/null; then
    echo "stopping and disabling the system service firebird3.0 (port 3050)"
    ${SUDO:-} systemctl disable --now firebird3.0 || true
  fi
}

password() {
  if [ -n "${HEMU_SYSDBA_PASSWORD:-}" ]; then
    printf '%s' "$HEMU_SYSDBA_PASSWORD"
  elif [ -s "$dir/sysdba.password" ]; then
    head -n1 "$dir/sysdba.password"
  else
    head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16
  fi
}

find_dirsvc() {
  local b
  for b in "${HEMU_DIRSVC:-}" "${1:+$1/tools/dirsvc/hemu-dirsvc}" build-ci/tools/dirsvc/hemu-dirsvc \
           build-net/tools/dirsvc/hemu-dirsvc build/tools/dirsvc/hemu-dirsvc; do
    [ -n "$b" ] && [ -x "$b" ] && { realpath "$b"; return 0; }
  done
  return 1
}

start_firebird() {
  if alive "$dir/firebird.pid" && listening $fb_port; then
    echo "Firebird already running on 127.0.0.1:$fb_port"
    return 0
  fi
  if listening $fb_port; then
    echo "port $fb_port is taken by another program" >&2
    return 1
  fi
  if [ ! -x /usr/sbin/firebird ]; then
    scripts/deps.sh
  fi
  quiet_system_service
  mkdir -p "$dir/root" "$dir/lock" "$dir/data" "$dir/backup"
  chmod 700 "$dir"
  local f
  for f in UDF firebird.msg intl lib plugins plugins.conf fbtrace.conf; do
    [ -e "$fb_lib/$f" ] && ln -sfn "$fb_lib/$f" "$dir/root/$f"
  done
  cat >"$dir/root/firebird.conf" <<CONF
# Private server of scripts/servers.sh
RemoteServicePort = $fb_port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
ServerMode = Super
UdfAccess = None
DatabaseAccess = Restrict $dir/data;$dir/backup
CONF
  cat >"$dir/root/databases.conf" <<CONF
security.db = $dir/security3.fdb
{
  RemoteAccess = false
}
CONF
  if [ ! -f "$dir/security3.fdb" ]; then
    cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb"
  fi
  local pw
  pw=$(password)
  umask 077
  printf '%s\n' "$pw" >"$dir/sysdba.password"
  # Set the password through the embedded engine, before the server holds the file.
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "${pw//\'/\'\'}" |
    FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null
  FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" setsid /usr/sbin/firebird >"$dir/firebird.out" 2>&1 &
  echo $! >"$dir/firebird.pid"
  if ! wait_port $fb_port; then
    echo "Firebird did not start; see $dir/firebird.out" >&2
    return 1
  fi
  echo "Firebird on 127.0.0.1:$fb_port (data $dir/data/)"
}

start_dirsvc() {
  if alive "$dir/dirsvc.pid" && listening $dir_port; then
    echo "hemu-dirsvc already running on 127.0.0.1:$dir_port"
    return 0
  fi
  local bin
  if ! bin=$(find_dirsvc "${1:-}"); then
    echo "hemu-dirsvc is not built; the directory service is not started" >&2
    return 0
  fi
  if listening $dir_port; then
    echo "port $dir_port is taken by another program" >&2
    return 1
  fi
  cat >"$dir/dirsvc.ini" <<CONF
[dirsvc]
Listen = 127.0.0.1
Port = $dir_port
DataDir = $dir/data/
BackupDir = $dir/backup/
FirebirdHost = 127.0.0.1/$fb_port
User = SYSDBA
PasswordFile = $dir/sysdba.password
Gbak = gbak
LogFile = $dir/dirsvc.log
CONF
  # The network edition's client user, once hemu-admin server-user has made it
  # (--password-file $dir/client.password; its name in $dir/client.user).
  if [ -s "$dir/client.password" ] && [ -s "$dir/client.user" ]; then
    printf 'ClientUser = %s\nClientPasswordFile = %s\n' "$(head -n1 "$dir/client.user")" "$dir/client.password" \
      >>"$dir/dirsvc.ini"
  fi
  setsid "$bin" --config "$dir/dirsvc.ini" >"$dir/dirsvc.out" 2>&1 &
  echo $! >"$dir/dirsvc.pid"
  if ! wait_port $dir_port; then
    echo "hemu-dirsvc did not start; see $dir/dirsvc.out" >&2
    return 1
  fi
  echo "hemu-dirsvc on 127.0.0.1:$dir_port ($bin)"
}

case "${1:-}" in
  start)
    start_firebird
    start_dirsvc "${2:-}"
    ;;
  stop)
    stop_one "$dir/dirsvc.pid" hemu-dirsvc
    stop_one "$dir/firebird.pid" Firebird
    ;;
  status)
    alive "$dir/firebird.pid" && echo "Firebird running ($(cat "$dir/firebird.pid"))" || echo "Firebird stopped"
    alive "$dir/dirsvc.pid" && echo "hemu-dirsvc running ($(cat "$dir/dirsvc.pid"))" || echo "hemu-dirsvc stopped"
    ;;
  clean)
    "$0" stop
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start [BUILD_DIR] | stop | status | clean" >&2
    exit 2
    ;;
esac
