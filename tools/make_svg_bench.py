#!/usr/bin/env python3
"""Writes the SVG import benchmark's input: about 10 MB of paths with curves, from a fixed seed,
byte for byte the same on every run.

Paths mixing absolute and relative lines, cubic and quadratic curves (with their smooth forms) and
elliptical arcs, closed or open; a few rectangles and circles; groups with transforms inside a few
editor layers; numbers with up to three decimals, as vector editors write them.

usage: make_svg_bench.py OUT.svg
"""
import random
import sys

TARGET_BYTES = 10_000_000
LAYERS = ["T1", "T2", "T3", "Obrys"]


def num(x):
    text = "%.3f" % x
    text = text.rstrip("0").rstrip(".")
    return text if text != "-0" else "0"


def path_data(rng):
    x, y = rng.uniform(0, 1000), rng.uniform(0, 700)
    parts = ["M%s %s" % (num(x), num(y))]
    for _ in range(rng.randrange(4, 24)):
        kind = rng.random()
        dx, dy = rng.uniform(-30, 30), rng.uniform(-30, 30)
        if kind < 0.25:
            parts.append("l%s %s" % (num(dx), num(dy)))
        elif kind < 0.35:
            parts.append("L%s,%s" % (num(x + dx), num(y + dy)))
        elif kind < 0.6:
            parts.append("c%s %s %s %s %s %s" % (num(dx / 3), num(rng.uniform(-20, 20)), num(2 * dx / 3),
                                                  num(rng.uniform(-20, 20)), num(dx), num(dy)))
        elif kind < 0.7:
            parts.append("s%s %s %s %s" % (num(2 * dx / 3), num(rng.uniform(-20, 20)), num(dx), num(dy)))
        elif kind < 0.8:
            parts.append("q%s %s %s %s" % (num(dx / 2), num(rng.uniform(-20, 20)), num(dx), num(dy)))
        elif kind < 0.85:
            parts.append("t%s %s" % (num(dx), num(dy)))
        else:
            r = rng.uniform(10, 40)
            parts.append("a%s %s %s %d %d %s %s" % (num(r), num(r * rng.choice([1, 1, 0.5])), num(rng.uniform(0, 90)),
                                                    rng.randrange(2), rng.randrange(2), num(dx), num(dy)))
        x, y = x + dx, y + dy
    if rng.random() < 0.5:
        parts.append("z")
    return "".join(parts)


def main():
    rng = random.Random(20261213)
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" '
           'width="1000mm" height="700mm" viewBox="0 0 1000 700">\n']
    size = sum(len(s) for s in out)
    layer = 0
    while size < TARGET_BYTES:
        group = ['<g inkscape:groupmode="layer" inkscape:label="%s">\n' % LAYERS[layer % len(LAYERS)],
                 '<g transform="translate(%s %s) rotate(%s)">\n' % (num(rng.uniform(-5, 5)), num(rng.uniform(-5, 5)),
                                                                   num(rng.uniform(-2, 2)))]
        for _ in range(500):
            kind = rng.random()
            if kind < 0.9:
                group.append('<path style="fill:none;stroke:#000000;stroke-width:0.26" d="%s"/>\n' % path_data(rng))
            elif kind < 0.95:
                group.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>\n' % (
                    num(rng.uniform(0, 900)), num(rng.uniform(0, 600)), num(rng.uniform(5, 90)),
                    num(rng.uniform(5, 90)), num(rng.uniform(0, 4))))
            else:
                group.append('<circle cx="%s" cy="%s" r="%s"/>\n' % (
                    num(rng.uniform(0, 1000)), num(rng.uniform(0, 700)), num(rng.uniform(1, 30))))
        group.append("</g>\n</g>\n")
        out.extend(group)
        size += sum(len(s) for s in group)
        layer += 1
    out.append("</svg>\n")
    with open(sys.argv[1], "w", newline="\n") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
