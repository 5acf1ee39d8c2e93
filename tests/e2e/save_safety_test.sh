#!/usr/bin/env bash
# Saves that cannot be done leave every file as it was: a real file size
# limit (ulimit -f 0) through a plain name and through a symbolic link, and
# the setup file's own name, plain or with its folder, are refused on the
# error display. Each last step of a save failing on the real disk (the
# temporary file's fsync or close, its rename, the folder's fsync; failed by
# fail_last_steps.so, preloaded) is reported, and a booklet, the setup file
# and kestrano-print's PDF files are left as they were, with no temporary
# file. A save's temporary file that no writer holds locked is removed at the
# next start, one whose writer holds it is kept; none is ever shown in the
# directory list.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
booklet() { printf '"%s","A-1001",99.98999786376953,12,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' "$1"; }
booklet "SAMPLE CUSTOMER" > "$E2E_DIR/SAMPLE"
booklet "OLD CUSTOMER" > "$E2E_DIR/mybook"
booklet "LINKED CUSTOMER" > "$E2E_DIR/target"
ln -s target "$E2E_DIR/linked"
cp "$E2E_DIR/mybook" "$E2E_DIR/mybook.before"
cp "$E2E_DIR/target" "$E2E_DIR/target.before"

no_save_files_left() {
  if compgen -G "$E2E_DIR/.kestrano-save-*" >/dev/null; then fail "a save's temporary file was left: $(ls -a "$E2E_DIR")"; fi
}

# From the main menu: edit the booklet, save it as $1, expect error $2 on the
# error display, the screen the golden $3, and come back to the main menu.
save_refused() {
  e2e_keys e
  e2e_wait_for "EDIT INFORMATION"
  e2e_keys s
  e2e_wait_for "Enter Filename:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "Error No. $2 "
  e2e_expect_screen "$3"
  e2e_keys Enter
  e2e_wait_for "KESTRANO Version 1.1"
}

e2e_start_with "ulimit -f 0;" SAMPLE
e2e_wait_for "[Press P-E-M]"
e2e_keys m
e2e_wait_for "KESTRANO Version 1.1"
save_refused mybook 61 save_disk_full_plain  # EFBIG: the disk is full as far as this process may fill it
save_refused linked 61 save_disk_full_linked
e2e_keys q
e2e_wait_for "EXIT=0"
cmp "$E2E_DIR/mybook.before" "$E2E_DIR/mybook" || fail "mybook changed"
cmp "$E2E_DIR/target.before" "$E2E_DIR/target" || fail "the link's target changed"
[ "$(readlink "$E2E_DIR/linked")" = target ] || fail "the link is no longer a link to its target"
no_save_files_left
e2e_stop

e2e_start SAMPLE
e2e_wait_for "[Press P-E-M]"
e2e_keys m
e2e_wait_for "KESTRANO Version 1.1"
save_refused KQSETUP 75 save_setup_name_plain
save_refused ./KQSETUP 75 save_setup_name_with_folder
e2e_keys q
e2e_wait_for "EXIT=0"
cmp "$E2E_SOURCE/data/KQSETUP" "$E2E_DIR/KQSETUP" || fail "the setup file changed"
no_save_files_left
e2e_stop

# The last steps failing: the step, and the paths it fails for.
folder=$(cd "$E2E_DIR" && pwd -P)
last_steps=("fsync|$folder/.kestrano-save-*" "close|$folder/.kestrano-save-*"
  "rename|$folder/.kestrano-save-*" "fsync|$folder")
