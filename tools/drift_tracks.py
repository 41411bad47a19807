#!/usr/bin/env python3
"""Lays out the ten drift tracks and writes assets/levels/drift/track_NN.json and
docs/drift-tracks.md.

A track is described compactly below (TRACKS): a closed polygon of corner points, each
rounded by its own radius, with the road's half width, its height and what lies beyond
each edge from that corner on. From it the tool makes

  - the centre line, resampled every few metres, starting on the finish line;
  - the racing line: the line of least curvature within the road's width (an iterative
    relaxation of the point chain, kept a margin inside the edges);
  - the speed profile along it: the corner speed the tyres allow, a forward pass limited
    by traction and the engine, a backward pass limited by braking;
  - the opponents' path nodes on the racing line, closer together in tight corners, with
    braking nodes where the profile slows down;
  - the grid just past the finish line, the nitro pick-ups, the start cut-scene's camera,
    the star times from the ideal lap, the opponents, the lamps of the night tracks and
    the scenery of each place.

The game's loader checks every file when it loads it (and a test checks all ten):

    python3 tools/drift_tracks.py            write the ten tracks and the doc
    python3 tools/drift_tracks.py 3 7        write only tracks 3 and 7 (and the doc)
    tools/drift_maps.sh DIR                  draw every track's map with the game
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
TRACK_DIR = os.path.join(ROOT, "assets", "levels", "drift")
DOC = os.path.join(ROOT, "docs", "drift-tracks.md")

# --- What the drift truck can do (measured on flat tarmac, see docs/drift-tracks.md) ----
GRIP = 12.0          # m/s^2 of sideways acceleration the tyres hold in a steady corner
BRAKE = 9.0          # m/s^2 of braking in a straight line
ACCEL_0 = 9.0        # m/s^2 of acceleration from rest, falling off towards the top speed
TOP_SPEED = 46.0     # m/s on the flat at the opponents' throttle
LINE_MARGIN = 1.6    # the racing line keeps this far inside the edges (half a truck and a bit)

# --- Path nodes for the opponents (reach 5 m, put back when 25 m from the next node) -----
NODE_MAX = 14.0      # spacing on straights
NODE_MIN = 5.0       # spacing in the tightest corners
NODE_TURN = 16.0     # degrees of heading change between nodes at most, where spacing allows
BRAKE_AHEAD = 22.0   # a node brakes when the profile is this much slower ...
BRAKE_DROP = 1.5     # ... by more than this (m/s) within BRAKE_AHEAD metres

SPACING = 4.0        # centre line points
GRID_FRONT = 18.5    # the front slot's centre, metres past the finish line
GRID_STEP = 3.0      # each further slot stands this much further back, alternating sides
GRID_SIDE = 2.5      # slots stand this far either side of the centre line
CUTSCENE = 18.0      # seconds

PAINTS = {
    "red": [0.85, 0.12, 0.10], "blue": [0.12, 0.35, 0.85], "green": [0.15, 0.65, 0.25],
    "yellow": [0.95, 0.80, 0.10], "purple": [0.55, 0.20, 0.75], "white": [0.92, 0.92, 0.90],
    "black": [0.12, 0.12, 0.14], "teal": [0.10, 0.65, 0.65], "pink": [0.95, 0.40, 0.65],
    "lime": [0.60, 0.90, 0.15], "silver": [0.65, 0.67, 0.70], "navy": [0.10, 0.15, 0.40],
}


# --- geometry ---------------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def norm(a):
    n = math.hypot(a[0], a[1])
    return (a[0] / n, a[1] / n) if n > 1e-12 else (0.0, 1.0)


def right_of(d):
    """The driver's right of a direction (x, z): yaw 0 faces +z and has +x on its right."""
    return (d[1], -d[0])


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))


