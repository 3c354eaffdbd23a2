#!/usr/bin/env python3
"""Builds the built-in stroke font KF01.SHP from the Hershey simplex Roman font (futural.jhf).

Run once when the font's design changes; its outputs are committed:
  resources/FONT/KF01.SHP      the font as an SHP file (the FONT folder's copy)
  src/text/kf01_rows.inc       the same shapes as the rows the program carries

The Hershey glyphs are polygons on a coarse grid. Each stroke is cut at its corners and at its
long straight segments, which stay lines; every curved run between them becomes a smooth cubic
B-spline over its Hershey points, written as circular arcs meeting with common tangents, so the
letters stay round at any size. Strokes that meet end to end are joined to save pen lifts. The
Czech letters are composed from the base letters and accents drawn in the same stroke style; the
diameter, degree and plus-minus signs are drawn here. Punctuation dots sit on the baseline.

Usage: tools/hershey_to_shp.py [--jhf /usr/share/hershey-fonts/futural.jhf] [--root REPO]
"""
import argparse
import math
import os

# Font units: the capital height is 100 (shape 0's "above"); Hershey capitals are 21 units tall
# (y = -12 .. 9, y down). Shapes set the vector scale to 1/4 so that coordinates are kept in
# quarter font units, and set it back to 1 at their end.
ABOVE = 100
HERSHEY_CAP = 21
HERSHEY_BASELINE = 9
QUARTER = 4 * ABOVE / HERSHEY_CAP  # quarter font units per Hershey unit

DOT_RADIUS = 1.0                # the dots of i, j, punctuation (Hershey draws a diamond this big)
CORNER_TURN = math.radians(60)  # a sharper turn between two segments is a corner
STRAIGHT_LENGTH = 6.5           # segments at least this long (Hershey units) are straight lines
STRAIGHT_RATIO = 1.8            # ... and so are those this much longer than their neighbours

# The acknowledgement the Hershey font data must be distributed with (resources/FONT/HERSHEY-LICENSE.txt
# holds the whole terms).
ACKNOWLEDGEMENT = [
    "The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the",
    "U. S. National Bureau of Standards.",
    "The format of the Font data in this distribution was originally created by James Hurt,",
    "Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821 (mit-eddie!ci-dandelion!hurt).",
]

# The rows the system itself gives for these shapes, kept as they are.
FIXED_ROWS = {
    0: "0,4,100,34,0,0",
    10: "10,8,2,8,0,156,8,0,166,0",
    32: "32,5,2,8,80,0,0",
    60: "60,3,2,168,0",
    62: "62,3,2,160,0",
}

# The ASCII shapes: 32..122 without $ ' ; @ and [ \ ] ^ _ `.
ASCII_CODES = [c for c in range(32, 123) if c not in (36, 39, 59, 64) and not 91 <= c <= 96]

# Windows-1250 code -> (base letter, accent).
ACCENTED = {
    138: ("S", "caron"), 141: ("T", "caron"), 142: ("Z", "caron"),
    154: ("s", "caron"), 157: ("t", "apostrophe"), 158: ("z", "caron"),
    193: ("A", "acute"), 200: ("C", "caron"), 201: ("E", "acute"), 204: ("E", "caron"),
    205: ("I", "acute"), 207: ("D", "caron"), 210: ("N", "caron"), 211: ("O", "acute"),
    216: ("R", "caron"), 217: ("U", "ring"), 218: ("U", "acute"), 221: ("Y", "acute"),
    225: ("a", "acute"), 232: ("c", "caron"), 233: ("e", "acute"), 236: ("e", "caron"),
    237: ("dotless i", "acute"), 239: ("d", "apostrophe"), 242: ("n", "caron"),
    243: ("o", "acute"), 248: ("r", "caron"), 249: ("u", "ring"), 250: ("u", "acute"),
    253: ("y", "acute"),
}
SIGNS = (164, 176, 177)  # diameter, degree, plus-minus

