#!/usr/bin/env python3
"""Checks that a PDF of printed pages holds every word of the raw printer
bytes at its line and column: pdftotext -bbox gives each word's box, which
the grid (7.2 x 12 pt cells, 80 columns from 18 pt) turns back into a cell.

usage: pdf_words.py RAW PDF LINES_PER_PAGE PAGES_PER_SHEET FIRST_TOP PITCH
"""
import html
import re
import subprocess
import sys

raw_path, pdf_path = sys.argv[1], sys.argv[2]
lines_per_page, per_sheet = int(sys.argv[3]), int(sys.argv[4])
first_top, pitch = float(sys.argv[5]), float(sys.argv[6])
LEFT, CELL_W, CELL_H = 18.0, 7.2, 12.0

text = open(raw_path, "rb").read().decode("cp437")
lines = text.split("\r\n")
if lines and lines[-1] == "":
    lines.pop()
expected = []
for n, line in enumerate(lines):
    page, row = divmod(n, lines_per_page)
    for m in re.finditer(r"\S+", line):
        expected.append((page, row, m.start(), m.group()))

bbox = subprocess.run(["pdftotext", "-bbox", pdf_path, "-"], capture_output=True, check=True,
                      text=True).stdout
found = []
for sheet, body in enumerate(re.findall(r"<page [^>]*>(.*?)</page>", bbox, re.S)):
    for x, y, word in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', body):
        x, y = float(x), float(y)
        slot = max(0, min(per_sheet - 1, int((y - first_top + 3) // pitch))) if per_sheet > 1 else 0
        top = first_top + slot * pitch
        found.append((sheet * per_sheet + slot, int((y - top + 3) // CELL_H), round((x - LEFT) / CELL_W),
                      html.unescape(word)))

if sorted(expected) != sorted(found):
    missing = sorted(set(expected) - set(found))[:5]
    extra = sorted(set(found) - set(expected))[:5]
    print(f"words differ: {len(expected)} expected, {len(found)} found; "
          f"missing {missing}; unexpected {extra}", file=sys.stderr)
    sys.exit(1)
print(f"{len(found)} words at their cells")
