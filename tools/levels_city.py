#!/usr/bin/env python3
"""Writes the City career levels, assets/levels/career/city_01.json .. city_10.json, on the
City's streets (roads_city.json: a 600 m grid of 16 m streets at -300, -150, 0, 150, 300 and
the lots between them).

Each level is a list of points, each with the driving line ("via") that leads to it from the
point before. Trucks keep to the right-hand lane, 4 m off a street's centre line; a turn at a
crossing is three via points: 12 m before the lanes meet, where they meet, 12 m after. Rings
sit on straight stretches of the line, route arrows stand at every turn and every 40-60 m
between. A coupling point is the staging spot 22 m ahead of the trailer's centre on its axis:
the truck arrives there facing the way the trailer faces and backs straight onto it.

Run it after changing a layout, then look at every level with
`haulage --map career:city:N --screenshot FILE`."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "levels", "career")

LANE = 4.0        # the right-hand lane's centre, off the street's centre line
TURN_LEAD = 12.0  # via points before and after a crossing's middle
STAGING = 22.0    # coupling: the staging spot ahead of the trailer's centre
ALONE = [10, 4, 10]  # trigger volume of a truck driving alone
TOWING = [14, 4, 14]  # ... and of a truck towing a trailer
STAND, STAND_Y = [4, 3, 4], 2.7  # a crane's stand: over its cab's roof, round its turret

N, S, E, W = (0.0, 1.0), (0.0, -1.0), (1.0, 0.0), (-1.0, 0.0)


def right(d):
    # Yaw +90 turns forward (+Z) to +X: the right of north is east.
    return (d[1], -d[0])


def yaw_of(d):
    return round(math.degrees(math.atan2(d[0], d[1])), 1) % 360.0


def fwd(yaw):
    a = math.radians(yaw)
    return (round(math.sin(a), 9), round(math.cos(a), 9))


def add(p, d, k=1.0):
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def r1(v):
    return round(v + 0.0, 1)


def r2(v):
    return round(v + 0.0, 2)


def turn(cx, cz, din, dout, lead=TURN_LEAD):
    """A turn at the crossing (cx, cz) from heading din to dout, in the right-hand lanes. A
    right turn swings wide (its middle half a lane out, its ends further off): a towed
    trailer cuts inside the truck's line, towards the block's corner."""
    wide = din[0] * dout[1] - din[1] * dout[0] < 0
    k = LANE * 0.5 if wide else LANE
    m = add(add((cx, cz), right(din), k), right(dout), k)
    if wide:
        lead = max(lead, 16.0)
    return [add(m, din, -lead), m, add(m, dout, lead)]


def corner(mx, mz, din, dout, lead=TURN_LEAD):
    """A turn whose lines meet at (mx, mz) (in a lot, or off the lanes)."""
    m = (mx, mz)
    return [add(m, din, -lead), m, add(m, dout, lead)]


def arc(start, din, dout, radius, steps=4):
    """A quarter turn of `radius` from `start` heading din to heading dout (sampled)."""
    cross = din[0] * dout[1] - din[1] * dout[0]
    side = 1.0 if cross < 0 else -1.0  # +1 turns right: the centre lies on the right
    c = add(start, right(din), radius * side)
    end = add(c, right(dout), -radius * side)
    a0 = math.atan2(start[0] - c[0], start[1] - c[1])
    a1 = math.atan2(end[0] - c[0], end[1] - c[1])
    da = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
    return [(c[0] + radius * math.sin(a0 + da * k / steps), c[1] + radius * math.cos(a0 + da * k / steps))
            for k in range(1, steps + 1)]


def hook(trailer, yaw, side, radius=10.0, run_in=20.0):
    """The truck's approach to a trailer's staging spot: along a line square to the trailer's
    axis, a quarter turn onto the axis 16 m ahead of its centre, then straight to the staging
    spot. side +1 comes from the trailer's right, -1 from its left."""
    f = fwd(yaw)
    r = right(f)
    end = add(trailer, f, STAGING - 6.0)
    start = add(add(end, f, -radius), r, radius * side)
    din = (-r[0] * side, -r[1] * side)
    before = add(start, din, -run_in)
    pts = [before, start] + arc(start, din, f, radius)
    return pts + [add(trailer, f, STAGING)]


def staging(trailer, yaw):
    return add(trailer, fwd(yaw), STAGING)


