#!/usr/bin/env bash
# A private CUPS scheduler for tests, entirely under a temporary folder, and a
# loopback listener that stands in for a network printer's raw port.
#
# Sourced, it gives these functions (each fails the shell with a reason):
#   private_cups_start     starts cupsd; sets PRIVATE_CUPS_DIR, PRIVATE_CUPS_SOCKET,
#                          PRIVATE_CUPS_PID and exports CUPS_SERVER (the socket);
#                          sets the EXIT trap that stops everything
#   raw_listener_start     starts the listener; sets RAW_LISTENER_PORT,
#                          RAW_LISTENER_DIR (one NNNN.bin per connection), RAW_LISTENER_PID
#   raw_listener_wait_for N   waits for N whole jobs at the listener
#   private_cups_add_raw_queue NAME
#                          a queue without a driver to the listener: documents pass unchanged
#   private_cups_with_raw_queues NAME...
#                          the three above: the scheduler, the listener and a raw queue each
#   private_cups_stop_scheduler   stops cupsd only (its folder stays)
#   private_cups_pause_scheduler  stops cupsd with SIGSTOP: it takes connections and never answers
#   private_cups_kill_scheduler   ends cupsd with SIGKILL (paused or not)
#   stalling_proxy_start MODE COUNT
#                          a proxy in front of cupsd that fails part-way (stalling_proxy.py):
#                          stalls or cuts each connection after COUNT bytes, passes COUNT
#                          bytes each 20 ms, or loses or fails the COUNT-th answer of a
#                          connection, once; sets STALLING_PROXY_PORT
#   private_cups_stop      stops what was started, by pid, and removes the folder
#   private_cups_tool NAME  the path of a CUPS tool (cupsd, lpadmin, cupsreject, ...):
#                          on PATH, else in /usr/sbin or /sbin, where a normal user's PATH
#                          often does not look
#   private_cups_run NAME ARGS...
#                          that tool run against the private scheduler (-h its socket)
#
# Run as `private_cups.sh serve [QUEUE...]`, it starts both, adds the queues,
# prints KEY=VALUE lines for the variables above and then "ready". It reads
# commands on its standard input ("stop-scheduler", answered "stopped";
# "pause-scheduler", answered "paused"; "kill-scheduler", answered "killed"; "proxy MODE COUNT", answered with the
# proxy's port) and
# stops everything when that input closes, so a test process that dies for
# any reason leaves nothing running.

PRIVATE_CUPS_HOME=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
PRIVATE_CUPS_DIR=""
PRIVATE_CUPS_SOCKET=""
PRIVATE_CUPS_PID=""
RAW_LISTENER_PID=""
RAW_LISTENER_PORT=""
RAW_LISTENER_DIR=""
STALLING_PROXY_PORT=""
STALLING_PROXY_PIDS=()
HELPER_PID=""
HELPER_PORT=""

private_cups_fail() {
  echo "private_cups: $*" >&2
  exit 1
}

# Stops one process by pid: politely, then for good after 5 seconds.
private_cups_kill() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -CONT "$pid" 2>/dev/null || true  # one paused sees the TERM
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

private_cups_tool() {
  PATH=$PATH:/usr/sbin:/sbin command -v "$1"
}

private_cups_run() {
  local tool
  tool=$(private_cups_tool "$1") || private_cups_fail "no $1: install cups-client"
  "$tool" -h "$PRIVATE_CUPS_SOCKET" "${@:2}"
}

private_cups_stop_scheduler() {
  private_cups_kill "$PRIVATE_CUPS_PID"
  PRIVATE_CUPS_PID=""
}

private_cups_pause_scheduler() {
  [ -n "$PRIVATE_CUPS_PID" ] || private_cups_fail "no scheduler to pause"
  kill -STOP "$PRIVATE_CUPS_PID"
}

# Ends cupsd with SIGKILL, paused or not: no last answers on its way out.
private_cups_kill_scheduler() {
  [ -n "$PRIVATE_CUPS_PID" ] || return 0
  kill -KILL "$PRIVATE_CUPS_PID" 2>/dev/null || true
  wait "$PRIVATE_CUPS_PID" 2>/dev/null || true
  PRIVATE_CUPS_PID=""
}

