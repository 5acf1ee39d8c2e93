#!/usr/bin/env bash
# Installs the Debian packages a command needs, when they are missing.
#
#   deps.sh run    building and running the program (scripts/run.sh)
#   deps.sh test   that, and the tools the tests use (scripts/test.sh);
#                  this is also what deps.sh does with no argument
#
# As root it says in one line what it installs and runs apt-get in the open.
# Otherwise it prints the apt-get line to run, and fails.
set -euo pipefail

set_name=${1:-test}
case "$set_name" in
  run | test) ;;
  *) echo "usage: deps.sh [run|test]" >&2; exit 2 ;;
esac

# What the build reads, and what the program reads at run time (the fonts).
run_packages=(g++ cmake make pkg-config libncurses-dev libcairo2-dev libfreetype-dev libharfbuzz-dev libdeflate-dev fonts-dejavu-core
  fonts-ocr-a libcups2-dev libzint-dev)
# The tests' tools: GoogleTest, the sanitizer and fuzzer build, clang-tidy and clang-format, the terminal
# (tmux), page and code readers, a private CUPS scheduler, the package check,
# a FUSE mount (bindfs) that cannot rename without replacing.
test_packages=(libgtest-dev libbenchmark-dev tmux clang clang-tidy clang-format poppler-utils qpdf netpbm zbar-tools
  cups-daemon cups-client cups python3 groff-base man-db dpkg-dev bindfs)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
known() { apt-cache show "$1" >/dev/null 2>&1; }

# clang's sanitizer and fuzzer run-time. Newer releases have a name for the
# default one; older ones only the name carrying clang's major version, which
# is then taken from the clang at hand (or the one apt would install).
clang_runtime() {
  local major=""
  if command -v clang >/dev/null 2>&1; then
    major=$(clang -dumpversion 2>/dev/null | cut -d. -f1)
  else
    major=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)
  fi
  if installed libclang-rt-dev || known libclang-rt-dev; then
    echo libclang-rt-dev
  elif [ -n "$major" ] && { installed "libclang-rt-$major-dev" || known "libclang-rt-$major-dev"; }; then
    echo "libclang-rt-$major-dev"
  fi
  # Neither: the release's clang carries its run-time itself.
}

wanted() {
  printf '%s\n' "${run_packages[@]}"
  if [ "$set_name" = test ]; then
    printf '%s\n' "${test_packages[@]}"
    clang_runtime
  fi
}

missing_of() {
  local p
  for p in "$@"; do installed "$p" || echo "$p"; done
}

mapfile -t missing < <(missing_of $(wanted))
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$set_name" = run ]; then
  what="the build and run-time packages"
else
  what="the packages the build and the tests need"
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing $what. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "deps.sh: installing $what: ${missing[*]}"
apt-get update
# With fresh package lists the clang run-time's name may only now be known.
before="${missing[*]}"
mapfile -t missing < <(missing_of $(wanted))
[ ${#missing[@]} -eq 0 ] && exit 0
[ "${missing[*]}" = "$before" ] || echo "deps.sh: installing, with the lists read: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$set_name" = run ]; then
  # Each of these is needed itself; what they only recommend is not.
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  apt-get install -y "${missing[@]}"
fi