class Level:
    def __init__(self, number, notes):
        self.number = number
        self.notes = notes
        self.points = []
        self.ring_count = 0
        self.ring_legs = None
        self.weather = []

    def start(self, x, z, yaw, poses, note):
        self.points.append({"position": [r1(x), 0, r1(z)], "yaw": yaw, "reachedBy": "start",
                            "poses": [{"position": [r1(p[0]), 0, r1(p[1])], "yaw": p[2]} for p in poses],
                            "note": note})

    def point(self, reach, via, note, size=None, notify="", yaw=None, y=0.0, extra=None, at=None, load=None):
        """A point reached by `reach` at the end of the driving line `via` (or at `at`, an
        (x, y, z) of its own, for the crane's hook targets)."""
        via = [tuple(v) for v in via]
        end = via[-1] if at is None else (at[0], at[2])
        if at is not None:
            y = at[1]
        if yaw is None:
            prev = via[-2] if len(via) > 1 else tuple(self.points[-1]["position"][0::2])
            yaw = yaw_of((end[0] - prev[0], end[1] - prev[1])) if end != prev else 0.0
        rnd = r2 if reach in ("crane", "forklift") else r1  # the machines' points are placed finely
        if at is not None and reach == "forklift":
            via = via + [(at[0], at[2])]  # the forklift drives on into the load or the slot
        p = {"position": [rnd(end[0]), rnd(y), rnd(end[1])], "yaw": rnd(yaw), "reachedBy": reach}
        if reach == "trigger":
            p["size"] = size or ALONE
            p["notifyText"] = notify
            p["willPannelCome"] = bool(notify)
        elif size is not None:
            p["size"] = [r2(v) for v in size]
        if load:
            p["load"] = load
        p["via"] = [[r1(v[0]), r1(v[1])] for v in via]
        p["note"] = note
        if extra:
            p.update(extra)
        self.points.append(p)
        return p

    # --- the driving line, rings and arrows ------------------------------------------------
    def legs(self):
        out = []
        for i in range(1, len(self.points)):
            prev = tuple(self.points[i - 1]["position"][0::2])
            out.append([prev] + [tuple(v) for v in self.points[i]["via"]])
        return out

    def rings_and_arrows(self):
        legs = self.legs()
        # Arrows: at every turn (a via corner of 30 degrees or more), then every 50 m between.
        arrows = []
        for li, leg in enumerate(legs):
            if self.points[li + 1]["reachedBy"] in ("crane", "forklift", "tanker"):
                continue  # no driving on these legs
            pts = dedupe(leg)
            if len(pts) < 2:
                continue
            marks = []  # arc lengths of turns
            s = 0.0
            cum = [0.0]
            for k in range(1, len(pts)):
                s += dist(pts[k - 1], pts[k])
                cum.append(s)
            turns = {}  # arc length -> the way out of the turn
            for k in range(1, len(pts) - 1):
                a = heading(pts[k - 1], pts[k])
                b = heading(pts[k], pts[k + 1])
                if abs(angle_diff(a, b)) >= 30.0:
                    marks.append(cum[k])
                    turns[cum[k]] = (pts[k], (pts[k + 1][0] - pts[k][0], pts[k + 1][1] - pts[k][1]))
            total = cum[-1]
            placed = []
            for m in marks:
                if all(abs(m - q) > 15.0 for q in placed):
                    placed.append(m)
            # Between: no gap above 55 m along the leg.
            anchors = sorted(set([0.0] + placed + [total]))
            fill = []
            for a0, a1 in zip(anchors, anchors[1:]):
                gap = a1 - a0
                n = int(math.ceil(gap / 60.0))
                for j in range(1, n):
                    fill.append(a0 + gap * j / n)
            for s_at in sorted(placed + fill):
                if s_at < 8.0 or s_at > total - 8.0:
                    continue
                p, d = turns[s_at] if s_at in turns else at_length(pts, cum, s_at)
                arrows.append({"position": [r1(p[0]), 0, r1(p[1])], "yaw": yaw_of(d)})
        # Rings: on straight stretches of the towing legs, at least 20 m of straight line before
        # them and 12 m after, 12 m clear of a crossing's middle, spread evenly.
        cands = []
        total_s = 0.0
        for li, leg in enumerate(legs):
            if self.ring_legs is not None and li + 1 not in self.ring_legs:
                continue
            pts = dedupe(leg)
            for k in range(1, len(pts)):
                a, b = pts[k - 1], pts[k]
                seg = dist(a, b)
                if seg < 34.0:
                    continue
                d = ((b[0] - a[0]) / seg, (b[1] - a[1]) / seg)
                t = 20.0
                while t <= seg - 12.0:
                    p = add(a, d, t)
                    clear = all(dist(p, (q["position"][0], q["position"][2])) >= 22.0 for q in self.points)
                    if clear and not near_crossing(p, 14.0):
                        cands.append((li, total_s + t, p, d))
                    t += 5.0
                total_s += seg
        rings = []
        if self.ring_count and cands:
            span = cands[-1][1] - cands[0][1]
            want = [cands[0][1] + span * (i + 0.5) / self.ring_count for i in range(self.ring_count)]
            last = -1e9
            for w in want:
                best = min(cands, key=lambda c: abs(c[1] - w))
                if best[1] - last >= 25.0:
                    rings.append(best)
                    last = best[1]
        return ([{"position": [r1(c[2][0]), 0, r1(c[2][1])], "yaw": yaw_of(c[3]), "radius": 6} for c in rings],
                arrows)

    def write(self):
        rings, arrows = self.rings_and_arrows()
        data = {"mode": "city", "level": self.number, "placeholder": False, "notes": self.notes,
                "points": self.points, "rings": rings, "routeArrows": arrows,
                "weatherZones": self.weather, "spawnVolumes": [], "failureVolumes": []}
        path = os.path.join(OUT, "city_%02d.json" % self.number)
        with open(path, "w") as f:
            f.write(dump(data))
        length = sum(sum(dist(a, b) for a, b in zip(leg, leg[1:])) for leg in self.legs())
        print("city_%02d.json: %d points, %d rings, %d arrows, %.0f m" %
              (self.number, len(self.points), len(rings), len(arrows), length))


def dump(data):
    """JSON laid out for reading: one line per pose, ring, arrow and volume, a point's fields one
    a line, number lists kept on one line."""
    def inline(v):
        return json.dumps(v, separators=(", ", ": "))

    def small(v):
        return not isinstance(v, (dict, list)) or (isinstance(v, list) and all(
            not isinstance(e, (dict, list)) or (isinstance(e, list) and all(not isinstance(q, (dict, list))
                                                                          for q in e)) for e in v))

    def block(v, ind):
        pad = "  " * ind
        if isinstance(v, dict):
            if all(small(e) for e in v.values()) and len(inline(v)) <= 100:
                return inline(v)
            items = ['%s  %s: %s' % (pad, json.dumps(k), block(e, ind + 1)) for k, e in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list) and v and not small(v):
            items = [pad + "  " + block(e, ind + 1) for e in v]
            return "[\n" + ",\n".join(items) + "\n" + pad + "]"
        return inline(v)

    return block(data, 0) + "\n"


def dedupe(pts):
    out = []
    for p in pts:
        if not out or dist(out[-1], p) > 0.05:
            out.append(p)
    return out


def dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def angle_diff(a, b):
    return (b - a + 180.0) % 360.0 - 180.0


def at_length(pts, cum, s):
    for k in range(1, len(pts)):
        if cum[k] >= s:
            t = (s - cum[k - 1]) / max(cum[k] - cum[k - 1], 1e-6)
            a, b = pts[k - 1], pts[k]
            seg = dist(a, b)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), ((b[0] - a[0]) / seg, (b[1] - a[1]) / seg)
    a, b = pts[-2], pts[-1]
    seg = dist(a, b)
    return b, ((b[0] - a[0]) / seg, (b[1] - a[1]) / seg)


# --- the working machines ------------------------------------------------------------------
# The mobile crane as packages/vehicle/VehicleTemplates.h builds it: the turret turns about
# an axis 1.2 m behind the carrier's origin; the boom's pivot stands 3 m up, 0.2 m ahead of
# that axis; the boom is 10 m long and leans 55 - p degrees above level at a neck pitch p
# (1 its highest, 40 its lowest); the hook (a trigger of radius 0.45) hangs 1.2 m under the
# tip, square to the boom. The crane turns and pitches at 12 degrees a second.
CRANE_TURRET_Z = -1.2
CRANE_PIVOT_H = 3.0
CRANE_PIVOT_AHEAD = 0.2
CRANE_TILT = 55.0
CRANE_BOOM = 10.0
CRANE_HOOK_BELOW = 1.2
CRANE_HOOK_R = 0.45
CRANE_START_PITCH = 20.0   # the template's boom
CRANE_TOP_PITCH = 1.0      # City 9 raises it to the top when the crane comes
# The car transporter (scenes/career/CareerTrailers.cpp): its upper deck's slots stand
# 3.43 m up, the cars' slots 3.2 m ahead, level and 3.25 m behind its centre, the prison
# cages' 2.4 m ahead and behind; a slot's set-down volume reaches 2.85 m to each side.
DECK_SLOT_H = 3.43
CAR_SLOTS = [3.2, 0.0, -3.25]
CAGE_SLOTS = [2.4, -2.4]
SLOT_REACH = 2.85
CAR_H = 1.3     # a waiting car's trigger box, from its origin up
CAGE_H = 2.0
# The forklift: its front axle 0.7 m ahead of its origin; what it carries reaches 2.7 m
# ahead (a car across the forks) and 3.2 m (a cage).
FORK_AXLE = 0.7


