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

    def point(self, reach, via, note, size=None, notify="", yaw=None, y=0.0, extra=None):
        via = [tuple(v) for v in via]
        end = via[-1]
        if yaw is None:
            prev = via[-2] if len(via) > 1 else tuple(self.points[-1]["position"][0::2])
            yaw = yaw_of((end[0] - prev[0], end[1] - prev[1])) if end != prev else 0.0
        p = {"position": [r1(end[0]), r1(y), r1(end[1])], "yaw": yaw, "reachedBy": reach}
        if reach == "trigger":
            p["size"] = size or ALONE
            p["notifyText"] = notify
            p["willPannelCome"] = bool(notify)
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
    L = Level(4, "The forklift loads three cars from the Car Dealer's yard onto the car transporter; the "
                 "truck then couples the transporter and takes the cars along Dock Street to Market "
                 "Square. The forklift's pick-ups and set-downs come with the forklift.")
    transporter, tyaw = (-105.0, -225.0), 0.0
    lift = (-45.0, -175.0, 180.0)
    stg = staging(transporter, tyaw)
    L.start(stg[0], stg[1], tyaw, [lift, (transporter[0], transporter[1], tyaw)],
            "start in the Car Dealer's yard at the staging spot ahead of the transporter (the truck waits "
            "hidden while the forklift works); pose 0: the forklift's start; pose 1: the car transporter "
            "facing north")
    cars = [(-45.0, -215.0), (-45.0, -230.0), (-45.0, -245.0)]
    slots = [(-105.0, -219.0), (-105.0, -225.0), (-105.0, -231.0)]
    L.point("forklift", [(-45.0, -195.0), cars[0]], "the forklift picks up the first car", yaw=180.0)
    L.point("forklift", [(-75.0, -215.0), (-93.0, slots[0][1]), slots[0]], "set down on slot 0", y=2.0)
    L.point("forklift", [(-75.0, -225.0), cars[1]], "the second car", yaw=90.0)
    L.point("forklift", [(-75.0, -225.0), (-93.0, slots[1][1]), slots[1]], "set down on slot 1", y=2.0)
    L.point("forklift", [(-75.0, -235.0), cars[2]], "the third car", yaw=90.0)
    L.point("forklift", [(-75.0, -235.0), (-93.0, slots[2][1]), slots[2]], "set down on slot 2", y=2.0)
    L.point("trigger", [(-75.0, -200.0), (-45.0, -185.0), (-45.0, -178.0)],
            "the forklift parks where it started", notify="Cars Loaded")
    L.point("trigger", [(-45.0, -170.0), (-60.0, -166.0)], "the forklift's bay by the gate")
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