# Starts a Python helper of this folder that writes its loopback port to a
# file once it accepts: SCRIPT NAME ARGS..., the port file made the second
# argument. Sets HELPER_PID and HELPER_PORT; its errors go to log/NAME.err.
private_cups_start_helper() {
  local script=$1 name=$2 port_file="$PRIVATE_CUPS_DIR/$2.port" i
  shift 2
  python3 "$PRIVATE_CUPS_HOME/$script" "$1" "$port_file" "${@:2}" \
    2>>"$PRIVATE_CUPS_DIR/log/$name.err" &
  HELPER_PID=$!
  for i in $(seq 1 200); do
    if [ -s "$port_file" ]; then
      HELPER_PORT=$(cat "$port_file")
      return 0
    fi
    kill -0 "$HELPER_PID" 2>/dev/null || break
    sleep 0.05
  done
  cat "$PRIVATE_CUPS_DIR/log/$name.err" >&2 || true
  private_cups_fail "the $name did not start"
}

stalling_proxy_start() {
  [ -n "$PRIVATE_CUPS_SOCKET" ] || private_cups_fail "no scheduler for the proxy"
  private_cups_start_helper stalling_proxy.py "proxy-${#STALLING_PROXY_PIDS[@]}" \
    "$PRIVATE_CUPS_SOCKET" "$1" "$2"
  STALLING_PROXY_PIDS+=("$HELPER_PID")
  STALLING_PROXY_PORT=$HELPER_PORT
}

private_cups_stop() {
  local pid
  for pid in "${STALLING_PROXY_PIDS[@]}"; do private_cups_kill "$pid"; done
  STALLING_PROXY_PIDS=()
  private_cups_stop_scheduler
  private_cups_kill "$RAW_LISTENER_PID"
  RAW_LISTENER_PID=""
  if [ -n "$PRIVATE_CUPS_DIR" ]; then rm -rf "$PRIVATE_CUPS_DIR"; fi
  PRIVATE_CUPS_DIR=""
}

# The scheduler's log, for a failure report.
private_cups_log_tail() {
  [ -n "$PRIVATE_CUPS_DIR" ] || return 0
  tail -n 20 "$PRIVATE_CUPS_DIR/log/error_log" "$PRIVATE_CUPS_DIR/log/cupsd.out" >&2 2>/dev/null || true
}

