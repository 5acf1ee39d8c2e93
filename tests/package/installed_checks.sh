# Checks of an installed tree, for tests/package/*.sh (source this file).
#   check_installed_tree TREE: the programs under TREE/bin name the delivered
#   files that are really there, under TREE/share/kestrano (in --help, -h and
#   kestrano-print's report of a missing setup file), and the installed
#   README's links lead to installed files.
check_installed_tree() {
  local tree=$1 program output link setup
  tree=$(cd "$tree" && pwd -P)
  setup="$tree/share/kestrano/KQSETUP"
  [ -f "$setup" ] && [ -f "$tree/share/kestrano/SAMPLE" ] || fail "no delivered files in $tree/share/kestrano"
  for program in kestrano kestrano-print; do
    [ -x "$tree/bin/$program" ] || continue
    for option in --help -h; do
      output=$("$tree/bin/$program" "$option" </dev/null 2>&1) || fail "$program $option: exit $?: $output"
      grep -qF "$setup" <<<"$(tr -d '\n' <<<"$output")" ||
        fail "$program $option does not name $setup:"$'\n'"$output"
    done
  done
  if [ -x "$tree/bin/kestrano-print" ]; then
    local empty
    empty=$(mktemp -d)
    output=$(cd "$empty" && "$tree/bin/kestrano-print" SAMPLE 2>&1) && fail "kestrano-print printed without a setup file"
    rmdir "$empty"
    grep -qF "the delivered one is $setup" <<<"$output" || fail "without KQSETUP, kestrano-print says: $output"
    # PDF pages come from the drawing module, found where it was installed;
    # a raw run loads none of its libraries.
    [ -n "$(find "$tree" -path '*/lib*/kestrano/kestrano-drawing.so')" ] || fail "no drawing module under $tree/lib"
    empty=$(mktemp -d)
    printf 'KESTRANO\r\n' >"$empty/page.prn"
    output=$(cd "$empty" && "$tree/bin/kestrano-print" --render page.prn -o page.pdf 2>&1) ||
      fail "kestrano-print --render: $output"
    head -c 5 "$empty/page.pdf" | grep -q '%PDF-' || fail "kestrano-print --render wrote no PDF"
    cp "$setup" "$empty/KQSETUP"
    printf 'name,account,payment,payments,start,final\nA B,1,10.00,1,01/15/91,\n' >"$empty/loans.csv"
    output=$(cd "$empty" && LD_DEBUG=files "$tree/bin/kestrano-print" --csv loans.csv 2>&1) ||
      fail "kestrano-print --csv into LPT1: $output"
    ! grep -q 'kestrano-drawing\|libcairo\|libcups' <<<"$output" || fail "a raw run loaded the drawing module"
    rm -rf "$empty"
  fi
  # Every relative link of the installed README, as a reader of that file follows it.
  local readme="$tree/share/doc/kestrano/README.md"
  [ -f "$readme" ] || fail "no installed README"
  while read -r link; do
    [ -e "$(dirname "$readme")/$link" ] || fail "the installed README links $link, which is not installed"
  done < <(grep -o '](\([^)#:]*\))' "$readme" | sed 's/^](//; s/)$//')
}
