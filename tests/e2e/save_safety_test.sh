#!/usr/bin/env bash
# Saves that cannot be done leave every file as it was: a real file size
# limit (ulimit -f 0) through a plain name and through a symbolic link, and
# the setup file's own name, plain or with its folder, are refused on the
# error display. A save's temporary file whose process is gone is removed at
# the next start; none is ever shown in the directory list.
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

# One temporary file of a process that is gone, one of a process still at its save.
rm "$E2E_DIR/mybook.before" "$E2E_DIR/target.before"  # names of eight columns and no more, as the list has them
true &
gone=$!
wait "$gone"
sleep 600 &
saving=$!
e2e_started "$saving"
printf 'half a booklet' > "$E2E_DIR/.kestrano-save-$gone-Ab12Cd"
printf 'a booklet being written' > "$E2E_DIR/.kestrano-save-$saving-Ef34Gh"
touch "$E2E_DIR/.dotted"
e2e_start
e2e_wait_for "KESTRANO Version 1.1"
[ -e "$E2E_DIR/.kestrano-save-$gone-Ab12Cd" ] && fail "the temporary file of a process that is gone is still there"
[ -e "$E2E_DIR/.kestrano-save-$saving-Ef34Gh" ] || fail "the temporary file of a save under way was removed"
e2e_keys 2
e2e_wait_for "Enter Filename:"
e2e_keys Enter
e2e_wait_for "Bytes free"
# Names that begin with a dot are listed, a save's temporary files never.
e2e_expect_screen directory_list_dotted --any-order 2 3 18 --mask 4 '[0-9]+ Bytes free'
echo "ok"
