#!/usr/bin/env python3
"""Compares two PNG pictures of one size (such as a drawn page and the page
of a PDF as pdftocairo draws it): the share of pixels where one is dark and
the other light.

usage: picture_match.py ONE.png OTHER.png MOST_DIFFERING_SHARE
Prints the share; fails when the sizes differ, the first has no dark pixel,
or the share is larger.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour not in (0, 2, 6):
        sys.exit(f"{path}: depth {depth} colour type {colour} is not read here")
    channels = {0: 1, 2: 3, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line[0::channels]))  # the first channel is enough for black on white
        previous = line
    return width, height, rows


one, other, most = sys.argv[1], sys.argv[2], float(sys.argv[3])
w1, h1, a = read_png(one)
w2, h2, b = read_png(other)
if (w1, h1) != (w2, h2):
    sys.exit(f"sizes differ: {w1}x{h1} and {w2}x{h2}")
differing = sum((p < 128) != (q < 128) for ra, rb in zip(a, b) for p, q in zip(ra, rb))
dark = sum(p < 128 for row in a for p in row)
share = differing / (w1 * h1)
print(f"{w1}x{h1}: {dark} dark pixels, {share:.4%} differ")
if dark == 0 or share > most:
    sys.exit(1)
