#!/usr/bin/env bash
# The destination at start-up: the drawing module is not loaded before the
# first print (its libraries are not in the process on the main menu), and
# is there once a print has drawn its pages. A destination that cannot print
# (no module, a pdf: folder missing or not a folder, a CUPS scheduler or
# queue that is not there) is said on the main menu's bottom line at once,
# and the program goes on; a good one leaves the usual line.
source "$(dirname "$0")/lib.sh"

e2e_with_private_cups coupons
e2e_with_setup
e2e_sample_booklet 7
mkdir "$E2E_DIR/out"
touch "$E2E_DIR/afile"
usual="Choose with the keys shown."

# The program started with the shell words $1 before it and the arguments
# after, up to its main menu.
start_menu() {
  local before=$1
  shift
  e2e_stop
  e2e_start_with "$before" "$@"
  e2e_wait_for "Press [1-8]"
}

bottom_line() { e2e_row 25 | sed 's/ *$//'; }

# The main menu's bottom line of the program so started is $2, cut at 79
# columns with "..." when it is longer.
expect_line() {
  local got want=$2
  [ ${#want} -le 79 ] || want="${want:0:76}..."
  start_menu "$1" "${@:3}"
  got=$(bottom_line)
  [ "$got" = "$want" ] || fail "with '$1' ${*:3} the bottom line is '$got', not '$want'"
}

# Whether the program in the session has the drawing module mapped.
module_mapped() { grep -q 'kestrano-drawing\.so' "/proc/$(e2e_pid)/maps"; }

expect_line "" "Printer pdf:missing: the folder is not there" --printer pdf:missing
expect_line "" "Printer pdf:afile: it is not a folder" --printer pdf:afile
expect_line "" "Printer cups:nosuchqueue: the print scheduler has no queue nosuchqueue" \
  --printer cups:nosuchqueue
cupsreject -h "$PRIVATE_CUPS_SOCKET" -r "out of toner" coupons
expect_line "" "Printer cups:coupons: the print queue coupons is not accepting jobs: out of toner" \
  --printer cups:coupons
cupsaccept -h "$PRIVATE_CUPS_SOCKET" coupons
expect_line "CUPS_SERVER=$E2E_DIR/none.sock" \
  "Printer cups-raw:coupons: no print scheduler at $E2E_DIR/none.sock (no such socket)" \
  --printer cups-raw:coupons

for dest in pdf:out cups:coupons cups-raw:coupons; do
  start_menu "" --printer "$dest"
  got=$(bottom_line)
  case $got in "$usual"*) ;; *) fail "$dest: the bottom line is '$got'" ;; esac
  ! module_mapped || fail "$dest: the drawing module was loaded before anything was printed"
done

# A print into the folder loads the module, and the pages are drawn.
e2e_print_booklet 1 --printer pdf:out SAMPLE
e2e_wait_for "EDIT INFORMATION"
module_mapped || fail "the drawing module is not in the process after a print"
pdf=$(find "$E2E_DIR/out" -name '*.pdf')
[ "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" = 3 ] || fail "the print drew no 3 pages: $pdf"
e2e_keys q
e2e_wait_for "EXIT=0"

# Copies of the programs in a folder without the module: said at start-up,
# and a print of the booklet gives the error display with the reason.
bin=$E2E_DIR/bin
mkdir "$bin"
cp "$E2E_PROGRAM" "$bin/"
E2E_PROGRAM=$bin/kestrano
expect_line "" \
  "Printer pdf:out: the drawing module is not there ($E2E_DIR/lib/kestrano/kestrano-drawing.so)" \
  --printer pdf:out
e2e_keys q
e2e_wait_for "EXIT=0"
e2e_print_booklet 1 --printer pdf:out SAMPLE
e2e_wait_for "Error No. 57"
e2e_screen | grep -qF "the drawing module is not there" || fail "the error display has no reason"
e2e_keys Enter
e2e_wait_for "Press [1-8]"
e2e_keys q
e2e_wait_for "EXIT=0"
[ -z "$(ls "$E2E_DIR/out" | grep -v "$(basename "$pdf")")" ] || fail "the refused print left a file"
echo "ok"
