#!/usr/bin/env bash
# The harness as a shell sources it: a raw queue hands lp's bytes unchanged to
# the listener, and however the shell that started them ends, the scheduler
# and the listener end with it and the folder goes.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 64)' >"$state/bytes"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for ending in "exit 0" "exit 3" 'kill -TERM $BASHPID' "false"; do
  rm -f "$state/started" "$state/arrived"
  (
    source "$here/private_cups.sh"
    private_cups_with_raw_queues printer
    echo "$PRIVATE_CUPS_PID $RAW_LISTENER_PID $PRIVATE_CUPS_DIR" >"$state/started"
    lp -h "$PRIVATE_CUPS_SOCKET" -d printer -o raw "$state/bytes" >/dev/null
    for _ in $(seq 1 200); do
      [ -e "$RAW_LISTENER_DIR/0001.bin" ] && break
      sleep 0.05
    done
    cmp "$RAW_LISTENER_DIR/0001.bin" "$state/bytes" && touch "$state/arrived"
    eval "$ending"
  ) || true
  [ -s "$state/started" ] || fail "the harness did not start ($ending)"
  [ -e "$state/arrived" ] || fail "the listener did not get the job's bytes unchanged ($ending)"
  read -r cupsd listener dir <"$state/started"
  for pid in $cupsd $listener; do
    if kill -0 "$pid" 2>/dev/null; then fail "process $pid outlived the shell that ended with: $ending"; fi
  done
  [ ! -e "$dir" ] || fail "$dir outlived the shell that ended with: $ending"
done
echo ok