def crane_reach(pitch):
    """The hook's distance out from the turret's axis and its height, at a neck pitch."""
    e = math.radians(CRANE_TILT - pitch)
    return (CRANE_PIVOT_AHEAD + CRANE_BOOM * math.cos(e) + CRANE_HOOK_BELOW * math.sin(e),
            CRANE_PIVOT_H + CRANE_BOOM * math.sin(e) - CRANE_HOOK_BELOW * math.cos(e))


def crane_axis(stand, yaw):
    return add(stand, fwd(yaw), CRANE_TURRET_Z)


def crane_hook(stand, yaw, turret, pitch):
    """Where the hook hangs for a crane frozen at `stand` facing `yaw`, its body turned by
    `turret` degrees (negative: left) and its neck at `pitch`: (x, height, z)."""
    r, h = crane_reach(pitch)
    p = add(crane_axis(stand, yaw), fwd(yaw + turret), r)
    return (p[0], h, p[1])


def crane_pitch_at(height):
    """The neck pitch at which the hook hangs at `height` (the boom lowering from the top)."""
    lo, hi = CRANE_TOP_PITCH, 40.0
    for _ in range(60):
        mid = (lo + hi) * 0.5
        if crane_reach(mid)[1] > height:
            lo = mid
        else:
            hi = mid
    return (lo + hi) * 0.5


def crane_stand_for(load, yaw, turret, pitch):
    """The stand from which a crane facing `yaw`, turned by `turret`, reaches `load` (x, z)
    with its hook at `pitch`."""
    r, _ = crane_reach(pitch)
    axis = add(load, fwd(yaw + turret), -r)
    return add(axis, fwd(yaw), -CRANE_TURRET_Z)


class CraneWork:
    """The hook's targets of one crane, in the order its level works them. Each target is a
    volume the hook must enter: turned over a place (entered at the turn's end), lowered
    onto a load (entered just under the load's top, after the hook has touched it), lifted
    (a slab above), lowered to a height. The pitch after each move is kept."""

    def __init__(self, pitch):
        self.pitch = pitch
        self.stand = None
        self.yaw = 0.0
        self.turret = 0.0

    def at_stand(self, stand, yaw):
        self.stand, self.yaw, self.turret = stand, yaw, 0.0

    def turn(self, turret):
        """The hook turned to `turret` at the kept pitch: a thin volume across its way,
        entered as the body reaches the angle."""
        left = turret < self.turret
        x, h, z = crane_hook(self.stand, self.yaw, turret, self.pitch)
        heading = self.yaw + turret
        side = right(fwd(heading))  # the box's local x: across the boom
        w = 0.4
        k = (w * 0.5 + CRANE_HOOK_R - 0.05) * (-1.0 if left else 1.0)
        c = add((x, z), side, k)
        self.turret = turret
        return (c[0], h - 2.0, c[1]), [w, 4.0, 4.0], heading

    def lower_onto(self, top):
        """Lowered onto a load whose top stands at `top`: the hook touches it first, then
        enters the volume 0.25 m lower. The hook stops there."""
        stop = top - 0.25
        self.pitch = crane_pitch_at(stop + CRANE_HOOK_R)
        x, h, z = crane_hook(self.stand, self.yaw, self.turret, self.pitch)
        heading = self.yaw + self.turret
        return (x, stop - 1.2, z), [2.2, 1.2, 3.0], heading

    def lower_to(self, height):
        """Lowered until the hook hangs at `height`."""
        return self.lower_onto(height - CRANE_HOOK_R + 0.25)

    def lift_to(self, height):
        """Lifted until the hook hangs at `height`: a slab above, wide enough for its way."""
        self.pitch = crane_pitch_at(height)
        x, h, z = crane_hook(self.stand, self.yaw, self.turret, self.pitch)
        heading = self.yaw + self.turret
        return (x, height + CRANE_HOOK_R, z), [4.0, 2.0, 5.0], heading


def slot_at(trailer, tyaw, along, height=DECK_SLOT_H):
    p = add(trailer, fwd(tyaw), along)
    return (p[0], height, p[1])


GRID = [-300.0, -150.0, 0.0, 150.0, 300.0]


def near_crossing(p, margin):
    for x in GRID:
        for z in GRID:
            if abs(p[0] - x) < margin and abs(p[1] - z) < margin:
                return True
    return False


# --- the levels ----------------------------------------------------------------------------

def city1():
    L = Level(1, "The tutorial: the gas, steering right, the gear into the assisted reverse onto the oil "
                 "tanker in the Truck Depot; then along Dock Street and Market Avenue to the police "
                 "station, whose gates a cutscene opens, and through the gate to its Inspection Point.")
    trailer, tyaw = (-215.0, -215.0), 90.0
    L.start(-250, -280, 0.0, [(trailer[0], trailer[1], tyaw)],
            "start in the Truck Depot facing north; pose 0: the oil tanker, facing east")
    t0 = (-250.0, -255.0)
    bend = arc((-250.0, -246.0), N, E, 14.0)
    t1 = (-222.0, -232.0)
    stg = staging(trailer, tyaw)
    # Past the second trigger the line swings up onto the tanker's axis (the tutorial puts the
    # truck at the staging spot there, the line says where that is).
    swing = [(-214.0, -232.0)] + arc((-214.0, -232.0), E, N, 8.5) + arc((-205.5, -223.5), N, E, 8.5)
    L.point("coupling", [t0, (-250.0, -246.0)] + bend + [t1] + swing + [stg],
            "the staging spot ahead of the tanker; the tutorial's second trigger puts the truck here "
            "and the gear backs it onto the tanker",
            yaw=tyaw,
            extra={"tutorialTriggers": [
                {"position": [t0[0], 0, t0[1]], "yaw": 0.0, "size": [12, 4, 10]},
                {"position": [t1[0], 0, t1[1]], "yaw": 90.0, "size": [10, 4, 12]}]})
    L.point("trigger",
            [corner(-146, -215, E, N)[0]] + corner(-146, -215, E, N)[1:] +
            corner(-146, -154, N, E) + turn(150, -150, E, N) + [(154.0, 40.0)],
            "Market Avenue, short of the police gate: the gate cutscene starts here",
            size=TOWING, notify="Police Check Ahead")
    L.point("trigger",
            [(151.0, 50.0), (149.0, 58.0), (151.0, 66.0), (158.0, 72.0), (168.0, 75.0), (200.0, 75.0),
             (235.0, 75.0)],
            "the Inspection Point inside the police station, through the opened gate",
            size=TOWING, notify="Inspection Done")
    L.ring_count = 4
    L.ring_legs = [2]
    return L


