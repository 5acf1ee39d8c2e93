#!/usr/bin/env bash
# The run command's arguments (scripts/run_arguments.sh) as the program gets
# them in ./work: the paths typed mean what they mean where they were typed;
# a booklet's name that is no file there is one of ./work, where SAMPLE is.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/scripts/run_arguments.sh"

typed=$(mktemp -d /tmp/kestrano-typed-XXXXXX)
trap 'e2e_stop_started; e2e_cleanup; rm -rf "$typed"' EXIT
mkdir -p "$typed/coupons" "$typed/my"
cp "$E2E_SOURCE/data/KQSETUP" "$typed/my/KQSETUP"
cp "$E2E_SOURCE/data/SAMPLE" "$E2E_DIR/SAMPLE"
e2e_sample_booklet 3
mv "$E2E_DIR/SAMPLE" "$typed/book.bk"
cp "$E2E_SOURCE/data/SAMPLE" "$E2E_DIR/SAMPLE"

# The work folder has no KQSETUP: the program starts only on the one typed.
(cd "$typed" && run_arguments "$E2E_DIR" --printer pdf:coupons --setup my/KQSETUP book.bk &&
  printf '%s\n' "${RUN_ARGUMENTS[@]}") >"$typed/words"
mapfile -t words <"$typed/words"
e2e_start "${words[@]}"
e2e_wait_for "[Press P-E-M]"  # the booklet of the folder typed in, loaded
e2e_keys p
e2e_wait_for "(Y/N)"
e2e_keys n
e2e_wait_for "FORM TYPE AND SIZE"
e2e_keys 1
for i in $(seq 1 200); do
  if e2e_screen | grep -q "Set PAPER PERF"; then e2e_keys Space; fi
  ls "$typed/coupons"/*.pdf >/dev/null 2>&1 && break
  sleep 0.05
done
e2e_wait_for "[F] Form Feed"  # the run is over, on the edit screen
# The typed folder's name and the time in the PDF's name differ from run to run;
# the booklet's path is shown by its end, clear of the heading.
e2e_expect_screen run_command_saved_as \
  --mask 25 'kestrano-typed-[A-Za-z0-9]{6}' --mask 25 '[0-9]{8}-[0-9]{6}'
ls "$typed/coupons"/*.pdf >/dev/null 2>&1 || fail "no PDF in the folder typed: $(ls -A "$typed/coupons")"
[ "$(ls "$E2E_DIR")" = SAMPLE ] || fail "files in the work folder: $(ls "$E2E_DIR")"

# A name that is no file where it was typed: the sample in the work folder.
(cd "$typed" && run_arguments "$E2E_DIR" SAMPLE --setup=my/KQSETUP && printf '%s\n' "${RUN_ARGUMENTS[@]}") \
  >"$typed/words"
mapfile -t words <"$typed/words"
e2e_stop
e2e_start "${words[@]}"
e2e_wait_for "[Press P-E-M]"
e2e_keys e
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen run_command_sample_edit  # the sample of the work folder
# A setup change is saved into the setup file typed, not into the work folder.
e2e_keys Escape
e2e_wait_for "Choose with the keys shown."
e2e_keys 7
e2e_wait_for "(Y/N)"
e2e_keys y
e2e_wait_for "HORIZONTAL LINE STYLE"
e2e_keys 2 Escape
e2e_wait_for "Choose with the keys shown."
e2e_expect_screen main_menu
[ "$(sed -n 7p "$typed/my/KQSETUP" | tr -d '\r')" = 45 ] || fail "the dashed line is not in the setup file typed"
[ ! -e "$E2E_DIR/KQSETUP" ] || fail "a KQSETUP was written in the work folder"

# The other destinations and options go on as given; a path inside the work
# folder is given as the program sees it from there.
(cd "$typed" && run_arguments "$E2E_DIR" --printer cups-raw:Q --media a4 --scan-line 'a12 n3 d m9 c' \
  --offset -0.1,0.05 --preview -h -- -x && printf '%s|' "${RUN_ARGUMENTS[@]}") >"$typed/words"
[ "$(cat "$typed/words")" = "--printer=cups-raw:Q|--media=a4|--scan-line=a12 n3 d m9 c|--offset=-0.1,0.05|--preview|-h|--|-x|" ] ||
  fail "options: $(cat "$typed/words")"
(cd "$E2E_DIR" && KESTRANO_PRINTER=out/LPT1 run_arguments "$E2E_DIR" "$E2E_DIR/SAMPLE" &&
  printf '%s|%s' "$KESTRANO_PRINTER" "${RUN_ARGUMENTS[*]}") >"$typed/words"
[ "$(cat "$typed/words")" = "out/LPT1|-- SAMPLE" ] || fail "inside the work folder: $(cat "$typed/words")"
echo "ok"
