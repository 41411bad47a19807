#!/usr/bin/env python3
"""Lays out the thirty off-road career levels (Jungle, Snow, Dessert 1..10) on the shared
off-road network (assets/levels/career/roads_offroad.json) and writes
assets/levels/career/{jungle,snow,dessert}_NN.json and docs/career-levels-offroad.md.

A level is a coupling set-up in its start lot (truck start, trailer pose, staging spot 22 m in
front of the trailer), then a towing route given by road names and junctions; the driving
line is the route's centre line, rounded at every junction and smoothed inside the road's
width, and the stops, rings, route arrows, weather zones and river volumes are all placed on
it. Every level is checked against the layout rules before anything is written:

    python3 tools/levels_offroad.py            check and write
    python3 tools/levels_offroad.py --check    check only
    python3 tools/levels_offroad.py --preview DIR   also draw each level as DIR/MODE_NN.png
"""
import argparse
import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
LEVEL_DIR = os.path.join(ROOT, "assets", "levels", "career")
DOC = os.path.join(ROOT, "docs", "career-levels-offroad.md")

STAGING = 22.0       # staging spot: metres in front of the trailer's centre
CLEAR = 30.0         # clear straight ground in front of the trailer
TRAILER_HALF = 5.0   # trailer centre to its front (the career trailers are 10 m long)
TRAILER_LEN, TRAILER_WIDTH = 10.0, 2.6
APPROACH_R = 14.0    # the truck alone turning onto the trailer's axis
APPROACH_TAIL = 3.0  # straight on the axis before the staging spot
TOW_R = 18.0         # corner radius at junctions with a trailer coupled
MIN_TOW_R = 15.0
EDGE_MARGIN = 2.2    # the driving line keeps this far inside a road's edge
RING_R = 6.0
RING_GAP = 25.0
ARROW_MIN, ARROW_MAX = 40.0, 60.0
MAX_ROUTE = 2500.0
STOP_SIZE = [14.0, 6.0, 14.0]   # trigger volumes while towing
SMOOTH = False
WARNINGS = []


# --- geometry ------------------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def norm(a):
    n = math.hypot(a[0], a[1])
    return (a[0] / n, a[1] / n) if n > 1e-9 else (0.0, 1.0)


def heading(a):
    """Yaw in degrees of a direction (x, z): 0 along +z, 90 along +x."""
    return math.degrees(math.atan2(a[0], a[1])) % 360.0


def direction(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def seg_dist(p, a, b):
    d = sub(b, a)
    l2 = d[0] * d[0] + d[1] * d[1]
    t = 0.0 if l2 <= 0 else max(0.0, min(1.0, ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1]) / l2))
    return math.dist(p, (a[0] + d[0] * t, a[1] + d[1] * t))


def poly_dist(p, line, closed=False):
    n = len(line)
    segs = n if closed else n - 1
    return min(seg_dist(p, line[i], line[(i + 1) % n]) for i in range(segs))


def length(line):
    return sum(math.dist(line[i], line[i + 1]) for i in range(len(line) - 1))


def cumulative(line):
    s = [0.0]
    for i in range(1, len(line)):
        s.append(s[-1] + math.dist(line[i - 1], line[i]))
    return s


def at(line, cum, s):
    """Point and unit direction at arc length s."""
    s = max(0.0, min(cum[-1], s))
    lo, hi = 0, len(cum) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if cum[mid] <= s:
            lo = mid
        else:
            hi = mid
    a, b = line[lo], line[hi]
    seg = cum[hi] - cum[lo]
    t = 0.0 if seg <= 0 else (s - cum[lo]) / seg
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), norm(sub(b, a))


def resample(line, step):
    cum = cumulative(line)
    total = cum[-1]
    n = max(1, int(math.ceil(total / step)))
    return [at(line, cum, total * i / n)[0] for i in range(n + 1)]


def project(line, cum, p, from_s=0.0):
    """Arc length of the point of `line` nearest p, searching from `from_s` on."""
    best = (1e18, 0.0)
    for i in range(len(line) - 1):
        if cum[i + 1] < from_s:
            continue
        a, b = line[i], line[i + 1]
        d = sub(b, a)
        l2 = d[0] * d[0] + d[1] * d[1]
        t = 0.0 if l2 <= 0 else max(0.0, min(1.0, ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1]) / l2))
        q = (a[0] + d[0] * t, a[1] + d[1] * t)
        dd = math.dist(p, q)
        s = cum[i] + t * math.sqrt(l2)
        if dd < best[0] - 1e-9 and s >= from_s:
            best = (dd, s)
    return best[1], best[0]


def circumradius(a, b, c):
    A, B, C = math.dist(b, c), math.dist(a, c), math.dist(a, b)
    area2 = abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))
    return 1e9 if area2 < 1e-9 else A * B * C / (2.0 * area2)


def min_radius(line, span=6.0):
    """Smallest turning radius along a line, measured over chords of about `span` metres."""
    pts = resample(line, span)
    best = (1e9, None)
    for i in range(1, len(pts) - 1):
        r = circumradius(pts[i - 1], pts[i], pts[i + 1])
        if r < best[0]:
            best = (r, pts[i])
    return best


# --- the network ---------------------------------------------------------------------------

class Network:
    def __init__(self, data):
        self.data = data
        self.roads = {r["name"]: r for r in data["roads"]}
        self.places = {p["name"]: p for p in data["places"]}
        self.water = data.get("water", [])
        # Road segments by 10 m cell, each filed in every cell within 14 m of it, so one cell
        # answers any question about the road within 4 m of its edge.
        self.cell = 10.0
        self.grid = {}
        for r in data["roads"]:
            pts = [tuple(p) for p in r["points"]]
            n = len(pts)
            segs = n if r.get("closed") else n - 1
            for i in range(segs):
                a, b = pts[i], pts[(i + 1) % n]
                reach = r["width"] * 0.5 + 8.0
                x0, x1 = sorted((a[0], b[0]))
                z0, z1 = sorted((a[1], b[1]))
                for cx in range(int(math.floor((x0 - reach) / self.cell)), int(math.floor((x1 + reach) / self.cell)) + 1):
                    for cz in range(int(math.floor((z0 - reach) / self.cell)),
                                    int(math.floor((z1 + reach) / self.cell)) + 1):
                        self.grid.setdefault((cx, cz), []).append((a, b, r["width"] * 0.5, r["name"]))

    def off_road(self, p):
        """Metres beyond the nearest road's edge (0 or less: on a road)."""
        best = 1e9
        for a, b, half, _ in self.grid.get((int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell))), ()):
            d = seg_dist(p, a, b) - half
            if d < best:
                best = d
        if best > 4.0:  # far from every road: measure it properly
            best = 1e9
            for r in self.data["roads"]:
                best = min(best, poly_dist(p, [tuple(q) for q in r["points"]], r.get("closed", False)) - r["width"] * 0.5)
        return best

    def road_at(self, p):
        best = (1e9, None)
        for a, b, half, name in self.grid.get((int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell))),
                                              ()):
            d = seg_dist(p, a, b) - half
            if d < best[0]:
                best = (d, name)
        return best[1]

    @staticmethod
    def in_rect(p, place, margin=0.0):
        a = math.radians(place.get("yaw", 0))
        d = sub(p, place["position"])
        lx = d[0] * math.cos(a) - d[1] * math.sin(a)
        lz = d[0] * math.sin(a) + d[1] * math.cos(a)
        return abs(lx) <= place["size"][0] * 0.5 + margin and abs(lz) <= place["size"][1] * 0.5 + margin

    def place_at(self, p, margin=0.0):
        for place in self.data["places"]:
            if self.in_rect(p, place, margin):
                return place["name"]
        return None

    def on_water(self, p):
        for w in self.water:
            if poly_dist(p, [tuple(q) for q in w["points"]]) <= w["width"] * 0.5:
                for r in self.data["roads"]:
                    if r.get("bridge") and poly_dist(p, [tuple(q) for q in r["points"]]) <= r["width"] * 0.5:
                        return False
                return True
        return False

    def drivable(self, p, margin=0.0):
        """On a road at least `margin` inside its edge, or in a lot at least `margin` inside."""
        return self.off_road(p) <= -margin or self.place_at(p, -margin) is not None

    def road_points(self, name):
        return [tuple(p) for p in self.roads[name]["points"]]

    def leg(self, name, a, b, way=+1):
        """The centre line of road `name` from the point nearest a to the point nearest b; on
        a loop, `way` +1 follows the points' order and -1 goes against it."""
        road = self.roads[name]
        pts = self.road_points(name)
        closed = road.get("closed", False)
        if closed:
            pts = pts + [pts[0]]
        cum = cumulative(pts)
        sa, _ = project(pts, cum, a)
        sb, _ = project(pts, cum, b)
        total = cum[-1]
        out = []
        if not closed:
            if sa <= sb:
                out = [at(pts, cum, sa)[0]] + [p for p, s in zip(pts, cum) if sa < s < sb] + [at(pts, cum, sb)[0]]
            else:
                out = [at(pts, cum, sa)[0]] + [p for p, s in reversed(list(zip(pts, cum))) if sb < s < sa] + \
                      [at(pts, cum, sb)[0]]
            return out
        # A loop: walk from sa to sb in the given way, wrapping.
        if way > 0:
            span = (sb - sa) % total
            inner = [(s - sa) % total for s in cum[:-1]]
            order = sorted((d, p) for d, p in zip(inner, pts[:-1]) if 0 < d < span)
        else:
            span = (sa - sb) % total
            inner = [(sa - s) % total for s in cum[:-1]]
            order = sorted((d, p) for d, p in zip(inner, pts[:-1]) if 0 < d < span)
        return [at(pts, cum, sa)[0]] + [p for _, p in order] + [at(pts, cum, sb)[0]]


