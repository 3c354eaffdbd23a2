#!/usr/bin/env python3
"""Writes the pictures of the surface dialog, resources/Img/ImgSurface{0,1,2}.png (where the tool
works: inside, on the edge, outside) and ImgPlunge{Vert,Tang,Ramp,HelixCont}.png (the plunge
methods), from the drawings below. Plain Python: a small raster, lines and discs, written as PNG.
Run it from the project's root after changing a drawing; the PNG files are committed."""
import math
import os
import struct
import zlib

W, H = 160, 120
BG = (255, 255, 255)
PLATE = (205, 212, 220)
EDGE = (31, 41, 51)
PATH = (47, 125, 225)
TOOL = (225, 110, 47)


class Image:
    def __init__(self):
        self.px = [[BG] * W for _ in range(H)]

    def dot(self, x, y, c, r=0.9):
        for yy in range(int(y - r), int(y + r) + 2):
            for xx in range(int(x - r), int(x + r) + 2):
                if 0 <= xx < W and 0 <= yy < H and (xx - x) ** 2 + (yy - y) ** 2 <= r * r:
                    self.px[yy][xx] = c

    def line(self, x0, y0, x1, y1, c, r=0.9, dash=0):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        for i in range(n + 1):
            if dash and (i // (dash * 2)) % 2:
                continue
            t = i / n
            self.dot(x0 + t * (x1 - x0), y0 + t * (y1 - y0), c, r)

    def rect(self, x0, y0, x1, y1, c, r=0.9, dash=0):
        for a, b in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
            self.line(*a, *b, c, r, dash)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                if 0 <= x < W and 0 <= y < H:
                    self.px[y][x] = c

    def save(self, path):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def surface(grow):
    """The plate (40..120 x 30..90) faced by passes whose boundary is the plate grown by grow; the
    tool (radius 9) drawn at the boundary's corner."""
    img = Image()
    img.fill(40, 30, 120, 90, PLATE)
    img.rect(40, 30, 120, 90, EDGE, 1.2)
    x0, y0, x1, y1 = 40 - grow, 30 - grow, 120 + grow, 90 + grow
    y, k = y0 + 4, 0
    while y < y1:
        a, b = (x0, x1) if k % 2 == 0 else (x1, x0)
        img.line(a, y, b, y, PATH, 0.7)
        if y + 8 < y1:
            img.line(b, y, b, y + 8, PATH, 0.7)
        y += 8
        k += 1
    img.rect(x0, y0, x1, y1, PATH, 1.0, dash=3)
    for t in range(0, 360, 3):
        img.dot(x0 + 9 * math.cos(math.radians(t)), y0 + 9 * math.sin(math.radians(t)), TOOL, 0.8)
    img.dot(x0, y0, TOOL, 1.6)
    return img


def plunge(kind):
    """A side view: the tool above the stock and its way down to the cutting depth."""
    img = Image()
    img.fill(10, 70, 150, 110, PLATE)
    img.line(10, 70, 150, 70, EDGE, 1.0)
    img.fill(20, 25, 34, 50, TOOL)
    top, depth = 55, 85
    if kind == "Vert":
        img.line(27, top, 27, depth, PATH, 1.0)
        img.line(27, depth, 140, depth, PATH, 1.0)
    elif kind == "Tang":
        img.line(27, top, 27, depth - 0, PATH, 1.0, dash=2)
        for t in range(0, 91, 2):
            a = math.radians(t)
            img.dot(60 - 33 * math.cos(a) + 0, depth - 20 + 20 * math.sin(a), PATH, 1.0)
        img.line(60, depth, 140, depth, PATH, 1.0)
    elif kind == "Ramp":
        img.line(27, top, 27, 70, PATH, 1.0)
        img.line(27, 70, 110, depth, PATH, 1.0)
        img.line(110, depth, 140, depth, PATH, 1.0)
    else:
        img.line(27, top, 27, 70, PATH, 1.0)
        x = 27
        for i in range(4):
            img.line(x, 70 + i * 4, x + 24, 72 + i * 4, PATH, 1.0)
            img.line(x + 24, 72 + i * 4, x, 74 + i * 4, PATH, 1.0, dash=2)
        img.line(27, depth, 140, depth, PATH, 1.0)
    return img


def main():
    out = os.path.join("resources", "Img")
    os.makedirs(out, exist_ok=True)
    for mode, grow in ((0, -12), (1, 0), (2, 12)):
        surface(grow).save(os.path.join(out, f"ImgSurface{mode}.png"))
    for kind in ("Vert", "Tang", "Ramp", "HelixCont"):
        plunge(kind).save(os.path.join(out, f"ImgPlunge{kind}.png"))


if __name__ == "__main__":
    main()