def city2():
    L = Level(2, "Storm. The empty oil tanker from the Warehouse to the Filling Station, where it fills "
                 "at the pumps; then north along Central Avenue and west on Park Street to the Harbour "
                 "Docks, where the truck uncouples it and parks.")
    trailer, tyaw = (-230.0, -75.0), 90.0
    fill = (86.0, -178.0, 0.0)
    L.start(-224, -112, 0.0, [(trailer[0], trailer[1], tyaw), fill],
            "start in the Warehouse yard facing north; pose 0: the oil tanker facing east; pose 1: the "
            "tanker filling pose beside the pumps, facing north")
    L.point("coupling", hook(trailer, tyaw, 1, run_in=15.0)[1:], "the staging spot ahead of the tanker",
            yaw=tyaw)
    L.point("trigger",
            corner(-154, -75, E, S) + turn(-150, -150, S, E) + turn(60, -150, E, S)[0:2] +
            [(56.0, -166.0), (56.0, -178.0)],
            "the Filling Station, west of the pumps: the filling step puts the rig at pose 1",
            size=TOWING, notify="Filling Station")
    L.point("tanker", [(fill[0], fill[1])], "the tanker fills at the pumps (pose 1)", yaw=0.0)
    L.point("trigger",
            [(86.0, -166.0)] + corner(86, -146, N, W)[1:] + turn(0, -150, W, N) + turn(0, 150, N, W) +
            turn(-200, 150, W, N)[0:2] + [(-196.0, 170.0), (-196.0, 195.0)],
            "the Harbour Docks: the uncouple prompt stops the truck here", size=TOWING,
            notify="Oil Delivered")
    L.point("trigger", [(-196.0, 215.0), (-196.0, 240.0)], "the truck parks ahead, the tanker left behind",
            notify="Parked")
    L.ring_count = 6
    L.ring_legs = [2, 4]
    return L


def city3():
    L = Level(3, "The full oil tanker from the Oil Refinery's filling bay along North Street and down "
                 "Market Avenue to the Petrol Station; two cutscenes on the way, the truck uncouples "
                 "the tanker at the pumps and parks.")
    trailer, tyaw = (-75.0, 215.0), 0.0
    L.start(-130, 221, 90.0, [(trailer[0], trailer[1], tyaw)],
            "start in the Oil Refinery facing east; pose 0: the oil tanker at the filling bay facing north")
    L.point("coupling", hook(trailer, tyaw, -1, run_in=20.0)[1:], "the staging spot ahead of the tanker",
            yaw=tyaw)
    L.point("trigger", corner(-75, 296, N, E) + [(40.0, 296.0)],
            "North Street, out of the refinery: the delivery objective and traffic come here",
            size=TOWING, notify="Head For The Petrol Station")
    L.point("trigger", turn(150, 300, E, S) + [(146.0, 90.0)],
            "Market Avenue beside the police station: the second cutscene stops the truck here",
            size=TOWING)
    L.point("trigger",
            turn(150, -150, S, E)[0:2] + [(158.0, -154.0)] + corner(200, -154, E, S) +
            [(200.0, -180.0)] + arc((200.0, -180.0), S, E, 15.0) + [(225.0, -195.0)],
            "the Petrol Station's pumps: the uncouple prompt stops the truck here", size=TOWING,
            notify="Oil Tanker Delivered")
    L.point("trigger", [(237.0, -195.0), (248.0, -195.0)], "the truck parks ahead, the tanker left behind",
            notify="Parked")
    L.ring_count = 6
    L.ring_legs = [2, 3, 4]
    return L


def city4():
    L = Level(4, "The forklift loads three cars from the Car Dealer's yard onto the car transporter's "
                 "upper deck; the truck then couples the transporter and takes the cars along Dock Street "
                 "to Market Square.")
    transporter, tyaw = (-105.0, -225.0), 0.0
    lift = (-55.0, -185.0, 180.0)
    stg = staging(transporter, tyaw)
    L.start(stg[0], stg[1], tyaw, [lift, (transporter[0], transporter[1], tyaw)],
            "start in the Car Dealer's yard at the staging spot ahead of the transporter (the truck waits "
            "hidden while the forklift works); pose 0: the forklift's start; pose 1: the car transporter "
            "facing north, its lower deck full, its upper deck's slots empty")
    # The cars wait in a row facing east; the forklift comes down onto each from the north,
    # carries it across its forks, turns west along its slot's line and sets it down from the
    # transporter's east side, then loops back round by the north.
    cars = [(-55.0, -205.0), (-70.0, -205.0), (-85.0, -205.0)]
    face = transporter[0] + SLOT_REACH  # the set-down volumes' east face
    top, back = -192.0, -95.0  # the loop's north and west legs
    for k, car in enumerate(cars):
        slot = slot_at(transporter, tyaw, CAR_SLOTS[k])
        if k == 0:
            approach = [(car[0], -190.0), (car[0], car[1] + 2.0)]
        else:
            approach = [(back, slot_at(transporter, tyaw, CAR_SLOTS[k - 1])[2] + 5.0), (back, top + 4.0),
                        (back + 4.0, top), (car[0] - 4.0, top), (car[0], top - 4.0), (car[0], car[1] + 2.0)]
        L.point("forklift", approach, ["the forklift picks up the first car", "the second car",
                                       "the third car"][k], yaw=90.0, size=[4, 3, 6], load="car",
                at=(car[0], 0.0, car[1]))
        L.point("forklift", [(car[0], slot[2] + 4.0), (car[0] - 4.0, slot[2])],
                "set down on slot %d of the upper deck, from the east side" % k, yaw=270.0, size=[3, 3, 3],
                at=(face - 1.0, 0.0, slot[2]))
    L.point("trigger", [(-92.0, -224.0), (-80.0, -215.0), (-45.0, -190.0), (-45.0, -178.0)],
            "the forklift drives back towards the yard's gate", notify="Cars Loaded")
    L.point("trigger", [(-42.0, -172.0), (-35.0, -166.0)], "the forklift's bay by the gate: the truck takes over")
    L.point("coupling", [stg],
            "the truck again, where it waited: it backs onto the transporter", yaw=tyaw)
    L.point("trigger",
            corner(-105, -154, N, E) + turn(0, -150, E, N) + turn(0, 150, N, E) +
            turn(75, 150, E, N)[0:2] + [(79.0, 170.0), (79.0, 200.0)],
            "Market Square: the cars delivered", size=TOWING, notify="Cars Delivered")
    L.ring_count = 5
    L.ring_legs = [10]
    return L