SHAPE_NAMES = {
    138: "Scaron", 141: "Tcaron", 142: "Zcaron", 154: "scaron", 157: "tcaron", 158: "zcaron",
    164: "diameter", 176: "degree", 177: "plusminus", 193: "Aacute", 200: "Ccaron",
    201: "Eacute", 204: "Ecaron", 205: "Iacute", 207: "Dcaron", 210: "Ncaron", 211: "Oacute",
    216: "Rcaron", 217: "Uring", 218: "Uacute", 221: "Yacute", 225: "aacute", 232: "ccaron",
    233: "eacute", 236: "ecaron", 237: "iacute", 239: "dcaron", 242: "ncaron", 243: "oacute",
    248: "rcaron", 249: "uring", 250: "uacute", 253: "yacute",
}


# ----------------------------------------------------------------------------------------------
# Hershey glyphs: (left, right, strokes), strokes as lists of (x, y), y down, x about the centre.

def read_jhf(path):
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for index, line in enumerate(f.read().splitlines()):
            data = line[8:]
            left, right = ord(data[0]) - 82, ord(data[1]) - 82
            strokes, current = [], []
            for k in range(2, len(data) - 1, 2):
                if data[k:k + 2] == " R":
                    if current:
                        strokes.append(current)
                    current = []
                else:
                    current.append((ord(data[k]) - 82, ord(data[k + 1]) - 82))
            if current:
                strokes.append(current)
            glyphs[32 + index] = (left, right, strokes)
    return glyphs


def moved(stroke, dx, dy):
    if isinstance(stroke, Circle):
        return Circle(stroke.centre[0] + dx, stroke.centre[1] + dy, stroke.r)
    return [(x + dx, y + dy) for x, y in stroke]


class Circle(list):
    """A whole circle stroke, drawn as two half-circle arcs from its rightmost point."""

    def __init__(self, cx, cy, r):
        super().__init__([(cx + r, cy), (cx + r, cy)])
        self.centre = (cx, cy)
        self.r = r


def dot(cx, cy):
    return Circle(cx, cy, DOT_RADIUS)


def design_fixes(glyphs):
    """Corrections of the Hershey data: the punctuation dots of this font float above the baseline."""
    left, right, strokes = glyphs[ord(".")]
    glyphs[ord(".")] = (left, right, [dot(0, 8)])
    left, right, strokes = glyphs[ord(",")]
    glyphs[ord(",")] = (left, right, [dot(0, 8), [(DOT_RADIUS, 8), (DOT_RADIUS, 10), (-1, 12)]])
    left, right, strokes = glyphs[ord(":")]
    glyphs[ord(":")] = (left, right, [dot(0, -4), dot(0, 8)])
    left, right, strokes = glyphs[ord("i")]
    glyphs[ord("i")] = (left, right, [dot(0, -12), strokes[1]])
    left, right, strokes = glyphs[ord("j")]
    glyphs[ord("j")] = (left, right, [dot(1, -12), strokes[1]])
    for code in (ord("!"), ord("?")):
        left, right, strokes = glyphs[code]
        glyphs[code] = (left, right, strokes[:-1] + [dot(0, 8)])


# Accents in Hershey units about x = 0, over lowercase letters (x-height at y = -5) and capitals
# (cap height at y = -12).
def accent_strokes(accent, capital):
    lift = -7 if capital else 0
    if accent == "acute":
        return [[(-1.5, -7.5 + lift), (2.0, -11.0 + lift)]]
    if accent == "caron":
        return [[(-3.5, -11.0 + lift), (0.0, -7.5 + lift), (3.5, -11.0 + lift)]]
    if accent == "ring":
        return [Circle(0, -9.5 + lift, 2.0)]
    raise ValueError(accent)


def stroke_box(strokes):
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    return min(xs), max(xs), min(ys), max(ys)


def compose(glyphs, base, accent):
    if base == "dotless i":
        left, right, strokes = glyphs[ord("i")]
        strokes = [strokes[1]]
        capital = False
    else:
        left, right, strokes = glyphs[ord(base)]
        capital = base.isupper()
    if accent == "apostrophe":
        # d and t carry a short stroke right of their ascender instead of a caron above it.
        stem_x = max(x for s in strokes for x, y in s if y <= -11)
        mark = [(stem_x + 3.5, -12.5), (stem_x + 2.5, -9.0)]
        return left, right + 2, strokes + [mark]
    low, high, _, _ = stroke_box(strokes)
    centre = (low + high) / 2
    return left, right, strokes + [moved(s, centre, 0) for s in accent_strokes(accent, capital)]


