#!/usr/bin/env python3
"""Writes the game's low-poly models from the catalogue's content files: cars,
data/Models/Cars/<chassis>.gltf, from data/Content/Cars/*.json (body sized from the collider, wheels
at the layout's slots), and arenas, data/Models/Arenas/<scene>.gltf, from data/Content/Arenas/*.json
(one node per solid box and level prop, by name).

Each model is one glTF 2.0 file with its buffer embedded. Nodes the game moves or colours by
name: Body (material "Paint", the skin's colour), Trim, Glass, Lights_Front, Lights_Rear,
SteeringWheel, Needle_Speed, Needle_Rev, and per wheel slot Wheel_<slot> (at the slot, axle along
x) with children Tyre, Rim (material "Rim", the rim's colour) and BrakeDisc_<slot>. Wheels are made
of radius 1 and width 1 at the origin of their node; the game scales them to the fitted tyre.

Run from the repository root: scripts/make_models.py (no arguments). Plain Python 3, no packages.
"""
import base64
import glob
import json
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Mesh:
    """Flat-shaded triangles: positions, normals and indices."""

    def __init__(self):
        self.pos, self.nrm, self.idx = [], [], []

    def quad(self, a, b, c, d):
        # a b c d counter-clockwise seen from outside.
        n = norm(cross(sub(b, a), sub(d, a)))
        if n == (0.0, 0.0, 0.0):
            n = norm(cross(sub(c, b), sub(a, b)))
        base = len(self.pos)
        for p in (a, b, c, d):
            self.pos.append(p)
            self.nrm.append(n)
        self.idx += [base, base + 1, base + 2, base, base + 2, base + 3]

    def tri(self, a, b, c):
        n = norm(cross(sub(b, a), sub(c, a)))
        base = len(self.pos)
        for p in (a, b, c):
            self.pos.append(p)
            self.nrm.append(n)
        self.idx += [base, base + 1, base + 2]

    def frustum(self, y0, y1, bottom, top, x=0.0):
        """A box whose bottom (at y0) and top (at y1) are rectangles of their own:
        bottom/top = (half width, z back, z front)."""
        hb, zb0, zb1 = bottom
        ht, zt0, zt1 = top
        B = [(x - hb, y0, zb0), (x + hb, y0, zb0), (x + hb, y0, zb1), (x - hb, y0, zb1)]
        T = [(x - ht, y1, zt0), (x + ht, y1, zt0), (x + ht, y1, zt1), (x - ht, y1, zt1)]
        self.quad(B[0], B[1], B[2], B[3])          # bottom, facing down
        self.quad(T[3], T[2], T[1], T[0])          # top, facing up
        self.quad(B[3], B[2], T[2], T[3])          # front (+z)
        self.quad(B[1], B[0], T[0], T[1])          # back (-z)
        self.quad(B[2], B[1], T[1], T[2])          # right (+x)
        self.quad(B[0], B[3], T[3], T[0])          # left (-x)

    def box(self, centre, size):
        cx, cy, cz = centre
        sx, sy, sz = (s * 0.5 for s in size)
        self.frustum(cy - sy, cy + sy, (sx, cz - sz, cz + sz), (sx, cz - sz, cz + sz), cx)

    def cylinder_x(self, centre, radius, width, segments=16, inner=0.0):
        """A drum along x; with inner > 0 a ring (a tyre round its rim)."""
        cx, cy, cz = centre
        h = width * 0.5
        ring = [(math.cos(2 * math.pi * i / segments), math.sin(2 * math.pi * i / segments)) for i in range(segments)]
        for i in range(segments):
            (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % segments]
            o0 = (cy + radius * s0, cz + radius * c0)
            o1 = (cy + radius * s1, cz + radius * c1)
            # Tread.
            self.quad((cx - h, *o0), (cx + h, *o0), (cx + h, *o1), (cx - h, *o1))
            if inner > 0.0:
                i0 = (cy + inner * s0, cz + inner * c0)
                i1 = (cy + inner * s1, cz + inner * c1)
                self.quad((cx + h, *o0), (cx + h, *i0), (cx + h, *i1), (cx + h, *o1))
                self.quad((cx - h, *o1), (cx - h, *i1), (cx - h, *i0), (cx - h, *o0))
                self.quad((cx - h, *i1), (cx + h, *i1), (cx + h, *i0), (cx - h, *i0))
            else:
                self.tri((cx + h, cy, cz), (cx + h, *o1), (cx + h, *o0))
                self.tri((cx - h, cy, cz), (cx - h, *o0), (cx - h, *o1))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(v):
    m = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2)
    return (0.0, 0.0, 0.0) if m < 1e-9 else (v[0] / m, v[1] / m, v[2] / m)


