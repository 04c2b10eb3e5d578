#!/usr/bin/env python3
"""Writes the race screen's atlas, data/UI/Atlases/RaceScreen.png and RaceScreen.json: a badge icon
for every move and alert ("Icon_<RewardType>", white pictograms on coloured discs) and the gauge
pieces (shifter plate, knob and shaft, power-up bar and glint, warning, fire, tyre tread, shift
light, panel). Pieces meant to be tinted by their widget's colour are drawn white.

Run from the repository root: scripts/make_race_atlas.py (no arguments). Plain Python 3.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 512, 256
CELL = 50  # icons of 48 in cells of 50


def png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)


# Shapes are functions of (x, y) in a cell's own units (0..48, y down) giving True inside.
def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=0.0, a1=360.0):
    def f(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d <= r1 * r1):
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
        return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
    return f


def bar(x0, y0, x1, y1, w):
    def f(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy or 1)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return f


def tri(a, b, c):
    def f(x, y):
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        s1, s2, s3 = side(a, b), side(b, c), side(c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return f


def rect(x0, y0, x1, y1, r=0.0):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1e-9
    return f


def arrow_ring(cx, cy, r, a0, a1, w=5):
    """An arc from a0 to a1 degrees (counter-clockwise) with a head at a1."""
    a = math.radians(a1)
    hx, hy = cx + r * math.cos(a), cy - r * math.sin(a)
    tx, ty = -math.sin(a), -math.cos(a)  # the arc's direction at a1, y down
    nx, ny = math.cos(a), -math.sin(a)
    head = tri((hx + tx * 7, hy + ty * 7), (hx + nx * 7, hy + ny * 7), (hx - nx * 7, hy - ny * 7))
    return [ring(cx, cy, r - w / 2, r + w / 2, a0, a1), head]


BADGES = {"move": (0.95, 0.55, 0.1), "turn": (0.2, 0.5, 0.9), "danger": (0.85, 0.15, 0.12),
          "power": (0.55, 0.25, 0.85), "crowd": (0.2, 0.65, 0.3)}

ICONS = {
    "Vevozer": ("move", [disc(17, 28, 8), disc(29, 24, 10), disc(24, 33, 7), disc(33, 33, 6)]),
    "Drift": ("move", arrow_ring(24, 30, 13, 20, 160) + [bar(12, 36, 36, 36, 4)]),
    "Crabbing": ("move", [bar(14, 34, 24, 14, 5), bar(24, 34, 34, 14, 5)]),
    "PathFollow": ("move", [disc(12, 34, 3.5), disc(20, 26, 3.5), disc(29, 22, 3.5), disc(37, 15, 3.5)]),
    "Crowd": ("crowd", [disc(15, 19, 5), disc(24, 16, 5.5), disc(33, 19, 5), rect(9, 25, 21, 37, 4),
                        rect(18, 23, 30, 37, 4), rect(27, 25, 39, 37, 4)]),
    "Donut": ("move", [ring(24, 24, 7, 13)]),
    "Eight": ("move", [ring(24, 16, 4, 8), ring(24, 32, 4, 8)]),
    "OneEightyTurn": ("turn", arrow_ring(24, 26, 11, 0, 180)),
    "ThreeSixtyTurn": ("turn", arrow_ring(24, 24, 11, 120, 80)),
    "FiveFortyTurn": ("turn", arrow_ring(24, 24, 12, 120, 80) + [ring(24, 24, 3, 6, 0, 180)]),
    "SevenTwentyTurn": ("turn", arrow_ring(24, 24, 13, 120, 80) + [ring(24, 24, 4, 7.5, 120, 80)]),
    "HandbrakeTurn": ("turn", [bar(18, 36, 30, 14, 5), disc(31, 13, 5), rect(12, 35, 26, 39, 2)]),
    "JTurn": ("turn", [bar(30, 10, 30, 28, 5)] + [ring(22, 28, 5.5, 10.5, 180, 360)]),
    "CloseCall": ("danger", [rect(21.5, 10, 26.5, 29, 2.5), disc(24, 35, 3.2)]),
    "Crash": ("danger", [tri((24, 8), (28, 22), (20, 22)), tri((40, 24), (26, 28), (26, 20)), tri((24, 40), (20, 26), (28, 26)),
                         tri((8, 24), (22, 20), (22, 28)), disc(24, 24, 6)]),
    "TyreBlowout": ("danger", [ring(24, 24, 6, 11), bar(24, 4, 24, 9, 3), bar(38, 10, 35, 13, 3), bar(10, 10, 13, 13, 3),
                               bar(44, 24, 39, 24, 3), bar(4, 24, 9, 24, 3)]),
    "EngineBlowout": ("danger", [rect(12, 24, 36, 38, 2), rect(18, 19, 30, 25), tri((24, 6), (31, 19), (17, 19))]),
    "SlowMo": ("power", [ring(24, 24, 11, 14), bar(24, 24, 24, 14, 3), bar(24, 24, 31, 27, 3)]),
    "Nitro": ("power", [tri((24, 6), (33, 30), (15, 30)), disc(24, 31, 9)]),
    "RideBonus": ("move", [tri((8, 36), (40, 36), (40, 18)), disc(18, 18, 4)]),
    "TyreFlames": ("danger", [ring(24, 30, 4, 9), tri((16, 22), (20, 6), (24, 22)), tri((24, 22), (28, 4), (32, 22))]),
}
ORDER = ["Vevozer", "Drift", "Crabbing", "PathFollow", "Crowd", "Donut", "Eight", "OneEightyTurn", "ThreeSixtyTurn",
         "FiveFortyTurn", "SevenTwentyTurn", "HandbrakeTurn", "JTurn", "CloseCall", "Crash", "TyreBlowout", "EngineBlowout",
         "SlowMo", "Nitro", "RideBonus", "TyreFlames"]

# Gauge pieces: (name, x, y, width, height, shapes, border) drawn white unless stated.
WHITE = (1.0, 1.0, 1.0)


def draw(pixels, ox, oy, w, h, layers, samples=4):
    """layers: [(colour, [shapes])], later ones over earlier; coverage from samples²."""
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x, y = px + (sx + 0.5) / samples, py + (sy + 0.5) / samples
                    colour = None
                    for c, shapes in layers:
                        if any(s(x, y) for s in shapes):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1.0
            n = samples * samples
            i = ((oy + py) * W + ox + px) * 4
            if acc[3] > 0:
                pixels[i:i + 4] = [int(255 * acc[0] / acc[3] + 0.5), int(255 * acc[1] / acc[3] + 0.5),
                                   int(255 * acc[2] / acc[3] + 0.5), int(255 * acc[3] / n + 0.5)]


def main():
    pixels = bytearray(W * H * 4)
    sprites = []
    for k, name in enumerate(ORDER):
        badge, glyph = ICONS[name]
        x, y = (k % 5) * CELL + 1, (k // 5) * CELL + 1
        draw(pixels, x, y, 48, 48, [((0.1, 0.1, 0.12), [disc(24, 24, 23.5)]), (BADGES[badge], [disc(24, 24, 21.5)]), (WHITE, glyph)])
        sprites.append({"name": "Icon_" + name, "x": x, "y": y, "width": 48, "height": 48})
    # The pieces, right of the icons.
    pieces = [
        ("Plate", 256, 0, 96, 64, [(WHITE, [rect(0, 0, 96, 64, 10)]), ((0.35, 0.35, 0.38), [
            bar(24, 14, 24, 50, 6), bar(48, 14, 48, 50, 6), bar(72, 14, 72, 50, 6), bar(24, 32, 72, 32, 6), bar(8, 14, 24, 14, 6)])], 12),
        ("Knob", 356, 0, 32, 32, [((0.45, 0.45, 0.45), [disc(16, 16, 15.5)]), (WHITE, [disc(16, 16, 13)]),
                                  ((0.75, 0.75, 0.75), [disc(12, 12, 4)])], 0),
        ("Shaft", 392, 0, 8, 48, [(WHITE, [rect(1, 0, 7, 48, 3)])], 0),
        ("Bar", 404, 0, 48, 24, [(WHITE, [rect(0, 0, 48, 24, 11.5)])], 12),
        ("Glint", 456, 0, 8, 32, [(WHITE, [rect(1, 0, 7, 32, 3)])], 0),
        ("Warning", 256, 68, 48, 44, [(WHITE, [tri((24, 1), (47, 43), (1, 43))]), ((0.1, 0.1, 0.1), [rect(21.5, 14, 26.5, 31, 2), disc(24, 37, 3)])], 0),
        ("Fire", 308, 68, 36, 44, [(WHITE, [tri((18, 0), (32, 30), (4, 30)), disc(18, 30, 13), tri((6, 12), (12, 30), (2, 30))])], 0),
        ("Tread", 348, 68, 40, 56, [(WHITE, [rect(0, 0, 40, 56, 8)]), ((0.35, 0.35, 0.35), [
            bar(8, 6 + 10 * k, 18, 12 + 10 * k, 4) for k in range(5)] + [bar(32, 6 + 10 * k, 22, 12 + 10 * k, 4) for k in range(5)])], 0),
        ("ShiftLight", 392, 68, 40, 16, [(WHITE, [rect(0, 0, 40, 16, 7.5)])], 0),
        ("Panel", 436, 68, 48, 48, [(WHITE, [rect(0, 0, 48, 48, 12)])], 14),
        ("Face", 256, 128, 48, 48, [(WHITE, [disc(24, 24, 23)]), ((0.2, 0.2, 0.2), [disc(17, 19, 3.5), disc(31, 19, 3.5), ring(24, 26, 9, 12, 200, 340)])], 0),
    ]
    for name, x, y, w, h, layers, border in pieces:
        draw(pixels, x, y, w, h, layers)
        entry = {"name": name, "x": x, "y": y, "width": w, "height": h}
        if border:
            entry["border"] = [border, border, border, border]
        sprites.append(entry)
    out = os.path.join(ROOT, "data/UI/Atlases")
    png(os.path.join(out, "RaceScreen.png"), W, H, pixels)
    with open(os.path.join(out, "RaceScreen.json"), "w") as f:
        json.dump({"texture": "UI/Atlases/RaceScreen.png", "width": W, "height": H, "sprites": sprites}, f, indent=1)
        f.write("\n")
    print("wrote data/UI/Atlases/RaceScreen.png and RaceScreen.json,", len(sprites), "sprites")


if __name__ == "__main__":
    main()