def sign(code):
    if code == 164:  # diameter: a circle crossed by a slanted stroke reaching past it
        r = 7.5
        cy = -1.5
        reach = r + 2.5
        angle = math.radians(60)
        slash = [(-reach * math.cos(angle), cy + reach * math.sin(angle)),
                 (reach * math.cos(angle), cy - reach * math.sin(angle))]
        return -11, 11, [Circle(0, cy, r), slash]
    if code == 176:  # degree: a small ring at the cap height
        return -6, 6, [Circle(0, -8.5, 3.5)]
    if code == 177:  # plus-minus
        return -11, 11, [[(0, -10), (0, 2)], [(-7, -4), (7, -4)], [(-7, 8), (7, 8)]]
    raise ValueError(code)


# ----------------------------------------------------------------------------------------------
# Stroke order: strokes that meet end to end are joined (one pen lift less each), and the rest
# are ordered to keep the pen-up travel short.

def same(p, q):
    return abs(p[0] - q[0]) < 1e-9 and abs(p[1] - q[1]) < 1e-9


def join_strokes(strokes):
    strokes = [s if isinstance(s, Circle) else list(s) for s in strokes]
    joined = True
    while joined:
        joined = False
        for i in range(len(strokes)):
            for j in range(len(strokes)):
                if i == j or same(strokes[i][0], strokes[i][-1]) or same(strokes[j][0], strokes[j][-1]):
                    continue
                a, b = strokes[i], strokes[j]
                if same(a[-1], b[0]):
                    merged = a + b[1:]
                elif same(a[-1], b[-1]):
                    merged = a + b[-2::-1]
                elif same(a[0], b[0]):
                    merged = a[::-1] + b[1:]
                else:
                    continue
                strokes[i] = merged
                del strokes[j]
                joined = True
                break
            if joined:
                break
    return strokes


def order_strokes(strokes, start):
    pending = list(strokes)
    ordered = []
    pos = start
    while pending:
        def cost(s):
            return min(math.dist(pos, s[0]), math.dist(pos, s[-1]))
        best = min(pending, key=cost)
        pending.remove(best)
        if not same(best[0], best[-1]) and math.dist(pos, best[-1]) < math.dist(pos, best[0]):
            best = best[::-1]
        ordered.append(best)
        pos = best[-1]
    return ordered


# ----------------------------------------------------------------------------------------------
# Fitting: a stroke becomes pieces ("line", a, b) and ("arc", a, b, angle), in Hershey units with
# y up (baseline 0).

def direction(a, b):
    return math.atan2(b[1] - a[1], b[0] - a[0])


def half_turn(a):
    return (a + math.pi) % (2 * math.pi) - math.pi