# --- building a driving line ---------------------------------------------------------------

def bezier(p0, p1, p2, p3, n):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def samples(net, line, step):
    """The line resampled about every `step` metres, each sample slid along the line (a few
    metres at most) off any unpaved sliver, e.g. between a road's end and its lot."""
    cum = cumulative(line)
    out = resample(line, step)
    for i in range(1, len(out) - 1):
        if net.drivable(out[i]):
            continue
        s, _ = project(line, cum, out[i])
        for off in (0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0, 3.0, -3.0):
            q = at(line, cum, s + off)[0]
            if net.drivable(q):
                out[i] = q
                break
    return out


def cut(line, s_from, s_to):
    cum = cumulative(line)
    pts = [at(line, cum, s_from)[0]]
    pts += [p for p, s in zip(line, cum) if s_from < s < s_to]
    pts.append(at(line, cum, s_to)[0])
    return pts


def fillet_join(a, b, radius):
    """Joins line a (ending where b starts) to b with a rounded corner of about `radius`.
    Returns the joined line and the corner's middle (None when the join is straight)."""
    la, lb = length(a), length(b)
    ca, cb = cumulative(a), cumulative(b)
    probe = min(8.0, la * 0.5, lb * 0.5)
    u = norm(sub(a[-1], at(a, ca, la - probe)[0]))
    v = norm(sub(at(b, cb, probe)[0], b[0]))
    cosd = max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1]))
    delta = math.acos(cosd)
    if delta < math.radians(6):
        return a[:-1] + b, None
    t = radius * math.tan(delta / 2)
    t = min(t, la * 0.8, lb * 0.8)
    p0 = at(a, ca, la - t)[0]
    p3 = at(b, cb, t)[0]
    u = norm(sub(a[-1], p0))
    v = norm(sub(p3, b[0]))
    r_eff = t / math.tan(delta / 2)
    k = 4.0 / 3.0 * math.tan(delta / 4) * r_eff
    arc = bezier(p0, add(p0, mul(u, k)), sub(p3, mul(v, k)), p3, max(4, int(t / 2)))
    joined = cut(a, 0, la - t)[:-1] + arc + cut(b, t, lb)[1:]
    return joined, arc[len(arc) // 2]


CORNER_CACHE = {}


def smoothstep(x):
    x = max(0.0, min(1.0, x))
    return x * x * (3 - 2 * x)


def corner_join(a, b, u, v, theta, left, t, o, blend):
    """a up to t metres before the corner, shifted o metres to the outside of the turn over
    the `blend` metres before that, a curve, and b from t metres after the corner, shifted
    back over `blend` metres. Returns the line and the curve's middle."""
    la, lb = length(a), length(b)
    ca, cb = cumulative(a), cumulative(b)

    def outward(d):  # the outside of the turn for travel along d
        return (d[1], -d[0]) if left else (-d[1], d[0])

    head = []
    for p, s in zip(a, ca):
        if s >= la - t:
            break
        w = smoothstep((s - (la - t - blend)) / blend) if blend > 0 else 0.0
        _, d = at(a, ca, s)
        head.append(add(p, mul(outward(d), o * w)))
    p0 = add(at(a, ca, la - t)[0], mul(outward(u), o))
    tail = []
    for p, s in zip(b, cb):
        if s <= t:
            continue
        w = 1.0 - smoothstep((s - t) / blend) if blend > 0 else 0.0
        _, d = at(b, cb, s)
        tail.append(add(p, mul(outward(d), o * w)))
    p3 = add(at(b, cb, t)[0], mul(outward(v), o))
    chord = math.dist(p0, p3)
    r = chord / (2 * math.sin(theta / 2))
    k = 4.0 / 3.0 * math.tan(theta / 4) * r
    arc = bezier(p0, add(p0, mul(u, k)), sub(p3, mul(v, k)), p3, max(6, int(chord / 2)))
    return head + arc + tail, arc[len(arc) // 2]


def smooth(net, line, pinned, iterations=160, weight=0.35):
    """Pulls the line straighter while every point stays inside the drivable surface; points
    whose index is in `pinned` stay put."""
    pts = [list(p) for p in line]
    home = [tuple(p) for p in line]
    n = len(pts)
    for _ in range(iterations):
        for i in range(1, n - 1):
            if i in pinned:
                continue
            tx = (pts[i - 1][0] + pts[i + 1][0]) * 0.5
            tz = (pts[i - 1][1] + pts[i + 1][1]) * 0.5
            nx = pts[i][0] + (tx - pts[i][0]) * weight
            nz = pts[i][1] + (tz - pts[i][1]) * weight
            if net.drivable((nx, nz), EDGE_MARGIN) or not net.drivable(home[i], EDGE_MARGIN):
                if math.dist((nx, nz), home[i]) < 12.0:
                    pts[i] = [nx, nz]
    return [tuple(p) for p in pts]


class Route:
    """A towing route: pieces of centre line joined with rounded corners."""

    def __init__(self, net):
        self.net = net
        self.pieces = []   # (kind, points): kind "lot" or a road name
        self.corners = []  # corner middles: the junctions

    def lot(self, *points):
        """Straight runs across a lot between the given points, rounded where they meet."""
        for a, b in zip(points, points[1:]):
            self.pieces.append(("lot", [tuple(a), tuple(b)]))
        return self

    def road(self, name, a, b, way=+1):
        self.pieces.append((name, self.net.leg(name, a, b, way)))
        return self

    def corner(self, a, b):
        """Joins a to b round the corner where they meet, as a driver with a trailer takes it:
        out wide on the approach, a curve of at least MIN_TOW_R (TOW_R where the ground
        allows) and back to the road's middle after it, everything on the ground."""
        la, lb = length(a), length(b)
        ca, cb = cumulative(a), cumulative(b)
        probe = min(10.0, la * 0.5, lb * 0.5)
        u = norm(sub(a[-1], at(a, ca, la - probe)[0]))
        v = norm(sub(at(b, cb, probe)[0], b[0]))
        theta = math.acos(max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1])))
        if theta < math.radians(6):
            return a[:-1] + b, None
        left = u[0] * v[1] - u[1] * v[0] > 0  # turning anticlockwise seen from above
        key = (round(a[-1][0], 1), round(a[-1][1], 1), round(heading(u)), round(heading(v)))
        if key in CORNER_CACHE:
            t, o, blend = CORNER_CACHE[key]
            return corner_join(a, b, u, v, theta, left, t, o, blend)
        best = None
        for t in [x * 2.0 for x in range(5, 23)]:
            for o in (0.0, 1.0, 2.0, 3.0, 4.0):
                for blend in (20.0, 30.0):
                    if t + blend > min(la, lb) * 0.9:
                        continue
                    joined, mid = corner_join(a, b, u, v, theta, left, t, o, blend)
                    window = [p for p in joined if math.dist(p, a[-1]) < t + blend + 10]
                    if not all(self.net.drivable(p, 1.0) for p in window):
                        continue
                    r, _ = min_radius(window, 4.0)
                    # Prefer a curve of TOW_R or more with the least swing out, else the widest.
                    score = (min(r, TOW_R), -o, -t)
                    if best is None or score > best[0]:
                        best = (score, t, o, blend)
        if best is None:
            t, o, blend = min(12.0, la * 0.4, lb * 0.4), 0.0, 0.0
        else:
            _, t, o, blend = best
        CORNER_CACHE[key] = (t, o, blend)
        return corner_join(a, b, u, v, theta, left, t, o, blend)

    def corner_points(self, line):
        return {i for i, p in enumerate(line) if any(math.dist(p, c) < 30.0 for c in self.corners)}

    def fits(self, line, corner, margin=1.0):
        return all(self.net.drivable(p, margin) for p in line if math.dist(p, corner) < 30.0)

    def build(self, pin_front=0.0, pin_back=0.0):
        line = None
        for kind, pts in self.pieces:
            pts = resample(pts, 2.0)
            if line is None:
                line = pts
                continue
            # Pieces meet where the road legs end; snap the join to the earlier piece's end.
            gap = math.dist(line[-1], pts[0])
            if gap > 0.5:
                pts = [line[-1]] + pts if gap < 30 else None
                if pts is None:
                    raise ValueError("pieces do not meet at (%.1f, %.1f)" % line[-1])
            else:
                pts = [line[-1]] + pts[1:]
            joined, corner = self.corner(line, pts)
            line = joined
            if corner is not None:
                self.corners.append(corner)
        line = resample(line, 4.0)
        cum = cumulative(line)
        pinned = {0, len(line) - 1}
        pinned |= {i for i, s in enumerate(cum) if s <= pin_front or s >= cum[-1] - pin_back}
        if SMOOTH:
            line = smooth(self.net, line, pinned | self.corner_points(line))
        self.line = resample(line, 4.0)
        return self.line