def city5():
    L = Level(5, "Storm. The cars ride on the transporter from the start; the truck couples it at the "
                 "Construction Site and takes it round by East Avenue and North Street to the Harbour "
                 "Docks, uncouples it at the unloading point and parks.")
    trailer, tyaw = (200.0, -100.0), 0.0
    L.start(256, -94, 270.0, [(trailer[0], trailer[1], tyaw)],
            "start in the Construction Site facing west; pose 0: the car transporter facing north")
    L.point("coupling", hook(trailer, tyaw, 1, run_in=20.0)[1:], "the staging spot ahead of the transporter",
            yaw=tyaw)
    L.point("trigger",
            corner(200, -4, N, E) + turn(300, 0, E, N) + turn(300, 300, N, W) + turn(-150, 300, W, S) +
            turn(-150, 150, S, W)[0:2] + [(-170.0, 154.0)] + corner(-200, 154, W, N)[1:] +
            [(-200.0, 200.0)],
            "the Harbour Docks' unloading point: the uncouple prompt stops the truck here", size=TOWING,
            notify="Unloading Point")
    L.point("trigger", [(-200.0, 220.0), (-200.0, 245.0)], "the truck parks ahead", notify="Parked")
    L.ring_count = 8
    L.ring_legs = [2]
    return L


def crane_stand(L, via, note, notify=""):
    """A stand the crane drives onto: a volume at the height of its turret only, so that the
    crane is frozen (and put on the stand) when its body is nearly there, not its front."""
    return L.point("trigger", via, note, size=STAND, y=STAND_Y, notify=notify)


def crane_target(L, work, move, note, *args):
    pos, size, heading = getattr(work, move)(*args)
    return L.point("crane", [], note, size=size, yaw=heading, at=pos)


def city6():
    L = Level(6, "The crane unloads the car transporter at the Harbour Docks: it drives to its stand south "
                 "of the transporter, turns its boom over the front car, lowers the hook onto it, lifts it, "
                 "drives round to the quay and drops it there; the same for the rear car from its other "
                 "stand; then it parks.")
    transporter, tyaw = (-205.0, 200.0), 90.0
    crane = (-236.0, 190.0, 90.0)
    L.start(-180, 172, 0.0, [crane, (transporter[0], transporter[1], tyaw)],
            "the truck's place, hidden at once; pose 0: the crane's start; pose 1: the car transporter "
            "facing east, loaded")
    front = slot_at(transporter, tyaw, CAR_SLOTS[0])
    rear = slot_at(transporter, tyaw, CAR_SLOTS[2])
    car_top = DECK_SLOT_H + CAR_H
    # The pitch at which the hook rests on a car's roof decides where the stands are: south
    # of the transporter, the car straight to the crane's left (facing east) or right (west).
    contact = crane_pitch_at(car_top - 0.25 + CRANE_HOOK_R)
    a = crane_stand_for((front[0], front[2]), 90.0, -90.0, contact)
    c = crane_stand_for((rear[0], rear[2]), -90.0, 90.0, contact)
    b, d = (-215.0, 240.0), (-222.0, 244.0)  # the quay stands, facing south
    park = (-222.0, 214.0)
    work = CraneWork(CRANE_START_PITCH)

    crane_stand(L, [(a[0] - 10.0, a[1]), a], "the crane's stand south of the transporter, facing east",
                notify="Crane Ready")
    work.at_stand(a, 90.0)
    crane_target(L, work, "turn", "the boom turned left over the front car", -90.0)
    crane_target(L, work, "lower_onto", "the hook lowered onto the front car's roof", car_top)
    crane_target(L, work, "lift_to", "the car lifted clear", 6.8)
    crane_stand(L, [(a[0] + 8.0, a[1])] + arc((a[0] + 8.0, a[1]), E, N, 10.0) + [(a[0] + 18.0, 240.0)] +
                arc((a[0] + 18.0, 240.0), N, W, 10.0) + [(b[0] + 8.0, 250.0)] + arc((b[0] + 8.0, 250.0), W, S, 8.0) +
                [b], "the crane's stand on the quay, facing south", notify="Quay")
    work.at_stand(b, 180.0)
    crane_target(L, work, "turn", "the boom turned left over the quay: the car is dropped there", -90.0)
    crane_stand(L, [(b[0], 223.0)] + arc((b[0], 223.0), S, E, 8.0) + [(-185.0, 215.0)] +
                arc((-185.0, 215.0), E, S, 8.0) + [(-177.0, c[1] + 8.0)] + arc((-177.0, c[1] + 8.0), S, W, 8.0) +
                [c], "back to the transporter: the stand south of its rear car, facing west")
    work.at_stand(c, -90.0)
    crane_target(L, work, "turn", "the boom turned right over the rear car", 90.0)
    crane_target(L, work, "lower_onto", "the hook lowered onto the rear car's roof", car_top)
    crane_target(L, work, "lift_to", "the car lifted clear", 6.8)
    west = d[0] - 18.0  # a U-turn of radius 9 onto the stand's line
    crane_stand(L, [(west + 10.0, c[1])] + arc((west + 10.0, c[1]), W, N, 10.0) + [(west, 250.0)] +
                arc((west, 250.0), N, E, 9.0) + arc((west + 9.0, 259.0), E, S, 9.0) + [d],
                "the second stand on the quay, facing south")
    work.at_stand(d, 180.0)
    crane_target(L, work, "turn", "the boom turned left over the quay: the second car is dropped there", -90.0)
    L.point("trigger", [(d[0], d[1] - 10.0), park], "the crane parks", notify="Cars Unloaded")
    return L


def city7():
    L = Level(7, "The trailer from the Truck Depot across the city: Main Street, Market Avenue, Park "
                 "Street and Central Avenue to the Oil Refinery, a stop at the Car Dealer's gate on "
                 "the way.")
    trailer, tyaw = (-260.0, -250.0), 90.0
    L.start(-254, -205, 180.0, [(trailer[0], trailer[1], tyaw)],
            "start in the Truck Depot facing south; pose 0: the trailer facing east")
    L.point("coupling", hook(trailer, tyaw, -1, run_in=20.0)[1:], "the staging spot ahead of the trailer",
            yaw=tyaw)
    L.point("trigger",
            corner(-196, -250, E, N) + corner(-196, -154, N, E)[1:] +
            [(-120.0, -154.0)],
            "Dock Street by the Car Dealer", size=TOWING, notify="Keep Going")
    L.point("trigger",
            turn(0, -150, E, N) + turn(0, 0, N, E) + turn(150, 0, E, N) + [(154.0, 100.0)],
            "Market Avenue by the police station", size=TOWING)
    L.point("trigger",
            turn(150, 150, N, W) + turn(0, 150, W, N)[0:2] + [(4.0, 166.0)] + corner(4, 250, N, W)[1:] +
            [(-40.0, 250.0)],
            "the Oil Refinery's yard: the trailer delivered", size=TOWING, notify="Delivered")
    L.ring_count = 8
    L.ring_legs = [2, 3, 4]
    return L


