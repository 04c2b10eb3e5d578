#!/usr/bin/env python3
"""Writes the reputation tables: the player's thresholds (data/Progression/RepLevels.json) and one
level map per chassis (data/Progression/CarRepLevels/<chassis>.json).

The three builders are the authoring aids of the level managers: the level-up builder (amount per
level from a curve, rounded to a multiple with halves up), the total builder (cumulative amount
from a curve, same rounding) and the range builder (a span of levels between two amounts along a
curve, rounded to the nearest integer with halves to even). Run it again after changing a curve;
the output is deterministic.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Progression")


def curve(keys):
    """Piecewise-linear curve through (time, value) keys, clamped at both ends."""
    def at(t):
        if t <= keys[0][0]:
            return keys[0][1]
        for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
            if t <= t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        return keys[-1][1]
    return at


def round_up_to(a, r):
    return int(r * math.floor((a + r / 2) / r))


def level_up_builder(n, rate, r):
    per, total = [0], [0]
    for i in range(n - 1):
        amount = round_up_to(rate(i / (n - 2)), r)
        per.append(amount)
        total.append(total[-1] + amount)
    return total, per


def total_builder(n, cumulative, r):
    total, per = [0], [0]
    previous = None
    for i in range(n - 1):
        value = round_up_to(cumulative(i / (n - 2)), r)
        total.append(value)
        per.append(0 if previous is None else value - previous)
        previous = value
    return total, per


def range_builder(total, per, start, end, start_rep, end_rep, shape):
    if start - 1 >= end:
        return total, per
    while len(total) < end:
        total.append(0)
        per.append(0)
    for i in range(start, end + 1):
        f = min(1.0, max(0.0, shape((i - start) / (end - start))))
        amount = round(start_rep + (end_rep - start_rep) * f)  # halves to even
        per[i - 1] = amount
        total[i - 1] = amount + (total[i - 2] if i >= 2 else 0)
    return total, per


def check_ascending(name, values):
    if any(b < a for a, b in zip(values, values[1:])):
        sys.exit(f"{name}: thresholds not ascending")


def main():
    # The player: 60 levels, a gentle start that steepens; level 50 makes the player a mechanic.
    rate = curve([(0.0, 120), (0.3, 400), (0.7, 1100), (1.0, 2200)])
    total, per = level_up_builder(60, rate, 10)
    # The first levels come evenly up to level 7: a total-curve pass over levels 2-6.
    early, _ = total_builder(7, curve([(0.0, 60), (1.0, total[6])]), 10)
    for k in range(1, 6):
        total[k] = early[k]
    for k in range(1, len(total)):
        per[k] = total[k] - total[k - 1]
    check_ascending("player", total)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "RepLevels.json"), "w") as f:
        json.dump({"_generatedBy": "scripts/make_rep_levels.py", "repLevelNumber": 60,
                   "totalRepLevelsNeeded": total, "repLevelsNeeded": per}, f, indent=1)
        f.write("\n")

    # Each chassis: its levels and the reputation its first and last levels take.
    chassis = {
        "15_Taxi": (3, 40, 120),
        "03_Hatch": (6, 60, 400),
        "31_Pickup": (7, 80, 520),
        "07_Coupe": (8, 90, 640),
        "11_Rally": (8, 100, 700),
        "22_Muscle": (9, 110, 820),
    }
    shape = curve([(0.0, 0.0), (0.5, 0.4), (1.0, 1.0)])
    maps = []
    for name, (levels, first, last) in chassis.items():
        starts, amounts = range_builder([], [], 1, levels, first, last, shape)
        c = [0.0] + [float(v) for v in starts]
        a = [float(v) for v in amounts] + [float(amounts[-1])]
        check_ascending(name, c)
        maps.append({"name": name, "repLevels": levels, "repInLevel": a, "totalRepNeededForLevel": c})
    with open(os.path.join(OUT, "CarRepLevels.json"), "w") as f:
        json.dump({"_generatedBy": "scripts/make_rep_levels.py", "maps": maps}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
