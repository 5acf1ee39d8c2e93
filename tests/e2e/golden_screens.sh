# Whole screens compared with golden files: the capture-pane text of the
# 80 x 25 screen (blanks at the ends of rows dropped, as tmux gives them)
# against tests/golden/e2e/NAME.txt. Sourced by lib.sh. With
# KESTRANO_UPDATE_GOLDEN=1 the files are written from the screens instead.

E2E_GOLDEN_DIR="$E2E_SOURCE/tests/golden/e2e"

# e2e_expect_screen NAME [SED-SCRIPT]: the screen is the golden NAME. The sed
# script, when given, masks what differs from run to run (a time, a size) in
# the screen before it is compared. The screen may still be drawing when this
# is called: it is read again for up to 2 seconds before it counts as different.
e2e_expect_screen() {
  local name=$1 mask=${2:-} file="$E2E_GOLDEN_DIR/$1.txt" got i
  for i in $(seq 1 40); do
    got=$(e2e_screen | sed -e "${mask:-}")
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
  diff <(cat "$file") <(printf '%s\n' "$got") >&2 || true
  fail "the screen is not the golden $name"
}