def coupling(trailer, yaw, side, lead):
    """Truck start, driving line and staging spot for coupling the trailer at `trailer`,
    facing `yaw`: the truck drives `lead` metres straight, then turns 90 degrees (left when
    side is "left", i.e. it comes from the trailer's left) onto the trailer's axis and stops
    22 m in front of the trailer's centre facing the way the trailer faces."""
    h = direction(yaw)
    staging = add(trailer, mul(h, STAGING))
    arc_end = sub(staging, mul(h, APPROACH_TAIL))  # a short straight on the axis last
    if side == "left":
        # From the trailer's left the truck heads yaw + 90 and turns left onto the axis.
        start_heading = (yaw + 90) % 360
        centre = add(arc_end, mul(direction(yaw - 90), APPROACH_R))
    else:
        start_heading = (yaw - 90) % 360
        centre = add(arc_end, mul(direction(yaw + 90), APPROACH_R))
    arc_start = sub(centre, mul(h, APPROACH_R))
    truck = sub(arc_start, mul(direction(start_heading), lead))
    arc = []
    a0 = math.atan2(arc_start[0] - centre[0], arc_start[1] - centre[1])
    a1 = math.atan2(arc_end[0] - centre[0], arc_end[1] - centre[1])
    da = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
    for i in range(7):
        t = a0 + da * i / 6
        arc.append((centre[0] + APPROACH_R * math.sin(t), centre[1] + APPROACH_R * math.cos(t)))
    line = resample([truck, arc_start], 4.0)[:-1] + arc + [staging]
    return {"truck": truck, "truckYaw": start_heading, "staging": staging, "line": line,
            "trailer": tuple(trailer), "trailerYaw": yaw % 360}


# --- the network's junctions and the roads between them --------------------------------------

NODES = {
    "S": (0.0, -380.0), "SE": (232.5, -232.5), "E": (350.0, 0.0), "N": (0.0, 320.0), "W": (-350.0, 0.0),
    "SW": (-232.0, -232.0), "PY": (0.0, 0.0),
    "BC": (0.0, -560.0), "MV": (-600.0, 150.0), "FA": (-450.0, -380.0), "OF": (600.0, -100.0),
    "LC": (0.0, 640.0), "BR1": (0.0, 430.0), "BR2": (0.0, 490.0),
}
NODE_NAMES = {
    "S": "Valley Road junction", "SE": "Petrol Pump", "E": "Oil Field Road junction",
    "N": "Bridge Approach junction", "W": "Pass Road junction", "SW": "Farm Lane junction", "PY": "Pipe Yard",
    "BC": "Base Camp gate", "MV": "Mountain Village gate", "FA": "Farm gate", "OF": "Oil Field gate",
    "LC": "Lumber Camp gate", "BR1": "River Bridge's south end", "BR2": "River Bridge's north end",
}
RING_ORDER = ["E", "N", "W", "SW", "S", "SE"]  # the Ring Road's points run this way round
EDGES = {
    frozenset(("BC", "S")): "Valley Road", frozenset(("W", "PY")): "Forest Track",
    frozenset(("PY", "E")): "Forest Track", frozenset(("W", "MV")): "Pass Road",
    frozenset(("SW", "FA")): "Farm Lane", frozenset(("E", "OF")): "Oil Field Road",
    frozenset(("N", "BR1")): "Bridge Approach", frozenset(("BR1", "BR2")): "River Bridge",
    frozenset(("BR2", "LC")): "Lumber Road",
}


def road_between(a, b):
    if a in RING_ORDER and b in RING_ORDER:
        i, j = RING_ORDER.index(a), RING_ORDER.index(b)
        if (j - i) % len(RING_ORDER) == 1:
            return "Ring Road", +1
        if (i - j) % len(RING_ORDER) == 1:
            return "Ring Road", -1
        raise ValueError("%s and %s are not neighbours on the Ring Road" % (a, b))
    road = EDGES.get(frozenset((a, b)))
    if road is None:
        raise ValueError("no road from %s to %s" % (a, b))
    return road, +1


# --- start lots: where the truck starts and the trailer stands ---------------------------------

def forest_pose(net, s_along, facing_east):
    """A pose on the Forest Track `s_along` metres from its west end, facing along it."""
    pts = net.road_points("Forest Track")
    cum = cumulative(pts)
    p, d = at(pts, cum, s_along)
    back, _ = at(pts, cum, s_along - 10)
    ahead, _ = at(pts, cum, s_along + 10)
    d = norm(sub(ahead, back))
    yaw = heading(d) if facing_east else (heading(d) + 180) % 360
    return p, yaw


def start_setups(net):
    """Coupling set-ups by name: trailer pose, the side the truck comes from, its straight
    run, and the lot path from the staging spot to the gate node."""
    py_pos, py_yaw = forest_pose(net, 420 - 16, True)
    py_w_pos, py_w_yaw = forest_pose(net, 420 + 16, False)
    farm_yaw = 52.5
    farm_centre = sub(NODES["FA"], mul(direction(farm_yaw), 46.0))
    return {
        # Base Camp: the trailer faces the gate on the camp's axis.
        "BC-west": dict(place="Base Camp", trailer=(0.0, -618.0), yaw=0.0, side="left", lead=14.0, gate="BC"),
        "BC-east": dict(place="Base Camp", trailer=(0.0, -618.0), yaw=0.0, side="right", lead=14.0, gate="BC"),
        "BC-yard": dict(place="Base Camp", trailer=(-22.0, -622.0), yaw=0.0, side="right", lead=10.0, gate="BC",
                        exit=[(-22.0, -584.0), (0.0, -562.0)]),
        "LC-east": dict(place="Lumber Camp", trailer=(0.0, 690.0), yaw=180.0, side="right", lead=14.0, gate="LC"),
        "LC-west": dict(place="Lumber Camp", trailer=(0.0, 690.0), yaw=180.0, side="left", lead=14.0, gate="LC"),
        "LC-yard": dict(place="Lumber Camp", trailer=(24.0, 696.0), yaw=180.0, side="left", lead=8.0, gate="LC",
                        exit=[(24.0, 660.0), (0.0, 642.0)]),
        "OF-south": dict(place="Oil Field", trailer=(650.0, -100.0), yaw=270.0, side="left", lead=14.0, gate="OF"),
        "OF-north": dict(place="Oil Field", trailer=(650.0, -100.0), yaw=270.0, side="right", lead=7.0, gate="OF"),
        "MV-north": dict(place="Mountain Village", trailer=(-650.0, 150.0), yaw=90.0, side="left", lead=14.0,
                         gate="MV"),
        "FA-lane": dict(place="Farm", trailer=farm_centre, yaw=farm_yaw, side="right", lead=10.0, gate="FA"),
        "PY-east": dict(place="Pipe Yard", trailer=py_pos, yaw=py_yaw, side="right", lead=8.0, gate="PY",
                        onRoad=True),
        "PY-west": dict(place="Pipe Yard", trailer=py_w_pos, yaw=py_w_yaw, side="left", lead=8.0, gate="PY",
                        onRoad=True),
    }


