#!/usr/bin/env bash
# Builds the Debian package as a user gets it and checks it:
#   - the manual pages format without a warning and render with man;
#   - `cmake --install` lays out the tree;
#   - `cpack -G DEB` gives a package holding that tree under /usr, owned by
#     root, whose Depends names the package of every library the programs
#     link, and the font;
#   - the programs installed and unpacked from it (dpkg -x) run and name the
#     delivered files where they are; the installed README's links work.
# The Release build lives in build-package/ (or $1) and is reused between runs.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$source_dir/build-package}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check_package: $*" >&2; exit 1; }
step() { echo "check_package: $*"; }
source "$source_dir/tests/package/installed_checks.sh"

step "manual pages"
pages=("$source_dir"/docs/*.1)
for page in "${pages[@]}"; do
  warnings=$(groff -ww -man -z "$page" 2>&1) || fail "groff failed on $page: $warnings"
  [ -z "$warnings" ] || fail "groff warns on $page:"$'\n'"$warnings"
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l failed on $page: $rendered"
  grep -q "^SYNOPSIS" <<<"$rendered" || fail "man -l does not render $page"
done

step "Release build in $build_dir"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
programs=(kestrano)
[ -x "$build_dir/kestrano-print" ] && programs+=(kestrano-print)

# What both the install and the package must hold, below the prefix.
expected=(share/kestrano/KQSETUP share/kestrano/SAMPLE share/doc/kestrano/README.md share/doc/kestrano/copyright
  share/doc/kestrano/docs/printed-page.png)
for program in "${programs[@]}"; do
  expected+=("bin/$program" "share/man/man1/$program.1.gz")
done

step "cmake --install"
tree="$scratch/tree"
cmake --install "$build_dir" --prefix "$tree" >/dev/null
for file in "${expected[@]}"; do
  [ -f "$tree/$file" ] || fail "cmake --install did not install $file"
done
for program in "${programs[@]}"; do
  [ -x "$tree/bin/$program" ] || fail "bin/$program is not executable"
  zcat "$tree/share/man/man1/$program.1.gz" | cmp -s - "$source_dir/docs/$program.1" ||
    fail "share/man/man1/$program.1.gz is not docs/$program.1"
done
check_installed_tree "$tree"

step "cpack -G DEB"
rm -f "$build_dir"/kestrano_*.deb
packed=$(cd "$build_dir" && cpack -G DEB 2>&1) || fail "cpack failed:"$'\n'"$packed"
debs=("$build_dir"/kestrano_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no kestrano_*.deb"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = kestrano ] || fail "the package is not named kestrano"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "the package's section is not utils"

contents=$(dpkg-deb --contents "$deb")
for file in "${expected[@]}"; do
  grep -q " \./usr/$file\$" <<<"$contents" || fail "the package lacks /usr/$file"
done
outside=$(awk '$6 !~ /^\.\/usr\// || $6 ~ /^\.\/usr\/local\//' <<<"$contents")
[ -z "$outside" ] || fail "the package holds files outside /usr, or in /usr/local:"$'\n'"$outside"
strangers=$(awk '$2 != "root/root"' <<<"$contents")
[ -z "$strangers" ] || fail "files not owned by root:"$'\n'"$strangers"

depends=$(dpkg-deb -f "$deb" Depends)
step "Depends: $depends"
declared() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -qx "$1"; }
declared fonts-dejavu-core || fail "Depends does not name fonts-dejavu-core"
declared fonts-ocr-a || fail "Depends does not name fonts-ocr-a (the scan line's font)"

# The package that holds a library, whichever side of the merged /usr it is named on.
owner() {
  local path package
  for path in "$1" "/usr$1" "${1#/usr}"; do
    package=$(dpkg -S "$path" 2>/dev/null | awk -F: '!/^diversion/ && !found++ { print $1 }')
    [ -n "$package" ] && { echo "$package"; return; }
  done
  return 1
}
root="$scratch/root"
dpkg -x "$deb" "$root"
module=$(cd "$root/usr" && find lib -name kestrano-drawing.so)
[ -n "$module" ] || fail "the package lacks the drawing module"
for binary in "${programs[@]/#/$root/usr/bin/}" "$root/usr/$module"; do
  program=$(basename "$binary")
  for library in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [[ $library == ld-linux* ]] && continue  # the dynamic loader (a module's thread storage), libc6's
    path=$(ldd "$binary" | awk -v l="$library" '$1 == l { print $3 }')
    [ -n "$path" ] || fail "$program: $library is not found"
    package=$(owner "$path") || fail "$program: no package holds $path"
    declared "$package" || fail "$program links $library ($package), which Depends does not name"
  done
done
grep -q libncursesw <<<"$depends" || fail "Depends does not name libncursesw"

step "the unpacked programs"
version=$(dpkg-deb -f "$deb" Version)
for program in "${programs[@]}"; do
  status=0
  output=$("$root/usr/bin/$program" --version </dev/null 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then
    grep -q "$program" <<<"$output" && grep -qF "$version" <<<"$output" ||
      fail "$program --version says \"$output\", not its name and $version"
  else
    # A program that does not know --version yet still has to start and speak.
    grep -q kestrano <<<"$output" || fail "$program --version: exit $status, \"$output\""
    step "note: $program --version is not answered yet (exit $status: $output)"
  fi
done
check_installed_tree "$root/usr"
step "$(basename "$deb") is good"
