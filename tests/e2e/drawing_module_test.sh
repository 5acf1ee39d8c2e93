#!/usr/bin/env bash
# A drawing module cut short (a half-copied install) is refused as a missing
# one is, with a line that names it: both programs end as they do without
# one, never by SIGBUS, and the booklet on the disk is as it was. Copies of
# the built programs in a folder of their own find the module beside them.
source "$(dirname "$0")/lib.sh"

built=$(dirname "$E2E_PROGRAM")
module=$built/kestrano-drawing.so
[ -f "$module" ] || fail "no drawing module beside $E2E_PROGRAM"
bin=$E2E_DIR/bin
mkdir "$bin"
cp "$E2E_PROGRAM" "$built/kestrano-print" "$bin/"
e2e_with_setup
e2e_sample_booklet 12
cp "$E2E_DIR/SAMPLE" "$E2E_DIR/SAMPLE.before"
mkdir "$E2E_DIR/out"
size=$(stat -c %s "$module")
line="need the program's drawing module: "
cut_line="$line$bin/kestrano-drawing.so is cut short"

# The module as $1: "whole", "missing", or its first N bytes.
place_module() {
  rm -f "$bin/kestrano-drawing.so"
  case $1 in
    whole) cp "$module" "$bin/" ;;
    missing) ;;
    *) head -c "$1" "$module" >"$bin/kestrano-drawing.so" ;;
  esac
}

# kestrano-print of SAMPLE into pdf:out: its status, then its standard error.
print_run() {
  local status=0
  (cd "$E2E_DIR" && "$bin/kestrano-print" --printer pdf:out SAMPLE) 2>"$E2E_DIR/err" || status=$?
  echo "$status"
  cat "$E2E_DIR/err"
}

place_module whole
out=$(print_run)
[ "${out%%$'\n'*}" = 0 ] || fail "the copied kestrano-print with the whole module: $out"
[ -n "$(ls "$E2E_DIR/out")" ] || fail "the whole module drew no PDF file"
rm -f "$E2E_DIR/out"/*

place_module missing
missing=$(print_run)
missing_status=${missing%%$'\n'*}
grep -qF "$line$E2E_DIR/lib/kestrano/kestrano-drawing.so is not there" <<<"$missing" || fail "without the module kestrano-print says: $missing"
# That status is one each manual page lists.
for page in kestrano kestrano-print; do
  sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$E2E_SOURCE/docs/$page.1" | grep -qx "\.B $missing_status" ||
    fail "docs/$page.1 does not list exit status $missing_status"
done

# Under an ELF header; the headers whole and the segments not; half; all but the last byte.
for cut in 40 4096 $((size / 2)) $((size - 1)); do
  place_module "$cut"
  out=$(print_run)
  [ "${out%%$'\n'*}" = "$missing_status" ] ||
    fail "a module of $cut bytes: kestrano-print ended with ${out%%$'\n'*}, without one $missing_status: $out"
  grep -qF "$cut_line: $cut of its " <<<"$out" || fail "a module of $cut bytes: $out"
  [ -z "$(ls "$E2E_DIR/out")" ] || fail "a module of $cut bytes left files: $(ls "$E2E_DIR/out")"
done

# The interactive program with a pdf: printer starts without the module and
# says on the main menu's bottom line what is wrong with it ($1: how the
# reason begins); a print of the booklet then gives the error
# display with the reason, the program goes on, and the booklet on the disk
# and the folder are as they were.
E2E_PROGRAM=$bin/kestrano
interactive_run() {
  local want="Printer pdf:out: the drawing module $1" got
  e2e_stop
  e2e_start --printer pdf:out
  e2e_wait_for "Press [1-8]"
  got=$(e2e_row 25 | sed 's/ *$//')
  [[ $got == "$want"* ]] || fail "$1: the main menu says '$got', not '$want...'"
  e2e_keys q
  e2e_wait_for "EXIT=0"
  e2e_print_booklet 1 --printer pdf:out SAMPLE
  e2e_wait_for "Error No. 57"
  e2e_screen | grep -qF "the drawing module ${1%% (*}" || fail "$1: the error display has no reason"
  e2e_keys Enter
  e2e_wait_for "Press [1-8]"
  e2e_keys q
  e2e_wait_for "EXIT=0"
  cmp "$E2E_DIR/SAMPLE.before" "$E2E_DIR/SAMPLE" || fail "$1: the booklet changed"
  [ -z "$(ls "$E2E_DIR/out")" ] || fail "$1: the print left files: $(ls "$E2E_DIR/out")"
}

place_module missing
interactive_run "is not there ($E2E_DIR/"
for cut in 4096 $((size / 2)); do
  place_module "$cut"
  interactive_run "is cut short: $cut of its"
done
echo "ok"