# Where a route ends inside its destination lot, from the gate node.
ENDS = {
    "Farm": ("FA", [(-475.0, -400.0)]),
    "Mountain Village": ("MV", [(-636.0, 150.0)]),
    "Oil Field": ("OF", [(630.0, -118.0)]),
    "Lumber Camp": ("LC", [(0.0, 674.0)]),
    "Base Camp": ("BC", [(0.0, -594.0)]),
    "Pipe Yard": ("PY", []),
    "Petrol Pump": ("SE", []),
}
def pump_pull_in(net, route):
    """The Petrol Pump stands beside the Ring Road: the last ring leg stops short of it and
    the rig pulls over into the pump's lot, stopping alongside the pumps. The ring bends
    away from the lot on one side of it, so the pull-over starts where the ground is paved
    all the way in."""
    name, pts = route.pieces[-1]
    cum = cumulative(pts)
    pump = net.places["Petrol Pump"]
    inward = norm(sub(tuple(pump["position"]), pts[-1]))
    for before in (35.0, 30.0, 25.0, 20.0):
        for after in (0.0, 5.0, 10.0, 15.0):
            short = cut(pts, 0.0, cum[-1] - before)
            travel = norm(sub(pts[-1], short[-1]))
            b = add(add(pts[-1], mul(inward, 12.0)), mul(travel, after))
            c = add(b, mul(travel, 14.0))
            way = [short[-1], b, c]
            if all(net.drivable(q, -0.5) for a, z in zip(way, way[1:]) for q in resample([a, z], 1.0)):
                route.pieces[-1] = (name, short)
                return [b, c]
    raise ValueError("no paved way into the Petrol Pump's lot")


CUTSCENE_SPOTS = {"Farm": (-502.0, -420.0), "Mountain Village": (-662.0, 168.0)}

# Script steps at the points, by level index (off-road modes).
SCRIPT = {
    0: {1: "trailer to its parking pose", 2: 'objective "Pick Your Driving Partner"',
        3: "final cutscene (entry 0), then the victory"},
    1: {1: "trailer to its parking pose", 2: "follow camera 24 m back, 6 m up"},
    2: {1: "trailer to its parking pose, hidden; cutscene (entry 1), then truck and trailer shown",
        2: 'objective "Drop Wood Pack to Next Stop"'},
    3: {1: "trailer to its parking pose", 2: 'objective "Take Oil Tanker Toward Destination"'},
    4: {1: "trailer to its parking pose"},
    5: {1: "trailer to its parking pose", 2: 'objective "Take the Long Route to Deliver Pipes"'},
    6: {1: "trailer to its parking pose"},
    7: {1: "trailer to its parking pose", 2: 'objective "Drop Tanker To Next Stop"'},
    8: {1: "trailer to its parking pose"},
    9: {1: "trailer to its parking pose"},
}
ENGINE_START = {1: "Load Wood Pack on the Trailer", 2: "Attach Wood Trailer with Truck",
                3: "Attach Your Truck With Oil Tanker", 4: "Deliver Oil Tanker To Petrol Pump",
                5: "Make a Joint With Pipes Trailer", 6: "Drive Carefully across the Bridge",
                7: "Attach With Oil Tanker", 8: "Don't Drop Wood Logs on Narrow Roads"}
TRAILERS = {0: "8 (wood trailer)", 1: "8 (wood trailer)", 2: "8 (wood trailer)", 3: "7 (oil tanker)",
            4: "7 (oil tanker)", 5: "9 (pipe trailer)", 6: "9 (pipe trailer)", 7: "10 (tanker)",
            8: "11 (log trailer)", 9: "11 (log trailer)"}


# --- the thirty levels ---------------------------------------------------------------------
# path: the junctions in driving order from the start lot's gate to the destination's;
# stops: (node, notice[, metres]) for the trigger points after coupling, the last the
# delivery (a destination lot name); a stop stands 22 m past its junction unless metres
# says otherwise (negative: before it); rain: the junctions (Jungle) after which a weather
# zone toggles the rain, on at the first, off at the second, and so on.