def fit_stroke(points):
    pts = [points[0]]
    for p in points[1:]:
        if not same(p, pts[-1]):
            pts.append(p)
    if len(pts) < 2:
        return []
    closed = len(pts) > 3 and same(pts[0], pts[-1])
    n = len(pts) - 1  # segments
    lengths = [math.dist(pts[i], pts[i + 1]) for i in range(n)]

    def seg(i):  # segment index with wrap-around on closed strokes, None off the ends
        if closed:
            return i % n
        return i if 0 <= i < n else None

    straight = []
    for i in range(n):
        neighbours = [lengths[k] for k in (seg(i - 1), seg(i + 1)) if k is not None]
        long_enough = lengths[i] >= STRAIGHT_LENGTH
        longer = lengths[i] >= 3 and all(lengths[i] >= STRAIGHT_RATIO * m for m in neighbours)
        straight.append(n == 1 or long_enough or longer)

    # Vertex i joins segment i - 1 and segment i.
    def turn(i):
        a, b = seg(i - 1), seg(i)
        if a is None or b is None:
            return None
        return half_turn(direction(pts[b], pts[b + 1]) - direction(pts[a], pts[a + 1]))

    corner = []
    for i in range(n + 1):
        t = turn(i % n if closed else i)
        a, b = seg(i - 1), seg(i)
        if t is None:
            corner.append(True)
        elif straight[a] and straight[b]:
            corner.append(abs(t) > 1e-9)
        else:
            corner.append(abs(t) >= CORNER_TURN)
    if closed:
        corner[n] = corner[0]

    # Curved runs go from break to break: corners, and the ends of straight segments.
    breaks = [corner[i] or straight[seg(i - 1) if seg(i - 1) is not None else 0] or
              straight[seg(i) if seg(i) is not None else 0] for i in range(n + 1)]
    if closed and not any(breaks[:n]):
        return smooth_run(pts[:n], True, None, None)
    start = 0
    if closed:
        start = breaks.index(True)
        pts = pts[start:n] + pts[:start + 1]
        straight = straight[start:] + straight[:start]
        breaks = breaks[start:n] + breaks[:start + 1]
        corner = corner[start:n] + corner[:start + 1]
    pieces = []
    i = 0
    while i < n:
        if straight[i]:
            pieces.append(("line", pts[i], pts[i + 1]))
            i += 1
            continue
        j = i + 1
        while j < n and not breaks[j]:
            j += 1
        # The run's ends follow a straight neighbour smoothly unless they are corners.
        before = direction(pts[i - 1], pts[i]) if i > 0 and straight[i - 1] and not corner[i] else None
        after = direction(pts[j], pts[j + 1]) if j < n and straight[j] and not corner[j] else None
        if closed and i == 0 and straight[n - 1] and not corner[0]:
            before = direction(pts[n - 1], pts[n])
        if closed and j == n and straight[0] and not corner[0]:
            after = direction(pts[0], pts[1])
        pieces.extend(smooth_run(pts[i:j + 1], False, before, after))
        i = j
    return pieces


# A curved run is the control polygon of a uniform cubic B-spline: smooth (its curvature changes
# gradually), close to the Hershey points without copying their grid noise. An open run starts and
# ends at its end points, along its first and last segments, or along the straight segment it
# continues (an extra control point a third of the way in that direction).
def smooth_run(points, closed, before, after):
    if closed:
        m = len(points)
        ctrl = lambda k: points[k % m]
        count = m
    else:
        if len(points) == 2 and before is None and after is None:
            return [("line", points[0], points[1])]
        pts = list(points)
        if before is not None:
            pts.insert(1, toward(pts[0], before, math.dist(pts[0], pts[1]) / 3))
        if after is not None:
            pts.insert(-1, toward(pts[-1], after + math.pi, math.dist(pts[-1], pts[-2]) / 3))
        ext = [mirror(pts[0], pts[1])] + pts + [mirror(pts[-1], pts[-2])]
        ctrl = lambda k: ext[k + 1]
        count = len(pts) - 1
    pieces = []
    for k in range(count):
        a, b, c, d = ctrl(k - 1), ctrl(k), ctrl(k + 1), ctrl(k + 2)
        b0 = mix([(a, 1), (b, 4), (c, 1)], 6)
        b1 = mix([(b, 2), (c, 1)], 3)
        b2 = mix([(b, 1), (c, 2)], 3)
        b3 = mix([(b, 1), (c, 4), (d, 1)], 6)
        pieces.extend(bezier_arcs((b0, b1, b2, b3), 0))
    return pieces


def toward(p, angle, length):
    return (p[0] + length * math.cos(angle), p[1] + length * math.sin(angle))


def mirror(p, q):
    return (2 * p[0] - q[0], 2 * p[1] - q[1])


def mix(weighted, total):
    return (sum(p[0] * w for p, w in weighted) / total, sum(p[1] * w for p, w in weighted) / total)


# ----------------------------------------------------------------------------------------------
# Cubic Bézier pieces become arcs: a pair of arcs meeting with a common tangent (a biarc) with
# the piece's end tangents, halved until it strays less than ARC_TOLERANCE from the piece.

ARC_TOLERANCE = 0.01  # Hershey units


