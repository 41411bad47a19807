#!/usr/bin/env python3
"""Writes the career scene's two road networks, assets/levels/career/roads_city.json and
roads_offroad.json: roads as centre lines (x, z) with a width, the places beside them (lots
the scene paves and keeps free of buildings) and, off road, the river. The ground is flat
(y = 0); a road with "bridge" is drawn as a bridge over the water it crosses.

Run it again after changing a control point; the level files place their points, rings and
driving lines on these roads, so check them with --map afterwards."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "levels", "career")


def r1(v):
    return round(v, 1)


def catmull(points, step=8.0, closed=False):
    """Samples a Catmull-Rom curve through the control points about every `step` metres."""
    pts = list(points)
    n = len(pts)
    if n < 3:
        return [[r1(x), r1(z)] for x, z in pts]
    out = []
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        length = math.dist(p1, p2)
        k = max(1, int(math.ceil(length / step)))
        for j in range(k):
            t = j / k
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2 +
                       (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            z = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2 +
                       (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append([r1(x), r1(z)])
    if not closed:
        out.append([r1(pts[-1][0]), r1(pts[-1][1])])
    return out


def place(name, kind, x, z, w, d, yaw=0):
    return {"name": name, "kind": kind, "position": [x, z], "yaw": yaw, "size": [w, d]}


def city():
    lines = [-300, -150, 0, 150, 300]
    avenues = ["West Avenue", "Harbour Avenue", "Central Avenue", "Market Avenue", "East Avenue"]
    streets = ["South Street", "Dock Street", "Main Street", "Park Street", "North Street"]
    roads = []
    for x, name in zip(lines, avenues):
        roads.append({"name": name, "width": 16, "surface": "asphalt", "points": [[x, -300], [x, 300]]})
    for z, name in zip(lines, streets):
        roads.append({"name": name, "width": 16, "surface": "asphalt", "points": [[-300, z], [300, z]]})
    # Blocks span 134 m between the road edges (centres at -225, -75, 75, 225).
    places = [
        place("Truck Depot", "depot", -225, -225, 134, 134),
        place("Warehouse", "warehouse", -225, -75, 134, 90),
        place("Harbour Docks", "docks", -225, 225, 134, 134),
        place("Oil Refinery", "refinery", -75, 225, 134, 134),
        place("Filling Station", "fillingStation", 75, -185, 70, 50),
        place("Central Park", "park", 75, 75, 134, 134),
        place("Construction Site", "constructionSite", 225, -75, 134, 134),
        place("Petrol Station", "petrolStation", 225, -188, 70, 60),
        place("Car Dealer", "carDealer", -75, -203, 100, 90),
        place("Police Station", "policeStation", 225, 75, 134, 134),
        place("Prison Yard", "prison", 225, 225, 134, 134),
        place("Market Square", "market", 75, 225, 134, 134),
    ]
    # A lot as large as its block (134 m) is open to the streets around it, except the
    # police station: a wall round it, its one entrance from Market Avenue closed by the
    # gates; the inspection point is inside, behind them.
    features = [
        {"name": "Police Gate", "kind": "gate", "position": [168, 75], "yaw": 90, "size": [16, 3]},
        {"name": "Inspection Point", "kind": "inspection", "position": [235, 75], "yaw": 90, "size": [20, 12]},
        {"name": "Fuel Pumps", "kind": "pumps", "position": [75, -185], "yaw": 90, "size": [30, 8]},
        {"name": "Refinery Filling Bay", "kind": "fillingBay", "position": [-75, 225], "yaw": 0, "size": [14, 30]},
    ]
    return {"environment": "city", "size": [900, 900], "roads": roads, "places": places, "features": features,
            "water": []}


def offroad():
    ring_ctrl = []
    for i in range(24):
        th = 2 * math.pi * i / 24
        r = 350 + 30 * math.sin(3 * th)
        ring_ctrl.append((r * math.cos(th), r * math.sin(th)))
    roads = [
        {"name": "Valley Road", "width": 12, "surface": "dirt",
         "points": catmull([(0, -560), (10, -500), (-25, -450), (15, -410), (0, -380)])},
        {"name": "Ring Road", "width": 12, "surface": "dirt", "closed": True, "points": catmull(ring_ctrl, closed=True)},
        {"name": "Forest Track", "width": 9, "surface": "dirt",
         "points": catmull([(-350, 0), (-260, 40), (-180, -30), (-90, 35), (0, 0), (90, -40), (180, 30), (260, -35),
                            (350, 0)])},
        {"name": "Bridge Approach", "width": 10, "surface": "dirt",
         "points": catmull([(0, 320), (-15, 360), (0, 400), (0, 430)])},
        {"name": "River Bridge", "width": 9, "surface": "planks", "bridge": True, "points": [[0, 430], [0, 490]]},
        {"name": "Lumber Road", "width": 10, "surface": "dirt",
         "points": catmull([(0, 490), (0, 520), (30, 560), (10, 600), (0, 640)])},
        {"name": "Oil Field Road", "width": 11, "surface": "dirt",
         "points": catmull([(350, 0), (420, -30), (480, -10), (540, -60), (600, -100)])},
        {"name": "Pass Road", "width": 8, "surface": "dirt",
         "points": catmull([(-350, 0), (-420, 30), (-450, 90), (-500, 70), (-540, 130), (-612, 152)])},
        {"name": "Farm Lane", "width": 9, "surface": "dirt",
         "points": catmull([(-232, -232), (-320, -320), (-380, -330), (-450, -380)])},
    ]
    places = [
        place("Base Camp", "base", 0, -600, 90, 70),
        place("Lumber Camp", "lumberCamp", 0, 680, 100, 80),
        place("Oil Field", "oilField", 650, -120, 90, 90),
        place("Petrol Pump", "petrolPump", 251, -251, 40, 40, 45),
        place("Mountain Village", "village", -650, 160, 90, 80),
        place("Farm", "farm", -490, -410, 80, 70),
        place("Pipe Yard", "pipeYard", 0, 0, 60, 50),
    ]
    water = [{"name": "River", "width": 40,
              "points": catmull([(-760, 440), (-500, 480), (-250, 440), (0, 460), (250, 480), (500, 440),
                                 (760, 470)], step=20)}]
    return {"environment": "offroad", "size": [1600, 1600], "roads": roads, "places": places, "features": [],
            "water": water}


for name, data in (("roads_city.json", city()), ("roads_offroad.json", offroad())):
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")
    print(name, sum(len(r["points"]) for r in data["roads"]), "road points")