LEVELS = {
    "jungle": [
        dict(start="BC-west", path=["BC", "S", "SW", "FA"], stops=[("Farm", "")],
             note="Base Camp to the Farm round the west of the Ring Road, wide roads only."),
        dict(start="BC-east", path=["BC", "S", "SE", "E", "OF"],
             stops=[("SE", "Petrol Pump passed: on to the Oil Field"), ("Oil Field", "")],
             note="East round the Ring Road past the Petrol Pump to the Oil Field."),
        dict(start="BC-yard", path=["BC", "S", "SW", "W", "PY"], stops=[("Pipe Yard", "")],
             rain=["W"], note="First narrow road: the Forest Track from the west, in the rain."),
        dict(start="BC-west", path=["BC", "S", "SW", "W", "MV"],
             stops=[("W", "Pass Road ahead: take it slowly", -40.0), ("Mountain Village", "")],
             note="The oil tanker up the narrow winding Pass Road to the Mountain Village."),
        dict(start="BC-east", path=["BC", "S", "SW", "W", "PY", "E", "SE"],
             stops=[("PY", "Through the Pipe Yard"), ("Petrol Pump", "")], rain=["W", "E"],
             note="Across the whole Forest Track in the rain, then down the Ring Road to the Petrol Pump."),
        dict(start="BC-yard", path=["BC", "S", "SW", "W", "N", "E", "OF"],
             stops=[("N", "Halfway round: keep going"), ("Oil Field", "")], rain=["SW", "N"],
             note="The long way to the Oil Field: three quarters of the Ring Road."),
        dict(start="BC-west", path=["BC", "S", "SE", "E", "N", "BR1", "BR2", "LC"],
             stops=[("BR1", "The bridge: drive carefully", -45.0), ("Lumber Camp", "")],
             note="East and north round the Ring Road and over the River Bridge to the Lumber Camp."),
        dict(start="BC-east", path=["BC", "S", "SE", "E", "PY", "W", "SW", "FA"],
             stops=[("Farm", "")], rain=["E", "W"],
             note="The tanker across the Forest Track from the east and down Farm Lane."),
        dict(start="BC-yard", path=["BC", "S", "SE", "E", "PY", "W", "MV"],
             stops=[("PY", "Pipe Yard: the Pass Road is next"), ("Mountain Village", "")],
             note="Logs on both narrow roads: the Forest Track and the Pass Road."),
        dict(start="BC-west", path=["BC", "S", "SE", "E", "N", "W", "MV"],
             stops=[("E", "Oil Field junction passed"), ("N", "Bridge junction passed"), ("Mountain Village", "")],
             rain=["E", "N", "W"],
             note="Round three quarters of the Ring Road and up the Pass Road, rain on the way."),
    ],
    "snow": [
        dict(start="FA-lane", path=["FA", "SW", "W", "MV"], stops=[("Mountain Village", "")],
             note="From the Farm up Farm Lane, round the Ring Road and up the Pass Road to the Mountain Village."),
        dict(start="LC-west", path=["LC", "BR2", "BR1", "N", "E", "SE"],
             stops=[("E", "Oil Field junction: the pump is near"), ("Petrol Pump", "")],
             note="Wood packs over the bridge and east round the Ring Road to the Petrol Pump."),
        dict(start="LC-yard", path=["LC", "BR2", "BR1", "N", "W", "PY"], stops=[("Pipe Yard", "")],
             note="Over the bridge and along the Forest Track from the west to the Pipe Yard."),
        dict(start="PY-east", path=["PY", "E", "N", "BR1", "BR2", "LC"],
             stops=[("N", "The bridge is next"), ("Lumber Camp", "")],
             note="The oil tanker from the Pipe Yard to the Lumber Camp over the River Bridge."),
        dict(start="LC-east", path=["LC", "BR2", "BR1", "N", "W", "SW", "S", "SE"],
             stops=[("SW", "Farm Lane junction passed"), ("Petrol Pump", "")],
             note="South over the bridge and west and south round the Ring Road to the Petrol Pump."),
        dict(start="FA-lane", path=["FA", "SW", "W", "PY", "E", "N", "BR1", "BR2", "LC"],
             stops=[("PY", "Pipe Yard passed: the long way on"), ("Lumber Camp", "")],
             note="The long way with the pipes: Farm Lane, the whole Forest Track, the bridge."),
        dict(start="LC-west", path=["LC", "BR2", "BR1", "N", "W", "MV"],
             stops=[("BR1", "Across the bridge"), ("Mountain Village", "")],
             note="Over the River Bridge southwards, west round the Ring Road and up the Pass Road."),
        dict(start="MV-north", path=["MV", "W", "PY", "E", "OF"], stops=[("Oil Field", "")],
             note="The tanker down the Pass Road and across the Forest Track to the Oil Field."),
        dict(start="LC-yard", path=["LC", "BR2", "BR1", "N", "E", "PY", "W", "MV"],
             stops=[("PY", "Pipe Yard: the Pass Road is next"), ("Mountain Village", "")],
             note="Logs from the Lumber Camp along both narrow roads to the Mountain Village."),
        dict(start="OF-north", path=["OF", "E", "PY", "W", "N", "BR1", "BR2", "LC"],
             stops=[("W", "Forest Track done: north to the bridge"), ("BR1", "The bridge: slow down", -45.0),
                    ("Lumber Camp", "")],
             note="Logs from the Oil Field across the Forest Track, round to the bridge and the Lumber Camp."),
    ],
    "dessert": [
        dict(start="OF-south", path=["OF", "E", "SE", "S", "SW", "FA"], stops=[("Farm", "")],
             note="From the Oil Field south round the Ring Road to the Farm, wide roads only."),
        dict(start="FA-lane", path=["FA", "SW", "S", "BC"],
             stops=[("S", "Valley Road junction: turn south"), ("Base Camp", "")],
             note="Wood packs from the Farm round the south of the Ring Road down to the Base Camp."),
        dict(start="BC-yard", path=["BC", "S", "SE", "E", "PY"], stops=[("Pipe Yard", "")],
             note="From the Base Camp east round the Ring Road and back west along the narrow Forest Track "
                  "to the Pipe Yard (the trailer stands where Jungle 3's does: the two modes share the "
                  "cutscene that shows it)."),
        dict(start="OF-south", path=["OF", "E", "PY", "W", "MV"],
             stops=[("PY", "Pipe Yard passed: on to the Mountain Village"), ("Mountain Village", "")],
             note="The oil tanker from the Oil Field across the Forest Track and up the Pass Road."),
        dict(start="MV-north", path=["MV", "W", "SW", "S", "SE"],
             stops=[("S", "Valley Road junction passed"), ("Petrol Pump", "")],
             note="The oil tanker down the Pass Road and round the south of the Ring Road to the Petrol Pump."),
        dict(start="PY-west", path=["PY", "W", "SW", "S", "SE", "E", "OF"],
             stops=[("S", "Halfway: keep to the Ring Road"), ("Oil Field", "")],
             note="Pipes from the Pipe Yard the long way round the Ring Road to the Oil Field."),
        dict(start="PY-west", path=["PY", "W", "N", "BR1", "BR2", "LC"],
             stops=[("BR1", "The bridge: drive carefully", -45.0), ("Lumber Camp", "")],
             note="Pipes from the Pipe Yard west along the Forest Track, north round the Ring Road and "
                  "over the River Bridge."),
        dict(start="FA-lane", path=["FA", "SW", "S", "SE", "E", "OF"], stops=[("Oil Field", "")],
             note="The tanker from the Farm round the south and east of the Ring Road to the Oil Field."),
        dict(start="LC-east", path=["LC", "BR2", "BR1", "N", "W", "PY", "E", "OF"],
             stops=[("PY", "Pipe Yard: half the Forest Track done"), ("Oil Field", "")],
             note="Logs from the Lumber Camp over the bridge and the whole Forest Track to the Oil Field."),
        dict(start="MV-north", path=["MV", "W", "N", "E", "OF"],
             stops=[("W", "Pass Road done: north round the ring"), ("N", "Bridge junction passed: on east"),
                    ("Oil Field", "")],
             note="Logs down the Pass Road and round the north of the Ring Road to the Oil Field."),
    ],
}


# --- assembling a level --------------------------------------------------------------------

def r1(v):
    return round(v + 0.0, 1) if abs(v) >= 0.05 else 0.0


def xyz(p, y=0.0):
    return [r1(p[0]), r1(y), r1(p[1])]


def yaw_of(line, cum, s, ahead=4.0):
    a, _ = at(line, cum, max(0.0, s - ahead))
    b, _ = at(line, cum, min(cum[-1], s + ahead))
    return r1(heading(sub(b, a)))