def bezier_point(bz, t):
    u = 1 - t
    return (u ** 3 * bz[0][0] + 3 * u * u * t * bz[1][0] + 3 * u * t * t * bz[2][0] + t ** 3 * bz[3][0],
            u ** 3 * bz[0][1] + 3 * u * u * t * bz[1][1] + 3 * u * t * t * bz[2][1] + t ** 3 * bz[3][1])


def bezier_halves(bz):
    p0, p1, p2, p3 = bz
    a, b, c = mid(p0, p1), mid(p1, p2), mid(p2, p3)
    ab, bc = mid(a, b), mid(b, c)
    m = mid(ab, bc)
    return (p0, a, ab, m), (m, bc, c, p3)


def mid(p, q):
    return ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)


def end_tangents(bz):
    p0, p1, p2, p3 = bz
    start = p1 if not same(p0, p1) else p2
    end = p2 if not same(p2, p3) else p1
    return direction(p0, start), direction(end, p3)


def bezier_arcs(bz, depth):
    if math.dist(bz[0], bz[3]) < 1e-9:
        return []
    t0, t1 = end_tangents(bz)
    arcs = biarc(bz[0], t0, bz[3], t1)
    worst = max(arc_distance(arcs, bezier_point(bz, t / 8)) for t in range(1, 8))
    if worst <= ARC_TOLERANCE or depth >= 8:
        return arcs
    first, second = bezier_halves(bz)
    return bezier_arcs(first, depth + 1) + bezier_arcs(second, depth + 1)