def direction(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def lerp(a, b, t):
    return a + (b - a) * t


def r2(v):
    return round(v, 2)


def circumcurvature(a, b, c):
    """Signed curvature of the circle through a, b, c (positive turning right)."""
    ab, bc, ca = math.dist(a, b), math.dist(b, c), math.dist(c, a)
    area2 = cross(sub(b, a), sub(c, a))
    if ab * bc * ca < 1e-9:
        return 0.0
    return -2.0 * area2 / (ab * bc * ca)


def point_in_quad(p, q):
    inside = False
    j = 3
    for i in range(4):
        if (q[i][1] > p[1]) != (q[j][1] > p[1]):
            x = (q[j][0] - q[i][0]) * (p[1] - q[i][1]) / (q[j][1] - q[i][1]) + q[i][0]
            if p[0] < x:
                inside = not inside
        j = i
    return inside


# --- the centre line from a polygon of rounded corners ------------------------------------

def parse_edge(text):
    """'wall', 'wall:tyres', 'grass:12', 'grass:12:fence', 'sand:10', 'drop:1:6' (ledge, depth),
    'drop:0:8:rock' -> an edge record."""
    parts = text.split(":")
    kind = parts[0]
    e = {"kind": kind}
    if kind == "wall":
        if len(parts) > 1:
            e["style"] = parts[1]
    elif kind in ("grass", "sand"):
        e["runoff"] = float(parts[1])
        if len(parts) > 2:
            e["style"] = parts[2]
    elif kind == "drop":
        e["runoff"] = float(parts[1])
        e["depth"] = float(parts[2])
        if len(parts) > 3:
            e["style"] = parts[3]
    else:
        raise ValueError("unknown edge " + text)
    return e


def rounded_polygon(corners, step=0.5):
    """Dense points of the polygon with each corner rounded by its radius. Returns points
    and, per corner, the dense index where its arc starts and ends."""
    n = len(corners)
    pts = [(c["x"], c["z"]) for c in corners]
    arcs = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        din, dout = norm(sub(p1, p0)), norm(sub(p2, p1))
        turn = math.atan2(cross(din, dout), dot(din, dout))  # + turning left (x right, z up)
        r = corners[i]["r"]
        t = r * math.tan(abs(turn) / 2.0)
        a = sub(p1, mul(din, t))
        b = add(p1, mul(dout, t))
        arcs.append((a, b, turn, r, t))
    for i in range(n):
        leg = math.dist(pts[i], pts[(i + 1) % n])
        need = arcs[i][4] + arcs[(i + 1) % n][4]
        if need > leg + 1e-6:
            raise ValueError("corners %d and %d: their arcs need %.1f m of the %.1f m leg between them"
                             % (i, (i + 1) % n, need, leg))
    dense, spans = [], []
    for i in range(n):
        a, b, turn, r, t = arcs[i]
        start = len(dense)
        p1 = pts[i]
        din = norm(sub(p1, pts[i - 1]))
        left = (-din[1], din[0])  # the left normal in (x, z) with z up: rotate +90
        centre = add(a, mul(left, r if turn > 0 else -r))
        a0 = math.atan2(a[1] - centre[1], a[0] - centre[0])
        steps = max(1, int(abs(turn) * r / step))
        for k in range(steps):
            ang = a0 + turn * k / steps
            dense.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
        spans.append((start, len(dense)))
        nb = arcs[(i + 1) % n][0]
        leg = math.dist(b, nb)
        m = max(1, int(leg / step))
        for k in range(m):
            dense.append((lerp(b[0], nb[0], k / m), lerp(b[1], nb[1], k / m)))
    return dense, spans, arcs


def cumulative(line, closed=True):
    s = [0.0]
    for i in range(1, len(line)):
        s.append(s[-1] + math.dist(line[i - 1], line[i]))
    total = s[-1] + (math.dist(line[-1], line[0]) if closed else 0.0)
    return s, total


def sample_closed(line, s, total, at):
    at %= total
    lo, hi = 0, len(s) - 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if s[mid] <= at:
            lo = mid
        else:
            hi = mid - 1
    i = lo
    j = (i + 1) % len(line)
    seg = (s[i + 1] if i + 1 < len(s) else total) - s[i]
    t = 0.0 if seg <= 1e-9 else (at - s[i]) / seg
    return (lerp(line[i][0], line[j][0], t), lerp(line[i][1], line[j][1], t))


def interp_closed(keys, total, at):
    """Linear interpolation round the loop of (arc, value) keys sorted by arc."""
    if len(keys) == 1:
        return keys[0][1]
    at %= total
    for k in range(len(keys)):
        s0, v0 = keys[k]
        s1, v1 = keys[(k + 1) % len(keys)]
        span = (s1 - s0) % total
        off = (at - s0) % total
        if off <= span:
            return lerp(v0, v1, off / span if span > 1e-9 else 0.0)
    return keys[0][1]


def smooth_closed(values, radius):
    n = len(values)
    out = []
    for i in range(n):
        acc = 0.0
        for k in range(-radius, radius + 1):
            acc += values[(i + k) % n]
        out.append(acc / (2 * radius + 1))
    return out


# --- the racing line and its speed --------------------------------------------------------

def racing_line(centre, normals, lo, hi, sweeps=2500):
    """Lateral offsets (+ right) of the line of least curvature: each sweep moves every
    point to where it best straightens the chain through its neighbours (the minimum of the
    squared second differences round it), clamped between lo and hi. Over-relaxed."""
    n = len(centre)
    off = [0.0] * n
    pos = [centre[i] for i in range(n)]
    omega = 1.6
    for sweep in range(sweeps):
        moved = 0.0
        for i in range(n):
            a, b = pos[(i - 1) % n], pos[(i + 1) % n]
            c, d = pos[(i - 2) % n], pos[(i + 2) % n]
            tx = (4.0 * (a[0] + b[0]) - (c[0] + d[0])) / 6.0
            tz = (4.0 * (a[1] + b[1]) - (c[1] + d[1])) / 6.0
            want = (tx - centre[i][0]) * normals[i][0] + (tz - centre[i][1]) * normals[i][1]
            new = off[i] + omega * (want - off[i])
            new = min(hi[i], max(lo[i], new))
            moved = max(moved, abs(new - off[i]))
            off[i] = new
            pos[i] = (centre[i][0] + normals[i][0] * new, centre[i][1] + normals[i][1] * new)
        if sweep > 200 and moved < 1e-4:
            break
    return off, pos


def speed_profile(line, heights):
    """Speeds along the closed line: the tyres' corner limit, then a forward pass limited by
    traction and the engine and a backward pass limited by braking (both sharing the grip
    with the cornering), round the loop until nothing changes."""
    n = len(line)
    kappa = []
    for i in range(n):
        kappa.append(abs(circumcurvature(line[(i - 2) % n], line[i], line[(i + 2) % n])))
    kappa = smooth_closed(kappa, 1)
    vmax = [min(TOP_SPEED, math.sqrt(GRIP / k) if k > 1e-6 else TOP_SPEED) for k in kappa]
    ds = [math.dist(line[i], line[(i + 1) % n]) for i in range(n)]
    v = vmax[:]
    start = min(range(n), key=lambda i: vmax[i])

    def share(i, speed):
        lat = speed * speed * kappa[i]
        return math.sqrt(max(0.0, 1.0 - (lat / GRIP) ** 2))

    for _ in range(3):
        for k in range(n):
            i = (start + k) % n
            j = (i + 1) % n
            engine = ACCEL_0 * max(0.0, 1.0 - (v[i] / TOP_SPEED) ** 2)
            slope = 9.81 * (heights[j] - heights[i]) / max(ds[i], 1e-6)
            acc = max(0.0, engine * share(i, v[i]) - slope)
            v[j] = min(v[j], vmax[j], math.sqrt(v[i] * v[i] + 2.0 * acc * ds[i]))
        for k in range(n):
            j = (start - k) % n
            i = (j - 1) % n
            slope = 9.81 * (heights[j] - heights[i]) / max(ds[i], 1e-6)
            dec = max(0.5, BRAKE * share(j, v[j]) + slope)
            v[i] = min(v[i], math.sqrt(v[j] * v[j] + 2.0 * dec * ds[i]))
    return v, kappa


# --- a track ----------------------------------------------------------------------------

class Track:
    def __init__(self, d):
        self.d = d
        self.number = d["number"]
        self.make_centre()
        self.make_edges()
        self.make_line()
        self.make_nodes()
        self.make_grid()
        self.make_nitros()
        self.make_lamps()
        self.scenery = []
        PLACES[d["place"]](self)
        self.make_cutscene()
        self.make_stars()

    # The centre line, resampled, point 0 on the finish line.
    def make_centre(self):
        d = self.d
        corners = d["corners"]
        dense, spans, self.arcs = rounded_polygon(corners)
        s, total = cumulative(dense)
        # The finish line: a fraction of the way along the straight after corner `finish[0]`.
        fi, frac = d["finish"]
        a_end = spans[fi][1]
        b_start = spans[(fi + 1) % len(corners)][0] if fi + 1 < len(corners) else len(dense)
        s_from = s[a_end] if a_end < len(s) else total
        s_to = s[b_start] if b_start < len(s) else total
        if s_to < s_from:
            s_to += total
        s0 = s_from + (s_to - s_from) * frac
        count = int(round(total / SPACING))
        self.spacing = total / count
        pts = [sample_closed(dense, s, total, s0 + k * self.spacing) for k in range(count)]
        self.n = count
        self.length = total
        # Per corner: the arc length of its middle, measured from the finish line.
        mids = []
        for i, (a, b) in enumerate(spans):
            sm = (s[a] + (s[b] if b < len(s) else total)) / 2.0
            mids.append(((sm - s0) % total, i))
        self.corner_mid = [m for m, _ in sorted(mids, key=lambda x: x[1])]
        # Per corner: the straight before it, from the end of the previous arc to the start
        # of its own, as arc lengths from the finish line.
        straights = []
        for i, (a, b) in enumerate(spans):
            prev_b = spans[i - 1][1]
            sa = s[a]
            sb = s[prev_b] if prev_b < len(s) else total
            if sb > sa:
                sb -= total
            straights.append(((sb - s0) % total, (sa - sb)))
        self.straight_before = straights
        starts = [(f + 0.5 * l) % total for f, l in straights]
        self.corner_start = starts
        keys_w = sorted((self.corner_mid[i], c.get("w", d["width"])) for i, c in enumerate(corners))
        keys_y = sorted((self.corner_mid[i], c.get("y", 0.0)) for i, c in enumerate(corners))
        widths = [interp_closed(keys_w, total, k * self.spacing) for k in range(count)]
        heights = [interp_closed(keys_y, total, k * self.spacing) for k in range(count)]
        heights = smooth_closed(heights, 6)
        self.centre = pts
        self.half = widths
        self.y = [d.get("ground", 0.0) + h for h in heights]
        self.fwd = []
        for i in range(count):
            a, b = pts[(i - 1) % count], pts[(i + 1) % count]
            self.fwd.append(norm(sub(b, a)))
        self.right = [right_of(f) for f in self.fwd]
        self.arc = [k * self.spacing for k in range(count)]

    def index_at(self, arc):
        return int(round((arc % self.length) / self.spacing)) % self.n

    # What lies beyond each edge: each corner's edge holds from the middle of the straight
    # before it (or from a fraction of the way along it: ["drop:1:4", 0.8]); 'in' and 'out'
    # name the inside and outside of its turn.
    def make_edges(self):
        d = self.d
        changes = []  # (index, side, edge)
        for i, c in enumerate(d["corners"]):
            turn_left = self.arcs[i][2] > 0
            for key in ("L", "R", "in", "out"):
                if key not in c:
                    continue
                side = {"L": "left", "R": "right", "in": "left" if turn_left else "right",
                        "out": "right" if turn_left else "left"}[key]
                edge_text, frac = (c[key], 0.5) if isinstance(c[key], str) else c[key]
                f, l = self.straight_before[i]
                changes.append((self.index_at(f + frac * l), side, parse_edge(edge_text)))
        changes.sort(key=lambda x: x[0])
        sides = {}
        for side in ("left", "right"):
            mine = [(idx, e) for idx, sd, e in changes if sd == side]
            # The state at the finish line: the last change round the loop.
            state = mine[-1][1] if mine else parse_edge(d.get("edge", "wall"))
            out = [dict(state, **{"from": 0})]
            for idx, e in mine:
                if idx == 0 or out[-1]["from"] == idx:
                    out[-1] = dict(e, **{"from": idx})
                elif {k: v for k, v in out[-1].items() if k != "from"} != e:
                    out.append(dict(e, **{"from": idx}))
            sides[side] = out
        self.edges = sides

    def edge_at(self, side, i):
        found = self.edges[side][-1]
        for e in self.edges[side]:
            if e["from"] <= i:
                found = e
        return found

    def reach(self, side, i):
        """How far the drivable ground reaches from the centre on `side` at point i."""
        e = self.edge_at(side, i)
        return self.half[i] + (e.get("runoff", 0.0) if e["kind"] != "wall" else 0.0)

    def make_line(self):
        lo = [-(w - LINE_MARGIN) for w in self.half]
        hi = [w - LINE_MARGIN for w in self.half]
        # Across the finish line and the grid the line keeps to the middle.
        for k in range(int(30 / self.spacing) + 1):
            for i in (k, -k):
                lo[i % self.n] = max(lo[i % self.n], -1.0)
                hi[i % self.n] = min(hi[i % self.n], 1.0)
        self.offset, self.line = racing_line(self.centre, self.right, lo, hi)
        self.speed, self.kappa = speed_profile(self.line, self.y)
        ds = [math.dist(self.line[i], self.line[(i + 1) % self.n]) for i in range(self.n)]
        self.line_s = [0.0]
        for i in range(1, self.n):
            self.line_s.append(self.line_s[-1] + ds[i - 1])
        self.line_length = self.line_s[-1] + ds[-1]
        self.ideal = sum(ds[i] * 2.0 / (self.speed[i] + self.speed[(i + 1) % self.n]) for i in range(self.n))

    def line_point(self, at):
        """Point, height and speed on the racing line at an arc length along it."""
        at %= self.line_length
        i = max(0, min(self.n - 1, int(at / self.line_length * self.n)))
        while i > 0 and self.line_s[i] > at:
            i -= 1
        while i + 1 < self.n and self.line_s[i + 1] <= at:
            i += 1
        j = (i + 1) % self.n
        seg = (self.line_s[j] if j else self.line_length) - self.line_s[i]
        t = 0.0 if seg <= 1e-9 else (at - self.line_s[i]) / seg
        p = (lerp(self.line[i][0], self.line[j][0], t), lerp(self.line[i][1], self.line[j][1], t))
        return p, lerp(self.y[i], self.y[j], t), lerp(self.speed[i], self.speed[j], t), i

    def speed_ahead(self, at, dist):
        lowest = 1e9
        k = 0.0
        while k <= dist:
            lowest = min(lowest, self.line_point(at + k)[2])
            k += 2.0
        return lowest

    # Nodes on the racing line: node 0 on the finish line, node 1 across the grid and node 2
    # just ahead of it, all in the road's middle; then closer together where the line bends.
    def make_nodes(self):
        nodes = []
        c0 = self.centre[0]
        nodes.append({"at": [r2(c0[0]), r2(self.y[0]), r2(c0[1])], "brake": False, "speed": r2(self.speed[0])})
        front = GRID_FRONT + 2.3
        first = front + 2.7
        c1 = sample_closed(self.centre, self.arc, self.length, first)
        i1 = self.index_at(first)
        # Between them, across the grid, one more in the middle: an opponent that reaches node 0
        # (within 5 m) must find the next node inside the 25 m at which it is put back.
        cm = sample_closed(self.centre, self.arc, self.length, first / 2.0)
        im = self.index_at(first / 2.0)
        nodes.append({"at": [r2(cm[0]), r2(self.y[im]), r2(cm[1])], "brake": False, "speed": r2(self.speed[im])})
        nodes.append({"at": [r2(c1[0]), r2(self.y[i1]), r2(c1[1])], "brake": False, "speed": r2(self.speed[i1])})
        # From there along the racing line (whose arc differs a little from the centre's).
        at = first * self.line_length / self.length
        def node(at):
            p, y, v, i = self.line_point(at)
            ahead = self.speed_ahead(at, BRAKE_AHEAD)
            return {"at": [r2(p[0]), r2(y), r2(p[1])], "brake": ahead < v - BRAKE_DROP, "speed": r2(v)}

        placed = []
        while True:
            _, _, _, i = self.line_point(at)
            k = max(self.kappa[(i + m) % self.n] for m in range(-1, 3))
            step = max(NODE_MIN, min(NODE_MAX, math.radians(NODE_TURN) / max(k, 1e-6)))
            at += step
            if at > self.line_length - NODE_MIN:
                break
            placed.append(at)
        # The last gap, to node 0 on the finish line: split it when it is long.
        gap = self.line_length - placed[-1]
        if gap > NODE_MAX:
            placed.append(placed[-1] + gap / 2.0)
        nodes += [node(a) for a in placed]
        self.nodes = nodes

    def make_grid(self):
        slots = []
        count = len(self.d["opponents"]) + 1
        for k in range(count):
            arc = GRID_FRONT - GRID_STEP * k
            i = self.index_at(arc)
            c = sample_closed(self.centre, self.arc, self.length, arc)
            side = GRID_SIDE if k % 2 == 0 else -GRID_SIDE
            p = add(c, mul(self.right[i], side))
            slots.append({"at": [r2(p[0]), r2(self.y[i]), r2(p[1])], "yaw": r2(yaw_of(self.fwd[i]))})
        # The player races from the back of the grid.
        self.grid = [slots[-1]] + slots[:-1]

    def make_nitros(self):
        out = []
        for frac, kind in self.d["nitros"]:
            at = frac * self.length
            i = self.index_at(at)
            if kind == "white":
                off = self.offset[i]
            else:
                # Yellow ones lie off the line, out towards an edge.
                e = -1.0 if self.offset[i] > 0 else 1.0
                off = e * (self.half[i] - 2.8)
            p = add(self.centre[i], mul(self.right[i], off))
            out.append({"at": [r2(p[0]), r2(self.y[i]), r2(p[1])], "kind": kind})
        self.nitros = out

    def make_lamps(self):
        self.lamps = []
        lamps = self.d.get("lamps")
        if not lamps:
            return
        gap = lamps["every"]
        k = 0
        at = gap * 0.5
        while at < self.length - gap * 0.25:
            i = self.index_at(at)
            side = ("left", "right")[k % 2] if lamps.get("sides") == "both" else lamps.get("sides", "right")
            if lamps.get("sides") == "outside":
                side = "right" if circumcurvature(self.centre[i - 3], self.centre[i], self.centre[(i + 3) % self.n]) < 0 else "left"
            sign = 1.0 if side == "right" else -1.0
            e = self.edge_at(side, i)
            back = self.reach(side, i) + (1.2 if e["kind"] != "drop" else 0.0)
            if e["kind"] == "drop":
                side = "left" if side == "right" else "right"
                sign = -sign
                back = self.reach(side, i) + 1.2
            p = add(self.centre[i], mul(self.right[i], sign * back))
            facing = yaw_of(mul(self.right[i], -sign))
            self.lamps.append({"at": [r2(p[0]), r2(self.y[i]), r2(p[1])], "yaw": r2(facing),
                               "height": lamps.get("height", 8.0), "colour": lamps.get("colour", [1.0, 0.82, 0.55]),
                               "range": lamps.get("range", 15.0)})
            at += gap
            k += 1

    # --- clearance for scenery ----------------------------------------------------------
    def clear_of_track(self, p, margin=1.5):
        """True when p keeps `margin` metres off the road and its run-offs."""
        best, bi = None, 0
        for i in range(0, self.n, 2):
            dd = (p[0] - self.centre[i][0]) ** 2 + (p[1] - self.centre[i][1]) ** 2
            if best is None or dd < best:
                best, bi = dd, i
        for k in range(-8, 9):
            j = (bi + k) % self.n
            q = sub(p, self.centre[j])
            along = dot(q, self.fwd[j])
            if abs(along) > self.spacing * 0.75:
                continue
            lat = dot(q, self.right[j])
            side = "right" if lat > 0 else "left"
            if abs(lat) < self.reach(side, j) + margin:
                return False
        return True

    def footprint_clear(self, p, yaw, size, margin=1.5):
        f = direction(yaw)
        r = right_of(f)
        hw, hd = mul(r, size[0] * 0.5), mul(f, size[2] * 0.5)
        samples = [p, add(add(p, hw), hd), add(sub(p, hw), hd), sub(add(p, hw), hd), sub(sub(p, hw), hd),
                   add(p, hw), sub(p, hw), add(p, hd), sub(p, hd)]
        return all(self.clear_of_track(q, margin) for q in samples)

    def add_scenery(self, kind, p, yaw, size, y=None):
        if kind != "marking" and not self.footprint_clear(p, yaw, size):
            return False
        radius = 0.5 * math.hypot(size[0], size[2])
        for s in self.scenery:
            if kind != "marking" and s["kind"] != "marking":
                q = (s["at"][0], s["at"][2])
                if math.dist(p, q) < (radius + 0.5 * math.hypot(s["size"][0], s["size"][2])) * 0.7:
                    return False
        ground = self.d.get("ground", 0.0) if y is None else y
        self.scenery.append({"kind": kind, "at": [r2(p[0]), r2(ground), r2(p[1])], "yaw": r2(yaw % 360.0),
                             "size": [r2(size[0]), r2(size[1]), r2(size[2])]})
        return True

    def beside(self, arc, side, gap):
        """A point `gap` metres beyond the drivable ground on `side` at arc length `arc`,
        and the yaw facing the road."""
        i = self.index_at(arc)
        sign = 1.0 if side == "right" else -1.0
        d = self.reach(side, i) + gap
        p = add(self.centre[i], mul(self.right[i], sign * d))
        return p, yaw_of(mul(self.right[i], -sign)), i

    # --- the start cut-scene: a sweep over the track to the grid, down the grid, and in
    # behind the player's truck where the race camera takes over.
    def make_cutscene(self):
        g = self.grid
        player = (g[0]["at"][0], g[0]["at"][2])
        yp = g[0]["at"][1]
        f0 = direction(g[0]["yaw"])
        r0 = right_of(f0)
        front = (g[-1]["at"][0], g[-1]["at"][2])
        mid = mul(add(player, front), 0.5)
        ahead = sample_closed(self.centre, self.arc, self.length, 120.0)
        far = sample_closed(self.centre, self.arc, self.length, self.length * 0.45)
        cx = sum(p[0] for p in self.centre) / self.n
        cz = sum(p[1] for p in self.centre) / self.n
        span = max(max(abs(p[0] - cx), abs(p[1] - cz)) for p in self.centre)
        keys = []

        def key(t, at, h, look, lh):
            keys.append({"t": r2(t), "at": [r2(at[0]), r2(h), r2(at[1])], "look": [r2(look[0]), r2(lh), r2(look[1])]})

        high = max(60.0, span * 0.45)
        centre = (cx, cz)
        out = norm(sub(far, centre)) if math.dist(far, centre) > 1 else (1.0, 0.0)
        key(0.0, add(centre, mul(out, span * 0.9)), yp + high, centre, yp)
        key(5.0, add(mid, add(mul(f0, 90.0), mul(r0, 40.0))), yp + high * 0.6, mid, yp)
        key(9.0, add(ahead, mul(r0, 14.0)), yp + 10.0, mid, yp + 1.0)
        key(12.0, add(front, add(mul(f0, 10.0), mul(r0, 9.0))), yp + 3.0, player, yp + 1.0)
        key(15.0, add(player, mul(r0, -8.0)), yp + 2.5, add(player, mul(f0, 6.0)), yp + 1.0)
        key(CUTSCENE, sub(player, mul(f0, 8.0)), yp + 2.8, add(player, mul(f0, 10.0)), yp + 1.2)
        self.cutscene = keys

    def make_stars(self):
        t = self.ideal
        k3, k2, k1 = self.d.get("stars", (1.18, 1.32, 1.50))
        self.stars = {"three": round(t * k3, 1), "two": round(t * k2, 1), "one": round(t * k1, 1)}

    def corners_count(self):
        return sum(1 for i in range(len(self.arcs)) if abs(math.degrees(self.arcs[i][2])) > 20)

    def to_json(self):
        d = self.d
        centre = []
        for i in range(self.n):
            centre.append([r2(self.centre[i][0]), r2(self.y[i]), r2(self.centre[i][1]), r2(self.half[i]), r2(self.half[i]),
                           r2(self.offset[i]), r2(self.speed[i])])
        # The path length of the rounded points, as the game measures it.
        length = 0.0
        for i in range(self.n):
            a, b = centre[i], centre[(i + 1) % self.n]
            length += math.hypot(b[0] - a[0], b[2] - a[2])
        out = {
            "track": self.number,
            "name": d["name"],
            "place": d["place"],
            "lighting": d["lighting"],
            "ground": d.get("ground", 0.0),
        }
        if "water" in d:
            out["water"] = d["water"]
        out.update({
            "centre": centre,
            "left": self.edges["left"],
            "right": self.edges["right"],
            "grid": self.grid,
            "nodes": self.nodes,
            "startPoint": 0,
            "nitros": self.nitros,
            "cutscene": self.cutscene,
            "stars": self.stars,
            "pathLength": round(length, 1),
            "opponents": [{"name": n, "paint": PAINTS[p], "pace": pace} for n, p, pace in d["opponents"]],
        })
        if self.lamps:
            out["lamps"] = self.lamps
        out["scenery"] = self.scenery
        out["notes"] = d["notes"]
        return out


# --- scenery of each place -----------------------------------------------------------------

def rand(seed):
    """A small deterministic generator (the files must not change from run to run)."""
    state = [seed * 2654435761 % 2 ** 32 or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x & 0xFFFFFFFF
        return state[0] / 2 ** 32
    return nxt


def along(t, every, start=0.0):
    a = start
    while a < t.length:
        yield a
        a += every


def airfield(t):
    rnd = rand(t.number * 7 + 1)
    # Hangars in a row on one side, a control tower, parked planes, fuel tanks.
    for a in along(t, 70.0, 25.0):
        side = "right" if (int(a / 70.0) % 3) else "left"
        p, yaw, _ = t.beside(a, side, 28.0 + rnd() * 10)
        kind = ("hangar", "hangar", "plane", "tank")[int(rnd() * 4)]
        size = {"hangar": [36, 14, 28], "plane": [26, 7, 22], "tank": [10, 9, 10]}[kind]
        t.add_scenery(kind, p, yaw, size)
    p, yaw, _ = t.beside(t.length * 0.5, "left", 22.0)
    t.add_scenery("tower", p, yaw, [8, 26, 8])
    p, yaw, _ = t.beside(8.0, "right", 12.0)
    t.add_scenery("grandstand", p, yaw, [30, 8, 10])
    # Runway markings on the apron inside the loop.
    for a in along(t, 45.0, 10.0):
        p, yaw, i = t.beside(a, "left" if t.d.get("infield", "left") == "left" else "right", 6.0 + rnd() * 4)
        t.add_scenery("marking", p, yaw + 90.0, [3, 0.05, 14])


def harbour(t):
    rnd = rand(t.number * 11 + 3)
    for a in along(t, 34.0, 12.0):
        for side in ("left", "right"):
            i = t.index_at(a)
            if t.edge_at(side, i)["kind"] == "drop":
                # Across the quay's edge: ships at anchor out in the water.
                if rnd() < 0.12:
                    p, yaw, _ = t.beside(a, side, 45.0 + rnd() * 30)
                    t.add_scenery("ship", p, yaw + 90.0, [22, 14, 90], y=t.d["water"])
                continue
            p, yaw, _ = t.beside(a, side, 6.0 + rnd() * 6)
            r = rnd()
            if r < 0.55:
                t.add_scenery("containers", p, yaw, [2.5, 2.6 * (1 + int(rnd() * 3)), 12.2])
            elif r < 0.72:
                p, yaw, _ = t.beside(a, side, 18.0 + rnd() * 8)
                t.add_scenery("crane", p, yaw, [16, 38, 14])
            elif r < 0.9:
                p, yaw, _ = t.beside(a, side, 16.0 + rnd() * 10)
                t.add_scenery("warehouse", p, yaw, [40, 12, 24])


def city(t):
    rnd = rand(t.number * 13 + 5)
    for a in along(t, 24.0, 6.0):
        for side in ("left", "right"):
            i = t.index_at(a)
            if t.edge_at(side, i)["kind"] == "drop":
                continue
            depth = 16.0 + rnd() * 10
            p, yaw, _ = t.beside(a, side, 3.0 + depth * 0.5)
            t.add_scenery("building", p, yaw, [18 + rnd() * 6, 14 + rnd() * 40, depth])
    for a in along(t, 150.0, 60.0):
        p, yaw, _ = t.beside(a, "right", 1.5)
        t.add_scenery("billboard", p, yaw, [8, 6, 0.6])


def mountain(t):
    rnd = rand(t.number * 17 + 7)
    for a in along(t, 12.0, 3.0):
        for side in ("left", "right"):
            i = t.index_at(a)
            e = t.edge_at(side, i)
            if e["kind"] == "drop":
                continue
            if rnd() < 0.6:
                p, yaw, _ = t.beside(a, side, 4.0 + rnd() * 30)
                if rnd() < 0.7:
                    h = 8 + rnd() * 10
                    t.add_scenery("pine", p, 0.0, [h * 0.4, h, h * 0.4], y=t.y[i] - 0.3)
                else:
                    s = 3 + rnd() * 6
                    t.add_scenery("rock", p, rnd() * 360, [s, s * 0.7, s * 1.2], y=t.y[i] - 0.5)


PLACES = {"airfield": airfield, "harbour": harbour, "city": city, "mountain": mountain}


# --- the ten tracks ------------------------------------------------------------------------
# corners: x, z, r (the corner's radius), w (half width there), y (height there); L / R /
# in / out: what lies beyond that edge from the middle of the straight before the corner.

TRACKS = [
    {
        "number": 1, "name": "Airfield Loop", "place": "airfield", "lighting": "day",
        "width": 8.0, "edge": "grass:14:tyres", "finish": (0, 0.35),
        "corners": [
            {"x": -250, "z": -120, "r": 45, "in": "grass:16:tyres", "out": "sand:12:tyres"},
            {"x": 250, "z": -120, "r": 50},
            {"x": 250, "z": 110, "r": 40},
            {"x": 60, "z": 150, "r": 35},
            {"x": -120, "z": 70, "r": 40, "in": "sand:10:tyres", "out": "grass:16:tyres"},
            {"x": -250, "z": 120, "r": 45, "in": "grass:16:tyres", "out": "sand:12:tyres"},
        ],
        "nitros": [(0.18, "white"), (0.46, "yellow"), (0.74, "white")],
        "opponents": [("Rex", "red", 0.82), ("Milo", "blue", 0.85), ("Tess", "green", 0.88)],
        "notes": "A wide runway loop: long straights and gentle bends, grass inside and sand outside the corners behind tyre walls.",
    },
    {
        "number": 2, "name": "Harbour Quay", "place": "harbour", "lighting": "day", "water": -3.5,
        "width": 7.5, "edge": "wall:containers", "finish": (0, 0.4),
        "corners": [
            {"x": -230, "z": -90, "r": 30, "out": "wall:concrete"},
            {"x": 200, "z": -90, "r": 30},
            {"x": 200, "z": 30, "r": 20, "out": "wall:containers"},
            {"x": 120, "z": 30, "r": 20},
            {"x": 120, "z": 130, "r": 26, "out": ["drop:1.5:4", 0.85]},
            {"x": -230, "z": 130, "r": 30, "out": ["wall:concrete", 0.97]},
        ],
        "nitros": [(0.2, "white"), (0.55, "yellow"), (0.8, "white")],
        "opponents": [("Dock", "yellow", 0.84), ("Skip", "teal", 0.86), ("Mara", "white", 0.9)],
        "notes": "Round the container yard and out along the quay: the right-hand side of the quay straight is the water's edge, with no barrier.",
    },
    {
        "number": 3, "name": "Airfield Taxiways", "place": "airfield", "lighting": "dusk",
        "width": 7.0, "edge": "grass:12:tyres", "finish": (0, 0.3),
        "corners": [
            {"x": -300, "z": 0, "r": 30, "out": "sand:12:tyres"},
            {"x": 300, "z": 0, "r": 20, "out": "sand:14:tyres", "in": "grass:8:tyres"},
            {"x": 300, "z": -40, "r": 20},
            {"x": 120, "z": -40, "r": 25, "in": "grass:12:tyres", "out": "sand:10:tyres"},
            {"x": 60, "z": -90, "r": 25},
            {"x": -300, "z": -90, "r": 30, "out": "sand:12:tyres"},
        ],
        "nitros": [(0.15, "white"), (0.42, "yellow"), (0.7, "white"), (0.86, "yellow")],
        "opponents": [("Rex", "red", 0.85), ("Tess", "green", 0.87), ("Milo", "blue", 0.88), ("Juno", "purple", 0.9)],
        "notes": "Down the runway at full speed into a hairpin at its end, then back along the taxiway's S-bends at dusk.",
    },
    {
        "number": 4, "name": "Container Docks", "place": "harbour", "lighting": "dusk", "water": -3.5,
        "width": 6.5, "edge": "wall:containers", "finish": (0, 0.3),
        "corners": [
            {"x": -220, "z": 120, "r": 22},
            {"x": 60, "z": 120, "r": 20},
            {"x": 60, "z": 50, "r": 16},
            {"x": 200, "z": 50, "r": 20},
            {"x": 200, "z": -120, "r": 25, "L": ["drop:1:4", 0.15]},
            {"x": -60, "z": -120, "r": 18, "L": ["drop:1:4", 0.1]},
            {"x": -60, "z": -40, "r": 16, "L": ["wall:containers", 0.1]},
            {"x": -220, "z": -40, "r": 20},
        ],
        "nitros": [(0.14, "white"), (0.4, "yellow"), (0.62, "white"), (0.82, "yellow")],
        "opponents": [("Dock", "yellow", 0.87), ("Skip", "teal", 0.88), ("Mara", "white", 0.9), ("Bolt", "silver", 0.91)],
        "notes": "Square corners between container stacks, and two straights along the quay's edge where a wide slide ends in the water.",
    },
    {
        "number": 5, "name": "Downtown Circuit", "place": "city", "lighting": "day",
        "width": 6.0, "edge": "wall:concrete", "finish": (0, 0.45),
        "corners": [
            {"x": -200, "z": -150, "r": 22},
            {"x": 180, "z": -150, "r": 20, "out": "sand:8:tyres"},
            {"x": 180, "z": 0, "r": 18, "out": "wall:concrete"},
            {"x": 60, "z": 0, "r": 15},
            {"x": 60, "z": 120, "r": 18},
            {"x": -80, "z": 120, "r": 15},
            {"x": -80, "z": 40, "r": 14},
            {"x": -200, "z": 40, "r": 20},
        ],
        "nitros": [(0.12, "white"), (0.38, "yellow"), (0.6, "white"), (0.84, "yellow")],
        "opponents": [("Vex", "black", 0.88), ("Nina", "pink", 0.9), ("Oz", "lime", 0.91), ("Ray", "navy", 0.92)],
        "notes": "A street circuit between the blocks: square corners against concrete walls, one sand run-off at the end of the long straight.",
    },
    {
        "number": 6, "name": "Old Town Streets", "place": "city", "lighting": "dusk",
        "width": 5.5, "edge": "wall:building", "finish": (9, 0.4),
        "corners": [
            {"x": -180, "z": 160, "r": 16},
            {"x": 40, "z": 160, "r": 14},
            {"x": 40, "z": 110, "r": 12},
            {"x": 160, "z": 110, "r": 15},
            {"x": 160, "z": -40, "r": 13, "in": "wall:concrete"},
            {"x": 134, "z": -40, "r": 13},
            {"x": 134, "z": 40, "r": 12, "in": "wall:building"},
            {"x": -60, "z": 40, "r": 15},
            {"x": -60, "z": -120, "r": 16},
            {"x": -180, "z": -120, "r": 16},
        ],
        "nitros": [(0.1, "white"), (0.35, "yellow"), (0.55, "white"), (0.78, "yellow")],
        "opponents": [("Vex", "black", 0.9), ("Nina", "pink", 0.91), ("Oz", "lime", 0.92), ("Ray", "navy", 0.93)],
        "notes": "Narrow streets of the old town at dusk: a chicane, a hairpin round a block and house fronts for walls.",
    },
    {
        "number": 7, "name": "Mountain Pass", "place": "mountain", "lighting": "day", "ground": 0.0,
        "width": 5.5, "edge": "wall:rock", "finish": (0, 0.3),
        "corners": [
            {"x": -320, "z": -200, "r": 40, "y": 0, "out": "wall:armco", "in": "wall:rock"},
            {"x": 150, "z": -200, "r": 30, "y": 1},
            {"x": 150, "z": -110, "r": 16, "y": 4, "R": "wall:rock", "L": "wall:armco"},
            {"x": -50, "z": -110, "r": 14, "y": 11},
            {"x": -50, "z": -80, "r": 14, "y": 12, "L": "wall:rock", "R": "wall:armco"},
            {"x": 120, "z": -80, "r": 14, "y": 18},
            {"x": 120, "z": -50, "r": 14, "y": 19, "R": "wall:rock", "L": "wall:armco"},
            {"x": -150, "z": -50, "r": 30, "y": 27, "R": ["wall:rock", 0.9], "L": "wall:rock"},
            {"x": -150, "z": 70, "r": 35, "y": 30, "R": ["drop:1.5:30", 0.5]},
            {"x": -320, "z": 70, "r": 40, "y": 29, "R": ["wall:armco", 0.8], "L": "wall:rock"},
        ],
        "nitros": [(0.12, "white"), (0.4, "yellow"), (0.7, "white"), (0.85, "yellow")],
        "opponents": [("Flint", "silver", 0.9), ("Ash", "red", 0.91), ("Echo", "blue", 0.92), ("Kai", "yellow", 0.93),
                      ("Zed", "black", 0.94)],
        "notes": "Up the south face by two hairpins, along the ridge above a sheer drop and down the long valley road; rock walls on the uphill side, guard rails and cliffs below.",
    },
    {
        "number": 8, "name": "Crater Rim", "place": "mountain", "lighting": "dusk", "ground": 0.0,
        "width": 5.0, "edge": "wall:rock", "finish": (0, 0.3),
        "corners": [
            {"x": -200, "z": -160, "r": 40, "y": 20, "L": "drop:1:35", "R": "wall:rock"},
            {"x": 160, "z": -200, "r": 45, "y": 24},
            {"x": 240, "z": -40, "r": 30, "y": 28, "L": ["wall:armco", 0.7]},
            {"x": 240, "z": 10, "r": 12, "y": 26},
            {"x": 200, "z": 10, "r": 12, "y": 24, "L": "wall:rock", "R": "wall:armco"},
            {"x": 200, "z": 120, "r": 13, "y": 20},
            {"x": 160, "z": 120, "r": 13, "y": 18, "L": "wall:armco", "R": "wall:rock"},
            {"x": 110, "z": 190, "r": 30, "y": 22, "L": ["drop:1:35", 0.5]},
            {"x": -220, "z": 170, "r": 45, "y": 26, "L": ["wall:armco", 0.85]},
            {"x": -260, "z": -20, "r": 40, "y": 22, "L": ["drop:1:35", 0.3]},
        ],
        "nitros": [(0.1, "white"), (0.33, "yellow"), (0.56, "white"), (0.76, "yellow"), (0.9, "white")],
        "opponents": [("Flint", "silver", 0.92), ("Ash", "red", 0.93), ("Echo", "blue", 0.94), ("Kai", "yellow", 0.95),
                      ("Zed", "black", 0.96)],
        "notes": "Round the rim of an old crater at dusk, the drop into it on the right with no rail for long stretches, and tight S-bends down the eastern shoulder.",
    },
    {
        "number": 9, "name": "Neon Boulevard", "place": "city", "lighting": "night",
        "width": 5.5, "edge": "wall:concrete", "finish": (0, 0.35),
        "lamps": {"every": 30.0, "sides": "both", "height": 8.0, "range": 12.5},
        "corners": [
            {"x": -260, "z": -100, "r": 25},
            {"x": 220, "z": -100, "r": 22},
            {"x": 220, "z": 60, "r": 14},
            {"x": 190, "z": 60, "r": 12, "in": "wall:building"},
            {"x": 190, "z": -20, "r": 12},
            {"x": 70, "z": -20, "r": 14, "in": "wall:concrete"},
            {"x": 70, "z": 140, "r": 18},
            {"x": -100, "z": 140, "r": 16, "out": "sand:7:tyres"},
            {"x": -140, "z": 40, "r": 20, "R": ["wall:concrete", 0.9]},
            {"x": -260, "z": 40, "r": 20},
        ],
        "nitros": [(0.12, "white"), (0.36, "yellow"), (0.58, "white"), (0.8, "yellow")],
        "opponents": [("Vex", "black", 0.92), ("Nina", "pink", 0.93), ("Oz", "lime", 0.94), ("Ray", "navy", 0.95),
                      ("Lux", "white", 0.96)],
        "notes": "Downtown after dark under the street lamps: the long boulevard, a hairpin round the tower block and a fast sweep out to the lakeside.",
    },
    {
        "number": 10, "name": "Midnight Harbour", "place": "harbour", "lighting": "night", "water": -3.5,
        "width": 5.5, "edge": "wall:containers", "finish": (0, 0.3),
        "lamps": {"every": 30.0, "sides": "outside", "height": 9.0, "range": 14.0},
        "corners": [
            {"x": -260, "z": -140, "r": 25, "R": ["wall:concrete", 0.95]},
            {"x": 60, "z": -140, "r": 18, "R": ["drop:1:4", 0.45]},
            {"x": 60, "z": -60, "r": 14, "R": ["wall:containers", 0.1]},
            {"x": 180, "z": -60, "r": 16},
            {"x": 180, "z": 120, "r": 22, "R": ["drop:1:4", 0.3]},
            {"x": 20, "z": 120, "r": 14, "R": ["wall:concrete", 0.2]},
            {"x": 20, "z": 70, "r": 12},
            {"x": -6, "z": 70, "r": 12, "L": "wall:containers"},
            {"x": -6, "z": 150, "r": 14},
            {"x": -260, "z": 150, "r": 28, "R": ["drop:1:4", 0.25]},
        ],
        "nitros": [(0.12, "white"), (0.3, "yellow"), (0.5, "white"), (0.68, "yellow"), (0.86, "white")],
        "opponents": [("Dock", "yellow", 0.94), ("Skip", "teal", 0.95), ("Mara", "white", 0.96), ("Bolt", "silver", 0.97),
                      ("Nox", "purple", 0.98)],
        "notes": "The docks by night: three quay edges, a hairpin between the stacks and square corners under the yard lamps; the hardest field of the ten.",
    },
]


def dump(track):
    """The file, one field a line and one entry of a list a line, so that a change to a
    track shows as a readable diff."""
    def one(v):
        return json.dumps(v, separators=(", ", ": "))
    out = ["{"]
    keys = list(track.keys())
    for k, key in enumerate(keys):
        v = track[key]
        end = "," if k + 1 < len(keys) else ""
        if isinstance(v, list) and v and isinstance(v[0], (list, dict)):
            out.append("  %s: [" % json.dumps(key))
            for m, item in enumerate(v):
                out.append("    %s%s" % (one(item), "," if m + 1 < len(v) else ""))
            out.append("  ]" + end)
        else:
            out.append("  %s: %s%s" % (json.dumps(key), one(v), end))
    out.append("}")
    return "\n".join(out) + "\n"


def write_doc(tracks):
    lines = ["# Drift tracks", ""]
    lines.append("The ten drift race tracks, `assets/levels/drift/track_01.json` to `track_10.json`, are written by")
    lines.append("`tools/drift_tracks.py` from the compact descriptions in it; change a track there and run the tool")
    lines.append("again. The game checks each file as it loads it (a file with a problem makes only its own track")
    lines.append("unplayable, with a message naming the file, the field and the value), and a test checks all ten.")
    lines.append("Look at a track with `build/dev/bin/haulage --map drift:N --screenshot FILE`, or draw them all with")
    lines.append("`tools/drift_maps.sh DIR`.")
    lines.append("")
    lines.append("| # | track | place | light | length | corners | ideal lap | stars (3 / 2 / 1) |")
    lines.append("|---|---|---|---|---|---|---|---|")
    for t in tracks:
        s = t.stars
        lines.append("| %d | %s | %s | %s | %.0f m | %d | %.1f s | %.1f / %.1f / %.1f s |"
                     % (t.number, t.d["name"], t.d["place"], t.d["lighting"], t.length, t.corners_count(), t.ideal,
                        s["three"], s["two"], s["one"]))
    lines.append("")
    for t in tracks:
        lines.append("## %d. %s" % (t.number, t.d["name"]))
        lines.append("")
        lines.append(t.d["notes"])
        lines.append("")
        kinds = {}
        for side in ("left", "right"):
            for i in range(t.n):
                k = t.edge_at(side, i)["kind"]
                kinds[k] = kinds.get(k, 0.0) + t.spacing
        surf = ", ".join("%s %.0f m" % (k, v) for k, v in sorted(kinds.items()))
        brakes = sum(1 for nd in t.nodes if nd["brake"])
        lines.append("| | |")
        lines.append("|---|---|")
        lines.append("| length | %.0f m, %d centre points |" % (t.length, t.n))
        lines.append("| road | %.0f to %.0f m wide |" % (2 * min(t.half), 2 * max(t.half)))
        lines.append("| corners | %d (tightest radius %.0f m) |" % (t.corners_count(), min(a[3] for a in t.arcs)))
        lines.append("| edges (both sides) | %s |" % surf)
        lines.append("| racing line | top %.0f km/h, slowest corner %.0f km/h, ideal lap %.1f s |"
                     % (max(t.speed) * 3.6, min(t.speed) * 3.6, t.ideal))
        lines.append("| path nodes | %d, %d braking |" % (len(t.nodes), brakes))
        lines.append("| nitros | %s |" % ", ".join(n["kind"] for n in t.nitros))
        lines.append("| opponents | %s |" % ", ".join("%s (%s, pace %.2f)" % o for o in t.d["opponents"]))
        lines.append("| stars | three under %.1f s, two under %.1f s, one under %.1f s |"
                     % (t.stars["three"], t.stars["two"], t.stars["one"]))
        if t.lamps:
            lines.append("| lamps | %d |" % len(t.lamps))
        lines.append("| scenery | %d pieces |" % len(t.scenery))
        lines.append("")
    with open(DOC, "w") as f:
        f.write("\n".join(lines))


def main(argv):
    wanted = {int(a) for a in argv} if argv else None
    os.makedirs(TRACK_DIR, exist_ok=True)
    tracks = []
    for d in TRACKS:
        t = Track(d)
        tracks.append(t)
        if wanted is None or t.number in wanted:
            path = os.path.join(TRACK_DIR, "track_%02d.json" % t.number)
            with open(path, "w") as f:
                f.write(dump(t.to_json()))
            print("%s: %.0f m, %d nodes, ideal lap %.1f s" % (os.path.relpath(path, ROOT), t.length, len(t.nodes), t.ideal))
    write_doc(tracks)


if __name__ == "__main__":
    main(sys.argv[1:])