def build_level(net, mode, index, plan, setups):
    st = setups[plan["start"]]
    cp = coupling(st["trailer"], st["yaw"], st["side"], st["lead"])
    staging = cp["staging"]
    h = direction(cp["trailerYaw"])
    path = plan["path"]
    if path[0] != st["gate"]:
        raise ValueError("%s %d: the path starts at %s, the start lot's gate is %s" % (mode, index + 1, path[0],
                                                                                      st["gate"]))
    route = Route(net)
    # Straight out along the trailer's axis first, then across the lot to the gate.
    legs = list(zip(path, path[1:]))
    if st.get("onRoad"):
        # The trailer stands on the road itself, facing the way out: straight on along it.
        road, way = road_between(*legs[0])
        route.road(road, staging, NODES[legs[0][1]], way)
        legs = legs[1:]
    else:
        first = add(staging, mul(h, 14.0))
        route.lot(staging, first, *st.get("exit", []), NODES[path[0]])
    final_name = plan["stops"][-1][0]
    gate, inside = ENDS.get(final_name, (final_name, []))
    for k, (a, b) in enumerate(legs):
        road, way = road_between(a, b)
        route.road(road, NODES[a], NODES[b], way)
    if final_name == "Petrol Pump":
        inside = pump_pull_in(net, route)
    if gate != path[-1]:
        raise ValueError("%s %d: the path ends at %s, %s is reached from %s" % (mode, index + 1, path[-1],
                                                                              final_name, gate))
    if inside:
        route.lot(route.pieces[-1][1][-1] if final_name == "Petrol Pump" else NODES[gate], *inside)
    line = route.build(pin_front=12.0, pin_back=12.0 if inside else 0.0)
    cum = cumulative(line)

    # Stops along the towing line, in order.
    stops = []
    s_prev = 0.0
    for k, stop in enumerate(plan["stops"]):
        name, notice = stop[0], stop[1]
        last = k == len(plan["stops"]) - 1
        if last:
            s = cum[-1]
        else:
            target = NODES[name]
            s, d = project(line, cum, target, s_prev + 1.0)
            if d > 25:
                raise ValueError("%s %d: stop %s is %.0f m off the route" % (mode, index + 1, name, d))
            # Stand the volume clear of the junction's corner, on the straight after it.
            s = min(cum[-1] - 30, s + (stop[2] if len(stop) > 2 else 22.0))
        stops.append((s, name, notice))
        s_prev = s

    points = []
    poses = [{"position": xyz(cp["trailer"]), "yaw": r1(cp["trailerYaw"])}]
    points.append({"position": xyz(cp["truck"]), "yaw": r1(cp["truckYaw"]), "reachedBy": "start", "poses": poses,
                   "note": "start in the %s; pose 0 is the trailer's parking pose" % st["place"]})
    coupling_via = cp["line"]
    points.append({"position": xyz(staging), "yaw": r1(cp["trailerYaw"]), "reachedBy": "coupling",
                   "marker": xyz(cp["trailer"]), "via": [[r1(p[0]), r1(p[1])] for p in coupling_via],
                   "note": "staging spot 22 m in front of the trailer; reverse straight back onto it"})
    s_from = 0.0
    for s, name, notice in stops:
        seg = samples(net, cut(line, s_from, s), 8.0)
        p, d = at(line, cum, s)
        where = name if name in ENDS else "by the " + NODE_NAMES.get(name, name)
        points.append({"position": xyz(p), "yaw": yaw_of(line, cum, s), "reachedBy": "trigger", "size": STOP_SIZE,
                       "notifyText": notice, "willPannelCome": bool(notice),
                       "via": [[r1(q[0]), r1(q[1])] for q in seg], "note": where})
        s_from = s
    if index == 0:
        spot = CUTSCENE_SPOTS[stops[-1][1]]
        points.append({"position": xyz(spot), "yaw": points[-1]["yaw"], "reachedBy": "cutscene",
                       "note": "the driving partner's cutscene plays here"})

    # Rings: on the towing line, clear of junction corners, stops, lots and the bridge.
    corner_s = [project(line, cum, c)[0] for c in route.corners]
    stop_s = [s for s, _, _ in stops]

    def ring_ok(s):
        p, _ = at(line, cum, s)
        if any(abs(s - c) < 26 for c in corner_s) or any(abs(s - t) < 16 for t in stop_s):
            return False
        if net.place_at(p, 4.0) or (abs(p[0]) < 12 and 420 < p[1] < 500):
            return False
        return net.off_road(p) <= -1.0

    usable = cum[-1] - 70.0
    count = max(3, int(round(usable / 170.0)))
    rings = []
    for i in range(count):
        want = 45.0 + usable * (i + 0.5) / count
        for off in [0, 8, -8, 16, -16, 24, -24, 32, -32, 40, -40]:
            s = want + off
            if 30 < s < cum[-1] - 25 and ring_ok(s) and (not rings or s - rings[-1][0] >= RING_GAP + 5):
                rings.append((s, at(line, cum, s)[0]))
                break
    ring_out = [{"position": xyz(p), "yaw": yaw_of(line, cum, s), "radius": RING_R} for s, p in rings]

    # Route arrows over the whole driving line: at every junction corner, and between them
    # no further apart than 60 m.
    whole = coupling_via[:-1] + line
    wcum = cumulative(whole)
    offset = wcum[len(coupling_via) - 1]
    forced = sorted(offset + c for c in corner_s)
    marks = [8.0] + forced + [wcum[-1] - 6.0]
    arrows = []
    for a, b in zip(marks, marks[1:]):
        if b - a < 1.0:
            continue
        n = max(1, int(math.ceil((b - a) / 55.0)))
        for k in range(n):
            arrows.append(a + (b - a) * k / n)
    arrows.append(marks[-1])
    arrow_out = []
    for s in arrows:
        p, _ = at(whole, wcum, s)
        turn_ahead = 12.0 if any(abs(s - f) < 0.5 for f in forced) else 3.0
        arrow_out.append({"position": xyz(p), "yaw": yaw_of(whole, wcum, s + turn_ahead)})

    # Weather: rain zones (Jungle) a little past the given junctions, clear of the stops; a
    # toggle too close to the end would change nothing, so there is none.
    weather = []
    s_prev = 0.0
    for node in plan.get("rain", []):
        s, d = project(line, cum, NODES[node], s_prev + 1.0)
        s += 45.0
        while any(abs(s - t) < 12 for t in stop_s) or any(abs(s - c) < 20 for c in corner_s):
            s += 6.0
        if s > cum[-1] - 60:
            raise ValueError("%s %d: the rain toggle after %s is too near the end" % (mode, index + 1, node))
        p, _ = at(line, cum, s)
        width = net.roads[net.road_at(p) or "Ring Road"]["width"]
        weather.append({"position": xyz(p), "yaw": yaw_of(line, cum, s), "size": [width + 16.0, 8.0, 6.0]})
        s_prev = s

    # The river beside the bridge: a truck that leaves the deck is put back (or fails level 7).
    crosses = any(abs(p[0]) < 5 and 435 < p[1] < 485 for p in line)
    river = []
    if crosses:
        for side in (-1, 1):
            river.append({"position": [side * 26.0, -10.0, 460.0], "yaw": 0.0, "size": [40.0, 11.0, 62.0]})
    level = {
        "mode": mode, "level": index + 1, "placeholder": False,
        "notes": plan["note"] + " Written by tools/levels_offroad.py.",
        "points": points, "rings": ring_out, "routeArrows": arrow_out, "weatherZones": weather,
        "spawnVolumes": river if crosses and index != 6 else [],
        "failureVolumes": river if crosses and index == 6 else [],
    }
    info = {"line": line, "whole": whole, "corners": route.corners, "coupling": cp, "stops": stops,
            "setup": st, "plan": plan, "crosses": crosses}
    return level, info


# --- checks --------------------------------------------------------------------------------

def check_level(net, level, info):
    """The layout rules; returns a list of problems (empty when the level is sound)."""
    name = "%s_%02d" % (level["mode"], level["level"])
    bad = []

    def where_ok(p, what):
        q = (p[0], p[-1]) if len(p) == 3 else tuple(p)
        if not net.drivable(q):
            bad.append("%s: %s at (%.1f, %.1f) is %.1f m off the roads and lots" % (name, what, q[0], q[1],
                                                                                 net.off_road(q)))
        if net.on_water(q):
            bad.append("%s: %s at (%.1f, %.1f) is on the water" % (name, what, q[0], q[1]))

    pts = level["points"]
    total = 0.0
    for i, p in enumerate(pts):
        where_ok(p["position"], "point %d" % i)
        if "via" in p:
            via = [tuple(q) for q in p["via"]]
            for k, q in enumerate(via):
                where_ok(q, "point %d via[%d]" % (i, k))
            # Every metre of the leg, from the point before through the via.
            prev = (pts[i - 1]["position"][0], pts[i - 1]["position"][2])
            for k, q in enumerate(via + [(p["position"][0], p["position"][2])]):
                n = max(1, int(math.ceil(math.dist(prev, q))))
                for m in range(1, n):
                    r = add(prev, mul(sub(q, prev), m / n))
                    # (the lots are paved a metre beyond their sides)
                    if not net.drivable(r, -1.0) or net.on_water(r):
                        bad.append("%s: point %d: the leg to via[%d] leaves the ground at (%.1f, %.1f)" % (
                            name, i, k, r[0], r[1]))
                        break
                prev = q
            if math.dist(via[-1], (p["position"][0], p["position"][2])) > 0.15:
                bad.append("%s: point %d: its via does not end at its position" % (name, i))
            total += length(via)
        elif i > 0 and p["reachedBy"] != "cutscene":
            bad.append("%s: point %d has no via" % (name, i))
        if p["reachedBy"] == "trigger" and (p["size"][0] < 14 or p["size"][2] < 14):
            bad.append("%s: point %d: a towing stop needs a 14 x 14 volume" % (name, i))
    if total >= MAX_ROUTE:
        bad.append("%s: route %.0f m, over %.0f m" % (name, total, MAX_ROUTE))

    # Coupling: staging on the trailer's axis 22 m ahead, arrived at heading its way, and
    # 30 m of clear ground in front of it.
    pose = pts[0]["poses"][0]
    t = (pose["position"][0], pose["position"][2])
    h = direction(pose["yaw"])
    stage = (pts[1]["position"][0], pts[1]["position"][2])
    if pts[1]["reachedBy"] != "coupling" or math.dist(stage, add(t, mul(h, STAGING))) > 0.15:
        bad.append("%s: point 1 is not the coupling staging spot 22 m in front of the trailer" % name)
    via1 = pts[1]["via"]
    last_heading = heading(sub(via1[-1], via1[-2]))
    if abs((last_heading - pose["yaw"] + 180) % 360 - 180) > 4:
        bad.append("%s: the truck arrives at the staging spot heading %.0f, the trailer faces %.0f" % (
            name, last_heading, pose["yaw"]))
    side = direction(pose["yaw"] + 90)
    for k in range(0, 31, 3):
        for w in (-TRAILER_WIDTH / 2 - 1.0, 0.0, TRAILER_WIDTH / 2 + 1.0):
            q = add(add(t, mul(h, TRAILER_HALF + k)), mul(side, w))
            if not net.drivable(q) or net.on_water(q):
                bad.append("%s: ground in front of the trailer at (%.1f, %.1f) is not clear" % (name, q[0], q[1]))
    # The truck's approach keeps clear of the standing trailer.
    for q in via1:
        d = sub(q, t)
        along = d[0] * h[0] + d[1] * h[1]
        across = abs(d[0] * side[0] + d[1] * side[1])
        if along < TRAILER_HALF + 1.5 and abs(along) < TRAILER_LEN and across < TRAILER_WIDTH / 2 + 2.5:
            bad.append("%s: the approach passes the trailer at (%.1f, %.1f)" % (name, q[0], q[1]))

    # Rings on the driving line, in order, apart.
    line = info["line"]
    cum = cumulative(line)
    s_prev = -1.0
    prev = None
    for k, r in enumerate(level["rings"]):
        q = (r["position"][0], r["position"][2])
        where_ok(r["position"], "ring %d" % k)
        s, d = project(line, cum, q, max(0.0, s_prev))
        if d > 0.5:
            bad.append("%s: ring %d is %.1f m off the driving line" % (name, k, d))
        if s <= s_prev:
            bad.append("%s: ring %d is out of driving order" % (name, k))
        if prev and math.dist(prev, q) < RING_GAP:
            bad.append("%s: rings %d and %d are %.0f m apart" % (name, k - 1, k, math.dist(prev, q)))
        if r["radius"] < RING_R:
            bad.append("%s: ring %d is too small" % (name, k))
        s_prev, prev = s, q
    # Trigger volumes centred on the driving line.
    for i, p in enumerate(pts[2:], start=2):
        if p["reachedBy"] == "trigger":
            _, d = project(line, cum, (p["position"][0], p["position"][2]))
            if d > 0.5:
                bad.append("%s: point %d is %.1f m off the driving line" % (name, i, d))

    # Arrows: on the line, no gap over 60 m, one at every junction.
    whole = info["whole"]
    wcum = cumulative(whole)
    arrows = [(a["position"][0], a["position"][2]) for a in level["routeArrows"]]
    svals = []
    for k, a in enumerate(arrows):
        where_ok(a, "arrow %d" % k)
        s, d = project(whole, wcum, a, svals[-1] - 0.5 if svals else 0.0)
        if d > 0.5:
            bad.append("%s: arrow %d is %.1f m off the driving line" % (name, k, d))
        svals.append(s)
    for a, b in zip(svals, svals[1:]):
        if b - a > ARROW_MAX + 0.5:
            bad.append("%s: %.0f m between route arrows at %.0f m" % (name, b - a, a))
    for c in info["corners"]:
        if min(math.dist(c, a) for a in arrows) > 3.0:
            bad.append("%s: no route arrow at the junction (%.0f, %.0f)" % (name, c[0], c[1]))

    # Turning radius with the trailer on (the road's own bends aside: those are the level).
    for c in info["corners"]:
        s, _ = project(line, cum, c)
        r, p = min_radius(cut(line, max(0, s - 25), min(cum[-1], s + 25)))
        if r < MIN_TOW_R:
            WARNINGS.append("%s: the corner at (%.0f, %.0f) turns at %.1f m radius" % (name, c[0], c[1], r))

    if level["level"] == 7 and not info["crosses"]:
        bad.append("%s: level 7 must cross the River Bridge" % name)
    if info["crosses"] and level["level"] == 7 and len(level["failureVolumes"]) < 2:
        bad.append("%s: no failure volumes over the river beside the bridge" % name)
    for v in level["failureVolumes"] + level["spawnVolumes"]:
        for dx in (-0.5, 0.5):
            for dz in (-0.5, 0.5):
                q = (v["position"][0] + dx * v["size"][0], v["position"][2] + dz * v["size"][2])
                if abs(q[0]) < 5.5:
                    bad.append("%s: a river volume reaches over the bridge deck" % name)
    return bad


