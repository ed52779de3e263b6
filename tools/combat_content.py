#!/usr/bin/env python3
"""Writes the weapon and enemy templates of content/bundle (hands of every
skin and element, projectiles, attack and hit effects, enemies).

The templates carry their animator controllers inline (one controller per
kind, repeated in each file), so this script keeps the copies equal. Run it
from the repository root after changing a controller or a look:
    python3 tools/combat_content.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "bundle")

ELEMENTS = [  # (file stem, AllAttackEvent value, colour)
    ("electric", 0, [0.30, 0.60, 1.00]),
    ("flame", 1, [1.00, 0.40, 0.10]),
    ("sherbet", 2, [0.75, 0.92, 1.00]),
    ("magnet", 3, [0.80, 0.20, 0.80]),
    ("hurricane", 4, [0.60, 0.95, 0.60]),
    ("rock", 5, [0.50, 0.40, 0.30]),
]
SKINS = {  # skin id -> (folder, arm colour, first hold threshold in seconds)
    "skin_default": ("skin_default", [0.95, 0.80, 0.65], 0.5),
    "skin_gold": ("skin_gold", [1.00, 0.84, 0.00], 0.5),
    "skin_crystal": ("skin_crystal", [0.60, 0.85, 0.95], 0.4),
}

# Hand: idle, the hold attack (loops; raises PlayAudio once a loop) and the
# throw (InstantiateBall, then ShootBall). The throw trigger restarts a throw
# still playing, so a second tap before InstantiateBall re-targets it.
HAND_CONTROLLER = {
    "parameters": [{"name": "Attack", "type": "bool"}, {"name": "Throw", "type": "trigger"}],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": {"name": "hand_idle", "length": 1, "loop": True}},
        {"name": "Attack", "clip": {"name": "hand_hold", "length": 0.5, "loop": True,
                                    "events": [{"time": 0.05, "function": "PlayAudio"}]}},
        {"name": "Throw", "clip": {"name": "hand_throw", "length": 0.4, "events": [
            {"time": 0.1, "function": "InstantiateBall"},
            {"time": 0.25, "function": "ShootBall"},
            {"time": 0.25, "function": "ShootBallAudio"}]}},
    ],
    "transitions": [
        {"from": "Any", "to": "Throw", "duration": 0, "conditions": [{"parameter": "Throw", "mode": "if"}]},
        {"from": "Throw", "to": "Throw", "duration": 0, "conditions": [{"parameter": "Throw", "mode": "if"}]},
        {"from": "Throw", "to": "Idle", "exitTime": 1.0, "duration": 0.05},
        {"from": "Idle", "to": "Attack", "duration": 0.05, "conditions": [{"parameter": "Attack", "mode": "if"}]},
        {"from": "Attack", "to": "Idle", "duration": 0.05, "conditions": [{"parameter": "Attack", "mode": "ifnot"}]},
    ],
}

# Enemy: only the electric and flame hit clips end with RemoHitEvent; the
# attack clip raises attack, then attckJS at its end.
ENEMY_CONTROLLER = {
    "parameters": [{"name": "Walk", "type": "bool"}],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": {"name": "enemy_idle", "length": 1, "loop": True}},
        {"name": "Walk", "clip": {"name": "enemy_walk", "length": 0.8, "loop": True}},
        {"name": "Attack", "clip": {"name": "enemy_attack", "length": 1.0, "events": [
            {"time": 0.5, "function": "attack"}, {"time": 1.0, "function": "attckJS"}]}},
        {"name": "HitElectric", "clip": {"name": "enemy_hit_electric", "length": 0.6,
                                         "events": [{"time": 0.6, "function": "RemoHitEvent"}]}},
        {"name": "HitFlame", "clip": {"name": "enemy_hit_flame", "length": 0.6,
                                      "events": [{"time": 0.6, "function": "RemoHitEvent"}]}},
        {"name": "MagnetHold", "clip": {"name": "enemy_magnet_hold", "length": 1, "loop": True}},
        {"name": "HitSherbet", "clip": {"name": "enemy_hit_freeze", "length": 0.4}},
        {"name": "Death1", "clip": {"name": "enemy_death_1", "length": 1.2}},
        {"name": "Death2", "clip": {"name": "enemy_death_2", "length": 0.8}},
    ],
    "transitions": [
        {"from": "Idle", "to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Walk", "mode": "if"}]},
        {"from": "Walk", "to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Walk", "mode": "ifnot"}]},
    ],
}


def mesh(name, primitive, colour, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, unlit=False, children=None):
    renderer = {"type": "MeshRenderer", "color": colour}
    if unlit:
        # Glows and beams keep their colour whatever the light.
        renderer = {"type": "MeshRenderer", "materials": [{"name": name, "shader": "Unlit", "color": colour}]}
    node = {"name": name, "position": [round(v, 4) for v in position], "scale": [round(v, 4) for v in scale],
            "components": [{"type": "MeshFilter", "primitive": primitive}, renderer]}
    if rotation:
        node["rotation"] = [round(v, 3) for v in rotation]
    if children:
        node["children"] = children
    return node


def group(name, children, position=(0, 0, 0), rotation=None):
    node = {"name": name, "position": list(position), "children": children}
    if rotation:
        node["rotation"] = list(rotation)
    return node


def along_z(name, primitive, colour, z0, z1, radius, unlit=True, offset=(0, 0)):
    """A cylinder or capsule lying on the Z axis from z0 to z1 (the primitives stand on Y)."""
    length = z1 - z0
    return mesh(name, primitive, colour, (offset[0], offset[1], (z0 + z1) / 2), (2 * radius, length / 2, 2 * radius),
                (90, 0, 0), unlit)


# Skins: (arm, trim, extra parts). The model is a right hand reaching
# forward, seen from behind by the camera: forearm, wristband, palm, four
# fingers and a thumb, the element's gem on its back.
def hand_parts(skin, colour):
    arm, trim = skin["arm"], skin["trim"]
    parts = [
        along_z("Arm", "capsule", arm, -0.05, 0.55, 0.075, unlit=False),
        along_z("Cuff", "cylinder", trim, 0.44, 0.52, 0.09, unlit=False),
        {"name": "Palm", "position": [0, 0.02, 0.65], "children": [
            mesh("PalmMesh", "cube", arm, (0, 0, 0), (0.2, 0.075, 0.19)),
            mesh("Gem", "sphere", colour, (0, 0.045, -0.01), (0.07, 0.05, 0.07), unlit=True),
            mesh("GemRim", "cylinder", trim, (0, 0.035, -0.01), (0.1, 0.01, 0.1)),
        ]},
    ]
    for i, (x, length) in enumerate([(-0.068, 0.13), (-0.023, 0.15), (0.023, 0.145), (0.068, 0.12)]):
        parts.append(mesh("Finger%d" % i, "capsule", arm, (x, 0.0, 0.79 + length / 2 - 0.04),
                          (0.042, length / 2 + 0.02, 0.042), (100, 0, 0)))
    parts.append(mesh("Thumb", "capsule", arm, (-0.12, -0.01, 0.66), (0.045, 0.07, 0.045), (80, -40, 0)))
    for extra in skin.get("extra", []):
        parts.append(extra)
    return parts


SKIN_LOOKS = {
    "skin_default": {"arm": [0.96, 0.78, 0.62], "trim": [0.25, 0.45, 0.85]},
    "skin_gold": {"arm": [1.00, 0.80, 0.20], "trim": [0.55, 0.30, 0.05], "extra": [
        # Knuckle plates and a ridge along the forearm: a gauntlet.
        mesh("Knuckles", "cube", [0.85, 0.55, 0.10], (0, 0.04, 0.76), (0.21, 0.04, 0.05)),
        along_z("Ridge", "cylinder", [0.85, 0.55, 0.10], 0.05, 0.42, 0.03, unlit=False, offset=(0, 0.07)),
        mesh("Ruby", "icosphere", [0.95, 0.10, 0.25], (0, 0.09, 0.3), (0.06, 0.06, 0.06), unlit=True),
    ]},
    "skin_crystal": {"arm": [0.62, 0.86, 0.98], "trim": [0.30, 0.35, 0.80], "extra": [
        # Crystal shards growing out of the forearm.
        mesh("Shard0", "icosphere", [0.85, 0.97, 1.0, 0.9], (0.05, 0.08, 0.18), (0.05, 0.12, 0.05), (20, 0, -25), True),
        mesh("Shard1", "icosphere", [0.85, 0.97, 1.0, 0.9], (-0.05, 0.08, 0.3), (0.05, 0.14, 0.05), (-15, 0, 25), True),
        mesh("Shard2", "icosphere", [0.85, 0.97, 1.0, 0.9], (0.0, 0.09, 0.05), (0.04, 0.1, 0.04), (0, 0, 8), True),
    ]},
}


def hand(skin_id, element_colour, touch_time):
    return {
        "name": "Hand",
        "components": [
            {"type": "Hand", "AtEffPos": "AtEffPos", "RayStartPos": "Muzzle",
             "BallPos": "Muzzle", "TouchTime": touch_time},
            {"type": "Animator", "applyRootMotion": False, "controller": HAND_CONTROLLER},
            {"type": "aniState", "anitor": ""},
        ],
        # The model (Rig) is drawn lifted above the bottom controls and turned
        # so the back of the hand faces the camera; the muzzle, where rays
        # start and projectiles are held, stays on the weapon's line. The
        # attack effect leaves the drawn palm aimed onto that line, meeting
        # it where the first enemies stand.
        "children": [group("Rig", hand_parts(SKIN_LOOKS[skin_id], element_colour), RIG_POSITION, RIG_ROTATION),
                     {"name": "Muzzle", "position": list(MUZZLE)},
                     {"name": "AtEffPos", "position": [round(v, 4) for v in EFFECT_MOUNT],
                      "rotation": [round(v, 3) for v in EFFECT_AIM]}],
    }


def preview(skin_id):
    """The shop's turntable model of a skin: the hand alone, with the flame gem."""
    hand_node = group("Hand", hand_parts(SKIN_LOOKS[skin_id], ELEMENTS[1][2]), PREVIEW_POSITION, PREVIEW_ROTATION)
    return {"name": "Preview_" + skin_id, "position": [0, 0, 0], "children": [hand_node]}


