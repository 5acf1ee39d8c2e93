#!/usr/bin/env python3
"""What the marks cost a batch to pdf:, each run against the same run without
the mark, side by side in one run: interleaved rounds, medians.

  1. 100 booklets of 12 coupons with --scan-line, against without a mark
  2. the same with --scan-line and --payment-code qr, against qr alone
  3. the same with --payment-code qr, against without a mark
  4. the same with --payment-code code128, against without a mark
  5. the same with code128 and the scan line, against without a mark

usage: marks_bench.py BUILD_DIR [ROUNDS] [--loans N]
  (a Release build of kestrano-print)"""

import argparse
import os
import statistics

from speed_bench import Work, loans, summary, timed

SCAN_LINE = "a12 n3 d m9 c"
RUNS = {
    "none": [],
    "scan": ["--scan-line", SCAN_LINE],
    "qr": ["--payment-code", "qr"],
    "scan+qr": ["--payment-code", "qr", "--scan-line", SCAN_LINE],
    "code128": ["--payment-code", "code128"],
    "scan+code128": ["--payment-code", "code128", "--scan-line", SCAN_LINE],
}
ROWS = [
    ("1. --scan-line", "scan", "none", "without"),
    ("2. --scan-line with QR codes", "scan+qr", "qr", "QR alone"),
    ("3. --payment-code qr", "qr", "none", "without"),
    ("4. --payment-code code128", "code128", "none", "without"),
    ("5. code128 and the scan line", "scan+code128", "none", "without"),
]


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("usage: ")[1])
    parser.add_argument("build")
    parser.add_argument("rounds", nargs="?", type=int, default=7)
    parser.add_argument("--loans", type=int, default=100)
    options = parser.parse_args()
    printer = os.path.join(os.path.abspath(options.build), "kestrano-print")
    work = Work()
    loans(work.file("loans.csv"), options.loans, 12)
    times = {name: [] for name in RUNS}
    memory = {name: [] for name in RUNS}
    for _ in range(options.rounds):
        for name, extra in RUNS.items():
            wall, rss = timed([printer, "--csv", work.file("loans.csv"), "--printer", "pdf:.", *extra],
                              work.fresh(name))
            times[name].append(wall)
            memory[name].append(rss)
    print(f"{options.rounds} interleaved rounds of {options.loans} booklets of 12 coupons, medians;"
          f" every run in a fresh folder under {work.root}")
    for title, ours, peer, peer_name in ROWS:
        summary(title, times[ours], times[peer], peer_name)
    print("peak memory: " + ", ".join(f"{name} {statistics.median(kb) / 1024:.1f} MB"
                                      for name, kb in memory.items()))


if __name__ == "__main__":
    main()