def overlap(a, b, same_way):
    """The share of line a (sampled every 10 m) within 15 m of line b; with same_way only
    where b runs the same way there."""
    pa, pb = resample(a, 10.0), resample(b, 10.0)
    near = 0
    for i, p in enumerate(pa):
        da = norm(sub(pa[min(i + 1, len(pa) - 1)], pa[max(i - 1, 0)]))
        for j, q in enumerate(pb):
            if math.dist(p, q) < 15.0:
                db = norm(sub(pb[min(j + 1, len(pb) - 1)], pb[max(j - 1, 0)]))
                if not same_way or da[0] * db[0] + da[1] * db[1] > 0.0:
                    near += 1
                    break
    return near / len(pa)


def check_modes_differ(all_levels):
    """At each level number the three modes drive different trips: no more than 75% of a
    route on another mode's route the same way, no more than 90% on it either way."""
    bad = []
    modes = list(all_levels)
    for index in range(10):
        for i in range(len(modes)):
            for k in range(len(modes)):
                if i == k:
                    continue
                a = all_levels[modes[i]][index][1]["whole"]
                b = all_levels[modes[k]][index][1]["whole"]
                same, either = overlap(a, b, True), overlap(a, b, False)
                if same > 0.75 or either > 0.9:
                    bad.append("level %d: %.0f%% of %s's route lies on %s's (%.0f%% the same way)" % (
                        index + 1, 100 * either, modes[i], modes[k], 100 * same))
    return bad


# --- writing -------------------------------------------------------------------------------