PREVIEW_POSITION = [0.35, 0.12, -0.2]  # where the shop camera looks
PREVIEW_ROTATION = [20, -60, 0]  # degrees: the back of the hand turned to the camera
RIG_POSITION = (0, 0.35, 0)   # world units: the model is drawn this far above the weapon's line
RIG_ROTATION = (-12, -14, 0)  # degrees: fingers a little up and towards the middle of the screen
MUZZLE = (0, 0.02, 0.85)      # the weapon's line starts here
BEAM_MEETS_RAY = 7.0          # world units ahead of the muzzle where the drawn beam meets the ray
PALM_FRONT = (0, 0.02, 0.82)  # in the rig


def rotate(v, euler):
    """Euler angles in degrees applied Z, then X, then Y (left-handed, Y up)."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in euler)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    return (x, y, z)


EFFECT_MOUNT = tuple(p + r for p, r in zip(RIG_POSITION, rotate(PALM_FRONT, RIG_ROTATION)))
_aim = tuple(t - m for t, m in zip((MUZZLE[0], MUZZLE[1], MUZZLE[2] + BEAM_MEETS_RAY), EFFECT_MOUNT))
EFFECT_AIM = (math.degrees(math.atan2(-_aim[1], math.hypot(_aim[0], _aim[2]))), math.degrees(math.atan2(_aim[0], _aim[2])), 0)


def lighter(colour, k=0.5):
    return [round(c + (1 - c) * k, 3) for c in colour[:3]]


def attack_effect(stem, colour):
    """The hold attack's look from the muzzle along the 30-unit ray."""
    glow = lighter(colour, 0.6)
    parts = [mesh("Flare", "sphere", glow + [0.6], (0, 0, 0.05), (0.1, 0.1, 0.1), unlit=True)]
    if stem == "electric":
        parts += [along_z("Core", "cylinder", [0.92, 0.97, 1.0], 0, 30, 0.05),
                  along_z("Glow", "cylinder", colour + [0.4], 0, 30, 0.16)]
        for i in range(10):  # zigzag sparks along the bolt
            z = 1.2 + i * 2.7
            parts.append(mesh("Spark%d" % i, "cube", glow, (0.09 * (-1) ** i, 0.05 * (-1) ** (i // 2), z),
                              (0.025, 0.025, 0.9), (0, 25 * (-1) ** i, 0), True))
    elif stem == "flame":
        for i in range(14):  # a widening plume, hotter at the core
            z = 0.3 + i * 2.1
            r = min(0.06 + 0.09 * i, 0.9)
            shade = [1.0, max(0.25, 0.85 - 0.05 * i), 0.1]
            parts.append(mesh("Puff%d" % i, "icosphere", shade + [0.55], (0, 0.03 * (i % 3), z), (r, r, r * 1.6),
                              (0, 0, 30 * i), True))
        parts.append(along_z("Core", "cylinder", [1.0, 0.95, 0.55, 0.9], 0, 8, 0.05))
    elif stem == "magnet":
        parts.append(along_z("Core", "cylinder", glow + [0.8], 0, 30, 0.03))
        for i in range(12):  # pull rings closing on the palm
            z = 0.6 + i * 2.45
            r = 0.18 + 0.05 * i
            parts.append(mesh("Ring%d" % i, "cylinder", colour + [0.35], (0, 0, z), (2 * r, 0.02, 2 * r), (90, 0, 0),
                              True))
    elif stem == "hurricane":
        import math
        for i in range(28):  # a twisting funnel
            z = 0.4 + i * 1.05
            a = i * 0.9
            r = 0.1 + 0.025 * i
            parts.append(mesh("Gust%d" % i, "sphere", lighter(colour, 0.3 * (i % 2)) + [0.5],
                              (r * math.cos(a), r * math.sin(a), z), (0.18, 0.18, 0.5), None, True))
    elif stem == "rock":
        parts.append(along_z("Dust", "cylinder", [0.75, 0.62, 0.45, 0.35], 0, 30, 0.14))
        for i in range(12):  # stones riding the stream
            z = 0.8 + i * 2.4
            parts.append(mesh("Stone%d" % i, "icosphere", [0.55, 0.45, 0.35], (0.06 * (-1) ** i, 0.04 * (i % 3), z),
                              (0.16, 0.13, 0.15), (30 * i, 45 * i, 0)))
    else:  # sherbet: its stream is the scoops it throws; a frosty glow at the palm
        parts.append(mesh("Frost", "icosphere", [1.0, 0.8, 0.9, 0.5], (0, 0, 0.1), (0.3, 0.3, 0.3), unlit=True))
    # Shown only while a hold attack runs (the hand switches it on).
    return {"name": stem + "_attack", "active": False, "children": parts}


def ball(stem, colour):
    glow = lighter(colour, 0.6)
    looks = {
        "electric": ("icosphere", [0.85, 0.95, 1.0], [
            mesh("Glow", "sphere", colour + [0.45], scale=(1.7, 1.7, 1.7), unlit=True),
            mesh("BoltA", "cube", [1.0, 0.95, 0.4], scale=(0.15, 2.2, 0.15), rotation=(0, 0, 35), unlit=True),
            mesh("BoltB", "cube", [1.0, 0.95, 0.4], scale=(0.15, 2.2, 0.15), rotation=(0, 0, -35), unlit=True)]),
        "flame": ("icosphere", [1.0, 0.85, 0.3], [
            mesh("Glow", "sphere", [1.0, 0.45, 0.1, 0.55], scale=(1.6, 1.6, 1.6), unlit=True),
            mesh("Tail", "icosphere", [1.0, 0.3, 0.05, 0.45], (0, 0, -1.2), (1.1, 1.1, 1.8), unlit=True)]),
        "sherbet": ("sphere", [1.0, 0.72, 0.85], [
            mesh("Scoop2", "sphere", [0.75, 0.92, 1.0], (0, -0.45, 0), (0.9, 0.7, 0.9)),
            mesh("Sprinkle0", "cube", [1.0, 1.0, 1.0], (0.3, 0.35, -0.2), (0.12, 0.12, 0.3), (0, 30, 0), True),
            mesh("Sprinkle1", "cube", [1.0, 0.9, 0.3], (-0.3, 0.3, 0.1), (0.12, 0.12, 0.3), (0, -40, 0), True)]),
        "magnet": ("sphere", [0.55, 0.15, 0.7], [
            mesh("Ring", "cylinder", glow + [0.6], scale=(2.0, 0.08, 2.0), rotation=(90, 0, 0), unlit=True),
            mesh("Pole", "cube", [0.9, 0.9, 0.95], (0, 0.55, 0), (0.5, 0.3, 0.5))]),
        "hurricane": ("sphere", [0.8, 1.0, 0.8, 0.8], [
            mesh("SwirlA", "cylinder", colour + [0.5], scale=(1.9, 0.12, 1.9), rotation=(20, 0, 0), unlit=True),
            mesh("SwirlB", "cylinder", colour + [0.5], (0, 0.4, 0), (1.4, 0.12, 1.4), (-15, 0, 10), unlit=True)]),
        "rock": ("icosphere", [0.55, 0.45, 0.35], [
            mesh("Chip", "cube", [0.45, 0.36, 0.28], (0.35, 0.3, 0), (0.5, 0.4, 0.5), (20, 30, 10))]),
    }
    primitive, core, extras = looks[stem]
    node = mesh(stem + "_ball", primitive, core, (0, 0, 0), (0.3, 0.3, 0.3), children=extras)
    node["components"].insert(0, {"type": "Ball"})
    # The throw's sound: played by the projectile as it appears in the hand.
    node["components"].append({"type": "AudioSource", "clip": f"audio/throw_{stem}.wav", "playOnAwake": True,
                               "volume": 0.8})
    return node


def hit_effect(stem, colour):
    """The flash on a hit enemy: a white-hot core in a shell of the element's colour."""
    return {"name": stem + "_hit", "children": [
        mesh("Core", "icosphere", [1.0, 1.0, 0.95, 0.9], scale=(0.55, 0.55, 0.55), unlit=True),
        mesh("Shell", "icosphere", lighter(colour, 0.3) + [0.45], scale=(1.1, 1.1, 1.1), unlit=True),
        mesh("Burst", "cylinder", colour + [0.5], scale=(1.6, 0.03, 1.6), rotation=(90, 0, 0), unlit=True),
    ]}


def enemy(name, look, hp):
    """A stubby goblin: legs, a round body, arms, a big head with eyes, a hat.
    The collider stays the walking capsule the weapon aims at."""
    skin, shirt, hat, size = look["skin"], look["shirt"], look["hat"], look.get("size", 1.0)

    def s(v):
        return [round(x * size, 4) for x in v]

    return {
        "name": name, "tag": "Enemy", "layer": 0,
        "components": [
            {"type": "Enemy", "HP": hp, "EffPos": "EffPos", "Mesh": "Body", "AllMesh": ["Hat"]},
            {"type": "EnemyAni", "enemy": ""},
            {"type": "Animator", "applyRootMotion": False, "controller": ENEMY_CONTROLLER},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.45, "height": 1.8},
        ],
        "children": [
            mesh("LegL", "capsule", look["boots"], s((-0.17, 0.28, 0)), s((0.2, 0.28, 0.22))),
            mesh("LegR", "capsule", look["boots"], s((0.17, 0.28, 0)), s((0.2, 0.28, 0.22))),
            mesh("Body", "capsule", shirt, s((0, 0.92, 0)), s((0.78, 0.5, 0.62))),
            mesh("Belt", "cylinder", look["belt"], s((0, 0.72, 0)), s((0.76, 0.05, 0.6))),
            mesh("ArmL", "capsule", skin, s((-0.45, 0.95, 0.05)), s((0.17, 0.32, 0.17)), (15, 0, -20)),
            mesh("ArmR", "capsule", skin, s((0.45, 0.95, 0.05)), s((0.17, 0.32, 0.17)), (15, 0, 20)),
            mesh("Head", "sphere", skin, s((0, 1.62, 0)), s((0.62, 0.56, 0.58))),
            mesh("EarL", "icosphere", skin, s((-0.33, 1.68, 0)), s((0.22, 0.1, 0.1)), (0, 0, 20)),
            mesh("EarR", "icosphere", skin, s((0.33, 1.68, 0)), s((0.22, 0.1, 0.1)), (0, 0, -20)),
            mesh("EyeL", "sphere", [1, 1, 1], s((-0.12, 1.68, 0.25)), s((0.14, 0.16, 0.08))),
            mesh("EyeR", "sphere", [1, 1, 1], s((0.12, 1.68, 0.25)), s((0.14, 0.16, 0.08))),
            mesh("PupilL", "sphere", [0.08, 0.06, 0.1], s((-0.12, 1.67, 0.29)), s((0.06, 0.08, 0.04)), unlit=True),
            mesh("PupilR", "sphere", [0.08, 0.06, 0.1], s((0.12, 1.67, 0.29)), s((0.06, 0.08, 0.04)), unlit=True),
            mesh("Nose", "icosphere", look["nose"], s((0, 1.56, 0.3)), s((0.1, 0.09, 0.12))),
            mesh("Hat", "cylinder", hat, s((0, 1.9, 0)), s((0.78, 0.035, 0.78)), children=[
                # Children of the brim, in its (flattened) space: the crown and its band.
                mesh("Crown", "cylinder", hat, (0, 7.0, 0), (0.62, 7.5, 0.62)),
                mesh("Band", "cylinder", look["band"], (0, 2.0, 0), (0.65, 2.0, 0.65)),
            ]),
            {"name": "EffPos", "position": s((0, 1.1, 0.2))},
        ],
    }


ENEMY_LOOKS = {
    "goblin": {"skin": [0.45, 0.75, 0.30], "shirt": [0.92, 0.66, 0.22], "hat": [0.80, 0.15, 0.20],
               "band": [0.95, 0.85, 0.30], "belt": [0.35, 0.20, 0.10], "boots": [0.30, 0.20, 0.15],
               "nose": [0.40, 0.65, 0.25]},
    "brute": {"skin": [0.55, 0.62, 0.78], "shirt": [0.35, 0.30, 0.55], "hat": [0.25, 0.25, 0.30],
              "band": [0.75, 0.75, 0.80], "belt": [0.20, 0.15, 0.10], "boots": [0.20, 0.20, 0.25],
              "nose": [0.45, 0.52, 0.68], "size": 1.1},
}


def write(rel, node):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def main():
    for skin_id, (folder, _, touch) in SKINS.items():
        for stem, _, colour in ELEMENTS:
            write(f"hands/{folder}/{stem}.json", hand(skin_id, colour, touch))
    for skin_id in SKINS:
        write(f"shop/preview_{skin_id}.json", preview(skin_id))
    for stem, _, colour in ELEMENTS:
        write(f"fx/{stem}_ball.json", ball(stem, colour))
        write(f"fx/{stem}_attack.json", attack_effect(stem, colour))
    for stem, _, colour in ELEMENTS:
        if stem in ("electric", "flame", "sherbet", "rock"):
            write(f"fx/{stem}_hit.json", hit_effect(stem, colour))
    # "enemy" is the one the level templates place; the others are variants.
    write("enemies/enemy.json", enemy("Enemy", ENEMY_LOOKS["goblin"], 100))
    write("enemies/grunt.json", enemy("Grunt", ENEMY_LOOKS["goblin"], 100))
    write("enemies/brute.json", enemy("Brute", ENEMY_LOOKS["brute"], 100))


if __name__ == "__main__":
    main()
