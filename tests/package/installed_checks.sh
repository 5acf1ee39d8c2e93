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
  fi
  # Every relative link of the installed README, as a reader of that file follows it.
  local readme="$tree/share/doc/kestrano/README.md"
  [ -f "$readme" ] || fail "no installed README"
  while read -r link; do
    [ -e "$(dirname "$readme")/$link" ] || fail "the installed README links $link, which is not installed"
  done < <(grep -o '](\([^)#:]*\))' "$readme" | sed 's/^](//; s/)$//')
}