def dump(value, indent=0):
    """JSON with one point, ring or arrow per line and number lists kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        flat = all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(
            not isinstance(x, (dict, list)) for x in v)) for v in value.values())
        if flat and indent >= 2:
            return "{" + ", ".join("%s: %s" % (json.dumps(k), json.dumps(v)) for k, v in value.items()) + "}"
        items = ["%s  %s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(not isinstance(x, (dict, list)) for x in value):
            return json.dumps(value)
        if all(isinstance(x, list) for x in value):  # a driving line: pairs on one line
            return "[" + ", ".join(json.dumps(x) for x in value) + "]"
        return "[\n" + ",\n".join(pad + "  " + dump(x, indent + 1) for x in value) + "\n" + pad + "]"
    return json.dumps(value)


def doc_table(level, info):
    index = level["level"] - 1
    pts = level["points"]
    st = info["setup"]
    lines = ["### %s %d" % (level["mode"].capitalize(), level["level"]), "",
             "%s Trailer %s. Route %.0f m, %d rings, %d route arrows%s%s." % (
                 info["plan"]["note"], TRAILERS[index], sum(length(p["via"]) for p in pts if "via" in p),
                 len(level["rings"]), len(level["routeArrows"]),
                 ", %d rain zone%s" % (len(level["weatherZones"]), "s" if len(level["weatherZones"]) > 1 else "")
                 if level["weatherZones"] else "",
                 ", failure volumes over the river beside the bridge" if level["failureVolumes"] else
                 (", spawn volumes over the river beside the bridge" if level["spawnVolumes"] else "")),
             "", "| Point | Where | Reached by | Script step as the point becomes active |", "|---|---|---|---|"]
    start_step = ENGINE_START.get(index)
    lines.append("| 0 | %s (%.0f, %.0f); trailer at (%.0f, %.0f) facing %.0f | start | engine start: %s |" % (
        st["place"], pts[0]["position"][0], pts[0]["position"][2], pts[0]["poses"][0]["position"][0],
        pts[0]["poses"][0]["position"][2], pts[0]["poses"][0]["yaw"],
        'objective "%s"' % start_step if start_step else "no objective"))
    for i, p in enumerate(pts[1:], start=1):
        if p["reachedBy"] == "coupling":
            where = "staging spot (%.0f, %.0f), 22 m in front of the trailer" % (p["position"][0], p["position"][2])
            how = "coupling (reverse onto the trailer)"
        elif p["reachedBy"] == "cutscene":
            where = "%s (%.0f, %.0f)" % (info["stops"][-1][1], p["position"][0], p["position"][2])
            how = "end of the cutscene"
        else:
            where = "%s (%.0f, %.0f)" % (p["note"], p["position"][0], p["position"][2])
            how = "trigger 14 x 14" + (', notice "%s"' % p["notifyText"] if p["notifyText"] else "")
        step = SCRIPT[index].get(i, "")
        if i == len(pts) - 1:
            step = (step + "; " if step else "") + (
                "its end completes the level" if p["reachedBy"] == "cutscene" else "reaching it completes the level")
        lines.append("| %d | %s | %s | %s |" % (i, where, how, step or "none"))
    return "\n".join(lines) + "\n"


# --- preview pictures ------------------------------------------------------------------------

def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def preview(net, level, info, path, scale=1.25, focus=None):
    allp = info["whole"]
    if focus:
        x0, x1, z0, z1 = focus[0] - focus[2], focus[0] + focus[2], focus[1] - focus[2], focus[1] + focus[2]
    else:
        x0 = min(p[0] for p in allp) - 60
        x1 = max(p[0] for p in allp) + 60
        z0 = min(p[1] for p in allp) - 60
        z1 = max(p[1] for p in allp) + 60
    w, h = int((x1 - x0) / scale) + 1, int((z1 - z0) / scale) + 1
    img = [bytearray([34, 60, 30] * w) for _ in range(h)]

    def px(x, z):
        return int((x - x0) / scale), int((z1 - z) / scale)

    def dot(x, z, r, c):
        cx, cy = px(x, z)
        rr = int(r / scale) + 1
        for yy in range(max(0, cy - rr), min(h, cy + rr + 1)):
            for xx in range(max(0, cx - rr), min(w, cx + rr + 1)):
                if (xx - cx) ** 2 + (yy - cy) ** 2 <= (r / scale) ** 2:
                    img[yy][3 * xx:3 * xx + 3] = bytes(c)

    def stroke(line, width, c, step=None):
        step = step or max(1.0, width * 0.4)
        for p in resample(line, step) if len(line) > 1 else line:
            dot(p[0], p[1], width / 2, c)

    for wtr in net.water:
        stroke([tuple(p) for p in wtr["points"]], wtr["width"], (40, 80, 170), 6)
    for place in net.data["places"]:
        a = math.radians(place.get("yaw", 0))
        for yy in range(h):
            for xx in range(w):
                pass
        cx, cz = place["position"]
        half = max(place["size"]) * 0.75
        for gx in range(int(cx - half), int(cx + half), 2):
            for gz in range(int(cz - half), int(cz + half), 2):
                if Network.in_rect((gx, gz), place):
                    X, Y = px(gx, gz)
                    if 0 <= X < w and 0 <= Y < h:
                        for yy in range(Y, min(h, Y + 2)):
                            for xx in range(X, min(w, X + 2)):
                                img[yy][3 * xx:3 * xx + 3] = bytes((110, 100, 80))
    for road in net.data["roads"]:
        pts = [tuple(p) for p in road["points"]] + ([tuple(road["points"][0])] if road.get("closed") else [])
        stroke(pts, road["width"], (150, 150, 150) if not road.get("bridge") else (170, 120, 60), 3)
    for v in level["failureVolumes"] + level["spawnVolumes"]:
        col = (200, 40, 40) if v in level["failureVolumes"] else (200, 200, 40)
        cx, cz = v["position"][0], v["position"][2]
        sx, sz = v["size"][0] / 2, v["size"][2] / 2
        stroke([(cx - sx, cz - sz), (cx + sx, cz - sz), (cx + sx, cz + sz), (cx - sx, cz + sz), (cx - sx, cz - sz)],
               1.5, col)
    stroke(info["whole"], 1.5, (230, 40, 40), 1.0)
    for z in level["weatherZones"]:
        dot(z["position"][0], z["position"][2], 7, (80, 200, 255))
    for r in level["rings"]:
        dot(r["position"][0], r["position"][2], 4, (60, 120, 255))
    for a in level["routeArrows"]:
        d = direction(a["yaw"])
        p = (a["position"][0], a["position"][2])
        stroke([p, add(p, mul(d, 6))], 1.5, (255, 255, 255), 0.8)
    pose = level["points"][0]["poses"][0]
    t = (pose["position"][0], pose["position"][2])
    hh = direction(pose["yaw"])
    stroke([sub(t, mul(hh, TRAILER_HALF)), add(t, mul(hh, TRAILER_HALF))], TRAILER_WIDTH, (255, 160, 0), 0.8)
    for i, p in enumerate(level["points"]):
        dot(p["position"][0], p["position"][2], 3.5 if i else 4.5, (255, 0, 255) if i else (255, 255, 0))
    write_png(path, w, h, img)


# --- main ----------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="check only, write nothing")
    ap.add_argument("--preview", metavar="DIR", help="draw every level into DIR")
    ap.add_argument("--only", help="only levels whose file name starts with this")
    ap.add_argument("--focus", help="X,Z,R: previews of the square of half-size R round (X, Z), finer")
    args = ap.parse_args()
    with open(os.path.join(LEVEL_DIR, "roads_offroad.json")) as f:
        net = Network(json.load(f))
    setups = start_setups(net)
    built = {}
    problems = []
    for mode, plans in LEVELS.items():
        built[mode] = []
        for index, plan in enumerate(plans):
            name = "%s_%02d" % (mode, index + 1)
            level, info = build_level(net, mode, index, plan, setups)
            built[mode].append((level, info))
            if args.only and not name.startswith(args.only):
                continue
            problems += check_level(net, level, info)
    problems += check_modes_differ(built)
    for mode, levels in built.items():
        for level, info in levels:
            name = "%s_%02d" % (mode, level["level"])
            if args.only and not name.startswith(args.only):
                continue
            route = sum(length(p["via"]) for p in level["points"] if "via" in p)
            print("%-11s %5.0f m  %2d points  %2d rings  %3d arrows  %s" % (
                name, route, len(level["points"]), len(level["rings"]), len(level["routeArrows"]),
                " -> ".join(info["plan"]["path"])))
            if args.preview:
                os.makedirs(args.preview, exist_ok=True)
                focus = [float(v) for v in args.focus.split(",")] if args.focus else None
                preview(net, level, info, os.path.join(args.preview, name + ".png"),
                        scale=focus[2] / 300.0 if focus else 1.25, focus=focus)
    for w in WARNINGS:
        print("warning", w)
    for p in problems:
        print("PROBLEM", p)
    if problems:
        return 1
    if args.check:
        return 0
    for mode, levels in built.items():
        for level, info in levels:
            with open(os.path.join(LEVEL_DIR, "%s_%02d.json" % (mode, level["level"])), "w") as f:
                f.write(dump(level) + "\n")
    os.makedirs(os.path.dirname(DOC), exist_ok=True)
    with open(DOC, "w") as f:
        f.write(DOC_HEAD)
        for mode, levels in built.items():
            f.write("\n## %s\n\n" % mode.capitalize())
            for level, info in levels:
                f.write(doc_table(level, info) + "\n")
    return 0


DOC_HEAD = """# Off-road career levels

Jungle, Snow and Dessert share one off-road country (assets/levels/career/roads_offroad.json):
the Valley Road from the Base Camp to the Ring Road, the narrow Forest Track across the ring
through the Pipe Yard, the Bridge Approach, River Bridge and Lumber Road to the Lumber Camp,
the Oil Field Road, the narrow winding Pass Road to the Mountain Village, Farm Lane to the
Farm, and the Petrol Pump beside the Ring Road. The level files are written by
`tools/levels_offroad.py`; change the routes there and run it again (it checks every level
before writing, `--preview DIR` draws them).

Every level starts the same way: the truck stands in a lot with the level's trailer parked
beside it; the truck drives round to the staging spot 22 m in front of the trailer, facing
the way the trailer faces, and reverses straight onto it (point 1, reached by coupling).
The stops after that are trigger volumes 14 x 14 m on the driving line. Rings stand on the
driving line clear of junctions; respawns go to the last ring passed. Route arrows stand at
every junction and at most 60 m apart. The "script step" of a point runs as soon as the
point before it is reached (the objective of point 2 shows right after coupling); the last
point ends the level.

The three modes drive different trips: every Jungle level sets out from the Base Camp
northwards, most Snow levels start or end at the Lumber Camp across the River Bridge, and
most Dessert trips start or end at the Oil Field. Difficulty rises within a mode by road
first (wide roads, then the narrow Forest Track and the winding Pass Road, the bridge) and
length second (about 0.9 km up to 2.4 km). Jungle has rain zones on some levels: each zone
toggles the rain, the first on, the next off (the weather zones switch nothing in Snow and
Dessert, so those have none). Where a route crosses the River Bridge, volumes over the river
on both sides of the deck catch a truck that leaves it: spawn volumes put it back at the
last ring passed, and on level 7 ("Drive Carefully across the Bridge") failure volumes end
the level.

Check a level's picture with `build/bin/haulage --map career:jungle:3 --screenshot FILE`
and play it with `build/bin/haulage --headless --play career:jungle:3`.
"""

if __name__ == "__main__":
    sys.exit(main())
