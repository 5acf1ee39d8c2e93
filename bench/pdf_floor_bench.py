#!/usr/bin/env python3
"""A 1,000-coupon booklet to pdf: against the floor of PDF writing and
against CUPS's texttopdf, side by side in one run: interleaved rounds, medians.

The floor (bench/pdf_floor.c) writes the same pages of text (as our PDF's
text reads back, in code page 437, a byte a cell) as plainly as a PDF can be:
the standard Courier font, content streams uncompressed, one write and one
fdatasync. Our run is the whole kestrano-print process, the floor's the
whole floor process.

usage: pdf_floor_bench.py BUILD_DIR [ROUNDS] [--coupons N]"""

import argparse
import os
import subprocess

from speed_bench import TEXT_OPTIONS, TEXTTOPDF, Work, loans, summary, timed

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("usage: ")[1])
    parser.add_argument("build")
    parser.add_argument("rounds", nargs="?", type=int, default=7)
    parser.add_argument("--coupons", type=int, default=1000)
    options = parser.parse_args()
    printer = os.path.join(os.path.abspath(options.build), "kestrano-print")
    work = Work()
    floor = work.file("pdf-floor")
    subprocess.run(["cc", "-O2", "-o", floor, os.path.join(HERE, "pdf_floor.c")], check=True)
    csv = work.file("booklet.csv")
    loans(csv, 1, options.coupons)

    # The peers' inputs: our PDF's pages as text, and the raw bytes as UTF-8 text.
    first = work.fresh("first")
    timed([printer, "--csv", csv, "--printer", "pdf:."], first)
    pdf = next(os.path.join(first, n) for n in os.listdir(first) if n.endswith(".pdf"))
    pages = work.file("pages.txt")
    subprocess.run(f"pdftotext -layout '{pdf}' - | iconv -f UTF-8 -t CP437//TRANSLIT > '{pages}'",
                   shell=True, check=True)
    raw = work.fresh("raw")
    timed([printer, "--csv", csv], raw)
    with open(os.path.join(raw, "LPT1"), "rb") as f:
        text = f.read().decode("cp437")
    utf8 = work.file("run.txt")
    with open(utf8, "w", encoding="utf-8") as f:
        f.write(text)

    ours, floors, texts = [], [], []
    for _ in range(options.rounds):
        d = work.fresh("ours")
        ours.append(timed([printer, "--csv", csv, "--printer", "pdf:."], d)[0])
        d = work.fresh("floor")
        floors.append(timed([floor, pages, "66", os.path.join(d, "floor.pdf")], d)[0])
        d = work.fresh("texttopdf")
        texts.append(timed(["/bin/sh", "-c", f"exec {TEXTTOPDF} 1 bench run 1 '{TEXT_OPTIONS}' {utf8}"],
                           d, os.path.join(d, "texttopdf.pdf"))[0])
    print(f"{options.rounds} interleaved rounds, medians; every run in a fresh folder under {work.root}")
    summary(f"a {options.coupons}-coupon booklet to pdf:, whole process", ours, floors, "the floor")
    summary(f"the same", ours, texts, "texttopdf")


if __name__ == "__main__":
    main()