def city8():
    L = Level(8, "Storm, and the truck nearly out of fuel: first to the Filling Station, where the truck "
                 "stops at the pumps and its panel fills it; then round the island and out, to couple "
                 "the trailer at the Construction Site and take it by Main Street, East Avenue and "
                 "North Street to Market Square.")
    trailer, tyaw = (180.0, -110.0), 0.0
    L.start(-75, -190, 0.0, [(trailer[0], trailer[1], tyaw)],
            "start in the Car Dealer's yard facing north; pose 0: the trailer in the Construction Site, "
            "facing north")
    L.point("trigger", corner(-75, -154, N, E) + [(-20.0, -154.0)],
            "Dock Street: low on fuel, the filling station ahead", notify="Low Fuel! Go To Filling Station")
    L.point("trigger", turn(50, -150, E, S) + [(54.0, -182.0)],
            "the Filling Station's pumps, west of the island: the truck stops and its panel opens",
            notify="Filling Station")
    L.point("tanker", [(54.0, -182.0)], "the filling-station panel: done fills the truck", yaw=180.0)
    L.point("coupling",
            [(54.0, -196.0)] + arc((54.0, -196.0), S, E, 9.0) + [(88.0, -205.0)] +
            arc((88.0, -205.0), E, N, 9.0) + [(97.0, -166.0)] + corner(97, -154, N, E)[1:] +
            corner(240, -154, E, N) + corner(240, -104, N, W)[1:] + hook(trailer, tyaw, 1, run_in=18.0),
            "round the pumps and out; the staging spot ahead of the trailer", yaw=tyaw)
    L.point("trigger", corner(180, -4, N, E) + turn(300, 0, E, N) + [(304.0, 60.0)],
            "East Avenue, past the police station", size=TOWING)
    L.point("trigger", turn(300, 300, N, W) + corner(71, 304, W, S) + [(71.0, 250.0)],
            "Market Square: the trailer delivered", size=TOWING, notify="Delivered")
    L.ring_count = 9
    L.ring_legs = [5, 6]
    return L


def city9():
    L = Level(9, "The prison transfer: the truck couples the transporter at the Construction Site and drives "
                 "into the police station, whose gates stand open; the forklift loads two prison cages onto "
                 "the transporter's upper deck; the truck takes them to the Prison Yard and uncouples; the "
                 "crane lifts both cages off onto the yard by the cells.")
    trailer, tyaw = (200.0, -110.0), 0.0
    # Inside the police station the truck stops heading east on its south side, the
    # transporter behind it; the forklift brings the cages down from the north.
    stop = (229.0, 30.0)
    truck_x = stop[0] - 2.0 - 3.45  # the cab's front on the stop's volume
    bed = (truck_x - 6.0, stop[1])   # the transporter's centre behind it
    slots = [slot_at(bed, 90.0, CAGE_SLOTS[k]) for k in range(2)]
    face = bed[1] + SLOT_REACH  # the set-down volumes' north face
    cages = [(slots[0][0], 52.0), (slots[1][0], 60.0)]
    lift = (slots[0][0], 80.0, 180.0)
    # In the Prison Yard the crane works from two stands south of the transporter (facing
    # east, a cage straight to its left) and drops the cages by the cells to the north-east.
    yard, yyaw = (265.0, 210.0), 90.0
    cage_top = DECK_SLOT_H + CAGE_H
    contact = crane_pitch_at(cage_top - 0.25 + CRANE_HOOK_R)
    e = crane_stand_for((slot_at(yard, yyaw, CAGE_SLOTS[0])[0], yard[1]), 90.0, -90.0, contact)
    g = crane_stand_for((slot_at(yard, yyaw, CAGE_SLOTS[1])[0], yard[1]), 90.0, -90.0, contact)
    f = (e[0] + 14.0, 235.0)
    h = (f[0], 222.0)
    crane = (240.0, 180.0, 0.0)
    L.start(256, -104, 270.0, [(trailer[0], trailer[1], tyaw), lift, crane, (yard[0], yard[1], yyaw)],
            "start in the Construction Site facing west; pose 0: the transporter facing north; pose 1: "
            "the forklift in the police station; pose 2: the crane in the Prison Yard; pose 3: the "
            "transporter's place for the crane")
    L.point("coupling", hook(trailer, tyaw, 1, run_in=20.0)[1:], "the staging spot ahead of the transporter",
            yaw=tyaw)
    L.point("trigger",
            corner(200, 4, N, W) + turn(150, 0, W, N)[1:2] + [(154.0, 40.0), (150.0, 55.0), (150.0, 62.0),
                                                                (158.0, 72.0), (168.0, 75.0), (180.0, 75.0)] +
            arc((180.0, 75.0), E, S, 12.0) + [(192.0, 42.0)] + arc((192.0, 42.0), S, E, 12.0) + [stop],
            "inside the police station, through the open gate: the truck stops on the yard's south side "
            "and the forklift takes over", size=[10, 4, 4], notify="Police Station")
    L.point("forklift", [(cages[0][0], 75.0), (cages[0][0], cages[0][1] + 4.0)], "the forklift picks up the first "
            "cage", yaw=180.0, size=[4, 3, 5], load="cage", at=(cages[0][0], 0.0, cages[0][1]))
    L.point("forklift", [(slots[0][0], 45.0)], "sets it on the transporter's front cage slot, from the north",
            yaw=180.0, size=[3, 3, 3], at=(slots[0][0], 0.0, face - 1.0))
    L.point("forklift", [(213.5, 40.0), (205.0, 44.0), (204.0, 55.0), (206.0, 68.0), (212.0, 71.0),
                         (cages[1][0], 67.0), (cages[1][0], cages[1][1] + 4.0)],
            "round by the west for the second cage", yaw=180.0, size=[4, 3, 5], load="cage",
            at=(cages[1][0], 0.0, cages[1][1]))
    L.point("forklift", [(slots[1][0], 45.0)], "sets it on the rear cage slot", yaw=180.0, size=[3, 3, 3],
            at=(slots[1][0], 0.0, face - 1.0))
    L.point("trigger", [(221.0, 40.0), (230.0, 44.0), (240.0, 46.0)], "the forklift parks: the truck takes over",
            notify="Cages Loaded")
    L.point("trigger",
            [(truck_x + 16.0, stop[1])] + arc((truck_x + 16.0, stop[1]), E, N, 14.0) + [(254.0 + (truck_x - 223.55), 95.0)] +
            arc((254.0 + (truck_x - 223.55), 95.0), N, W, 12.0) + [(207.0, 107.0)] + arc((207.0, 107.0), W, S, 12.0) +
            [(195.0, 87.0)] + arc((195.0, 87.0), S, W, 12.0) + [(168.0, 75.0), (154.0, 75.0)] +
            arc((154.0, 75.0), W, N, 8.0) + [(148.0, 95.0), (153.0, 105.0), (154.0, 118.0)] +
            turn(150, 150, N, E) + corner(204, 146, E, N)[1:] + [(204.0, 170.0), (204.0, 200.0)],
            "round the yard and out through the gate to the Prison Yard: the uncouple prompt stops the truck "
            "here", size=TOWING, notify="Prison Yard")
    L.point("trigger", [(204.0, 225.0), (204.0, 250.0)], "the truck parks ahead; the crane takes over")
    crane_stand(L, [(crane[0], e[1] - 10.0)] + arc((crane[0], e[1] - 10.0), N, E, 10.0) + [e],
                "the crane's stand south of the transporter's front cage, facing east", notify="Crane Ready")
    work = CraneWork(CRANE_TOP_PITCH)
    work.at_stand(e, 90.0)
    crane_target(L, work, "turn", "the boom turned left over the front cage", -90.0)
    crane_target(L, work, "lower_onto", "the hook lowered onto the cage", cage_top)
    crane_target(L, work, "lift_to", "the cage lifted clear", 8.5)
    crane_stand(L, [(e[0] + 6.0, e[1])] + arc((e[0] + 6.0, e[1]), E, N, 8.0) + [f],
                "the crane's stand by the cells, facing north", notify="Cells")
    work.at_stand(f, 0.0)
    crane_target(L, work, "turn", "the boom turned left over the cells", -60.0)
    crane_target(L, work, "lower_to", "lowered by the cells: the cage is dropped there", 6.4)
    crane_stand(L, [(f[0], f[1] + 10.0)] + arc((f[0], f[1] + 10.0), N, W, 8.0) + [(248.0, f[1] + 18.0)] +
                arc((248.0, f[1] + 18.0), W, S, 8.0) + [(240.0, g[1] + 10.0)] + arc((240.0, g[1] + 10.0), S, E, 10.0) +
                [g], "back to the transporter: the stand south of its rear cage")
    work.at_stand(g, 90.0)
    crane_target(L, work, "turn", "the boom turned left over the rear cage", -90.0)
    crane_target(L, work, "lower_onto", "the hook lowered onto the cage", cage_top)
    crane_target(L, work, "lift_to", "the cage lifted clear", 8.5)
    crane_stand(L, [(h[0] - 8.0, g[1])] + arc((h[0] - 8.0, g[1]), E, N, 8.0) + [h],
                "the second stand by the cells, facing north")
    work.at_stand(h, 0.0)
    crane_target(L, work, "turn", "the boom turned left over the cells", -60.0)
    crane_target(L, work, "lower_to", "lowered by the cells: the second cage is dropped there", 6.4)
    L.point("trigger", [(h[0], h[1] + 10.0), (h[0], 268.0)], "the crane parks", notify="Prisoners Delivered")
    L.ring_count = 4
    L.ring_legs = [2]
    return L


