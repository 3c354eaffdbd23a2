#!/usr/bin/env python3
"""Writes the command icons, resources/icons/<NAME>.svg, from the drawings below.

One style for all: strokes 1.5 px wide with round ends on a 24 px grid, the main colour FG (the
desktop program replaces it by the palette's text colour, so the icons read on light and dark
themes), ACCENT for what the command makes or changes, MUTED for what it refers to.
Run it from the project's root after changing a drawing; the SVG files are committed."""
import math
import os
import sys

FG = "#1f2933"
ACCENT = "#2f7de1"
MUTED = "#8a94a0"


def attrs(color=FG, width=1.5, dash=False, fill="none"):
    a = f'fill="{fill}" stroke="{color}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'
    if dash:
        a += ' stroke-dasharray="2 2"'
    return a


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return path(f"M{x1} {y1} L{x2} {y2}", **kw)


def poly(points, closed=False, **kw):
    d = "M" + " L".join(f"{x} {y}" for x, y in points) + (" Z" if closed else "")
    return path(d, **kw)


def rect(x, y, w, h, r=0, **kw):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(**kw)}/>'


def dot(cx, cy, r=1.3, color=FG):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{color}" stroke="none"/>'


def arc(cx, cy, r, a0, a1, **kw):
    """An arc from angle a0 to a1 (degrees, counter-clockwise on screen means y up, so negate)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 0 if a1 > a0 else 1
    return path(f"M{x0:.2f} {y0:.2f} A{r} {r} 0 {large} {sweep} {x1:.2f} {y1:.2f}", **kw)


def arrow(x1, y1, x2, y2, head=3, **kw):
    """A line ending in an open arrow head at (x2, y2)."""
    ang = math.atan2(y2 - y1, x2 - x1)
    left = (x2 - head * math.cos(ang - 0.5), y2 - head * math.sin(ang - 0.5))
    right = (x2 - head * math.cos(ang + 0.5), y2 - head * math.sin(ang + 0.5))
    return line(x1, y1, x2, y2, **kw) + poly([left, (x2, y2), right], **kw)


def head(x, y, angle_deg, size=3, **kw):
    """An open arrow head pointing along angle_deg (screen degrees, 0 = right, 90 = down) at (x, y)."""
    ang = math.radians(angle_deg)
    left = (x - size * math.cos(ang - 0.5), y - size * math.sin(ang - 0.5))
    right = (x - size * math.cos(ang + 0.5), y - size * math.sin(ang + 0.5))
    return poly([left, (x, y), right], **kw)


# Pieces used by several icons.
def page(x=5, y=3, w=12, h=18, **kw):
    fold = 4
    return poly([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)], closed=True, **kw) + \
        poly([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], **kw)


def magnifier(extra=""):
    return circle(10, 10, 6) + line(14.5, 14.5, 20, 20, width=2.2) + extra


def letter_a(x=4, y=19, h=14, w=10, **kw):
    top = (x + w / 2, y - h)
    return poly([(x, y), top, (x + w, y)], **kw) + line(x + w * 0.22, y - h * 0.42, x + w * 0.78, y - h * 0.42, **kw)


def floppy():
    return poly([(4, 4), (17, 4), (20, 7), (20, 20), (4, 20)], closed=True) + rect(8, 4, 8, 5) + rect(7, 13, 10, 7)


def cutter(x=12, top=3, **kw):
    return poly([(x - 2.5, top), (x + 2.5, top), (x + 2.5, top + 11), (x, top + 17), (x - 2.5, top + 11)], closed=True, **kw) + \
        line(x - 2.5, top + 11, x + 2.5, top + 11, **kw)


def dot_grid(x0=4, y0=4, n=4, step=5, color=FG):
    return "".join(dot(x0 + i * step, y0 + j * step, 0.9, color) for i in range(n) for j in range(n))


def list_rows(x=4, rows=(5, 10, 15, 20), w=12, color=FG):
    return "".join(line(x, r, x + w, r, color=color) for r in rows)


def pline_shape(**kw):
    return path("M3 19 L8 9 L13 15 A4 4 0 0 1 20 11 L21 5", **kw)


ICONS = {
    # Soubor
    "new": page() + line(11, 10, 11, 16, color=ACCENT) + line(8, 13, 14, 13, color=ACCENT),
    "open": poly([(3, 19), (3, 6), (9, 6), (11, 8), (19, 8), (19, 11)]) + poly([(3, 19), (6, 11), (22, 11), (19, 19)], closed=True),
    "import": page(x=9) + arrow(2, 12, 13, 12, color=ACCENT),
    "save": floppy(),
    "saveas": floppy() + line(13, 21, 21, 13, color=ACCENT, width=2),
    "export": page(x=3) + arrow(11, 12, 22, 12, color=ACCENT),
    "exportsel": rect(3, 5, 11, 14, dash=True, color=MUTED) + circle(8.5, 12, 3) + arrow(12, 12, 22, 12, color=ACCENT),
    "set": circle(12, 12, 3) + "".join(
        line(12 + 6 * math.cos(a), 12 + 6 * math.sin(a), 12 + 9 * math.cos(a), 12 + 9 * math.sin(a), width=2.5)
        for a in [i * math.pi / 4 for i in range(8)]) + circle(12, 12, 6.5),
    "print": rect(7, 3, 10, 6) + rect(3, 9, 18, 8, r=1.5) + rect(7, 14, 10, 7) + line(9, 17.5, 15, 17.5, color=MUTED),
    "exit": poly([(13, 4), (5, 4), (5, 20), (13, 20)]) + arrow(9, 12, 21, 12, color=ACCENT),
    # Zobrazení
    "redraw": arc(12, 12, 7, 100, 400) + head(10.8, 5.1, 180, color=FG) + rect(9, 9, 6, 6, color=ACCENT),
    "zoomw": magnifier(rect(7, 7, 6, 6, dash=True, color=ACCENT)),
    "zoomin": magnifier(line(10, 7, 10, 13, color=ACCENT) + line(7, 10, 13, 10, color=ACCENT)),
    "zoompr": magnifier(arc(10, 10, 2.8, 200, 450, color=ACCENT, width=1.2) + head(7.4, 11, 100, 2, color=ACCENT, width=1.2)),
    "zoomobj": magnifier(circle(8.5, 11, 2, color=ACCENT) + line(10, 7, 13, 10, color=ACCENT)),
    "zoomlim": magnifier(poly([(6, 8), (6, 6), (8, 6)], color=ACCENT) + poly([(12, 6), (14, 6), (14, 8)], color=ACCENT) +
                         poly([(6, 12), (6, 14), (8, 14)], color=ACCENT) + poly([(14, 12), (14, 14), (12, 14)], color=ACCENT)),
    "layer": poly([(12, 4), (21, 8.5), (12, 13), (3, 8.5)], closed=True, color=ACCENT) +
             poly([(3, 12.5), (12, 17), (21, 12.5)]) + poly([(3, 16.5), (12, 21), (21, 16.5)]),
    "grid": dot_grid(),
    "ortho": arrow(5, 19, 5, 4) + arrow(5, 19, 20, 19) + rect(5, 15, 4, 4, color=ACCENT, width=1.2),
    "snap": dot_grid(color=MUTED) + line(14, 5, 14, 13, color=ACCENT) + line(10, 9, 18, 9, color=ACCENT),
    "snapup": dot_grid(x0=4, y0=9, n=3, step=5) + arrow(19, 20, 19, 4, color=ACCENT),
    "snapdn": dot_grid(x0=4, y0=4, n=3, step=5) + arrow(19, 4, 19, 20, color=ACCENT),
    "u-krok": line(4, 19, 21, 19) + line(4, 19, 17, 6) + arc(4, 19, 10, 0, 45, color=ACCENT),
    "u-krok-plus": line(4, 19, 16, 19) + line(4, 19, 14, 9) + arc(4, 19, 8, 0, 45, color=ACCENT) +
                   line(19, 3, 19, 9, color=ACCENT) + line(16, 6, 22, 6, color=ACCENT),
    "u-krok-minus": line(4, 19, 16, 19) + line(4, 19, 14, 9) + arc(4, 19, 8, 0, 45, color=ACCENT) +
                    line(16, 6, 22, 6, color=ACCENT),
    "osnap": line(3, 20, 14, 9) + rect(11, 6, 6, 6, color=ACCENT) + line(17, 3, 21, 3, color=MUTED),
    # Info
    "statistic": line(3, 21, 21, 21) + rect(5, 13, 3, 8, color=ACCENT) + rect(10.5, 7, 3, 14, color=ACCENT) + rect(16, 10, 3, 11, color=ACCENT),
    "history": circle(12, 12, 8) + poly([(12, 7), (12, 12), (16, 14)], color=ACCENT),
    "dist": line(4, 8, 4, 18) + line(20, 8, 20, 18) + arrow(12, 13, 4.5, 13, color=ACCENT) + arrow(12, 13, 19.5, 13, color=ACCENT),
    "info": circle(12, 12, 9) + line(12, 11, 12, 17, width=2) + dot(12, 7.5, 1.2),
    "help": circle(12, 12, 9) + path("M9 9.5 A3 3 0 1 1 12 12.5 L12 14") + dot(12, 17, 1.2),
    # Kreslení
    "point": line(8, 8, 16, 16, color=ACCENT) + line(16, 8, 8, 16, color=ACCENT) + dot(12, 12, 1.2),
    "line": line(5, 19, 19, 5, color=ACCENT) + dot(5, 19, 1.8) + dot(19, 5, 1.8),
    "arc": arc(12, 16, 9, 10, 170, color=ACCENT) + dot(20.9, 14.4, 1.8) + dot(3.1, 14.4, 1.8) + dot(12, 16, 1),
    "circle": circle(12, 12, 8, color=ACCENT) + dot(12, 12, 1.2),
    "rectangle": rect(4, 6, 16, 12, color=ACCENT) + dot(4, 18, 1.8) + dot(20, 6, 1.8),
    "polyline": pline_shape(color=ACCENT) + dot(3, 19, 1.5) + dot(8, 9, 1.5) + dot(13, 15, 1.5) + dot(21, 5, 1.5),
    "dimstyle": line(4, 6, 4, 14) + line(20, 6, 20, 14) + arrow(12, 10, 4.5, 10) + arrow(12, 10, 19.5, 10) +
                letter_a(x=8, y=22, h=7, w=8, color=ACCENT),
    "dimhor": rect(5, 13, 14, 7, color=MUTED) + line(5, 4, 5, 11) + line(19, 4, 19, 11) +
              arrow(12, 7, 5.5, 7, color=ACCENT) + arrow(12, 7, 18.5, 7, color=ACCENT),
    "dimvert": rect(4, 5, 7, 14, color=MUTED) + line(13, 5, 20, 5) + line(13, 19, 20, 19) +
               arrow(17, 12, 17, 5.5, color=ACCENT) + arrow(17, 12, 17, 18.5, color=ACCENT),
    "dimrot": line(4, 14, 14, 4, color=MUTED) + arrow(13, 14, 8, 19, color=ACCENT) + arrow(13, 14, 18, 9, color=ACCENT) +
              line(6, 16, 9, 19) + line(16, 6, 19, 9),
    "dimangle": line(4, 20, 21, 20) + line(4, 20, 16, 5) + arc(4, 20, 12, 0, 51, color=ACCENT) + head(16, 20, 90, 2.5, color=ACCENT),
    "dimleader": arrow(19, 5, 6, 16, color=ACCENT) + line(19, 5, 22, 5) + line(6, 19, 12, 19, color=MUTED),
    "hatch": rect(4, 4, 16, 16) + line(4, 12, 12, 4, color=ACCENT) + line(4, 20, 20, 4, color=ACCENT) + line(12, 20, 20, 12, color=ACCENT),
    "intelihatch": rect(4, 4, 16, 16) + line(4, 10, 10, 4, color=ACCENT) + line(4, 16, 8, 12, color=ACCENT) +
                   line(16, 8, 20, 4, color=ACCENT) + line(10, 20, 20, 10, color=ACCENT) + line(4, 20, 8.6, 15.4, color=ACCENT) +
                   line(15.4, 8.6, 16, 8, color=ACCENT) + circle(12, 12, 3.5),
    "pointtocir": line(3, 9, 7, 13) + line(7, 9, 3, 13) + arrow(9, 11, 13, 11, head=2.5, color=MUTED) + circle(18, 11, 4, color=ACCENT),
    # Editace
    "undo": path("M8 9 L18 9 A4.5 4.5 0 0 1 18 18 L10 18") + head(5, 9, 180) + line(5, 9, 8, 9),
    "clipcut": circle(7, 18, 2.5) + circle(17, 18, 2.5) + line(8.5, 16, 16, 4, color=ACCENT) + line(15.5, 16, 8, 4, color=ACCENT),
    "clipcopy": rect(4, 4, 11, 13, r=1) + rect(9, 8, 11, 13, r=1, color=ACCENT),
    "clippaste": rect(5, 5, 14, 16, r=1.5) + rect(9, 3, 6, 4, r=1) + rect(9, 11, 8, 8, color=ACCENT),
    "delete": rect(6, 7, 12, 14, r=1) + line(4, 7, 20, 7) + line(10, 4, 14, 4) + line(10, 11, 14, 17, color=ACCENT) + line(14, 11, 10, 17, color=ACCENT),
    "move": arrow(12, 12, 12, 3, color=ACCENT) + arrow(12, 12, 12, 21, color=ACCENT) + arrow(12, 12, 3, 12, color=ACCENT) + arrow(12, 12, 21, 12, color=ACCENT),
    "movetocen": circle(12, 12, 3, color=ACCENT) + arrow(3, 3, 9, 9) + arrow(21, 3, 15, 9) + arrow(3, 21, 9, 15) + arrow(21, 21, 15, 15),
    "align": line(4, 3, 4, 21, color=ACCENT) + rect(7, 5, 12, 5) + rect(7, 14, 8, 5),
    "copy": rect(3, 11, 9, 9, color=MUTED) + rect(12, 4, 9, 9, color=ACCENT) + arrow(8, 10, 12.5, 6, head=2.5),
    "copytoactive": rect(3, 4, 9, 9, color=MUTED) + poly([(12, 13), (21, 17), (12, 21), (3, 17)], closed=True, color=ACCENT) + arrow(8, 10, 11, 15, head=2.5),
    "rectarr": "".join(rect(3 + i * 7, 3 + j * 7, 4, 4, color=ACCENT if (i, j) != (0, 2) else FG) for i in range(3) for j in range(3)),
    "polararr": circle(12, 12, 1, color=MUTED) + "".join(
        circle(12 + 7 * math.cos(a), 12 + 7 * math.sin(a), 2, color=ACCENT) for a in [i * math.pi / 3 for i in range(6)]),
    "rotate": rect(8, 10, 8, 8, color=ACCENT) + arc(12, 12, 9, 30, 150) + head(19.8, 7.5, 60),
    "scale": rect(3, 13, 7, 7) + rect(3, 4, 16, 16, color=ACCENT) + arrow(10, 13, 17, 6),
    "size": rect(5, 9, 12, 12, color=ACCENT) + line(5, 3, 5, 7) + line(17, 3, 17, 7) + arrow(11, 5, 5.5, 5, head=2.5) + arrow(11, 5, 16.5, 5, head=2.5),
    "mirror": line(12, 2, 12, 22, dash=True, color=MUTED) + poly([(10, 6), (10, 18), (3, 18)], closed=True) +
              poly([(14, 6), (14, 18), (21, 18)], closed=True, color=ACCENT),
    "changelayer": poly([(12, 11), (21, 15), (12, 19), (3, 15)], closed=True, color=ACCENT) +
                   poly([(3, 9), (12, 13)], color=MUTED) + arrow(12, 3, 12, 10, head=2.5),
    "group": rect(2.5, 2.5, 19, 19, dash=True, color=ACCENT) + circle(9, 9, 3.5) + rect(11, 12, 7, 6),
    "ungroup": rect(2.5, 2.5, 8, 8, dash=True, color=MUTED) + rect(13.5, 13.5, 8, 8, dash=True, color=MUTED) +
               circle(6.5, 6.5, 2.5, color=ACCENT) + rect(15.5, 15.5, 4, 4, color=ACCENT),
    # Polyline
    "changestart": pline_shape() + circle(13, 15, 2.5, color=ACCENT) + dot(13, 15, 1, color=ACCENT),
    "changedir": pline_shape() + head(8, 9, -63, color=ACCENT) + head(21, 5, -80, color=MUTED),
    "filtr": poly([(3, 4), (21, 4), (14, 13), (14, 20), (10, 18), (10, 13)], closed=True) + line(6, 7, 18, 7, color=ACCENT),
    "divide": line(3, 14, 21, 14) + "".join(line(x, 10, x, 18, color=ACCENT) for x in (3, 9, 15, 21)),
    "trim": line(12, 3, 12, 21) + line(3, 12, 12, 12, color=ACCENT) + line(12, 12, 21, 12, dash=True, color=MUTED),
    "break": line(3, 12, 9, 12) + line(15, 12, 21, 12) + line(8, 16, 10, 8, color=ACCENT) + line(14, 16, 16, 8, color=ACCENT),
    "extend": line(20, 3, 20, 21) + line(3, 12, 12, 12) + arrow(12, 12, 19.5, 12, color=ACCENT),
    "filletone": path("M4 20 L4 13 A7 7 0 0 1 11 6 L20 6", color=ACCENT) + line(4, 13, 4, 6, dash=True, color=MUTED) + line(4, 6, 11, 6, dash=True, color=MUTED),
    "filletall": rect(4, 5, 16, 14, r=4.5, color=ACCENT),
    "filletoffs": rect(3, 4, 18, 16, r=5) + rect(7, 8, 10, 8, r=2, color=ACCENT),
    "chamferone": poly([(4, 20), (4, 12), (10, 6), (20, 6)], color=ACCENT) + poly([(4, 12), (4, 6), (10, 6)], dash=True, color=MUTED),
    "chamferall": poly([(8, 5), (16, 5), (20, 9), (20, 15), (16, 19), (8, 19), (4, 15), (4, 9)], closed=True, color=ACCENT),
    "offset": path("M3 18 L9 8 L15 14 L21 6") + path("M3 22 L9 12 L15 18 L21 10", color=ACCENT, dash=True),
    "weld": path("M3 8 L13 8 L13 11 L21 11 L21 20 L11 20 L11 17 L3 17 Z", color=ACCENT) + line(11, 11, 13, 11, dash=True, color=MUTED),
    "mark": line(6, 3, 6, 21) + poly([(6, 4), (18, 7), (6, 11)], closed=True, color=ACCENT),
    "join": line(3, 16, 11, 10) + line(13, 10, 21, 16) + dot(12, 10, 2, color=ACCENT),
    "explode": rect(8, 8, 8, 8) + arrow(6, 6, 2.5, 2.5, head=2.5, color=ACCENT) + arrow(18, 6, 21.5, 2.5, head=2.5, color=ACCENT) +
               arrow(6, 18, 2.5, 21.5, head=2.5, color=ACCENT) + arrow(18, 18, 21.5, 21.5, head=2.5, color=ACCENT),
    # Text
    "style": letter_a() + circle(18, 17, 3, color=ACCENT) + dot(18, 17, 1, color=ACCENT),
    "text": letter_a(x=5, y=20, h=16, w=14, color=ACCENT),
    "edittext": letter_a() + line(12, 21, 21, 12, color=ACCENT, width=2),
    "texttopline": letter_a(x=3, y=20, h=16, w=12) + path("M17 20 L17 12 A3 3 0 0 1 21 9", color=ACCENT) + dot(17, 20, 1.3, color=ACCENT),
    "changetexts": letter_a(x=2, y=13, h=10, w=8) + arrow(10, 16, 14, 16, head=2, color=MUTED) +
                   letter_a(x=14, y=21, h=10, w=8, color=ACCENT),
    "addchar": letter_a() + line(18, 5, 18, 13, color=ACCENT) + line(14, 9, 22, 9, color=ACCENT),
    "SPEC": path("M5 20 L9 20 L9 17 A7 7 0 1 1 15 17 L15 20 L19 20", color=ACCENT),
    "reloadfonts": letter_a(x=3, y=15, h=11, w=9) + arc(15, 15, 5, 90, 360, color=ACCENT) + head(20, 15, 90, 2.5, color=ACCENT),
    # CAM
    "onetoend": list_rows(rows=(5, 9, 13, 17)) + line(4, 5, 10, 5, color=ACCENT, width=2.5) + arrow(19, 5, 19, 19, color=ACCENT),
    "onetostart": list_rows(rows=(7, 11, 15, 19)) + line(4, 19, 10, 19, color=ACCENT, width=2.5) + arrow(19, 19, 19, 5, color=ACCENT),
    "toend": list_rows(rows=(5, 9, 13, 17)) + line(4, 5, 10, 5, color=ACCENT, width=2.5) + line(4, 9, 10, 9, color=ACCENT, width=2.5) +
             arrow(19, 5, 19, 19, color=ACCENT) + line(16, 21, 22, 21, color=ACCENT),
    "tostart": list_rows(rows=(7, 11, 15, 19)) + line(4, 15, 10, 15, color=ACCENT, width=2.5) + line(4, 19, 10, 19, color=ACCENT, width=2.5) +
               arrow(19, 19, 19, 5, color=ACCENT) + line(16, 3, 22, 3, color=ACCENT),
    "topos": list_rows(rows=(5, 9, 13, 17)) + line(4, 17, 10, 17, color=ACCENT, width=2.5) + arrow(19, 17, 19, 10, color=ACCENT) +
             line(16, 9, 22, 9, color=ACCENT),
    "origtofront": rect(9, 9, 11, 11, color=MUTED) + rect(4, 4, 11, 11, color=ACCENT),
    "tool": cutter(),
    "toollib": cutter(x=6, top=4, width=1.2) + cutter(x=12, top=4, width=1.2, color=ACCENT) + cutter(x=18, top=4, width=1.2) + line(2, 22, 22, 22),
    "contour": rect(7, 7, 10, 10) + rect(4, 4, 16, 16, r=3, color=ACCENT, dash=True),
    "meandr": rect(3, 4, 18, 16) + poly([(6, 7), (18, 7), (18, 10.5), (6, 10.5), (6, 14), (18, 14), (18, 17), (6, 17)], color=ACCENT),
    "intelimeandr": rect(3, 4, 18, 16) + circle(12, 12, 2.5) + poly([(6, 7), (18, 7), (18, 10), (15, 10)], color=ACCENT) +
                    poly([(9, 10), (6, 10), (6, 14), (9, 14)], color=ACCENT) + poly([(15, 14), (18, 14), (18, 17), (6, 17)], color=ACCENT),
    "bridge": path("M12 4 L20 4 L20 20 L4 20 L4 4 L9 4", color=ACCENT) + rect(9, 2.5, 3, 3, color=FG, width=1.2),
    "sort": line(4, 6, 12, 6) + line(4, 12, 15, 12) + line(4, 18, 18, 18) + arrow(20, 4, 20, 20, color=ACCENT),
    "opedit": list_rows(rows=(6, 11, 16), w=11) + line(12, 21, 21, 12, color=ACCENT, width=2),
    "surface": rect(3, 5, 18, 14, color=MUTED) + "".join(line(3, y, 21, y, color=ACCENT) for y in (8, 12, 16)),
    # The object-snap kinds of the status bar, in the markers' usual shapes.
    "osnap-end": line(3, 20, 15, 8, color=MUTED) + rect(11, 4, 8, 8, color=ACCENT),
    "osnap-mid": line(3, 18, 21, 18, color=MUTED) + poly([(12, 7), (17, 15), (7, 15)], closed=True, color=ACCENT),
    "osnap-int": line(4, 20, 20, 4, color=MUTED) + line(4, 4, 20, 20, color=MUTED) + line(8, 8, 16, 16, color=ACCENT, width=2) +
                 line(16, 8, 8, 16, color=ACCENT, width=2),
    "osnap-cen": circle(12, 12, 8, color=MUTED) + line(9, 12, 15, 12, color=ACCENT) + line(12, 9, 12, 15, color=ACCENT),
    "osnap-per": line(3, 20, 21, 20, color=MUTED) + line(12, 20, 12, 4, color=ACCENT) + poly([(12, 15), (17, 15), (17, 20)], color=ACCENT),
    "osnap-tan": circle(11, 14, 6, color=MUTED) + line(3, 8, 21, 8, color=ACCENT) + dot(11, 8, 1.8, color=ACCENT),
}


def svg(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            f'{body}\n</svg>\n')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources/icons"
    os.makedirs(root, exist_ok=True)
    for name, body in sorted(ICONS.items()):
        # Named as the command is, in capitals ("CIRCLE.svg", "U-KROK-PLUS.svg").
        with open(os.path.join(root, name.upper() + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(body.replace("><", ">\n<")))
    print(f"{len(ICONS)} icons written to {root}")


if __name__ == "__main__":
    main()