def city6():
    L = Level(6, "The crane unloads the transporter's cars onto the Harbour Docks' quay: it drives to "
                 "its first stand, turns its boom over the transporter, lowers, lifts a car, drives to "
                 "the quay, drops it, and again for the second car, then parks. The crane's boom points "
                 "come with the crane; its stands are driven into.")
    crane = (-250.0, 180.0, 0.0)
    transporter = (-200.0, 215.0, 0.0)
    L.start(-270, 175, 0.0, [crane, transporter],
            "the truck's place, hidden at once; pose 0: the crane's start; pose 1: the loaded transporter")
    L.point("trigger", [(-250.0, 195.0), (-222.0, 215.0)], "the crane's first stand beside the transporter",
            notify="Crane Ready")
    L.point("crane", [(-222.0, 215.0), (-205.0, 218.0)], "the boom turns over the front car", y=9.0, yaw=90.0)
    L.point("crane", [(-205.0, 218.0)], "the boom lowers onto the car", y=3.0, yaw=90.0)
    L.point("crane", [(-205.0, 218.0)], "the boom lifts the car", y=9.0, yaw=90.0)
    L.point("trigger", [(-222.0, 235.0), (-222.0, 255.0)], "the crane's stand on the quay", notify="Quay")
    L.point("crane", [(-222.0, 255.0), (-222.0, 272.0)], "the boom over the quay", y=9.0, yaw=0.0)
    L.point("trigger", [(-222.0, 240.0), (-222.0, 225.0)], "after the drop: back to the transporter")
    L.point("crane", [(-222.0, 225.0), (-205.0, 208.0)], "the boom over the rear car", y=9.0, yaw=90.0)
    L.point("crane", [(-205.0, 208.0)], "the boom lowers onto it", y=3.0, yaw=90.0)
    L.point("crane", [(-205.0, 208.0)], "the boom lifts it", y=9.0, yaw=90.0)
    L.point("trigger", [(-230.0, 235.0), (-235.0, 255.0)], "the second stand on the quay")
    L.point("crane", [(-235.0, 255.0), (-235.0, 272.0)], "the boom over the quay", y=9.0, yaw=0.0)
    L.point("trigger", [(-250.0, 240.0), (-260.0, 200.0)], "the crane parks", notify="Cars Unloaded")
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
    L = Level(9, "The prison transfer: the truck couples the transporter at the Construction Site and "
                 "drives to the police station, whose gates stand open; the forklift loads two prison "
                 "cages; the truck takes them to the Prison Yard and uncouples; the crane lifts both "
                 "cages off onto the yard. The forklift and crane points come with them.")
    trailer, tyaw = (200.0, -110.0), 0.0
    lift = (250.0, 40.0, 270.0)
    crane = (260.0, 190.0, 270.0)
    yard = (200.0, 235.0, 0.0)
    L.start(256, -104, 270.0, [(trailer[0], trailer[1], tyaw), lift, crane, yard],
            "start in the Construction Site facing west; pose 0: the transporter facing north; pose 1: "
            "the forklift in the police station; pose 2: the crane in the Prison Yard; pose 3: the "
            "transporter's place for the crane")
    L.point("coupling", hook(trailer, tyaw, 1, run_in=20.0)[1:], "the staging spot ahead of the transporter",
            yaw=tyaw)
    L.point("trigger",
            corner(200, 4, N, W) + turn(150, 0, W, N)[1:2] + [(154.0, 40.0), (150.0, 55.0), (150.0, 62.0),
                                                                (158.0, 72.0), (168.0, 75.0), (200.0, 75.0)],
            "inside the police station, through the open gate: the forklift takes over", size=TOWING,
            notify="Police Station")
    cages = [(240.0, 100.0), (250.0, 100.0)]
    L.point("forklift", [(250.0, 60.0), cages[0]], "the forklift picks up the first cage", yaw=0.0)
    L.point("forklift", [(225.0, 80.0), (204.0, 70.0)], "sets it on the transporter", y=2.0, yaw=270.0)
    L.point("forklift", [(235.0, 85.0), cages[1]], "the second cage", yaw=0.0)
    L.point("forklift", [(225.0, 85.0), (204.0, 64.0)], "sets it on the transporter", y=2.0, yaw=270.0)
    L.point("trigger", [(235.0, 60.0), (250.0, 45.0)], "the forklift parks", notify="Cages Loaded")
    L.point("trigger",
            [(200.0, 75.0), (215.0, 75.0)] + arc((215.0, 75.0), E, N, 15.0, 3) + arc((230.0, 90.0), N, W, 15.0, 3) +
            [(190.0, 105.0)] + arc((190.0, 105.0), W, S, 15.0, 3) + arc((175.0, 90.0), S, W, 15.0, 3) +
            [(154.0, 75.0), (154.0, 87.0)] + turn(150, 150, N, E) + corner(204, 146, E, N)[1:] +
            [(204.0, 170.0), (204.0, 200.0)],
            "the Prison Yard: the uncouple prompt stops the truck here", size=TOWING, notify="Prison Yard")
    L.point("trigger", [(204.0, 225.0), (204.0, 250.0)], "the truck parks ahead; the crane takes over")
    L.point("trigger", [(245.0, 200.0), (230.0, 220.0)], "the crane's stand beside the transporter")
    L.point("crane", [(230.0, 220.0), (212.0, 230.0)], "the boom over the first cage", y=9.0, yaw=90.0)
    L.point("crane", [(212.0, 230.0)], "lowered onto it", y=3.0, yaw=90.0)
    L.point("crane", [(212.0, 230.0)], "lifted", y=9.0, yaw=90.0)
    L.point("trigger", [(230.0, 240.0), (230.0, 255.0)], "the crane's stand by the cells")
    L.point("crane", [(230.0, 255.0), (230.0, 272.0)], "the boom over the cells", y=9.0, yaw=0.0)
    L.point("crane", [(230.0, 272.0)], "lowered", y=3.0, yaw=0.0)
    L.point("trigger", [(230.0, 240.0), (230.0, 225.0)], "after the drop: back to the transporter")
    L.point("crane", [(230.0, 225.0), (212.0, 240.0)], "the boom over the second cage", y=9.0, yaw=90.0)
    L.point("crane", [(212.0, 240.0)], "lowered onto it", y=3.0, yaw=90.0)
    L.point("crane", [(212.0, 240.0)], "lifted", y=9.0, yaw=90.0)
    L.point("trigger", [(240.0, 245.0), (245.0, 258.0)], "the second stand by the cells")
    L.point("crane", [(245.0, 258.0), (245.0, 275.0)], "the boom over the cells", y=9.0, yaw=0.0)
    L.point("crane", [(245.0, 275.0)], "lowered", y=3.0, yaw=0.0)
    L.point("trigger", [(260.0, 240.0), (262.0, 200.0)], "the crane parks", notify="Prisoners Delivered")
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
    (4, 1): "truck hidden; the forklift at pose 0",
    (4, 2): "lift buttons",
    (4, 3): "slot 1 shown",
    (4, 5): "slot 2 shown",
    (4, 9): "control back to the truck",
    (5, 1): "cars loaded on the transporter; traffic 4",
    (5, 2): "objective \"Take Loaded Cars Truck to Unloading Point\"",
    (5, 3): "uncouple prompt",
    (6, 1): "the transporter to pose 1, loaded; truck hidden; the crane at pose 0",
    (7, 1): "the trailer to pose 0",
    (8, 1): "the trailer to pose 0; fuel 10; traffic 7",
    (8, 3): "truck frozen; the filling-station panel",
    (9, 1): "the transporter to pose 0; the police station dressed, its gates open; traffic 8",
    (9, 3): "truck frozen; the forklift at pose 1; the cages shown",
    (9, 4): "lift buttons",
    (9, 8): "forklift frozen; control back to the truck",
    (9, 9): "uncouple prompt",
    (9, 10): "truck frozen; the crane at pose 2; the transporter to pose 3",
    (10, 1): "the tanker to pose 0",
}
for k in range(2, 14):
    SCRIPT.setdefault((6, k), "crane step")
for k in range(11, 25):
    SCRIPT.setdefault((9, k), "crane step")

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
    4: ["The script never moves the transporter in this level: the scene stands it at pose 1. The "
        "truck waits hidden at the staging spot ahead of it while the forklift loads the cars (points 1 "
        "to 6 are its pick-ups and set-downs, 7 and 8 its drive back), then backs onto it."],
    5: ["The script never moves the transporter in this level: the scene stands it at pose 0."],
    6: ["Points marked crane are the boom's targets, 9 m up for turning over a load and 3 m for "
        "lowering onto it; the crane freezes on the stand driven into before them."],
    8: ["The filling station is the first stop, without the trailer: the truck runs round the pump "
        "island and out, then fetches the trailer."],
    9: ["Points marked crane are the boom's targets (as in City 6)."],
}

REACHED = {
    "start": "the truck's start",
    "trigger": "driving into its volume",
    "coupling": "coupling the trailer (backing onto it)",
    "tanker": "the filling done",
    "crane": "the crane's boom",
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
