# Helpers for end-to-end tests: the built program in a tmux session of its own,
# 80 x 25, in a temporary directory. Source this file; call e2e_setup first.
#   $1 of the test script: the built program; $2: the source tree.

set -euo pipefail

E2E_PROGRAM=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
E2E_DIR=$(mktemp -d /tmp/kestrano-e2e-XXXXXX)
# The tmux servers' sockets (tmux -L NAME) live in a folder of the test's own,
# removed with them: tmux leaves a dead server's socket file behind.
TMUX_TMPDIR=$(mktemp -d /tmp/kestrano-e2e-tmux-XXXXXX)
export TMUX_TMPDIR
E2E_SOCKET_BASE="kestrano-e2e-$$"
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_SOCKETS=("$E2E_SOCKET")
E2E_SESSION=kq
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export LC_ALL=C.UTF-8  # so that bash counts the screen's box characters as one each

e2e_cleanup() {
  local socket
  for socket in "${E2E_SOCKETS[@]}"; do tmux -L "$socket" kill-server 2>/dev/null || true; done
  rm -rf "$E2E_DIR" "$TMUX_TMPDIR"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# Ends the program's session. The next e2e_start gets a tmux server of its own,
# so it never meets the old one on its way out.
e2e_stop() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  E2E_SOCKET="$E2E_SOCKET_BASE-${#E2E_SOCKETS[@]}"
  E2E_SOCKETS+=("$E2E_SOCKET")
}

# A pane of $1 columns by $2 rows that runs the shell words $3 in $E2E_DIR;
# the pane stays after they end and the shell prints "EXIT=<status>".
e2e_pane() {
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s "$E2E_SESSION" -x "$1" -y "$2" \
    "cd $(printf '%q' "$E2E_DIR") && $3; echo EXIT=\$?; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -t "$E2E_SESSION" status off >/dev/null
}

# Starts the program with the given arguments in $E2E_DIR, 80 x 25.
e2e_start() { e2e_start_with "" "$@"; }

# Like e2e_start, with shell words run in the pane before the program: a
# limit ("ulimit -f 0;") or variables for it ("LC_ALL=C TERM=dumb").
e2e_start_with() { e2e_pane 80 25 "export TERM=xterm-256color && $(e2e_program_words "$@")"; }

# The shell words that run the program with the arguments after $1, the words
# before it. The pane's shell reports a program ended by a signal on its own
# standard error ("Terminated"): that goes nowhere, while the program's
# standard error is still the terminal, so that the pane shows only what the
# program wrote and the EXIT= line.
e2e_program_words() {
  local before=$1 args="" a
  shift
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  printf '{ %s %q%s 2>&3 3>&-; } 3>&2 2>/dev/null' "$before" "$E2E_PROGRAM" "$args"
}

e2e_with_setup() { cp "$E2E_SOURCE/data/KQSETUP" "$E2E_DIR/KQSETUP"; }

# The screen as text, one line per row (trailing blanks dropped by tmux).
e2e_screen() { tmux -L "$E2E_SOCKET" capture-pane -p -t "$E2E_SESSION"; }
# The screen with colour escapes.
e2e_screen_colours() { tmux -L "$E2E_SOCKET" capture-pane -p -e -t "$E2E_SESSION"; }

