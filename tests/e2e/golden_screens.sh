# Whole screens compared with golden files: the capture-pane text of the
# 80 x 25 screen (blanks at the ends of rows dropped, as tmux gives them)
# against tests/golden/e2e/NAME.txt. Sourced by lib.sh. With
# KESTRANO_UPDATE_GOLDEN=1 the files are written from the screens instead.

E2E_GOLDEN_DIR="$E2E_SOURCE/tests/golden/e2e"

# What a mask puts in the place of the text it hides, in the screen and so in
# the golden file: a golden that shows it proves the mask found its text.
E2E_MASKED="<masked>"

# e2e_expect_screen NAME [--mask ROW REGEX]...: the screen is the golden NAME.
# A mask hides what differs from run to run (a job id, a temporary folder, a
# count of free bytes): on row ROW only, each match of the extended regular
# expression REGEX becomes <masked>; every other row, and the rest of that
# row, is still compared whole.
#   --joined: rows that tmux wrapped are read as one line (capture-pane -J,
# blanks at its end dropped), for a line whose length differs from run to run
# (one that names the source tree's path) and so wraps at different places.
#   --any-order FROM TO WIDTH: rows FROM to TO hold a list in the order the
# file system gives (the directory list), which differs between machines:
# they are cut into cells of WIDTH columns and the cells that are not blank
# are laid back sorted, from the first cell on, so the golden shows the list
# sorted; every cell's text and place in the grid is still compared.
# The screen may still be drawing when this is called: it is read again for
# up to 2 seconds before it counts as different.
e2e_expect_screen() {
  local name=$1 file="$E2E_GOLDEN_DIR/$1.txt" masks=() order=() read=e2e_screen got i
  shift
  while [ $# -gt 0 ]; do
    if [ "$1" = --mask ] && [ $# -ge 3 ] && [[ $2 =~ ^[0-9]+$ ]]; then
      masks+=("$2" "$3")
      shift 3
    elif [ "$1" = --joined ]; then
      read=e2e_screen_joined
      shift
    elif [ "$1" = --any-order ] && [ $# -ge 4 ] && [[ "$2 $3 $4" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]]; then
      order=("$2" "$3" "$4")
      shift 4
    else
      fail "e2e_expect_screen $name: expected --mask ROW REGEX, --joined or --any-order FROM TO WIDTH, got: $*"
    fi
  done
  for i in $(seq 1 40); do
    got=$($read | e2e_masked "${masks[@]}" | e2e_in_order "${order[@]}")
    if [ "${KESTRANO_UPDATE_GOLDEN:-}" = 1 ]; then
      mkdir -p "$E2E_GOLDEN_DIR"
      printf '%s\n' "$got" >"$file"
      return 0
    fi
    [ -f "$file" ] || fail "no golden screen $file (KESTRANO_UPDATE_GOLDEN=1 writes it)"
    [ "$got" = "$(cat "$file")" ] && return 0
    sleep 0.05
  done
  echo "--- the screen against $file (< golden, > screen) ---" >&2
  diff "$file" <(printf '%s\n' "$got") >&2 || true
  fail "the screen is not the golden $name"
}

# e2e_expect_shell_only STATUS: the program has ended and its pane shows the
# shell's status line alone, at the top of an empty screen; nothing the
# program wrote outside its own screen is left.
e2e_expect_shell_only() {
  local want="EXIT=$1" got i
  for i in $(seq 1 40); do
    got=$(e2e_screen)
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "the pane does not show $want alone"
}

# The screen with wrapped rows joined, blanks at the ends of lines dropped.
e2e_screen_joined() { tmux -L "$E2E_SOCKET" capture-pane -p -J -t "$E2E_SESSION" | sed -e 's/ *$//'; }

# $1 as an extended regular expression that matches it alone, for a mask of
# a text known to the test (a folder's path).
e2e_literal() { printf '%s' "$1" | sed -e 's/[][\\.^$*+?(){}|]/\\&/g'; }

# Standard input with the masks (ROW REGEX pairs) applied: one sed, each
# substitution bound to its row, with a delimiter no expression holds.
e2e_masked() {
  local script=(-e '') d=$'\001'
  while [ $# -ge 2 ]; do
    script+=(-e "${1}s$d$2$d$E2E_MASKED${d}g")
    shift 2
  done
  sed -E "${script[@]}"
}

# Standard input with the cells of rows $1 to $2, $3 columns wide, sorted as
# e2e_expect_screen's --any-order says; unchanged without arguments.
e2e_in_order() {
  [ $# -eq 3 ] || { cat; return; }
  python3 -c '
import sys
first, last, width = (int(a) for a in sys.argv[1:])
rows = sys.stdin.read().split("\n")
rows += [""] * (last - len(rows))
listed = rows[first - 1:last]
per_row = 80 // width
grid = per_row * width
cells = [row.ljust(grid)[at:at + width] for row in listed for at in range(0, grid, width)]
shown = sorted(c for c in cells if c.strip())
shown += [" " * width] * (len(cells) - len(shown))
for n, row in enumerate(listed):  # columns past the last whole cell stay where they are
    rows[first - 1 + n] = ("".join(shown[n * per_row:(n + 1) * per_row]) + row[grid:]).rstrip()
sys.stdout.write("\n".join(rows))
' "$@"
}
