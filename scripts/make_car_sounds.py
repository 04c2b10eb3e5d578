#!/usr/bin/env python3
"""Writes the car's sound clips (data/Sound/Car/*.wav): tyre skid and roll per surface, the
starter, exhaust pops, turbo whine and blow-off, and engine loops for the sample-based engine
sound. Every clip is made here from noise and tones with a fixed seed, so running it again
gives the same files. Looping clips end where they begin."""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Sound", "Car")


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples))


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, hz):
    a = 1.0 - math.exp(-2.0 * math.pi * hz / RATE)
    y, out = 0.0, []
    for v in x:
        y += (v - y) * a
        out.append(y)
    return out


def highpass(x, hz):
    low = lowpass(x, hz)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, lo, hi):
    return highpass(lowpass(x, hi), lo)


def seamless(x, fade):
    """Cross-fades the last `fade` samples into the first, so the clip loops without a click."""
    n = len(x) - fade
    out = x[:n]
    for i in range(fade):
        t = i / fade
        out[i] = x[i] * t + x[n + i] * (1.0 - t)
    return out


def envelope(n, attack, release):
    a, r = int(attack * RATE), int(release * RATE)
    return [min(1.0, i / a if a else 1.0) * min(1.0, (n - i) / r if r else 1.0) for i in range(n)]


def tone(n, hz, harmonics, phase=0.0):
    return [sum(level * math.sin(2 * math.pi * hz * (k + 1) * i / RATE + phase) for k, level in enumerate(harmonics)) for i in range(n)]


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(20261230)
    second = RATE

    # Tyres: a squeal (a wavering tone over rubber noise) and a rolling rumble, per surface.
    n = second + 2205
    squeal = [0.6 * math.sin(2 * math.pi * (1050 + 60 * math.sin(2 * math.pi * 3 * i / RATE)) * i / RATE) for i in range(n)]
    rubber = bandpass(noise(n, rng), 600, 4000)
    write("TyreSkid_Asphalt", seamless([a + 0.8 * b for a, b in zip(squeal, rubber)], 2205))
    write("TyreSkid_Dirt", seamless(bandpass(noise(n, rng), 200, 2500), 2205))
    write("TyreRoll_Asphalt", seamless(bandpass(noise(n, rng), 40, 400), 2205))
    gravel = [v * (1.0 if rng.random() < 0.04 else 0.25) for v in bandpass(noise(n, rng), 300, 5000)]
    write("TyreRoll_Gravel", seamless([a + b for a, b in zip(gravel, bandpass(noise(n, rng), 40, 300))], 2205))

    # Starter: the crank loops at about 4 turns a second; the engine catches; it stops.
    n = second // 2 + 1102
    crank = [(0.6 + 0.4 * math.sin(2 * math.pi * 4 * i / RATE)) * v for i, v in enumerate(bandpass(noise(n, rng), 150, 1800))]
    crank = [c + 0.5 * s for c, s in zip(crank, tone(n, 120, [1.0, 0.3]))]
    write("StarterCrank", seamless(crank, 1102))
    n = int(0.8 * RATE)
    catch = [e * (v + 0.8 * math.sin(2 * math.pi * (40 + 30 * i / n) * i / RATE)) for i, (e, v) in
             enumerate(zip(envelope(n, 0.01, 0.3), lowpass(noise(n, rng), 900)))]
    write("StarterCatch", catch)
    n = int(0.6 * RATE)
    write("EngineShutdown", [e * (0.5 * v + math.sin(2 * math.pi * (45 - 35 * i / n) * i / RATE)) for i, (e, v) in
                             enumerate(zip(envelope(n, 0.005, 0.5), lowpass(noise(n, rng), 500)))])

    # Exhaust pops: short low bangs with a crackle.
    for k, (hz, length) in enumerate([(90, 0.12), (70, 0.16), (110, 0.1)]):
        n = int(length * RATE)
        decay = [math.exp(-i / (0.025 * RATE)) for i in range(n)]
        write("Pop%d" % (k + 1), [d * (0.8 * math.sin(2 * math.pi * hz * i / RATE) + v) for i, (d, v) in
                                  enumerate(zip(decay, lowpass(noise(n, rng), 2500)))])

    # Turbo: a whine loop (whole cycles of 2000 Hz) and the blow-off valve's hiss.
    n = second // 2
    write("TurboWhine", [0.7 * math.sin(2 * math.pi * 2000 * i / RATE) + 0.2 * math.sin(2 * math.pi * 4000 * i / RATE) for i in range(n)])
    n = int(0.6 * RATE)
    write("TurboBlowOff", [e * v for e, v in zip(envelope(n, 0.01, 0.45), highpass(noise(n, rng), 2500))])

    # Engine loops, recorded at 2000 and 5500 rpm of a four: firing at 66.67 and 183.3 Hz; the
    # loops hold whole firing cycles. Off load thin, on load with more harmonics and noise.
    for rpm, cycles in [(2000, 40), (5500, 110)]:
        hz = rpm / 60.0 * 2.0
        n = int(round(cycles / hz * RATE))
        hz = cycles * RATE / n
        on = tone(n, hz, [1.0, 0.6, 0.4, 0.25, 0.15])
        grit = lowpass(noise(n, rng), 1500)
        write("EngineLoop_%d_On" % rpm, [a + 0.35 * b for a, b in zip(on, grit)])
        write("EngineLoop_%d_Off" % rpm, tone(n, hz, [1.0, 0.3, 0.1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