def city10():
    L = Level(10, "The long haul: the oil tanker from the Harbour Docks round the whole city, by West "
                  "Avenue, South Street, East Avenue, Main Street and Central Avenue to the Petrol "
                  "Station, with stops on the way.")
    trailer, tyaw = (-250.0, 220.0), 180.0
    L.start(-190, 214, 270.0, [(trailer[0], trailer[1], tyaw)],
            "start in the Harbour Docks facing west; pose 0: the oil tanker facing south")
    L.point("coupling", hook(trailer, tyaw, -1, run_in=20.0)[1:], "the staging spot ahead of the tanker",
            yaw=tyaw)
    L.point("trigger",
            [(-250.0, 185.0)] + corner(-250, 154, S, W)[1:] + turn(-300, 150, W, S) + [(-304.0, -60.0)],
            "West Avenue by the Warehouse", size=TOWING, notify="Keep Going")
    L.point("trigger",
            turn(-300, -300, S, E) + [(100.0, -304.0)],
            "South Street below the Filling Station", size=TOWING)
    L.point("trigger",
            turn(300, -300, E, N) + turn(300, 0, N, W) + [(100.0, 4.0)],
            "Main Street by Central Park", size=TOWING)
    L.point("trigger",
            turn(0, 0, W, S) + turn(0, -150, S, E) + [(188.0, -154.0)] + corner(200, -154, E, S)[1:] + [(200.0, -180.0)] +
            arc((200.0, -180.0), S, E, 15.0) + [(225.0, -195.0)],
            "the Petrol Station: the tanker delivered", size=TOWING, notify="Delivered")
    L.ring_count = 12
    L.ring_legs = [2, 3, 4, 5]
    return L


