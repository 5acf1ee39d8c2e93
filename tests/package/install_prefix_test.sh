#!/usr/bin/env bash
# A build installed under a prefix of its own (`cmake --install BUILD --prefix P`)
# names the delivered files it finds from its own place, under P.
#   $1: the build folder.
set -euo pipefail
source "$(dirname "$0")/installed_checks.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
build=$1
prefix=$(mktemp -d /tmp/kestrano-prefix-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/some where" >/dev/null
check_installed_tree "$prefix/some where"
# Moved whole after the install, it still finds them.
mv "$prefix/some where" "$prefix/moved"
check_installed_tree "$prefix/moved"
echo "ok"