# Body shapes: where the cabin stands along the length (fractions of it, back and front at the
# belt line, and how far the roof is drawn in), the belt and roof heights, and extras.
SHAPES = {
    "saloon": dict(cabin=(-0.30, 0.16), rake=(0.10, 0.12), belt=0.58, roof=0.42, bonnet=0.0, boot=0.0),
    "hatch": dict(cabin=(-0.47, 0.14), rake=(0.03, 0.16), belt=0.56, roof=0.50, bonnet=-0.04, boot=0.0),
    "coupe": dict(cabin=(-0.26, 0.10), rake=(0.16, 0.14), belt=0.52, roof=0.34, bonnet=-0.06, boot=0.02),
    "rally": dict(cabin=(-0.40, 0.13), rake=(0.06, 0.15), belt=0.56, roof=0.46, bonnet=-0.03, boot=0.0),
    "muscle": dict(cabin=(-0.32, -0.02), rake=(0.12, 0.10), belt=0.56, roof=0.36, bonnet=0.04, boot=0.02),
    "pickup": dict(cabin=(-0.12, 0.20), rake=(0.02, 0.10), belt=0.52, roof=0.55, bonnet=0.0, boot=0.0),
}
KINDS = {"15_Taxi": "saloon", "03_Hatch": "hatch", "07_Coupe": "coupe", "11_Rally": "rally",
         "22_Muscle": "muscle", "31_Pickup": "pickup"}


