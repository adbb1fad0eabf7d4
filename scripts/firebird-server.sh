#!/usr/bin/env bash
# Starts or stops the Firebird server of the server test suite, on loopback.
#   start: starts it (or finds it running) and prints the environment the
#          tests read (eval it).
#   stop:  ends it by its pid.
#   kill:  ends it as a crash or a power cut does (SIGKILL): what the server
#          had not written yet is lost.
#   client COMMAND...: runs COMMAND (the tests) as a client of the instance.
#          The client library, and the embedded engine of a test process,
#          write their log lines to the machine's /var/log/firebird too, and
#          a process of root makes the log there root's when it is missing:
#          run as root where mount namespaces are allowed, COMMAND sees the
#          instance's log folder there instead.
# The server is an instance of its own beside whatever Firebird the machine
# runs: its own port (MORVEL_TEST_SERVER_PORT, default 3057) and, under
# /var/tmp/morvel-fbserver-PORT, its own root folder (configuration), copy of
# the security database (the test SYSDBA password is set in the copy only),
# lock folder, data folder and, where mount namespaces are allowed, log folder. The machine's server, configuration,
# security database, lock folder and log are never touched.
# Run as root it runs the server as the firebird user; run as anyone else, as
# that user, who must then be able to read the system's security database.
set -euo pipefail

port=${MORVEL_TEST_SERVER_PORT:-3057}
password=${MORVEL_TEST_SERVER_PASSWORD:-morvel-test}
state_dir=/var/tmp/morvel-fbserver-$port
root=$state_dir/root
lock_dir=$state_dir/lock
data_dir=$state_dir/data
security_db=$state_dir/security3.fdb
pidfile=$state_dir/server.pid
log_dir=$state_dir/log
log_file=$log_dir/firebird3.0.log
server=/usr/sbin/firebird
firebird_home=/usr/lib/x86_64-linux-gnu/firebird/3.0
system_security_db=/var/lib/firebird/3.0/system/security3.fdb

server_user=$(id -un)
if [ "$(id -u)" -eq 0 ] && id -u firebird >/dev/null 2>&1; then server_user=firebird; fi

# The command prefix that runs a Firebird program as this instance, as the
# server's user. Firebird writes its log to the machine's /var/log/firebird,
# a folder no setting moves: where mount namespaces are allowed (root, outside
# a restricted container), the instance sees its own log folder there.
# (FIREBIRD_BOOT_BUILD would take the log from the root, but it also makes
# every user of the server SYSDBA.)
instance=()
if [ "$(id -u)" -eq 0 ] && [ -d /var/log/firebird ] &&
  unshare -m mount --bind /var/log/firebird /var/log/firebird 2>/dev/null; then
  instance=(unshare -m sh -c 'mount --bind "$0" /var/log/firebird && exec "$@"' "$log_dir")
fi
if [ "$server_user" != "$(id -un)" ]; then
  instance+=(setpriv --reuid="$(id -u "$server_user")" --regid="$(id -g "$server_user")" --init-groups --)
fi
instance+=(env FIREBIRD="$root" FIREBIRD_LOCK="$lock_dir")

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

# Whether process $1 is this instance's server: the Firebird server with this
# root. A pid reused by anything else is never signalled.
is_instance() {
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$server" ] &&
    tr '\0' '\n' <"/proc/$1/environ" 2>/dev/null | grep -qxF "FIREBIRD=$root"
}

running_pid() {
  local pid
  [ -f "$pidfile" ] || return 1
  pid=$(cat "$pidfile")
  is_instance "$pid" && echo "$pid"
}

# Waits (at most 20 s) until $1 succeeds.
wait_until() {
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

gone() { ! kill -0 "$1" 2>/dev/null; }
port_closed() { ! port_open; }

# The root folder: links to the system's Firebird files, and the instance's
# own configuration. The character sets' module is a copy: the server finds
# it through the root, and refuses a module reached through a link.
make_root() {
  rm -rf "$root"
  mkdir -p "$root"
  for name in lib plugins UDF firebird.msg plugins.conf fbtrace.conf; do
    ln -s "$firebird_home/$name" "$root/$name"
  done
  cp -rL "$firebird_home/intl" "$root/"
  cat >"$root/firebird.conf" <<CONF
# The server suite's own instance (scripts/firebird-server.sh).
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $security_db
UdfAccess = None
CONF
  echo "security.db = $security_db" >"$root/databases.conf"
}

start() {
  if ! running_pid >/dev/null; then
    if port_open; then
      echo "port $port answers, but not with this script's server: set MORVEL_TEST_SERVER_PORT to a free port" >&2
      exit 1
    fi
    mkdir -p "$state_dir" "$data_dir" "$lock_dir" "$log_dir"
    [ "${instance[0]}" = unshare ] ||
      echo "note: no mount namespace here; the test server logs to /var/log/firebird" >&2
    chmod 0700 "$lock_dir"
    # The server's log, made here: a test process of root writing it first
    # would make it root's, and the server could no longer write it.
    touch "$log_file"
    make_root
    if [ ! -f "$security_db" ]; then
      cp "$system_security_db" "$security_db.new"
      mv "$security_db.new" "$security_db"
    fi
    chown -R "$server_user:" "$state_dir"
    # The password is set through the embedded engine before the server runs.
    "${instance[@]}" isql-fb -q -user SYSDBA "$security_db" >/dev/null <<SQL
create or alter user SYSDBA password '$password' using plugin Srp;
commit;
SQL
    # The subshell replaces itself, and so do setsid, unshare, sh, setpriv
    # and env, so $! is the server's pid.
    (cd / && exec setsid "${instance[@]}" "$server" </dev/null >>"$state_dir/server.out" 2>&1) &
    local pid=$!
    echo "$pid" >"$pidfile"
    if ! wait_until port_open || ! is_instance "$pid"; then
      echo "the test Firebird server did not start on port $port; see $log_dir and $state_dir/server.out" >&2
      stop
      exit 1
    fi
  fi
  echo "export MORVEL_TEST_SERVER=127.0.0.1/$port"
  echo "export MORVEL_TEST_SERVER_PORT=$port"
  echo "export MORVEL_TEST_SERVER_DIR=$data_dir"
  echo "export MORVEL_TEST_SERVER_USER=SYSDBA"
  echo "export MORVEL_TEST_SERVER_PASSWORD=$password"
}

# Ends the server with signal $1.
end_with() {
  local pid
  if pid=$(running_pid); then
    kill -"$1" "$pid"
    wait_until gone "$pid" || { kill -KILL "$pid" 2>/dev/null || true; wait_until gone "$pid"; }
  fi
  rm -f "$pidfile"
  wait_until port_closed || { echo "port $port still answers" >&2; exit 1; }
}

stop() { end_with TERM; }

client() {
  if [ "${instance[0]}" = unshare ] && [ -d "$log_dir" ]; then
    # The log belongs to the server's user, whoever writes it first.
    [ -e "$log_file" ] ||
      install -m 0660 -o "$(stat -c %u "$log_dir")" -g "$(stat -c %g "$log_dir")" /dev/null "$log_file"
    exec unshare -m sh -c 'mount --bind "$0" /var/log/firebird && exec "$@"' "$log_dir" "$@"
  fi
  exec "$@"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  kill) end_with KILL ;;
  client) [ $# -ge 2 ] || { echo "usage: $0 client COMMAND..." >&2; exit 2; }; client "${@:2}" ;;
  *) echo "usage: $0 start|stop|kill|client COMMAND..." >&2; exit 2 ;;
esac