def arc_distance(arcs, p):
    best = math.inf
    for piece in arcs:
        a, b = piece[1], piece[2]
        if piece[0] == "line" or abs(piece[3]) < 1e-9:
            d = abs((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / max(math.dist(a, b), 1e-12)
        else:
            centre, r = arc_centre(a, b, piece[3])
            d = abs(math.dist(centre, p) - r)
        best = min(best, d)
    return best


def arc_centre(a, b, angle):
    """Centre and radius of the arc from a to b turning by angle (positive counter-clockwise)."""
    chord = math.dist(a, b)
    r = chord / (2 * math.sin(abs(angle) / 2))
    d = (math.pi - abs(angle)) / 2
    theta = direction(a, b) + (d if angle > 0 else -d)
    return (a[0] + r * math.cos(theta), a[1] + r * math.sin(theta)), r


def arc_from_tangent(a, t, b):
    """The included angle of the arc from a leaving in direction t and ending at b."""
    return 2 * half_turn(direction(a, b) - t)


def arc_to_tangent(a, b, t):
    """The included angle of the arc from a to b arriving in direction t."""
    return 2 * half_turn(t - direction(a, b))


def arc_or_line(a, b, angle):
    return ("arc", a, b, angle) if abs(angle) > 1e-6 else ("line", a, b)


def biarc(p0, t0, p1, t1):
    single = arc_from_tangent(p0, t0, p1)
    if abs(half_turn(direction(p0, p1) + single / 2 - t1)) < math.radians(0.5):
        return [arc_or_line(p0, p1, single)]  # one arc already arrives in direction t1
    u0 = (math.cos(t0), math.sin(t0))
    u1 = (math.cos(t1), math.sin(t1))
    v = (p1[0] - p0[0], p1[1] - p0[1])
    vt = v[0] * (u0[0] + u1[0]) + v[1] * (u0[1] + u1[1])
    vv = v[0] ** 2 + v[1] ** 2
    denom = 2 * (1 - (u0[0] * u1[0] + u0[1] * u1[1]))
    if abs(denom) < 1e-12:
        along = v[0] * u1[0] + v[1] * u1[1]
        d = vv / (4 * along) if abs(along) > 1e-12 else -1
    else:
        d = (-vt + math.sqrt(vt * vt + denom * vv)) / denom
    if not d > 0:
        return [("line", p0, p1)]
    q0 = (p0[0] + d * u0[0], p0[1] + d * u0[1])
    q1 = (p1[0] - d * u1[0], p1[1] - d * u1[1])
    j = mid(q0, q1)
    return [arc_or_line(p0, j, arc_from_tangent(p0, t0, j)), arc_or_line(j, p1, arc_to_tangent(j, p1, t1))]


# ----------------------------------------------------------------------------------------------
# Encoding into SHP bytes (quarter font units).

def pen_up_moves(frm, to):
    out = []
    dx, dy = to[0] - frm[0], to[1] - frm[1]
    steps = max(1, math.ceil(max(abs(dx), abs(dy)) / 127))
    x, y = frm
    for k in range(1, steps + 1):
        nx, ny = frm[0] + round(dx * k / steps), frm[1] + round(dy * k / steps)
        if (nx, ny) != (x, y):
            out.append(("move", nx - x, ny - y))
        x, y = nx, ny
    return out


def bulge_byte(angle):
    return max(-127, min(127, round(127 * math.tan(angle / 4))))


def stroke_triples(pieces, left, start):
    """Code 13 triples for the pieces. Every piece ends on the quarter-unit grid; an arc keeps its
    included angle between its rounded ends."""
    triples = []
    pos = start
    for piece in pieces:
        kind, a, b = piece[0], piece[1], piece[2]
        end = to_units_up(b, left)
        if end == pos:
            continue
        if kind == "line":
            triples.extend(split_line(pos, end))
        else:
            triples.extend(split_arc(pos, end, piece[3]))
        pos = end
    return triples, pos


def to_units_up(p, left):
    """A fitted point (Hershey x about the centre, y up from the baseline) -> quarter font units."""
    return (round((p[0] - left) * QUARTER), round(p[1] * QUARTER))


def split_line(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    steps = max(1, math.ceil(max(abs(dx), abs(dy)) / 127))
    out, x, y = [], a[0], a[1]
    for k in range(1, steps + 1):
        nx, ny = a[0] + round(dx * k / steps), a[1] + round(dy * k / steps)
        if (nx, ny) != (x, y):
            out.append((nx - x, ny - y, 0))
        x, y = nx, ny
    return out


def split_arc(a, b, angle):
    dx, dy = b[0] - a[0], b[1] - a[1]
    if abs(angle) < 1e-6:
        return split_line(a, b)
    if max(abs(dx), abs(dy)) <= 127 and abs(angle) <= math.pi:
        byte = bulge_byte(angle)
        return [(dx, dy, byte)]
    # Halve at the arc's middle point.
    chord = math.dist(a, b)
    r = chord / (2 * math.sin(abs(angle) / 2))
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    sagitta = r * (1 - math.cos(angle / 2))
    nx, ny = dy / chord, -dx / chord  # right of the chord; a counter-clockwise arc bulges right
    sgn = 1 if angle > 0 else -1
    m = (round(mx + sgn * sagitta * nx), round(my + sgn * sagitta * ny))
    return split_arc(a, m, angle / 2) + split_arc(m, b, angle / 2)


def encode_glyph(left, right, strokes):
    fitted_strokes = order_strokes(join_strokes(strokes), (left, HERSHEY_BASELINE))
    out = [("raw", [2, 3, 4])]  # pen up, vector scale 1/4
    pos = (0, 0)
    for stroke in fitted_strokes:
        if isinstance(stroke, Circle):
            cx, cy = stroke.centre[0], HERSHEY_BASELINE - stroke.centre[1]
            east, west = (cx + stroke.r, cy), (cx - stroke.r, cy)
            pieces = [("arc", east, west, math.pi), ("arc", west, east, math.pi)]
        else:
            pieces = fit_stroke([(x, HERSHEY_BASELINE - y) for x, y in stroke])
        if not pieces:
            continue
        start = to_units_up(pieces[0][1], left)
        out.extend(pen_up_moves(pos, start))
        triples, pos = stroke_triples(pieces, left, start)
        if triples:
            out.append(("stroke", triples))
        else:
            pos = start
    out.extend(pen_up_moves(pos, (round((right - left) * QUARTER), 0)))
    out.append(("raw", [4, 4, 0]))  # vector scale back to 1, end
    return out


def command_bytes(cmd):
    if cmd[0] == "raw":
        return list(cmd[1])
    if cmd[0] == "move":
        return [8, cmd[1], cmd[2]]
    if cmd[0] == "stroke":
        out = [1, 13]
        for dx, dy, b in cmd[1]:
            out += [dx, dy, b]
        return out + [0, 0, 2]
    raise ValueError(cmd)


def command_text(cmd):
    if cmd[0] == "raw":
        return [",".join(str(v) for v in cmd[1])]
    if cmd[0] == "move":
        return ["8,(%d,%d)" % (cmd[1], cmd[2])]
    parts = ["1,13"] + ["(%d,%d,%d)" % t for t in cmd[1]] + ["(0,0),2"]
    return parts


# ----------------------------------------------------------------------------------------------

def parse_row(row):
    """The bytes of a row: number, count, bytes."""
    values = [int(v) for v in row.split(",")]
    return values[2:2 + values[1]]


def build_shapes(jhf):
    glyphs = read_jhf(jhf)
    design_fixes(glyphs)
    shapes = {}  # code -> (bytes, SHP text tokens)
    for code, row in FIXED_ROWS.items():
        data = parse_row(row)
        shapes[code] = (data, [str(v) for v in data])
    for code in ASCII_CODES:
        if code not in shapes:
            shapes[code] = render(*glyphs[code])
    for code, (base, accent) in ACCENTED.items():
        shapes[code] = render(*compose(glyphs, base, accent))
    for code in SIGNS:
        shapes[code] = render(*sign(code))
    return shapes


def render(left, right, strokes):
    cmds = encode_glyph(left, right, strokes)
    data, tokens = [], []
    for cmd in cmds:
        data += command_bytes(cmd)
        tokens += command_text(cmd)
    return data, tokens


def shape_name(code):
    if code in SHAPE_NAMES:
        return SHAPE_NAMES[code]
    if code == 0:
        return "KF01"
    if code == 10:
        return "lf"
    if code == 32:
        return "space"
    ch = chr(code)
    if ch.isalnum():
        return ch
    return "char%d" % code


def wrap(tokens, width=78):
    lines, line = [], ""
    for tok in tokens:
        piece = tok + ","
        if line and len(line) + len(piece) > width:
            lines.append(line)
            line = ""
        line += piece
    if line:
        lines.append(line)
    lines[-1] = lines[-1].rstrip(",")
    return lines


def write_shp(path, shapes):
    # Lines before the first header line are not read; the acknowledgement travels with the font.
    out = ["KF01.SHP - the built-in single-line engraving font of Quillmark.",
           "Glyphs derived from the Hershey simplex Roman font (futural); see HERSHEY-LICENSE.txt."] + \
        ACKNOWLEDGEMENT + ["Generated by tools/hershey_to_shp.py; edit the generator, not this file.", ""]
    for code in sorted(shapes):
        data, tokens = shapes[code]
        out.append("*%d,%d,%s" % (code, len(data), shape_name(code)))
        out.extend(wrap(tokens))
    with open(path, "w", newline="\r\n", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


def write_rows(path, shapes):
    out = ["// The built-in font KF01.SHP, one shape a row: number, byte count, bytes.",
           "// Generated by tools/hershey_to_shp.py from the Hershey simplex Roman font; do not edit."] + \
        ["// " + line for line in ACKNOWLEDGEMENT]
    for code in sorted(shapes):
        data, _ = shapes[code]
        if code in FIXED_ROWS:
            row = FIXED_ROWS[code]
        else:
            row = ",".join([str(code), str(len(data))] + [str(v) for v in data])
        out.append('"%s",' % row)
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--jhf", default="/usr/share/hershey-fonts/futural.jhf")
    parser.add_argument("--root", default=os.path.dirname(here))
    args = parser.parse_args()
    shapes = build_shapes(args.jhf)
    for code, (data, _) in shapes.items():
        assert len(data) <= 0xFFFF and all(-128 <= v <= 255 for v in data), code
    write_shp(os.path.join(args.root, "resources", "FONT", "KF01.SHP"), shapes)
    write_rows(os.path.join(args.root, "src", "text", "kf01_rows.inc"), shapes)
    print("%d shapes written" % len(shapes))


if __name__ == "__main__":
    main()