private_cups_folder() {
  [ -n "$PRIVATE_CUPS_DIR" ] && return 0
  PRIVATE_CUPS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kestrano-cups-XXXXXX") ||
    private_cups_fail "cannot make a temporary folder"
  trap private_cups_stop EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

private_cups_start() {
  local cupsd user group system_group
  cupsd=$(private_cups_tool cupsd) || private_cups_fail "no cupsd: install cups-daemon"
  private_cups_tool lpstat >/dev/null || private_cups_fail "no lpstat: install cups-client"
  private_cups_tool lpadmin >/dev/null || private_cups_fail "no lpadmin: install cups-client"
  # cupsd runs its jobs as User: as root that must be another user (lp); as
  # anyone else it is the invoker, who owns every folder under the test's own.
  if [ "$(id -u)" -eq 0 ]; then
    id lp >/dev/null 2>&1 || private_cups_fail "no user lp"
    user=lp group=lp system_group=root
  else
    user=$(id -un) group=$(id -gn) system_group=$(id -gn)
  fi

  private_cups_folder
  local dir=$PRIVATE_CUPS_DIR
  mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
  if [ "$(id -u)" -eq 0 ]; then
    # Jobs run as lp: it must reach the spool files, and nobody else need.
    chgrp lp "$dir" "$dir/spool" "$dir/spool/tmp" "$dir/cache" "$dir/state"
    chmod 750 "$dir"
    chmod 710 "$dir/spool"
    chmod 1770 "$dir/spool/tmp"
    chmod 770 "$dir/cache"
  else
    chmod 700 "$dir" "$dir/spool" "$dir/cache"
    chmod 1700 "$dir/spool/tmp"
  fi
  chmod 755 "$dir/state"
  PRIVATE_CUPS_SOCKET="$dir/cups.sock"

  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
User $user
Group $group
SystemGroup $system_group
EOF
  cat >"$dir/cupsd.conf" <<EOF
LogLevel debug
MaxLogSize 0
Listen $PRIVATE_CUPS_SOCKET
Browsing No
BrowseLocalProtocols none
WebInterface No
MaxJobs ${PRIVATE_CUPS_MAX_JOBS:-500}
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

  "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  PRIVATE_CUPS_PID=$!
  export CUPS_SERVER=$PRIVATE_CUPS_SOCKET

  local i
  for i in $(seq 1 200); do
    if private_cups_run lpstat -r 2>/dev/null | grep -q "is running"; then return 0; fi
    if ! kill -0 "$PRIVATE_CUPS_PID" 2>/dev/null; then
      wait "$PRIVATE_CUPS_PID" 2>/dev/null || true
      PRIVATE_CUPS_PID=""
      private_cups_log_tail
      private_cups_fail "cupsd ended at start-up (its log above)"
    fi
    sleep 0.05
  done
  private_cups_log_tail
  private_cups_fail "cupsd did not answer lpstat -r within 10 seconds"
}

raw_listener_start() {
  command -v python3 >/dev/null || private_cups_fail "no python3 for the listener"
  private_cups_folder
  RAW_LISTENER_DIR="$PRIVATE_CUPS_DIR/listener"
  mkdir -p "$RAW_LISTENER_DIR" "$PRIVATE_CUPS_DIR/log"
  private_cups_start_helper raw_listener.py listener "$RAW_LISTENER_DIR"
  RAW_LISTENER_PID=$HELPER_PID
  RAW_LISTENER_PORT=$HELPER_PORT
}

# Waits up to ten seconds for the listener to hold $1 whole jobs.
raw_listener_wait_for() {
  local want=$1 i
  for i in $(seq 1 200); do
    [ "$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)" -ge "$want" ] && return 0
    sleep 0.05
  done
  private_cups_fail "the printer got $(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l) jobs, not $want"
}

private_cups_add_raw_queue() {
  local name=$1
  [ -n "$PRIVATE_CUPS_PID" ] || private_cups_fail "no scheduler to add queue $name to"
  [ -n "$RAW_LISTENER_PORT" ] || private_cups_fail "no listener for queue $name"
  [ -x /usr/lib/cups/backend/socket ] || private_cups_fail "no socket backend: install cups"
  # lpadmin warns that queues without a driver are deprecated; only a failure matters.
  private_cups_run lpadmin -p "$name" -E -v "socket://127.0.0.1:$RAW_LISTENER_PORT" \
    2>"$PRIVATE_CUPS_DIR/log/lpadmin.err" ||
    { cat "$PRIVATE_CUPS_DIR/log/lpadmin.err" >&2; private_cups_fail "lpadmin could not add queue $name"; }
}

# The scheduler and the listener, with a raw queue to the listener for each name given.
private_cups_with_raw_queues() {
  private_cups_start
  raw_listener_start
  local queue
  for queue in "$@"; do private_cups_add_raw_queue "$queue"; done
}

private_cups_serve() {
  private_cups_with_raw_queues "$@"
  echo "PRIVATE_CUPS_DIR=$PRIVATE_CUPS_DIR"
  echo "PRIVATE_CUPS_SOCKET=$PRIVATE_CUPS_SOCKET"
  echo "PRIVATE_CUPS_PID=$PRIVATE_CUPS_PID"
  echo "RAW_LISTENER_PORT=$RAW_LISTENER_PORT"
  echo "RAW_LISTENER_DIR=$RAW_LISTENER_DIR"
  echo "ready"
  local command
  while read -r command; do
    case $command in
      stop-scheduler) private_cups_stop_scheduler; echo "stopped" ;;
      pause-scheduler) private_cups_pause_scheduler; echo "paused" ;;
      kill-scheduler) private_cups_kill_scheduler; echo "killed" ;;
      proxy\ *)
        # shellcheck disable=SC2086 # the mode and the byte count, as two words
        stalling_proxy_start ${command#proxy }
        echo "$STALLING_PROXY_PORT" ;;
      *) echo "unknown command: $command" ;;
    esac
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case ${1:-} in
    serve) shift; private_cups_serve "$@" ;;
    *) echo "usage: $0 serve [QUEUE...]   (or source it)" >&2; exit 2 ;;
  esac
fi
