#!/usr/bin/env python3
"""Wraps the tables laid out one entry a line (with a comment beside some)
in // clang-format off and on, so that formatting the tree keeps them."""
import re, sys
FILES = ["src/rules/cp437.cpp", "src/terminal/narrow_glyphs.hpp", "tests/records/due_dates_test.cpp",
         "tests/paper/printer_stream_test.cpp", "tests/files/utf8_to_cp437_test.cpp",
         "tests/posix/lpt_port_test.cpp", "tests/paper/coupon_pieces_test.cpp"]
start = re.compile(r"^(\s*)\S.*(\[\]|glyphs) = \{$")
for path in FILES + sys.argv[1:]:
    try:
        lines = open(path).read().split("\n")
    except FileNotFoundError:
        print(f"protect_tables: no {path}")
        continue
    out, i = [], 0
    while i < len(lines):
        m = start.match(lines[i])
        if m and (i == 0 or "clang-format off" not in lines[i - 1]):
            indent = m.group(1)
            j = i + 1
            while j < len(lines) and lines[j] != indent + "};":
                j += 1
            if j < len(lines) and j - i > 2:
                out += [indent + "// clang-format off"] + lines[i:j + 1] + [indent + "// clang-format on"]
                i = j + 1
                continue
        out.append(lines[i])
        i += 1
    open(path, "w").write("\n".join(out))
