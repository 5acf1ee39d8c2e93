#!/usr/bin/env python3
"""Rewrites the README's layout section: the folders and the generated picture."""
import re, subprocess
picture = subprocess.run(["python3", "scripts/layers_picture.py"], capture_output=True, text=True, check=True).stdout
section = """## Layout

Each folder of `src/` is a library that sees and links only the folders
below it (the screens never see the real machine: only the two programs'
`main` wire it in); an include the other way fails to build. Each room of
the real machine links only its own system libraries (curses, cairo with
FreeType and zint, libcups), so a change to the drawing never relinks the
terminal.

```
src/rules/         the number and text rules: rounding, number text, typed answers,
                   code page 437, device errors, paper kind, the version
src/seams/         the interfaces to the machine: Speaker, Clock, Disk, PrinterPort and the
                   CouponMarks a port may offer
src/console/       the 80 x 25 screen model: Screen, Console, keys, frames, and the Terminal
src/records/       the booklet and setup records, money, due dates
src/files/         the item format and each record's field list, the booklet and setup files,
                   the loan CSV reader
src/paper/         printer stream, coupon layout, the print run, printed pages, payment code
                   texts, printer destinations
src/options/       the command-line words, both programs' options and usage texts, the environment
src/state/         App, the screen helpers, the error trap
src/screens/       every screen (screens.hpp declares them all): main menu, booklets, print run, setup
src/shell/         start-up, the screen loop
src/posix/         signals, the machine clock, the POSIX disk, the LPT1 port, the installed files
src/terminal/      the curses terminal, terminfo, key and colour tables, typed characters, the speaker
src/drawing/       page drawing, the grid font, payment code drawing (cairo, FreeType, zint)
src/cups/          the CUPS server, queues and jobs (libcups)
src/destinations/  the printer a job goes to: the ports of LPT1, pdf:, cups: and cups-raw:
src/batch/         kestrano-print: booklets and CSV loans printed without screens
src/main.cpp, src/print_main.cpp   the two programs, wiring the real machine
tests/             unit and screen tests (mirroring src/), tests/golden (whole screens as
                   text and colour maps), tests/e2e in tmux, tests/fuzz, tests/package
bench/             benchmarks (cmake -DKESTRANO_BENCH=ON)
docs/              the manual pages, the picture of a printed page, the layers (layers.dot)
```

The layers, top first, and what each sees directly (drawn from
CMakeLists.txt by `python3 scripts/layers_picture.py`, which also writes
`docs/layers.dot` for Graphviz: `dot -Tsvg docs/layers.dot -o layers.svg`):

```
""" + picture + """```

Screen tests compare whole screens, as text and as colour maps, with the
files in `tests/golden/`; after a deliberate change of a screen, run the
tests with `KESTRANO_UPDATE_GOLDEN=1` and read the change in `git diff`.
`bash scripts/tidy.sh BUILD_DIR` runs clang-tidy with the project's checks.
"""
readme = open("README.md").read()
start = readme.index("## Layout\n")
nxt = readme.find("\n## ", start + 1)
readme = readme[:start] + section + (readme[nxt + 1:] if nxt >= 0 else "")
open("README.md", "w").write(readme)
