#!/usr/bin/env python3
"""Writes the DXF import benchmark's input: an ASCII DXF (AC1015) of 100,000 entities, about 20 MB,
from a fixed seed, byte for byte the same on every run.

Lines, arcs, circles, LWPOLYLINEs with bulges (some closed), short texts (about 1 %), 50 blocks with
INSERTs, several layers; numbers formatted as common writers emit them.

usage: make_dxf_bench.py OUT.dxf
"""
import random
import sys

ENTITIES = 100_000
BLOCKS = 50
LAYERS = ["0", "T1", "T2", "T3", "T07", "CONTOUR", "Koty", "HOLES"]


def num(x):
    # Writers give up to 15 significant digits and drop nothing else; tiny values in exponent form.
    if x != 0 and abs(x) < 1e-4:
        return "%.15E" % x
    text = "%.15g" % x
    return text if "." in text or "e" in text else text + ".0"


def pairs(out, items):
    for code, value in items:
        out.append("%3d\r\n%s\r\n" % (code, value))


def entity(rng, out, layer):
    kind = rng.random()
    x, y = rng.uniform(0, 1000), rng.uniform(0, 700)
    if kind < 0.01:
        pairs(out, [(0, "TEXT"), (5, "%X" % rng.getrandbits(20)), (100, "AcDbEntity"), (8, layer),
                    (100, "AcDbText"), (10, num(x)), (20, num(y)), (30, "0.0"), (40, num(rng.uniform(2, 10))),
                    (1, "Text %d" % rng.randrange(10000)), (100, "AcDbText")])
    elif kind < 0.45:
        pairs(out, [(0, "LINE"), (5, "%X" % rng.getrandbits(20)), (100, "AcDbEntity"), (8, layer),
                    (100, "AcDbLine"), (10, num(x)), (20, num(y)), (30, "0.0"),
                    (11, num(x + rng.uniform(-50, 50))), (21, num(y + rng.uniform(-50, 50))), (31, "0.0")])
    elif kind < 0.6:
        pairs(out, [(0, "ARC"), (5, "%X" % rng.getrandbits(20)), (100, "AcDbEntity"), (8, layer),
                    (100, "AcDbCircle"), (10, num(x)), (20, num(y)), (30, "0.0"), (40, num(rng.uniform(1, 30))),
                    (100, "AcDbArc"), (50, num(rng.uniform(0, 360))), (51, num(rng.uniform(0, 360)))])
    elif kind < 0.7:
        pairs(out, [(0, "CIRCLE"), (5, "%X" % rng.getrandbits(20)), (100, "AcDbEntity"), (8, layer),
                    (100, "AcDbCircle"), (10, num(x)), (20, num(y)), (30, "0.0"), (40, num(rng.uniform(1, 30)))])
    else:
        n = rng.randrange(3, 12)
        closed = rng.random() < 0.3
        items = [(0, "LWPOLYLINE"), (5, "%X" % rng.getrandbits(20)), (100, "AcDbEntity"), (8, layer),
                 (100, "AcDbPolyline"), (90, str(n)), (70, "1" if closed else "0"), (43, "0.0")]
        for _ in range(n):
            x += rng.uniform(-20, 20)
            y += rng.uniform(-20, 20)
            items += [(10, num(x)), (20, num(y))]
            if rng.random() < 0.3:
                items.append((42, num(rng.uniform(-1, 1))))
        pairs(out, items)


def main():
    rng = random.Random(20261213)
    out = []
    pairs(out, [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (0, "ENDSEC"),
                (0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "STYLE"), (70, "1"),
                (0, "STYLE"), (2, "Standard"), (70, "0"), (40, "0.0"), (41, "1.0"), (50, "0.0"), (3, "txt"),
                (0, "ENDTAB"), (0, "ENDSEC"), (0, "SECTION"), (2, "BLOCKS")])
    for b in range(BLOCKS):
        pairs(out, [(0, "BLOCK"), (8, "0"), (2, "PART%d" % b), (70, "0"), (10, "0.0"), (20, "0.0"), (30, "0.0")])
        for _ in range(20):
            entity(rng, out, rng.choice(LAYERS))
        pairs(out, [(0, "ENDBLK"), (8, "0")])
    pairs(out, [(0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES")])
    for i in range(ENTITIES):
        if i % 500 == 0:
            pairs(out, [(0, "INSERT"), (8, rng.choice(LAYERS)), (2, "PART%d" % rng.randrange(BLOCKS)),
                        (10, num(rng.uniform(0, 1000))), (20, num(rng.uniform(0, 700))), (30, "0.0")])
        else:
            entity(rng, out, rng.choice(LAYERS))
    pairs(out, [(0, "ENDSEC"), (0, "EOF")])
    with open(sys.argv[1], "w", newline="", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
