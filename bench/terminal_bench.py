#!/usr/bin/env python3
"""Start-up to the main menu drawn (median of runs, against /bin/true started
the same way), and the bytes sent to the terminal when the menu is drawn again
after a refused key. The program runs on a pseudo-terminal of 80 x 25.

usage: terminal_bench.py PROGRAM SOURCE_DIR [RUNS]"""

import os
import shutil
import statistics
import sys
import tempfile
import time

from pty_timing import MENU_MARKER, drain, finish, read_until, spawn


def main():
    program, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    work = tempfile.mkdtemp(prefix="kestrano-bench-")
    shutil.copy(os.path.join(source, "data", "KQSETUP"), work)
    try:
        startups, trues = [], []
        for _ in range(runs):
            start = time.perf_counter()
            pid, fd = spawn([program], work)
            read_until(fd, MENU_MARKER)
            drain(fd, 0.05)
            startups.append(time.perf_counter() - start - 0.05)
            finish(pid, fd)

            start = time.perf_counter()
            pid, fd = spawn(["/bin/true"], work)
            try:
                os.read(fd, 1)
            except OSError:
                pass
            os.waitpid(pid, 0)
            trues.append(time.perf_counter() - start)
            os.close(fd)

        pid, fd = spawn([program], work)
        read_until(fd, MENU_MARKER)
        drain(fd)
        sent = []
        for key in (b"x", b"9", b"x"):
            os.write(fd, key)
            sent.append(len(drain(fd, 0.5)))
        finish(pid, fd)

        print(f"start-up to the menu drawn: median {statistics.median(startups) * 1000:.1f} ms"
              f" over {runs} runs (/bin/true the same way: {statistics.median(trues) * 1000:.1f} ms)")
        print(f"bytes sent when the menu is drawn again after a refused key: {sent}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
