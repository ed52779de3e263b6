#!/usr/bin/env python3
"""Writes the scenery of every level template in content/bundle/levels: a
ground with a path down the middle, a sky card and far hills (all drawn
behind everything else), and trees and stones along both sides, outside the
lane where enemies walk (|x| < 3). Each level has its own palette.

The scenery is the level's "Scenery" child; the rest of the template (waves,
stands, enemies) is left as it is. Run from the repository root after
changing a look:
    python3 tools/level_scenery.py
"""
import glob
import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "bundle", "levels")

# Level index -> palette. Colours are linear 0..1 RGB.
THEMES = [
    {"name": "meadow", "sky": [0.55, 0.78, 0.98], "ground": [0.42, 0.70, 0.32], "path": [0.80, 0.68, 0.45],
     "hills": [0.30, 0.58, 0.35], "trunk": [0.45, 0.30, 0.18], "crown": [0.25, 0.62, 0.25], "stone": [0.6, 0.6, 0.6]},
    {"name": "autumn", "sky": [0.98, 0.82, 0.62], "ground": [0.62, 0.60, 0.28], "path": [0.70, 0.52, 0.35],
     "hills": [0.72, 0.45, 0.25], "trunk": [0.40, 0.25, 0.15], "crown": [0.92, 0.50, 0.15], "stone": [0.55, 0.5, 0.45]},
    {"name": "desert", "sky": [0.70, 0.86, 1.00], "ground": [0.92, 0.80, 0.52], "path": [0.82, 0.66, 0.40],
     "hills": [0.88, 0.66, 0.40], "trunk": [0.35, 0.62, 0.30], "crown": [0.30, 0.58, 0.28], "stone": [0.7, 0.5, 0.35],
     "cactus": True},
    {"name": "snow", "sky": [0.78, 0.86, 0.96], "ground": [0.92, 0.95, 1.00], "path": [0.70, 0.78, 0.88],
     "hills": [0.82, 0.88, 0.98], "trunk": [0.35, 0.25, 0.2], "crown": [0.18, 0.42, 0.35], "stone": [0.6, 0.65, 0.72],
     "pine": True},
    {"name": "dusk", "sky": [0.55, 0.42, 0.72], "ground": [0.26, 0.45, 0.36], "path": [0.52, 0.44, 0.52],
     "hills": [0.30, 0.25, 0.45], "trunk": [0.28, 0.20, 0.18], "crown": [0.20, 0.40, 0.35], "stone": [0.5, 0.48, 0.58]},
    {"name": "volcano", "sky": [0.95, 0.55, 0.40], "ground": [0.35, 0.28, 0.28], "path": [0.55, 0.30, 0.20],
     "hills": [0.45, 0.25, 0.25], "trunk": [0.25, 0.2, 0.2], "crown": [0.55, 0.35, 0.25], "stone": [0.3, 0.25, 0.25],
     "lava": True},
]

LANE = 3.0  # enemies walk within |x| < LANE; nothing tall stands there


def part(name, primitive, colour, position, scale, rotation=None, shader=None):
    renderer = {"type": "MeshRenderer", "color": colour}
    if shader:
        renderer = {"type": "MeshRenderer", "materials": [{"name": name, "shader": shader, "color": colour}]}
    node = {"name": name, "position": [round(v, 3) for v in position], "scale": [round(v, 3) for v in scale],
            "components": [{"type": "MeshFilter", "primitive": primitive}, renderer]}
    if rotation:
        node["rotation"] = [round(v, 2) for v in rotation]
    return node


def tree(theme, i, x, z, rnd):
    h = rnd.uniform(2.2, 3.6)
    if theme.get("cactus"):
        return [part(f"Cactus{i}", "capsule", theme["crown"], (x, h / 2, z), (0.5, h / 2, 0.5)),
                part(f"CactusArm{i}", "capsule", theme["crown"], (x + 0.45, h * 0.6, z), (0.3, 0.5, 0.3), (0, 0, -30))]
    trunk = part(f"Trunk{i}", "cylinder", theme["trunk"], (x, h / 4, z), (0.35, h / 4, 0.35))
    if theme.get("pine"):
        return [trunk] + [part(f"Pine{i}_{k}", "icosphere", theme["crown"], (x, h * (0.45 + 0.22 * k), z),
                               (1.9 - 0.5 * k, 0.9, 1.9 - 0.5 * k)) for k in range(3)]
    r = rnd.uniform(1.4, 2.2)
    return [trunk, part(f"Crown{i}", "icosphere", theme["crown"], (x, h * 0.5 + r * 0.6, z), (r, r * 0.9, r),
                        (0, rnd.uniform(0, 90), 0))]


def scenery(index):
    theme = THEMES[index % len(THEMES)]
    rnd = random.Random(1000 + index)
    children = [
        # Sky card and far hills: drawn first, never over the fight.
        part("Sky", "quad", theme["sky"], (0, 20, 140), (600, 260, 1), shader="Unlit/Background"),
        part("Sun", "sphere", [1.0, 0.97, 0.80], (30, 38, 135), (12, 12, 1), shader="Unlit/Background"),
        # The ground in three strips that never overlap: grass, path, grass.
        part("GroundL", "plane", theme["ground"], (-32, 0, 55), (6, 1, 14), shader="Background"),
        part("Path", "plane", theme["path"], (0, 0, 55), (0.4, 1, 14), shader="Background"),
        part("GroundR", "plane", theme["ground"], (32, 0, 55), (6, 1, 14), shader="Background"),
    ]
    for k in range(7):  # far hills, half sunk
        x = -90 + k * 30 + rnd.uniform(-6, 6)
        r = rnd.uniform(22, 34)
        children.append(part(f"Hill{k}", "sphere", theme["hills"], (x, -r * 0.35, 118 + rnd.uniform(-4, 4)),
                             (2 * r, r, 16), shader="Background"))
    if theme.get("lava"):
        children.append(part("Lava", "plane", [1.0, 0.45, 0.1], (0, 0.02, 100), (3, 1, 0.6), shader="Unlit/Background"))
    i = 0
    for side in (-1, 1):
        z = -8.0
        while z < 100:
            x = side * rnd.uniform(LANE + 2.5, LANE + 9)
            for p in tree(theme, i, x, z, rnd):
                children.append(p)
            i += 1
            if rnd.random() < 0.6:
                s = rnd.uniform(0.4, 0.9)
                children.append(part(f"Stone{i}", "icosphere", theme["stone"],
                                     (side * rnd.uniform(LANE + 0.6, LANE + 2.0), s * 0.3, z + rnd.uniform(-2, 2)),
                                     (s * 1.4, s, s * 1.2), (0, rnd.uniform(0, 90), 0)))
            z += rnd.uniform(5, 8)
    return {"name": "Scenery", "children": children}


def main():
    for path in sorted(glob.glob(os.path.join(ROOT, "level_*.json"))):
        index = int(os.path.basename(path)[len("level_"):-len(".json")])
        with open(path) as f:
            level = json.load(f)
        level["children"] = [c for c in level.get("children", []) if c.get("name") != "Scenery"]
        level["children"].append(scenery(index))
        with open(path, "w") as f:
            json.dump(level, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
