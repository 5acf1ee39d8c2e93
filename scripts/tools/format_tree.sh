#!/usr/bin/env bash
# Formats the whole tree with the project's .clang-format once, tables kept,
# and has scripts/test.sh check the format from then on.
set -euo pipefail
grep -q AllowShortCaseLabelsOnASingleLine .clang-format || echo "AllowShortCaseLabelsOnASingleLine: true" >> .clang-format
python3 scripts/tools/protect_tables.py
find src tests bench \( -name '*.cpp' -o -name '*.hpp' \) -print0 | xargs -0 clang-format -i
python3 - <<'PY'
p = "scripts/test.sh"
s = open(p).read()
mark = 'jobs=${KESTRANO_JOBS:-$(nproc)}\n'
check = '''
# The sources are in the project's format (.clang-format); a table keeps its
# own layout between // clang-format off and on.
find src tests bench \\( -name '*.cpp' -o -name '*.hpp' \\) -print0 | xargs -0 clang-format --dry-run --Werror
'''
if "clang-format --dry-run" not in s:
    s = s.replace(mark, mark + check, 1)
open(p, "w").write(s)
PY
