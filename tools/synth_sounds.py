#!/usr/bin/env python3
"""Synthesises each element's attack loop and throw sound into
content/bundle/audio/ (16-bit mono WAV, 22050 Hz): attack_<element>.wav is
what a hold plays once per loop of the hold clip, throw_<element>.wav is
played by the element's projectile as it appears. Deterministic (seeded).
Run from the repository root after changing a sound:
    python3 tools/synth_sounds.py
"""
import math
import os
import random
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "bundle", "audio")
RATE = 22050


def envelope(t, length, attack=0.01, release=0.1):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


class Noise:
    """White noise through a one-pole low-pass whose cut-off may change."""

    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.y = 0.0

    def __call__(self, cutoff):
        a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
        self.y += a * (self.rnd.uniform(-1, 1) - self.y)
        return self.y


def render(length, voice):
    return [voice(i / RATE) * envelope(i / RATE, length) for i in range(int(length * RATE))]


def electric_attack():
    n = Noise(1)
    return render(0.45, lambda t: 0.35 * math.copysign(1, math.sin(2 * math.pi * 110 * t)) * (0.6 + 0.4 * math.sin(2 * math.pi * 9 * t))
                  + 0.5 * n(6000) * (1 if (int(t * 40) % 3 == 0) else 0.2))


def electric_throw():
    return render(0.3, lambda t: 0.6 * math.copysign(1, math.sin(2 * math.pi * (1400 - 3500 * t) * t)) * math.exp(-6 * t))


def flame_attack():
    n = Noise(2)
    return render(0.5, lambda t: 2.2 * n(500 + 300 * math.sin(2 * math.pi * 3 * t)) + 0.15 * math.sin(2 * math.pi * 60 * t))


def flame_throw():
    n = Noise(3)
    return render(0.35, lambda t: 2.5 * n(300 + 4000 * t) * math.exp(-3 * t))


def sherbet_attack():
    return render(0.4, lambda t: sum(0.18 * math.sin(2 * math.pi * f * t) * math.exp(-8 * ((t * 4 + k / 3) % 1))
                                     for k, f in enumerate((1568, 2093, 2637))))


def sherbet_throw():
    return render(0.18, lambda t: 0.7 * math.sin(2 * math.pi * (400 + 2400 * t) * t) * math.exp(-14 * t))


def magnet_attack():
    return render(0.5, lambda t: 0.55 * math.sin(2 * math.pi * (90 + 20 * math.sin(2 * math.pi * 6 * t)) * t)
                  + 0.2 * math.sin(2 * math.pi * 180 * t))


def magnet_throw():
    return render(0.3, lambda t: 0.6 * math.sin(2 * math.pi * (300 + 80 * math.sin(2 * math.pi * 25 * t)) * t) * math.exp(-5 * t))


def hurricane_attack():
    n = Noise(4)
    return render(0.5, lambda t: 3.0 * n(800 + 700 * math.sin(2 * math.pi * 2 * t)))


def hurricane_throw():
    n = Noise(5)
    return render(0.3, lambda t: 3.0 * n(2500 * math.sin(math.pi * t / 0.3) + 200))


def rock_attack():
    n = Noise(6)
    return render(0.45, lambda t: 1.8 * n(250) + 0.4 * math.sin(2 * math.pi * 55 * t) * math.exp(-4 * (t % 0.15)))


def rock_throw():
    n = Noise(7)
    return render(0.3, lambda t: (0.8 * math.sin(2 * math.pi * (120 - 200 * t) * t) + 1.5 * n(400)) * math.exp(-10 * t))


SOUNDS = {
    "electric": (electric_attack, electric_throw),
    "flame": (flame_attack, flame_throw),
    "sherbet": (sherbet_attack, sherbet_throw),
    "magnet": (magnet_attack, magnet_throw),
    "hurricane": (hurricane_attack, hurricane_throw),
    "rock": (rock_attack, rock_throw),
}


def write(name, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    gain = 0.8 / peak
    with wave.open(os.path.join(ROOT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * gain)) * 32767)) for s in samples))


def main():
    for stem, (attack, throw) in SOUNDS.items():
        write(f"attack_{stem}.wav", attack())
        write(f"throw_{stem}.wav", throw())


if __name__ == "__main__":
    main()
