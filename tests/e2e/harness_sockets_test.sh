#!/usr/bin/env bash
# The harness removes its tmux servers' sockets with them: a test that starts
# and stops sessions leaves no socket behind, in tmux's shared folder or its own.
set -euo pipefail
program=$1
source_tree=$2
shared="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

bash -c '
  source "$1/tests/e2e/lib.sh" "$2" "$1"
  e2e_with_setup
  e2e_start
  e2e_wait_for "Choose with the keys shown."
  e2e_stop
  e2e_start
  e2e_wait_for "Choose with the keys shown."
  ls "$TMUX_TMPDIR/tmux-$(id -u)" | grep -c "^$E2E_SOCKET_BASE-" || true
  echo "$TMUX_TMPDIR $E2E_SOCKET_BASE"
' harness "$source_tree" "$program" >"$out"

live=$(sed -n 1p "$out")
read -r folder base < <(sed -n 2p "$out")
[ "$live" -eq 2 ] || { echo "FAIL: the harness's sockets were not where it keeps them ($live)" >&2; exit 1; }
[ ! -e "$folder" ] || { echo "FAIL: the harness left its socket folder $folder" >&2; exit 1; }
if [ -d "$shared" ] && ls "$shared" | grep -q "^$base-"; then
  echo "FAIL: sockets left in $shared: $(ls "$shared" | grep "^$base-")" >&2
  exit 1
fi
echo "ok"
