#!/usr/bin/env bash
# Starts or stops a Firebird server on loopback for the server test suite.
#   start: sets the test SYSDBA password, starts fbguard, waits for port 3050,
#          and prints the environment the tests read (eval it).
#   stop:  stops the server started by 'start'.
# Needs root (it runs the server as the firebird user).
set -euo pipefail

state_dir=/var/tmp/morvel-fbserver
pidfile=$state_dir/fbguard.pid
data_dir=$state_dir/data
password=${MORVEL_TEST_SERVER_PASSWORD:-morvel-test}
security_db=/var/lib/firebird/3.0/system/security3.fdb

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

start() {
  mkdir -p "$data_dir"
  chown firebird:firebird "$state_dir" "$data_dir"
  if ! port_open; then
    # The password is set through the embedded engine before the server runs.
    runuser -u firebird -- isql-fb -q -user SYSDBA "$security_db" >/dev/null <<SQL
create or alter user SYSDBA password '$password' using plugin Srp;
commit;
SQL
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$pidfile"
    for _ in $(seq 1 100); do
      port_open && break
      sleep 0.2
    done
    port_open || { echo "Firebird server did not start" >&2; exit 1; }
  fi
  echo "export MORVEL_TEST_SERVER=127.0.0.1"
  echo "export MORVEL_TEST_SERVER_DIR=$data_dir"
  echo "export MORVEL_TEST_SERVER_USER=SYSDBA"
  echo "export MORVEL_TEST_SERVER_PASSWORD=$password"
}

# Waits (at most 20 s) until the process $1 has ended.
wait_gone() {
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.2
  done
}

stop() {
  if [ -f "$pidfile" ]; then
    # The pid file names the server; its guard ends with it and then removes
    # the file. Both are waited for: a server started right after must not
    # lose its pid file to the old guard, nor (-forever) be raced by it.
    server=$(cat "$pidfile")
    guard=$(ps -o ppid= -p "$server" 2>/dev/null | tr -d ' ' || true)
    kill "$server" 2>/dev/null || true
    wait_gone "$server"
    if [ -n "$guard" ] && [ "$(ps -o comm= -p "$guard" 2>/dev/null)" = fbguard ]; then
      wait_gone "$guard"
    fi
    rm -f "$pidfile"
  fi
  # fbguard ends its firebird child when it is stopped; make sure.
  pkill -u firebird -x firebird 2>/dev/null || true
  for _ in $(seq 1 100); do
    port_open || break
    sleep 0.2
  done
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