shim=$(dirname "$E2E_PROGRAM")/fail_last_steps.so
[ -f "$shim" ] || fail "no $shim beside the program"
# The shell words that preload it failing step $1 for the paths $2 (a
# sanitizer's run-time is then not the first library, which it lets be).
failing() {
  printf 'ASAN_OPTIONS=%q LD_PRELOAD=%q KESTRANO_FAIL_STEPS=%q KESTRANO_FAIL_PATHS=%q ' \
    "$ASAN_OPTIONS:verify_asan_link_order=0" "$shim" "$1" "$2"
}
# From the main menu: edit the booklet, save it as $1, and see error $2.
save_fails() {
  e2e_keys e
  e2e_wait_for "EDIT INFORMATION"
  e2e_keys s
  e2e_wait_for "Enter Filename:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "Error No. $2 "
  e2e_keys Enter
  e2e_wait_for "KESTRANO Version 1.1"
}
for case in "${last_steps[@]}"; do
  step=${case%%|*} paths=${case#*|}
  cp "$E2E_DIR/mybook.before" "$E2E_DIR/mybook"
  e2e_stop
  e2e_start_with "$(failing "$step" "$paths")" SAMPLE
  e2e_wait_for "[Press P-E-M]"
  e2e_keys m
  e2e_wait_for "KESTRANO Version 1.1"
  save_fails mybook 72
  # The setup file: a colour scheme chosen, saved as the colour screen is left.
  e2e_keys 3
  e2e_wait_for "SET SCREEN COLORS"
  e2e_keys 3
  e2e_keys Escape
  e2e_wait_for "Error No. 72 "
  e2e_keys Enter
  e2e_wait_for "KESTRANO Version 1.1"
  e2e_keys q
  e2e_wait_for "EXIT=0"
  if [ "$paths" = "$folder" ]; then
    # Renamed over the old file before the folder failed: the new one is whole.
    grep -q '"SAMPLE CUSTOMER"' "$E2E_DIR/mybook" || fail "$step of the folder: mybook is neither booklet"
  else
    cmp "$E2E_DIR/mybook.before" "$E2E_DIR/mybook" || fail "$step of $paths: mybook changed"
    cmp "$E2E_SOURCE/data/KQSETUP" "$E2E_DIR/KQSETUP" || fail "$step of $paths: the setup file changed"
  fi
  no_save_files_left
done
cp "$E2E_SOURCE/data/KQSETUP" "$E2E_DIR/KQSETUP"

# kestrano-print's PDF files, three booklets: the first's file stays, the
# second's last step fails, and nothing is left of it or after it.
printf 'name,account,payment,payments,start,final\nA B,A-1,10.00,2,01/15/91,\nC D,B-2,10.00,2,01/15/91,\nE F,C-3,10.00,2,01/15/91,\n' >"$E2E_DIR/loans.csv"
mkdir "$E2E_DIR/out"
for case in "${last_steps[@]}"; do
  step=${case%%|*} paths=${case#*|}
  [ "$paths" = "$folder" ] && paths=$folder/out || paths=$folder/out/${paths##*/}
  rm -f "$E2E_DIR/out"/*
  status=0
  (cd "$E2E_DIR" && eval "$(failing "$step" "$paths") KESTRANO_FAIL_AFTER=1" \
    "$(printf %q "$(dirname "$E2E_PROGRAM")/kestrano-print")" --printer pdf:out --csv loans.csv) \
    2>"$E2E_DIR/err" || status=$?
  [ "$status" = 1 ] || fail "$step of $paths: kestrano-print ended with $status: $(cat "$E2E_DIR/err")"
  grep -q "B-2\|C D" "$E2E_DIR/err" || fail "$step of $paths: the failure does not name the booklet: $(cat "$E2E_DIR/err")"
  files=$(ls -A "$E2E_DIR/out")
  [[ $files == A-1-*-1.pdf ]] || fail "$step of $paths: the folder holds: $files"
done
rm -r "$E2E_DIR/out" "$E2E_DIR/loans.csv" "$E2E_DIR/err"

# One temporary file of a run that is gone, one of a save under way, whose
# writer holds its lock (whatever process id its name carries).
rm "$E2E_DIR/mybook.before" "$E2E_DIR/target.before"  # names of eight columns and no more, as the list has them
true &
gone=$!
wait "$gone"
printf 'half a booklet' > "$E2E_DIR/.kestrano-save-$gone-Ab12Cd"
printf 'a booklet being written' > "$E2E_DIR/.kestrano-save-$gone-Ef34Gh"
# The lock is taken on the shell's descriptor, which the sleep keeps: one process holds it.
(exec 9<"$E2E_DIR/.kestrano-save-$gone-Ef34Gh" && flock 9 && exec sleep 600) &
e2e_started $!
while flock -n "$E2E_DIR/.kestrano-save-$gone-Ef34Gh" true; do sleep 0.02; done
touch "$E2E_DIR/.dotted"
e2e_stop
e2e_start
e2e_wait_for "KESTRANO Version 1.1"
[ -e "$E2E_DIR/.kestrano-save-$gone-Ab12Cd" ] && fail "the temporary file of a run that is gone is still there"
[ -e "$E2E_DIR/.kestrano-save-$gone-Ef34Gh" ] || fail "the temporary file of a save under way was removed"
e2e_keys 2
e2e_wait_for "Enter Filename:"
e2e_keys Enter
e2e_wait_for "Bytes free"
# Names that begin with a dot are listed, a save's temporary files never.
e2e_expect_screen directory_list_dotted --any-order 2 3 18 --mask 4 '[0-9]+ Bytes free'
echo "ok"