def car_parts(chassis, body):
    kind = KINDS.get(chassis, "saloon")
    shape = SHAPES[kind]
    cx, cy, cz = body["collider"]["center"]
    W, H, L = body["collider"]["size"]
    y0 = cy - H * 0.5
    belt = y0 + H * shape["belt"]
    top = cy + H * 0.5
    roof = top + H * (shape["roof"] - 0.4)
    half, back, front = W * 0.5, cz - L * 0.5, cz + L * 0.5
    parts = {name: Mesh() for name in ("Body", "Trim", "Glass", "Lights_Front", "Lights_Rear", "Roof_Sign")}
    paint = parts["Body"]
    # Lower body: slabs to the belt line, the ends drawn in a little at the top, cut away over
    # the wheels (arches) so the tyres and rims show from the side.
    axles = sorted({at[2] for at in body["wheels"].values()})
    radius = 0.34 if H < 1.0 else 0.42
    arch = min(belt - 0.06, min(at[1] for at in body["wheels"].values()) + radius * 0.55)
    edges = [back]
    for z in axles:
        edges += [z - radius * 1.15, z + radius * 1.15]
    edges.append(front)
    for k in range(len(edges) - 1):
        z0, z1 = edges[k], edges[k + 1]
        if z1 - z0 < 1e-3:
            continue
        over_wheel = k % 2 == 1
        bottom = arch if over_wheel else y0 + 0.08
        in0 = 0.05 if k == 0 else 0.0
        in1 = 0.05 if k == len(edges) - 2 else 0.0
        paint.frustum(bottom, belt, (half, z0 + in0, z1 - in1), (half * 0.98, z0, z1))
    # Bonnet and boot lids (a raised or dropped nose).
    zc0, zc1 = cz + L * shape["cabin"][0], cz + L * shape["cabin"][1]
    nose = belt + shape["bonnet"] * H
    paint.frustum(belt, max(belt, nose) + 0.02, (half * 0.97, zc1, front - 0.02), (half * 0.92, zc1, front - 0.12))
    if kind != "pickup" and zc0 - back > 0.2:
        paint.frustum(belt, belt + 0.04 + shape["boot"] * H, (half * 0.97, back + 0.02, zc0), (half * 0.92, back + 0.1, zc0))
    # The cabin: glass all round, a painted roof on it.
    r0, r1 = L * shape["rake"][0], L * shape["rake"][1]
    parts["Glass"].frustum(belt, roof - 0.04, (half * 0.9, zc0, zc1), (half * 0.78, zc0 + r0, zc1 - r1))
    paint.frustum(roof - 0.04, roof, (half * 0.79, zc0 + r0 - 0.02, zc1 - r1 + 0.02), (half * 0.76, zc0 + r0 + 0.02, zc1 - r1 - 0.02))
    trim = parts["Trim"]
    # Bumpers and sills.
    trim.box((0, y0 + 0.16, front - 0.02), (W * 1.01, 0.16, 0.14))
    trim.box((0, y0 + 0.16, back + 0.02), (W * 1.01, 0.16, 0.14))
    trim.box((-half, y0 + 0.1, cz), (0.06, 0.08, L * 0.55))
    trim.box((half, y0 + 0.1, cz), (0.06, 0.08, L * 0.55))
    # Lights.
    for x in (-half * 0.68, half * 0.68):
        parts["Lights_Front"].box((x, belt - 0.12, front), (W * 0.22, 0.1, 0.04))
        parts["Lights_Rear"].box((x, belt - 0.1, back), (W * 0.2, 0.09, 0.04))
    if kind == "saloon":  # the cab's roof sign
        parts["Roof_Sign"].box((0, roof + 0.09, (zc0 + zc1) * 0.5), (0.6, 0.16, 0.22))
    if kind == "rally":
        trim.box((0, roof + 0.05, zc1 - r1 - 0.25), (0.35, 0.08, 0.4))     # roof scoop
        trim.frustum(belt + 0.22, belt + 0.26, (half * 0.9, back + 0.02, back + 0.28), (half * 0.9, back, back + 0.3))  # wing
        trim.box((-half * 0.7, belt + 0.12, back + 0.12), (0.04, 0.2, 0.04))
        trim.box((half * 0.7, belt + 0.12, back + 0.12), (0.04, 0.2, 0.04))
    if kind == "muscle":
        paint.box((0, nose + 0.06, (zc1 + front) * 0.5), (W * 0.25, 0.08, L * 0.18))  # bonnet scoop
        trim.frustum(belt + 0.06, belt + 0.09, (half * 0.85, back + 0.02, back + 0.18), (half * 0.85, back, back + 0.2))
    if kind == "pickup":  # the open bed: floor level with the belt, walls round it
        bed0, bed1 = back + 0.05, zc0 - 0.08
        wall = 0.32
        paint.box((-half + 0.04, belt + wall * 0.5, (bed0 + bed1) * 0.5), (0.08, wall, bed1 - bed0))
        paint.box((half - 0.04, belt + wall * 0.5, (bed0 + bed1) * 0.5), (0.08, wall, bed1 - bed0))
        paint.box((0, belt + wall * 0.5, bed0 + 0.04), (W - 0.02, wall, 0.08))
        paint.box((0, belt + wall * 0.5, bed1 - 0.04), (W - 0.02, wall, 0.08))
        trim.box((0, belt + 0.01, (bed0 + bed1) * 0.5), (W - 0.18, 0.02, bed1 - bed0 - 0.1))
    # Inside: steering wheel at the driver's (left) seat, dials behind it.
    driver = (-half * 0.42, belt + 0.12, zc1 - 0.35)
    return parts, driver, (half, belt, front)