# What the City script does when each point becomes the active one (level number, point).
SCRIPT = {
    (1, 1): "the tanker to its parking pose; controls off; the tutorial's gas hint",
    (1, 3): "the gate cutscene (gates open), traffic 0, objective \"Go To Inspection Point For Oil Tanker Inspection!\"",
    (2, 1): "the tanker to its parking pose; the opening cutscene",
    (2, 2): "traffic 1",
    (2, 3): "the tanker filling: the rig to pose 1, frozen, the tanker fills (about 67 s)",
    (2, 5): "uncouple prompt",
    (3, 1): "the tanker to its parking pose",
    (3, 2): "traffic 2; objective \"Deliver Oil Tanker To Petrol Station\"",
    (3, 3): "cutscene 1",
    (3, 4): "truck frozen; cutscene 2",
    (3, 5): "uncouple prompt",
    (4, 1): "truck hidden; notice \"Load Cars On Transport Truck\"; the forklift at pose 0",
    (4, 2): "lift buttons",
    (4, 3): "slot 1 shown",
    (4, 5): "slot 2 shown",
    (4, 9): "control back to the truck, shown again where it waited",
    (5, 1): "cars loaded on the transporter; traffic 4",
    (5, 2): "objective \"Take Loaded Cars Truck to Unloading Point\"",
    (5, 3): "uncouple prompt",
    (6, 1): "the transporter to pose 1, its cars loaded; truck hidden; the crane at pose 0",
    (6, 2): "crane frozen facing east; its buttons: left and right (hint left); camera 20, 8.5; guide line",
    (6, 3): "boom: down only; guide line",
    (6, 4): "boom: up only; guide line",
    (6, 5): "the crane driven on (buttons hidden, the body swings straight)",
    (6, 6): "frozen facing south; left and right; guide line",
    (6, 7): "the drop button",
    (6, 8): "frozen facing west; left and right (hint right); the transporter's middle car solid again",
    (6, 9): "boom: down only; guide line",
    (6, 10): "boom: up only; guide line",
    (6, 11): "the crane driven on",
    (6, 12): "frozen facing south; left and right; guide line",
    (6, 13): "the drop button",
    (7, 1): "the trailer to pose 0",
    (8, 1): "the trailer to pose 0; fuel 10; traffic 7",
    (8, 3): "truck frozen; the filling-station panel",
    (9, 1): "the transporter to pose 0; the police station dressed, its gates open; traffic 8",
    (9, 3): "truck frozen; the forklift at pose 1; the cages shown",
    (9, 4): "lift buttons",
    (9, 8): "forklift frozen; control back to the truck; the camera set for the transporter",
    (9, 9): "uncouple prompt",
    (9, 10): "truck frozen; the crane at pose 2, its boom at the top; the transporter to pose 3",
    (9, 11): "crane frozen facing east; the cages tagged for the crane; left and right; camera 24, 10; guide line",
    (9, 12): "boom: down only; guide line",
    (9, 13): "boom: up only; guide line",
    (9, 14): "the crane driven on",
    (9, 15): "frozen facing north, its body straight; left and right; guide line",
    (9, 16): "boom: down only; guide line",
    (9, 17): "the drop button; the crane may drive on",
    (9, 18): "frozen facing east; left and right; guide line",
    (9, 19): "boom: down only; guide line",
    (9, 20): "boom: up only; guide line",
    (9, 21): "the crane driven on",
    (9, 22): "frozen facing north, its body straight; left and right; guide line",
    (9, 23): "boom: down only; guide line",
    (9, 24): "the drop button; the crane may drive on",
    (10, 1): "the tanker to pose 0",
}

# Trailer, weather and the engine-start objective of each level.
INFO = {
    1: ("trailer 7 (oil tanker)", "clear", "\"Press Gas Paddle To Move Truck!!\""),
    2: ("trailer 7 (oil tanker)", "storm", "the coupling point shown; \"Go To Filling Station for Oil Filling\""),
    3: ("trailer 7 (oil tanker)", "clear", "\"Drive Toward Filling Point\""),
    4: ("trailer 4 (car transporter)", "clear", "none"),
    5: ("trailer 4 (car transporter)", "storm", "none"),
    6: ("trailer 4 (car transporter)", "clear", "none"),
    7: ("trailer 10", "clear", "none"),
    8: ("trailer 10", "storm", "none"),
    9: ("trailer 4 (car transporter)", "clear", "none"),
    10: ("trailer 7 (oil tanker)", "clear", "none"),
}

EXTRA = {
    1: ["The tutorial rides on point 1 (`tutorialTriggers`): the truck drives north into trigger 0 "
        "(\"Turn Right...\", the arrows appear), steers right into trigger 1, which puts it at point 1's "
        "marker, the staging spot ahead of the tanker, and shows the gear; the gear starts the assisted "
        "reverse onto the tanker. The last leg swings wide into the police gate at (168, 75)."],
    2: ["The filling pose (pose 1) stands east of the pump island facing north, so the rig leaves the "
        "station forwards onto Dock Street. A reverse trigger, where the scene places one, belongs at "
        "point 1's marker (the staging spot)."],
    4: ["The script never moves the transporter in this level: the scene stands it at pose 1, its lower "
        "deck's cars shown and its upper deck's slots empty (slots 1 and 2 shown as the forklift comes "
        "to them). The cars wait at the forklift's pick-up points (`load`). The truck waits hidden at the "
        "staging spot ahead of it while the forklift loads the cars (points 1 to 6 are its pick-ups and "
        "set-downs, 7 and 8 its drive back), then backs onto it."],
    5: ["The script never moves the transporter in this level: the scene stands it at pose 0."],
    6: ["The crane's stands are driven into (their volumes sit over the cab, round the turret, so that "
        "the crane stops on them); the points marked \"the crane's hook\" are the hook's targets, worked "
        "with the crane's held buttons while it stands frozen: a thin volume across the hook's way where a "
        "turn ends, a volume just under a car's roof (the hook touches the car first and picks it up), a "
        "slab above for the lift. The tool places them from the crane's geometry."],
    8: ["The filling station is the first stop, without the trailer: the truck runs round the pump "
        "island and out, then fetches the trailer."],
    9: ["The cages wait at the forklift's pick-up points (`load`), hidden until the forklift comes; the "
        "forklift sets them on the transporter's upper deck from its north side. The crane's stands and "
        "the hook's targets are as in City 6; the crane starts with its boom at the top."],
}

REACHED = {
    "start": "the truck's start",
    "trigger": "driving into its volume",
    "coupling": "coupling the trailer (backing onto it)",
    "tanker": "the filling done",
    "crane": "the crane's hook",
    "forklift": "the forklift's pick-up or set-down",
}


def docs(levels):
    out = ["# City levels", "",
           "Written by `tools/levels_city.py` with the level files `assets/levels/career/city_NN.json`.",
           "Trucks keep to the right-hand lane; a turn at a crossing is three via points (before, middle,",
           "after); a coupling point is the staging spot 22 m ahead of the trailer's centre, the truck",
           "facing the way the trailer does. \"Script\" is what happens when the point becomes the active",
           "one, so the step listed at point n runs on reaching point n - 1.", ""]
    for L in levels:
        rings, arrows = L.rings_and_arrows()
        length = sum(sum(dist(a, b) for a, b in zip(leg, leg[1:])) for leg in L.legs())
        out += ["## City %d" % L.number, "", L.notes, "",
                "%s, %s; engine start: %s." % INFO[L.number],
                "%d points, %d rings, %d route arrows, about %.0f m." % (len(L.points), len(rings), len(arrows),
                                                                        length), ""] + \
            [line + "\n" for line in EXTRA.get(L.number, [])] + [
                "| Point | Where | Reached by | Script |", "|---|---|---|---|"]
        for i, p in enumerate(L.points):
            x, z = p["position"][0], p["position"][2]
            out.append("| %d | (%.0f, %.0f) %s | %s | %s |" % (i, x, z, p["note"], REACHED[p["reachedBy"]],
                                                             SCRIPT.get((L.number, i), "")))
        out.append("")
    path = os.path.join(HERE, "..", "docs", "career-levels-city.md")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(out))


LEVELS = [city1, city2, city3, city4, city5, city6, city7, city8, city9, city10]

if __name__ == "__main__":
    built = [make() for make in LEVELS]
    for level in built:
        level.write()
    docs(built)
