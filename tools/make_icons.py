#!/usr/bin/env python3
"""Draws the game's icon (the shapes of cmake/install/haulage.svg) as PNGs of 64, 128 and
256 pixels for the hicolor theme. Run from anywhere; writes beside the SVG."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "cmake", "install")


def rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def inside_round_rect(x, y, r):
    x0, y0, w, h, rad = r
    if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
        return False
    cx = min(max(x, x0 + rad), x0 + w - rad)
    cy = min(max(y, y0 + rad), y0 + h - rad)
    return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def inside_poly(x, y, pts):
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


# Shapes in the SVG's 256 x 256 units, drawn in order.
SHAPES = [
    ("rr", (8, 8, 240, 240, 44), "#1f6fb2"),
    ("clip_rr", (8, 168, 240, 80, 0), "#3a3f45"),
    ("rr", (20, 194, 36, 6, 0), "#f2c230"),
    ("rr", (110, 194, 36, 6, 0), "#f2c230"),
    ("rr", (200, 194, 36, 6, 0), "#f2c230"),
    ("rr", (28, 84, 126, 72, 6), "#e8e8e8"),
    ("poly", [(158, 100), (202, 100), (228, 128), (228, 156), (158, 156)], "#e23b2e"),
    ("poly", [(168, 108), (198, 108), (214, 128), (168, 128)], "#9fd4f5"),
    ("rr", (24, 152, 208, 12, 4), "#2a2a2a"),
] + [s for cx in (62, 112, 196) for s in (("circle", (cx, 168, 18), "#1a1a1a"), ("circle", (cx, 168, 8), "#b9b9b9"))]

BACKGROUND = (8, 8, 240, 240, 44)


def colour_at(x, y):
    if not inside_round_rect(x, y, BACKGROUND):
        return None
    col = None
    for kind, g, c in SHAPES:
        if kind in ("rr", "clip_rr"):
            hit = inside_round_rect(x, y, g)
        elif kind == "poly":
            hit = inside_poly(x, y, g)
        else:
            hit = (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
        if hit:
            col = rgb(c)
    return col


def render(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 256 / size
                    y = (py + (sy + 0.5) / samples) * 256 / size
                    c = colour_at(x, y)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = samples * samples
            a = acc[3] // n
            if a:
                row += bytes([acc[0] * 255 // acc[3], acc[1] * 255 // acc[3], acc[2] * 255 // acc[3], a])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, data):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


for size in (64, 128, 256):
    with open(os.path.join(OUT, "haulage-%d.png" % size), "wb") as f:
        f.write(png(size, render(size)))