class Gltf:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "vevozer scripts/make_models.py"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                    "accessors": [], "bufferViews": [], "buffers": []}
        self.material_index = {}

    def material(self, name, rgba, metallic=0.0, rough=0.6):
        if name not in self.material_index:
            self.material_index[name] = len(self.doc["materials"])
            self.doc["materials"].append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": list(rgba), "metallicFactor": metallic, "roughnessFactor": rough}})
        return self.material_index[name]

    def _view(self, data, target):
        while len(self.bin) % 4:
            self.bin.append(0)
        offset = len(self.bin)
        self.bin += data
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        return len(self.doc["bufferViews"]) - 1

    def mesh(self, name, mesh, material):
        if not mesh.idx:
            return None
        pos = b"".join(struct.pack("<3f", *p) for p in mesh.pos)
        nrm = b"".join(struct.pack("<3f", *n) for n in mesh.nrm)
        idx = b"".join(struct.pack("<I", i) for i in mesh.idx)
        lo = [min(p[k] for p in mesh.pos) for k in range(3)]
        hi = [max(p[k] for p in mesh.pos) for k in range(3)]
        acc = self.doc["accessors"]
        acc.append({"bufferView": self._view(pos, 34962), "componentType": 5126, "count": len(mesh.pos), "type": "VEC3", "min": lo, "max": hi})
        acc.append({"bufferView": self._view(nrm, 34962), "componentType": 5126, "count": len(mesh.nrm), "type": "VEC3"})
        acc.append({"bufferView": self._view(idx, 34963), "componentType": 5125, "count": len(mesh.idx), "type": "SCALAR"})
        n = len(acc)
        self.doc["meshes"].append({"name": name, "primitives": [
            {"attributes": {"POSITION": n - 3, "NORMAL": n - 2}, "indices": n - 1, "material": material}]})
        return len(self.doc["meshes"]) - 1

    def node(self, name, parent=None, mesh=None, translation=None, rotation=None):
        node = {"name": name}
        if mesh is not None:
            node["mesh"] = mesh
        if translation:
            node["translation"] = [round(v, 5) for v in translation]
        if rotation:
            node["rotation"] = list(rotation)
        self.doc["nodes"].append(node)
        index = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(index)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(index)
        return index

    def write(self, path):
        self.doc["buffers"] = [{"byteLength": len(self.bin),
                                "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.bin)).decode()}]
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(self.doc, f, separators=(",", ":"))
            f.write("\n")


COLOURS = {"Body": ("Paint", (0.8, 0.1, 0.08, 1), 0.3, 0.35), "Trim": ("Trim", (0.06, 0.06, 0.07, 1), 0.0, 0.8),
           "Glass": ("Glass", (0.12, 0.16, 0.2, 1), 0.6, 0.1), "Lights_Front": ("Light_Front", (1.0, 0.97, 0.85, 1), 0.0, 0.2),
           "Lights_Rear": ("Light_Rear", (0.85, 0.05, 0.04, 1), 0.0, 0.2), "Roof_Sign": ("Light_Sign", (1.0, 0.9, 0.5, 1), 0.0, 0.3)}


def make_car(path_in, path_out):
    car = json.load(open(path_in))
    chassis, body = car["chassis"], car["body"]
    parts, driver, (half, belt, front) = car_parts(chassis, body)
    g = Gltf()
    root = g.node("Car_" + chassis)
    for name, mesh in parts.items():
        material, rgba, metal, rough = COLOURS[name]
        m = g.mesh(name, mesh, g.material(material, rgba, metal, rough))
        if m is not None:
            g.node(name, root, m)
    # Steering wheel: a ring facing the driver, its hub at the node's origin.
    ring = Mesh()
    ring.cylinder_x((0, 0, 0), 0.19, 0.035, 14, inner=0.15)
    ring.box((0, 0, 0), (0.03, 0.3, 0.03))
    # Its axle (the ring's x) turned a quarter about y to point at the driver; it steers about it.
    g.node("SteeringWheel", root, g.mesh("SteeringWheel", ring, g.material("Trim", (0, 0, 0, 1))), driver,
           (0.0, math.sin(-math.pi / 4), 0.0, math.cos(-math.pi / 4)))
    dials = Mesh()
    dials.box((0, 0, 0), (0.34, 0.12, 0.02))
    g.node("Dials", root, g.mesh("Dials", dials, g.material("Trim", (0, 0, 0, 1))), (driver[0], driver[1] + 0.1, driver[2] + 0.12))
    for name, dx in (("Needle_Speed", -0.08), ("Needle_Rev", 0.08)):
        needle = Mesh()
        needle.box((0, 0.025, 0), (0.008, 0.05, 0.005))  # turns about z, its base at the origin
        g.node(name, root, g.mesh(name, needle, g.material("Needle", (1.0, 0.3, 0.1, 1))),
               (driver[0] + dx, driver[1] + 0.1, driver[2] + 0.11))
    tyre, rim, disc = Mesh(), Mesh(), Mesh()
    tyre.cylinder_x((0, 0, 0), 1.0, 1.0, 20, inner=0.64)
    rim.cylinder_x((0, 0, 0), 0.64, 0.9, 20)
    # Five spokes on the rim's outer face, a shade darker, so the wheel's turning shows.
    spokes = Mesh()
    for k in range(5):
        a = 2 * math.pi * k / 5
        c, s = math.cos(a), math.sin(a)
        p0, p1 = (0.1 * s, 0.1 * c), (0.6 * s, 0.6 * c)
        w = 0.07
        nx, nz = c * w, -s * w
        x1 = 0.47
        A = (x1, p0[0] + nx, p0[1] + nz)
        B = (x1, p1[0] + nx, p1[1] + nz)
        C = (x1, p1[0] - nx, p1[1] - nz)
        D = (x1, p0[0] - nx, p0[1] - nz)
        spokes.quad(A, B, C, D)
        spokes.quad(D, C, B, A)
    disc.cylinder_x((0, 0, 0), 0.5, 0.04, 16)
    tyre_m = g.mesh("Tyre", tyre, g.material("Tyre", (0.07, 0.07, 0.075, 1), 0.0, 0.9))
    rim_m = g.mesh("Rim", rim, g.material("Rim", (0.75, 0.75, 0.78, 1), 0.8, 0.3))
    spoke_m = g.mesh("Spokes", spokes, g.material("Trim", (0.06, 0.06, 0.07, 1)))
    disc_m = g.mesh("BrakeDisc", disc, g.material("Disc", (0.35, 0.33, 0.32, 1), 0.7, 0.5))
    for slot, at in body["wheels"].items():
        left = at[0] < 0
        wheel = g.node("Wheel_" + slot, root, None, at)
        g.node("Tyre", wheel, tyre_m)
        # The rim's face and spokes outward: mirrored on the left.
        g.node("Rim", wheel, rim_m, None, (0.0, 1.0, 0.0, 0.0) if left else None)
        g.node("Spokes", wheel, spoke_m, None, (0.0, 1.0, 0.0, 0.0) if left else None)
        g.node("BrakeDisc_" + slot, wheel, disc_m, (0.25 if left else -0.25, 0.0, 0.0))
    g.write(path_out)
    return chassis


# Arenas: one node per solid box and per level prop, named as in the arena file, its shape in the
# box's own frame (centred, unrotated: the game hangs it on the box's object), so the look and the
# physics shape agree; and "Ground", whose colour tints the arena floor.
GROUNDS = {"ShippingYard": (0.55, 0.55, 0.56, 1), "ConcreteRiver": (0.72, 0.7, 0.66, 1), "Rurozazizi": (0.62, 0.48, 0.34, 1)}
PALETTE = [(0.85, 0.2, 0.15, 1), (0.2, 0.4, 0.8, 1), (0.95, 0.8, 0.2, 1), (0.2, 0.65, 0.3, 1), (0.9, 0.9, 0.9, 1),
           (0.6, 0.25, 0.6, 1), (0.95, 0.55, 0.2, 1), (0.15, 0.15, 0.2, 1)]


class Rng:
    """A small fixed generator, so the files come out the same every run."""

    def __init__(self, seed):
        self.v = seed & 0xFFFFFFFF

    def next(self):
        self.v = (1103515245 * self.v + 12345) & 0x7FFFFFFF
        return self.v


def box_look(name, size, centre):
    """Meshes by material for a solid box of that name: {material: (rgba, Mesh)}."""
    sx, sy, sz = size
    out = {}

    def mesh(material, rgba):
        if material not in out:
            out[material] = (rgba, Mesh())
        return out[material][1]

    if name.startswith("Stand"):
        # Tiers rising away from the arena's middle along the short side, a crowd on each.
        along_x = sx >= sz
        length, depth = (sx, sz) if along_x else (sz, sx)
        outward = (1 if centre[2] > 0 else -1) if along_x else (1 if centre[0] > 0 else -1)
        tiers = 5
        concrete = mesh("Stand", (0.6, 0.6, 0.62, 1))
        rng = Rng(len(name) * 7919 + int(length))
        for t in range(tiers):
            d0 = -depth / 2 + depth * t / tiers
            h = sy * (t + 1) / tiers
            d = depth / tiers
            mid = (d0 + d / 2) * outward
            if along_x:
                concrete.box((0, -sy / 2 + h / 2, mid), (length, h, d))
            else:
                concrete.box((mid, -sy / 2 + h / 2, 0), (d, h, length))
            seat = mesh("Seats_%d" % (t % 2), (0.75, 0.12, 0.1, 1) if t % 2 else (0.15, 0.2, 0.55, 1))
            if along_x:
                seat.box((0, -sy / 2 + h + 0.05, mid), (length, 0.1, d * 0.9))
            else:
                seat.box((mid, -sy / 2 + h + 0.05, 0), (d * 0.9, 0.1, length))
            # The crowd: blocks of people in their colours, gaps between.
            x = -length / 2 + 1.0
            while x < length / 2 - 1.0:
                w = 1.2 + (rng.next() % 100) / 100.0
                if rng.next() % 5:
                    colour = PALETTE[rng.next() % len(PALETTE)]
                    people = mesh("Crowd_%d" % PALETTE.index(colour), colour)
                    tall = 0.9 + (rng.next() % 40) / 100.0
                    if along_x:
                        people.box((x + w / 2, -sy / 2 + h + 0.1 + tall / 2, mid), (w * 0.9, tall, 0.5))
                    else:
                        people.box((mid, -sy / 2 + h + 0.1 + tall / 2, x + w / 2), (0.5, tall, w * 0.9))
                x += w + 0.4
        # The back wall up to the top.
        if along_x:
            concrete.box((0, 0, outward * (depth / 2 - 0.15)), (length, sy, 0.3))
        else:
            concrete.box((outward * (depth / 2 - 0.15), 0, 0), (0.3, sy, length))
    elif name.startswith("Wall"):
        mesh("Concrete", (0.7, 0.68, 0.64, 1)).box((0, -0.15, 0), (sx, sy - 0.3, sz))
        cap = mesh("Cap", (0.85, 0.75, 0.2, 1))
        cap.box((0, sy / 2 - 0.15, 0), (sx + 0.02, 0.3, sz + 0.02))
    elif name.startswith("Container"):
        colour = (0.7, 0.15, 0.1, 1) if "Red" in name else (0.15, 0.3, 0.65, 1) if "Blue" in name else None
        if colour is None:  # a stack of two
            mesh("Container_A", (0.2, 0.55, 0.3, 1)).box((0, -sy / 4, 0), (sx, sy / 2 - 0.02, sz))
            mesh("Container_B", (0.85, 0.5, 0.15, 1)).box((0, sy / 4, 0), (sx, sy / 2 - 0.02, sz))
        else:
            mesh(name, colour).box((0, 0, 0), (sx, sy, sz))
        ribs = mesh("Ribs", (0.25, 0.25, 0.27, 1))
        long_x = sx >= sz
        n = int((sx if long_x else sz) / 0.6)
        for i in range(n):
            t = -0.5 + (i + 0.5) / n
            if long_x:
                ribs.box((t * sx, 0, 0), (0.08, sy * 0.96, sz + 0.06))
            else:
                ribs.box((0, 0, t * sz), (sx + 0.06, sy * 0.96, 0.08))
    elif name.startswith("Crane"):
        steel = mesh("Steel", (0.95, 0.7, 0.1, 1))
        for dx in (-1, 1):
            for dz in (-1, 1):
                steel.box((dx * (sx / 2 - 0.12), 0, dz * (sz / 2 - 0.12)), (0.24, sy, 0.24))
        for k in range(int(sy / 1.5) + 1):
            y = -sy / 2 + k * 1.5
            steel.box((0, y, sz / 2 - 0.12), (sx, 0.12, 0.12))
            steel.box((0, y, -sz / 2 + 0.12), (sx, 0.12, 0.12))
            steel.box((sx / 2 - 0.12, y, 0), (0.12, 0.12, sz))
            steel.box((-sx / 2 + 0.12, y, 0), (0.12, 0.12, sz))
        mesh("SteelInside", (0.3, 0.3, 0.32, 1)).box((0, 0, 0), (sx * 0.7, sy, sz * 0.7))
    elif name.startswith("Bank"):
        mesh("Concrete", (0.66, 0.64, 0.6, 1)).box((0, 0, 0), (sx, sy, sz))
        mesh("Moss", (0.35, 0.45, 0.3, 1)).box((0, sy / 2 - 0.05, 0), (sx + 0.02, 0.1, sz))
    elif name.startswith("Bridge"):
        mesh("Concrete", (0.6, 0.6, 0.6, 1)).box((0, 0, 0), (sx, sy, sz))
        mesh("Stain", (0.4, 0.38, 0.35, 1)).box((0, -sy / 2 + 0.4, 0), (sx + 0.04, 0.8, sz + 0.04))
    elif "Post" in name or "Cone" in name:
        stripes = 6
        for k in range(stripes):
            m = mesh("Stripe_%d" % (k % 2), (0.95, 0.45, 0.1, 1) if k % 2 == 0 else (0.95, 0.95, 0.95, 1))
            y0 = -sy / 2 + sy * k / stripes
            taper = (1.0 - 0.6 * k / stripes) if "Cone" in name else 1.0
            taper2 = (1.0 - 0.6 * (k + 1) / stripes) if "Cone" in name else 1.0
            m.frustum(y0, y0 + sy / stripes, (sx / 2 * taper, -sz / 2 * taper, sz / 2 * taper),
                      (sx / 2 * taper2, -sz / 2 * taper2, sz / 2 * taper2))
    elif name.startswith("Gate"):
        post = mesh("Post", (0.85, 0.85, 0.88, 1))
        post.box((-sx / 2 + 0.15, 0, 0), (0.3, sy, sz))
        post.box((sx / 2 - 0.15, 0, 0), (0.3, sy, sz))
        mesh("Banner", (0.9, 0.15, 0.2, 1)).box((0, sy / 2 - 0.3, 0), (sx - 0.6, 0.6, sz * 0.5))
    else:  # ramps and anything else: a painted box, stripes on its top
        mesh("Ramp", (0.9, 0.55, 0.1, 1)).box((0, 0, 0), (sx, sy, sz))
        chevrons = mesh("Chevrons", (0.1, 0.1, 0.1, 1))
        for k in range(4):
            z = -sz / 2 + sz * (k + 0.5) / 4
            chevrons.box((0, sy / 2 + 0.01, z), (sx * 0.9, 0.02, sz / 10))
    return out


def make_arena(path_in, path_out):
    arena = json.load(open(path_in))
    scene = arena["scene"]
    g = Gltf()
    root = g.node("Arena_" + scene)
    ground = Mesh()
    ground.box((0, -0.01, 0), (1.0, 0.02, 1.0))  # the game keeps its own floor; this names its colour
    g.node("Ground", root, g.mesh("Ground", ground, g.material("Ground_" + scene, GROUNDS.get(scene, (0.5, 0.5, 0.5, 1)), 0.0, 0.9)))
    pieces = list(arena.get("boxes", []))
    for level in arena.get("levels", []):
        pieces += level.get("props", [])
    seen = set()
    for piece in pieces:
        name = piece["name"]
        if name in seen:
            continue
        seen.add(name)
        node = g.node(name, root)
        for material, (rgba, mesh) in box_look(name, piece["size"], piece["center"]).items():
            m = g.mesh(name + "_" + material, mesh, g.material(material, rgba))
            if m is not None:
                g.node(name + "_" + material, node, m)
    g.write(path_out)


def main():
    cars = sorted(glob.glob(os.path.join(ROOT, "data/Content/Cars/*.json")))
    for path in cars:
        chassis = os.path.splitext(os.path.basename(path))[0]
        out = os.path.join(ROOT, "data/Models/Cars", chassis + ".gltf")
        make_car(path, out)
        print("wrote", os.path.relpath(out, ROOT))
    for path in sorted(glob.glob(os.path.join(ROOT, "data/Content/Arenas/*.json"))):
        scene = json.load(open(path))["scene"]
        out = os.path.join(ROOT, "data/Models/Arenas", scene + ".gltf")
        make_arena(path, out)
        print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