# Row n (1-based) of the screen, padded to 80 columns.
e2e_row() {
  local line
  line=$(e2e_screen | sed -n "${1}p")
  while [ ${#line} -lt 80 ]; do line+=" "; done
  printf '%s\n' "$line"
}

# Keys as tmux names them (Enter, Escape, Left, F1) or literal text with -l.
e2e_keys() { tmux -L "$E2E_SOCKET" send-keys -t "$E2E_SESSION" "$@"; }
e2e_type() { tmux -L "$E2E_SOCKET" send-keys -t "$E2E_SESSION" -l "$1"; }

# Waits until the screen shows the text (a fixed string), up to 10 seconds.
e2e_wait_for() {
  local text=$1 i
  for i in $(seq 1 200); do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  fail "the screen never showed: $text"
}

# Checks that row $1 from column $2 reads $3 exactly.
e2e_expect_at() {
  local row=$1 col=$2 text=$3 got
  got=$(e2e_row "$row")
  got=${got:$((col - 1)):${#text}}
  [ "$got" = "$text" ] || fail "row $row col $col: expected '$text', got '$got'"
}

# The sample booklet of $1 payments as the file SAMPLE in $E2E_DIR.
e2e_sample_booklet() {
  printf '"SAMPLE CUSTOMER","A-1001",99.98999786376953,%s,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' \
    "$1" > "$E2E_DIR/SAMPLE"
}

# A fresh program started with the given arguments (a booklet among them)
# prints it from the action menu, with the copy line, on paper $1 ('1' to '3');
# the run has begun when this returns. Only a path has a print head to line
# the paper up at; pages drawn or spooled are not asked for.
e2e_print_booklet() {
  local paper=$1 head=yes word
  shift
  for word in "$@" "${KESTRANO_PRINTER:-}"; do
    case $word in pdf:* | cups | cups:* | cups-raw:*) head= ;; esac
  done
  e2e_stop
  e2e_start "$@"
  e2e_wait_for "[Press P-E-M]"
  e2e_keys p
  e2e_wait_for "(Y/N)"
  e2e_keys y
  e2e_wait_for "FORM TYPE AND SIZE"
  e2e_keys "$paper"
  if [ -n "$head" ]; then
    e2e_wait_for "Set PAPER PERF"
    e2e_keys Space
  fi
}

# What a test starts beside the tmux servers (readers, lock holders, the
# program when it may block past a hang-up) is stopped by process id.
E2E_STARTED=()
e2e_started() { E2E_STARTED+=("$@"); }
e2e_stop_started() {
  local pid
  for pid in "${E2E_STARTED[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true  # reaps the test's own children quietly
  done
}
trap 'e2e_stop_started; e2e_cleanup' EXIT

# The process id of the program in the session (a child of the pane's shell).
e2e_pid() {
  local shell pid i
  shell=$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pane_pid}')
  for i in $(seq 1 200); do
    pid=$(pgrep -P "$shell" -x "$(basename "$E2E_PROGRAM" | cut -c1-15)" || true)
    if [ -n "$pid" ]; then echo "$pid"; return 0; fi
    sleep 0.05
  done
  fail "the program never started"
}

# stty -a of the pane's terminal.
e2e_modes() { stty -a -F "$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pane_tty}')"; }

# The pane's terminal is the shell's again, the program having ended with
# status $1: canonical input with echo, the cursor shown, the main screen, and
# on it the shell's status line alone.
e2e_expect_terminal_given_back() {
  local status=$1 modes flags
  modes=$(e2e_modes)
  grep -Eq '(^| )icanon( |$)' <<<"$modes" || fail "not canonical after the program: $modes"
  grep -Eq '(^| )echo( |$)' <<<"$modes" || fail "no echo after the program: $modes"
  flags=$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')
  [ "$flags" = "0 1 0" ] || fail "alternate screen, cursor shown, keypad mode: $flags (expected 0 1 0)"
  e2e_expect_shell_only "$status"
}

# The pane's terminal is in the program's raw mode.
e2e_expect_raw() {
  local modes
  modes=$(e2e_modes)
  grep -Eq '(^| )-icanon( |$)' <<<"$modes" && grep -Eq '(^| )-echo( |$)' <<<"$modes" ||
    fail "the program's terminal is not raw: $modes"
}

# Milliseconds since the epoch, for limits on how long something takes.
e2e_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits until the screen shows the text, failing after $1 milliseconds.
e2e_wait_within() {
  local limit=$1 text=$2 start
  start=$(e2e_ms)
  until e2e_screen | grep -qF -- "$text"; do
    [ $(($(e2e_ms) - start)) -le "$limit" ] || fail "not within $limit ms: $text"
    sleep 0.02
  done
}

# A private CUPS scheduler with a queue named $1 whose printer is a loopback
# listener (tests/support/private_cups.sh), stopped with everything else.
e2e_with_private_cups() {
  source "$E2E_SOURCE/tests/support/private_cups.sh"
  private_cups_folder  # its own exit trap, replaced by one that also stops the test's
  trap 'e2e_stop_started; e2e_cleanup; private_cups_stop' EXIT
  private_cups_with_raw_queues "$1"
}
source "$(dirname "${BASH_SOURCE[0]}")/golden_screens.sh"
