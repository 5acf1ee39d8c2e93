#!/usr/bin/env python3
"""The picture of the layers, drawn from the kestrano_layer lines of
CMakeLists.txt: each folder of src/ and the folders it sees directly, top
layers first. Prints it as text (for the README) and writes docs/layers.dot,
which Graphviz draws: dot -Tsvg docs/layers.dot -o docs/layers.svg."""
import os
import re

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
cmake = open(os.path.join(root, "CMakeLists.txt")).read()
layers = []  # (name, below, what it holds)
for m in re.finditer(r"^kestrano_layer\((\w+)([^)]*)\)[ \t]*(?:#[ \t]*(.*))?$", cmake, re.M):
    words = m.group(2).split()
    # BELOW: the layers it sees and links; SEES: those whose headers it reads only.
    below, part = [], None
    for word in words:
        if word in ("BELOW", "SEES", "EXCLUDE"):
            part = word
        elif part in ("BELOW", "SEES"):
            below.append(word if part == "BELOW" else word + " (headers)")
    layers.append((m.group(1), below, (m.group(3) or "").strip()))

# A layer's height: one more than the highest layer it sees.
height = {}
for name, below, _ in layers:
    height[name] = 1 + max((height[b.split()[0]] for b in below), default=-1)
ordered = sorted(layers, key=lambda layer: (-height[layer[0]], layers.index(layer)))

width = max(len(name) for name, _, _ in layers)
for name, below, holds in ordered:
    sees = " ".join(below) if below else "(nothing)"
    print(f"{name:<{width}}  sees {sees}")
    if holds:
        print(f"{'':<{width}}    {holds}")

with open(os.path.join(root, "docs", "layers.dot"), "w") as dot:
    dot.write("// Made by scripts/layers_picture.py from CMakeLists.txt; do not edit.\n")
    dot.write("digraph layers {\n  rankdir=BT;\n  node [shape=box, fontname=\"DejaVu Sans Mono\"];\n")
    for name, below, holds in ordered:
        label = f"{name}\\n{holds}" if holds else name
        dot.write(f'  {name} [label="{label}"];\n')
    for name, below, _ in ordered:
        for b in below:
            style = " [style=dashed]" if b.endswith("(headers)") else ""
            dot.write(f"  {b.split()[0]} -> {name}{style};\n")
    dot.write("}\n")
