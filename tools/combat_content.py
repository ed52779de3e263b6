#!/usr/bin/env python3
"""Writes the weapon and enemy templates of content/bundle (hands of every
skin and element, projectiles, attack and hit effects, enemies).

The templates carry their animator controllers inline (one controller per
kind, repeated in each file), so this script keeps the copies equal. Run it
from the repository root after changing a controller or a look:
    python3 tools/combat_content.py
"""
import json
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


def mesh(name, primitive, colour, position=(0, 0, 0), scale=(1, 1, 1), rotation=None):
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "color": colour}]}
    if rotation:
        node["rotation"] = list(rotation)
    return node


def hand(skin_colour, element_colour, touch_time):
    return {
        "name": "Hand",
        "components": [
            {"type": "Hand", "AtEffPos": "Palm/AtEffPos", "RayStartPos": "Palm/Muzzle", "BallPos": "Palm/Muzzle",
             "TouchTime": touch_time},
            {"type": "Animator", "applyRootMotion": False, "controller": HAND_CONTROLLER},
            {"type": "aniState", "anitor": ""},
        ],
        "children": [
            mesh("Arm", "cube", skin_colour, (0, 0, 0.3), (0.14, 0.14, 0.6)),
            {"name": "Palm", "position": [0, 0.02, 0.65], "children": [
                mesh("PalmMesh", "cube", skin_colour, (0, 0, 0), (0.22, 0.08, 0.2)),
                mesh("Gem", "sphere", element_colour, (0, 0.06, 0), (0.08, 0.08, 0.08)),
                {"name": "AtEffPos", "position": [0, 0, 0.15]},
                {"name": "Muzzle", "position": [0, 0, 0.2]},
            ]},
        ],
    }


def attack_effect(stem, colour):
    return mesh(stem + "_attack", "cylinder", colour + [0.8], (0, 0, 0), (0.1, 0.1, 0.1))


def ball(stem, colour):
    node = mesh(stem + "_ball", "sphere" if stem != "rock" else "cube", colour, (0, 0, 0), (0.3, 0.3, 0.3))
    node["components"].insert(0, {"type": "Ball"})
    return node


def hit_effect(stem, colour):
    return mesh(stem + "_hit", "icosphere", colour + [0.6], (0, 0, 0), (0.7, 0.7, 0.7))


def enemy(name, body, hat, hp):
    return {
        "name": name, "tag": "Enemy", "layer": 0,
        "components": [
            {"type": "Enemy", "HP": hp, "EffPos": "EffPos", "Mesh": "Body", "AllMesh": ["Hat"]},
            {"type": "EnemyAni", "enemy": ""},
            {"type": "Animator", "applyRootMotion": False, "controller": ENEMY_CONTROLLER},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.45, "height": 1.8},
        ],
        "children": [
            mesh("Body", "capsule", body, (0, 0.9, 0), (0.9, 0.9, 0.9)),
            mesh("Hat", "cube", hat, (0, 1.95, 0), (0.5, 0.3, 0.5)),
            {"name": "EffPos", "position": [0, 1.1, 0]},
        ],
    }


def write(rel, node):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def main():
    for folder, skin_colour, touch in SKINS.values():
        for stem, _, colour in ELEMENTS:
            write(f"hands/{folder}/{stem}.json", hand(skin_colour, colour, touch))
    for stem, _, colour in ELEMENTS:
        write(f"fx/{stem}_ball.json", ball(stem, colour))
        write(f"fx/{stem}_attack.json", attack_effect(stem, colour))
    for stem, _, colour in ELEMENTS:
        if stem in ("electric", "flame", "sherbet", "rock"):
            write(f"fx/{stem}_hit.json", hit_effect(stem, colour))
    # "enemy" is the one the level templates place; the others are variants.
    write("enemies/enemy.json", enemy("Enemy", [0.35, 0.65, 0.30], [0.80, 0.20, 0.20], 100))
    write("enemies/grunt.json", enemy("Grunt", [0.35, 0.65, 0.30], [0.80, 0.20, 0.20], 100))
    write("enemies/brute.json", enemy("Brute", [0.55, 0.35, 0.25], [0.20, 0.20, 0.60], 100))


if __name__ == "__main__":
    main()
