#!/usr/bin/env python3
"""Draws the bodies of every monster template: each place its own creatures.

A monster's look is the "body" group of its unit template (Prefabs/actor/
monster/*.prefab.json), put together from the engine's primitives. This tool
rewrites that group only: the template's components (collider, clips,
motion), its anchors (hurtpos, weapon, fpoint, foot) and the boss ring stay as
they are, so nothing a fight reads changes.

A body is a role's plan (the clawer's claws, the slinger's muzzle, the
spewer's wide cap, the warden's shoulders, the fifth monster's own kind, the
boss's mantle and crown) drawn in its place's style: the place picks the
trunk's primitive, the legs, a feature that changes the outline (leaves,
a back sail, ice spikes, frog eyes, curled horns, a stone halo, crystals,
long ears, wings, vent stacks, a hood, a comet tail, drifting cubes, bat
wings) and the colours. The place of a template is its chapter (the
"monsters" table: 1100 + 100 x (chapter - 1) + k, k 1 to 5, the boss at +10,
hard copies at +50; boss allies 6000 + chapter and 6100 + chapter), its
height the collider's. Limbs are named arm*, leg* or claw* so they swing.

At the end it prints how many silhouettes of its own each place has and
whether every boss's shape is one no ordinary monster has, measured the way
tests/battle/monster_looks_test.cpp measures them (front and side outlines on
a grid), and fails when either falls short.

Run from the repository root, after tools/content/chapter_monsters.py (which
writes the fifth monsters' templates):  python3 tools/content/monster_looks.py
"""
import json
import math
import os
import sys

from table_csv import read

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DB = os.path.join(ROOT, "Assets", "Game", "Config", "db")
RES = os.path.join(ROOT, "Assets", "Game", "Resources")

ROLES = {1: "melee", 2: "shooter", 3: "fan", 4: "elite", 5: "fifth", 10: "boss"}

# The kind the fifth monster of a chapter opens with (its kit's first skill,
# tools/content/chapter_monsters.py), which picks its plan.
FIFTH_KIND = {2: "breath", 3: "blink", 4: "breath", 5: "laser", 6: "blink", 7: "rocks",
              8: "rocks", 9: "laser", 10: "breath", 11: "blink", 12: "rocks", 13: "laser",
              14: "blink"}

# Per place (chapter): the trunk's primitive, the legs (count, "stub", "long"
# or "flipper"; 0 floats), the feature, and the colours: skin, second skin,
# dark (mouths, horns), eyes.
STYLES = {
    1: dict(trunk="box", legs=(2, "stub"), feature="leaves",
            colors=("#d43826", "#4f8a3a", "#260d0d", "#ffe666")),
    2: dict(trunk="capsule", legs=(4, "stub"), feature="sail",
            colors=("#d8702a", "#f0b040", "#3a1a0a", "#fff0a0")),
    3: dict(trunk="box", legs=(2, "long"), feature="icespikes",
            colors=("#6aa0d8", "#d8f0ff", "#1a2a4a", "#f8ffff")),
    4: dict(trunk="sphere", legs=(2, "flipper"), feature="frogeyes",
            colors=("#6a8a30", "#a0a048", "#2a1a0a", "#f0e040")),
    5: dict(trunk="box", legs=(4, "long"), feature="horns",
            colors=("#a05a38", "#e0c040", "#2a1a14", "#fff8a0")),
    6: dict(trunk="cylinder", legs=(2, "stub"), feature="halo",
            colors=("#b8a488", "#e07040", "#3a2a20", "#ffd070")),
    7: dict(trunk="box", legs=(6, "stub"), feature="crystals",
            colors=("#5a5068", "#60e0f0", "#1a1420", "#e070d0")),
    8: dict(trunk="capsule", legs=(2, "long"), feature="ears",
            colors=("#3a8a3a", "#9a4ab0", "#1a2a10", "#d0ff60")),
    9: dict(trunk="sphere", legs=(2, "long"), feature="wings",
            colors=("#e8eef8", "#f0c040", "#3a4a6a", "#3a70e0")),
    10: dict(trunk="cone", legs=(2, "stub"), feature="vents",
             colors=("#5a4440", "#ff6a20", "#1a0a08", "#ffd040")),
    11: dict(trunk="cone", legs=(0, ""), feature="hood",
             colors=("#7a70a0", "#3a3448", "#120e1a", "#8aff9a")),
    12: dict(trunk="sphere", legs=(3, "long"), feature="comet",
             colors=("#4a3a36", "#ffb040", "#1a1210", "#ffe080")),
    13: dict(trunk="diamond", legs=(0, ""), feature="orbit",
             colors=("#5a4a80", "#d050ff", "#140a20", "#40e0e0")),
    14: dict(trunk="capsule", legs=(2, "long"), feature="batwings",
             colors=("#2a3050", "#8090d0", "#0a0c18", "#f0e0a0")),
}


class Body:
    """Parts in unit space: feet at y 0, about 1 tall, facing +z."""

    def __init__(self):
        self.parts = []

    def add(self, name, mesh, pos, scale, color, rot=None, material=None):
        self.parts.append((name, mesh, list(pos), list(scale), color, rot, material))

    def trunk(self, kind, pos, size, color, name="torso"):
        """The place's trunk primitive filling a box of `size` around `pos`."""
        w, h, d = size
        if kind == "cylinder":
            self.add(name, "cylinder", pos, [w, h / 2, d], color)
        elif kind == "capsule":
            self.add(name, "capsule", pos, [w, h / 2, d], color)
        elif kind == "cone":
            self.add(name, "cone", pos, [w * 1.2, h, d * 1.2], color)
        elif kind == "diamond":
            self.add(name, "box", pos, [w * 0.72, h * 0.72, d * 0.72], color, rot=[45, 0, 45])
        else:
            self.add(name, kind, pos, [w, h, d], color)


def legs(b, style, y0, spread, depth, color):
    """Legs under a body whose underside is at y0."""
    n, kind = style["legs"]
    if n == 0 or y0 <= 0.02:
        return
    long = kind == "long"
    w = 0.12 if long else 0.2
    rows = {2: [0.0], 3: [0.0], 4: [-depth, depth], 6: [-depth, 0.0, depth]}[n]
    i = 0
    for z in rows:
        for side in (-1, 1):
            x = side * spread
            if kind == "flipper":
                b.add("leg%s%d" % ("LR"[side > 0], i), "box", [x, y0 / 2, z + 0.08],
                      [0.22, y0, 0.16], color)
                b.add("foot%s%d" % ("LR"[side > 0], i), "box", [x * 1.2, 0.03, z + 0.2],
                      [0.36, 0.06, 0.34], color)
            else:
                b.add("leg%s%d" % ("LR"[side > 0], i), "cylinder" if long else "box",
                      [x, y0 / 2, z], [w, y0 / 2 if long else y0, w], color)
        i += 1
    if n == 3:  # a tripod: one more behind
        b.add("legB", "cylinder", [0, y0 / 2, -0.3], [0.12, y0 / 2, 0.12], color)


def eyes(b, y, z, gap, size, color, mesh="box"):
    b.add("eyeL", mesh, [-gap, y, z], [size, size, size * 0.6], color)
    b.add("eyeR", mesh, [gap, y, z], [size, size, size * 0.6], color)


def feature(b, style, top, half, role, big=False):
    """The place's mark on the outline; `top` is the body's top, `half` its
    half width."""
    f = style["feature"]
    skin, second, dark, eye = style["colors"]
    k = 1.4 if big else 1.0
    if f == "leaves":
        for i, (x, tilt) in enumerate(((-0.18, 25), (0.0, 0), (0.18, -25))):
            b.add("leaf%d" % i, "cone", [x * k, top + 0.2 * k, 0], [0.22 * k, 0.45 * k, 0.12 * k],
                  second, rot=[0, 0, tilt])
        b.add("thorn", "cone", [0, top * 0.7, -0.5], [0.16, 0.35, 0.16], dark, rot=[-70, 0, 0])
    elif f == "sail":
        b.add("sail", "box", [0, top + 0.2 * k, -0.05], [0.06, 0.45 * k, 0.8], second)
        b.add("tail", "cone", [0, top * 0.45, -0.75], [0.22, 0.7, 0.22], skin, rot=[-75, 0, 0])
    elif f == "icespikes":
        for i, (x, tilt) in enumerate(((-half, 30), (half, -30), (-half * 0.4, 10), (half * 0.4, -10))):
            b.add("spike%d" % i, "cone", [x, top + 0.15 * k, -0.05], [0.16 * k, 0.5 * k, 0.16 * k],
                  second, rot=[0, 0, tilt], material="ice")
    elif f == "frogeyes":
        for i, x in enumerate((-0.24, 0.24)):
            b.add("bulge%d" % i, "sphere", [x * k, top + 0.05, 0.12], [0.3 * k, 0.3 * k, 0.3 * k], second)
            b.add("pupil%d" % i, "sphere", [x * k, top + 0.08, 0.26], [0.14 * k, 0.14 * k, 0.08], dark)
        b.add("mouth", "box", [0, top * 0.5, 0.44], [half * 1.6, 0.06, 0.08], dark)
    elif f == "horns":
        for i, side in enumerate((-1, 1)):
            b.add("horn%d" % i, "cone", [side * (half + 0.12), top + 0.05, 0.1],
                  [0.18 * k, 0.6 * k, 0.18 * k], second, rot=[20, 0, -side * 65])
            b.add("hornTip%d" % i, "cone", [side * (half + 0.42 * k), top + 0.3 * k, 0.1],
                  [0.1 * k, 0.3 * k, 0.1 * k], dark, rot=[0, 0, side * 10])
    elif f == "halo":
        b.add("halo", "cylinder", [0, top + 0.4 * k, -0.1], [0.6 * k, 0.03, 0.6 * k], second,
              rot=[80, 0, 0], material="glow")
        b.add("stem", "box", [0, top + 0.05 * k, -0.1], [0.06, 0.2 * k, 0.06], dark)
        b.add("plateL", "box", [-half - 0.08, top * 0.7, 0], [0.14, 0.5, 0.5], dark)
        b.add("plateR", "box", [half + 0.08, top * 0.7, 0], [0.14, 0.5, 0.5], dark)
    elif f == "crystals":
        for i, (x, z, h, tilt) in enumerate(((-0.2, -0.2, 0.6, 20), (0.15, -0.3, 0.8, -15),
                                             (0.0, 0.05, 0.45, 0))):
            b.add("gem%d" % i, "cone", [x * k, top + h * k / 2 - 0.05, z], [0.2 * k, h * k, 0.2 * k],
                  second, rot=[-15, 0, tilt], material="glow")
    elif f == "ears":
        for i, side in enumerate((-1, 1)):
            b.add("ear%d" % i, "capsule", [side * 0.24 * k, top + 0.42 * k, -0.05],
                  [0.09 * k, 0.42 * k, 0.07 * k], second, rot=[0, 0, -side * 22])
        b.add("tail", "capsule", [0, top * 0.55, -0.6], [0.08, 0.4, 0.08], skin, rot=[-50, 0, 0])
    elif f == "wings":
        for i, side in enumerate((-1, 1)):
            b.add("wing%d" % i, "box", [side * (half + 0.3 * k), top * 0.75, -0.1],
                  [0.6 * k, 0.06, 0.4], second, rot=[0, 0, side * 25])
            b.add("wingTip%d" % i, "box", [side * (half + 0.62 * k), top * 0.75 + 0.22 * k, -0.15],
                  [0.25 * k, 0.05, 0.28], skin, rot=[0, 0, side * 40])
    elif f == "vents":
        for i, x in enumerate((-0.22, 0.22)):
            b.add("stack%d" % i, "cylinder", [x * k, top + 0.15 * k, -0.2], [0.14 * k, 0.28 * k, 0.14 * k],
                  dark)
            b.add("fire%d" % i, "sphere", [x * k, top + 0.45 * k, -0.2], [0.2 * k, 0.2 * k, 0.2 * k],
                  second, material="glow")
    elif f == "hood":
        b.add("hood", "sphere", [0, top + 0.05, -0.05], [0.62 * k, 0.55 * k, 0.62 * k], second)
        b.add("face", "box", [0, top + 0.02, 0.22 * k], [0.32 * k, 0.26 * k, 0.04], dark)
        for i, side in enumerate((-1, 1)):
            b.add("rag%d" % i, "cone", [side * (half + 0.1), top * 0.35, 0], [0.22, 0.5, 0.22], second,
                  rot=[180, 0, side * 20])
    elif f == "comet":
        b.add("tail", "cone", [0, top * 0.7, -0.7 * k], [0.45 * k, 1.1 * k, 0.45 * k], second,
              rot=[-80, 0, 0], material="glow")
        b.add("spikeU", "cone", [0, top + 0.12, 0], [0.16, 0.35, 0.16], eye, material="glow")
    elif f == "orbit":
        for i, (x, y, z) in enumerate(((-half - 0.3, top * 0.8, 0.1), (half + 0.3, top * 0.5, -0.1),
                                       (0.0, top + 0.35, -0.2))):
            b.add("shard%d" % i, "box", [x * k, y, z], [0.18 * k, 0.18 * k, 0.18 * k], second,
                  rot=[45, 30, 45], material="glow")
    elif f == "batwings":
        for i, side in enumerate((-1, 1)):
            b.add("wing%d" % i, "cone", [side * (half + 0.2), top + 0.15 * k, -0.2],
                  [0.5 * k, 0.9 * k, 0.08], second, rot=[0, 0, -side * 35])
            b.add("hornN%d" % i, "cone", [side * 0.15, top + 0.15, 0.1], [0.08, 0.3, 0.08], eye,
                  rot=[0, 0, -side * 25])


def melee(style):
    """A clawer: a crouched trunk, claws reaching forward."""
    skin, second, dark, eye = style["colors"]
    b = Body()
    y0 = 0.22 if style["legs"][0] else 0.0
    b.trunk(style["trunk"], [0, y0 + 0.35, 0], [0.85, 0.7, 0.8], skin)
    b.add("jaw", "box", [0, y0 + 0.2, 0.42], [0.55, 0.12, 0.1], dark)
    eyes(b, y0 + 0.52, 0.41, 0.18, 0.12, eye)
    b.add("clawL", "box", [-0.52, y0 + 0.3, 0.35], [0.18, 0.18, 0.6], second)
    b.add("clawR", "box", [0.52, y0 + 0.3, 0.35], [0.18, 0.18, 0.6], second)
    b.add("tipL", "cone", [-0.52, y0 + 0.3, 0.75], [0.16, 0.25, 0.16], dark, rot=[90, 0, 0])
    b.add("tipR", "cone", [0.52, y0 + 0.3, 0.75], [0.16, 0.25, 0.16], dark, rot=[90, 0, 0])
    legs(b, style, y0, 0.25, 0.25, dark)
    feature(b, style, y0 + 0.7, 0.42, "melee")
    return b


def shooter(style):
    """A slinger: a tall round body with a muzzle."""
    skin, second, dark, eye = style["colors"]
    b = Body()
    y0 = 0.3 if style["legs"][0] else 0.12
    b.trunk(style["trunk"] if style["trunk"] != "box" else "sphere", [0, y0 + 0.4, 0],
            [0.62, 0.8, 0.62], second)
    b.add("muzzle", "cylinder", [0, y0 + 0.42, 0.42], [0.24, 0.16, 0.24], dark, rot=[90, 0, 0])
    b.add("rim", "cylinder", [0, y0 + 0.42, 0.56], [0.3, 0.03, 0.3], skin, rot=[90, 0, 0])
    eyes(b, y0 + 0.66, 0.27, 0.13, 0.1, eye, mesh="sphere")
    legs(b, style, y0, 0.16, 0.18, dark)
    feature(b, style, y0 + 0.8, 0.31, "shooter")
    return b


def fan(style):
    """A spewer: a wide cap on a stalk, three nozzles fanning out."""
    skin, second, dark, eye = style["colors"]
    b = Body()
    b.add("stalk", "cylinder", [0, 0.3, 0], [0.34, 0.3, 0.34], dark)
    b.trunk(style["trunk"] if style["trunk"] not in ("cone", "capsule") else "sphere",
            [0, 0.72, 0], [1.15, 0.42, 1.0], skin, name="cap")
    for i, yaw in enumerate((-35, 0, 35)):
        r = math.radians(yaw)
        b.add("nozzle%d" % i, "cylinder", [math.sin(r) * 0.5, 0.62, math.cos(r) * 0.5],
              [0.13, 0.12, 0.13], second, rot=[90, yaw, 0])
    eyes(b, 0.42, 0.17, 0.09, 0.08, eye)
    feature(b, style, 0.93, 0.57, "fan")
    return b


def elite(style):
    """A warden: broad shoulders over a heavy trunk, fists, a small head."""
    skin, second, dark, eye = style["colors"]
    b = Body()
    y0 = 0.3 if style["legs"][0] else 0.1
    b.trunk(style["trunk"], [0, y0 + 0.32, 0], [0.7, 0.64, 0.6], skin)
    b.add("shoulders", "box", [0, y0 + 0.66, 0], [1.25, 0.26, 0.55], second)
    b.add("head", "sphere", [0, y0 + 0.9, 0.05], [0.32, 0.3, 0.32], skin)
    eyes(b, y0 + 0.92, 0.19, 0.07, 0.07, eye)
    b.add("armL", "box", [-0.62, y0 + 0.32, 0.1], [0.24, 0.56, 0.26], skin)
    b.add("armR", "box", [0.62, y0 + 0.32, 0.1], [0.24, 0.56, 0.26], skin)
    b.add("fistL", "sphere", [-0.62, y0 + 0.02, 0.12], [0.32, 0.32, 0.32], dark)
    b.add("fistR", "sphere", [0.62, y0 + 0.02, 0.12], [0.32, 0.32, 0.32], dark)
    legs(b, style, y0, 0.2, 0.2, dark)
    feature(b, style, y0 + 1.05, 0.36, "elite")
    return b


def fifth(style, kind):
    """The fifth monster, by the kind of skill it opens with."""
    skin, second, dark, eye = style["colors"]
    b = Body()
    if kind == "breath":  # a spewer of fire or frost: low, long, a gaping jaw
        b.trunk(style["trunk"] if style["trunk"] != "cone" else "capsule", [0, 0.3, -0.1],
                [0.55, 0.4, 1.2], skin)
        b.add("head", "box", [0, 0.42, 0.55], [0.42, 0.3, 0.4], skin)
        b.add("jawTop", "box", [0, 0.5, 0.85], [0.36, 0.1, 0.3], second)
        b.add("jawLow", "box", [0, 0.3, 0.82], [0.34, 0.08, 0.26], dark, rot=[20, 0, 0])
        eyes(b, 0.6, 0.62, 0.14, 0.09, eye)
        b.add("tail", "cone", [0, 0.3, -0.95], [0.25, 0.7, 0.25], skin, rot=[-80, 0, 0])
        for i, (x, z) in enumerate(((-0.3, 0.25), (0.3, 0.25), (-0.3, -0.45), (0.3, -0.45))):
            b.add("leg%s%d" % ("LR"[x > 0], i), "box", [x, 0.08, z], [0.14, 0.16, 0.16], dark)
        feature(b, style, 0.5, 0.28, "fifth")
    elif kind == "laser":  # a gazer: one great eye floating in a ring
        b.add("eyeball", "sphere", [0, 0.7, 0], [0.7, 0.7, 0.7], skin)
        b.add("iris", "sphere", [0, 0.7, 0.3], [0.34, 0.34, 0.14], eye)
        b.add("pupil", "sphere", [0, 0.7, 0.36], [0.14, 0.14, 0.06], dark)
        b.add("ring", "cylinder", [0, 0.7, 0], [1.05, 0.03, 1.05], second, rot=[0, 0, 90])
        b.add("stem", "cone", [0, 0.18, 0], [0.22, 0.36, 0.22], dark, rot=[180, 0, 0])
        feature(b, style, 1.05, 0.35, "fifth")
    elif kind == "blink":  # a shade: a tapering wisp with reaching hands
        b.add("wisp", "cone", [0, 0.55, 0], [0.6, 0.9, 0.6], skin, rot=[180, 0, 0])
        b.add("head", "sphere", [0, 1.05, 0.02], [0.42, 0.42, 0.42], second)
        eyes(b, 1.08, 0.2, 0.09, 0.08, eye)
        b.add("armL", "capsule", [-0.42, 0.7, 0.25], [0.08, 0.3, 0.08], skin, rot=[60, 0, 20])
        b.add("armR", "capsule", [0.42, 0.7, 0.25], [0.08, 0.3, 0.08], skin, rot=[60, 0, -20])
        feature(b, style, 1.2, 0.3, "fifth")
    else:  # rocks: a hurler holding a boulder over its head
        y0 = 0.25
        b.trunk(style["trunk"], [0, y0 + 0.3, 0], [0.75, 0.6, 0.65], skin)
        b.add("armL", "box", [-0.45, y0 + 0.75, 0], [0.16, 0.6, 0.16], skin, rot=[0, 0, -20])
        b.add("armR", "box", [0.45, y0 + 0.75, 0], [0.16, 0.6, 0.16], skin, rot=[0, 0, 20])
        b.add("boulder", "sphere", [0, y0 + 1.2, 0], [0.7, 0.6, 0.6], second)
        eyes(b, y0 + 0.45, 0.33, 0.15, 0.1, eye)
        for i, x in enumerate((-0.2, 0.2)):
            b.add("leg%s%d" % ("LR"[x > 0], i), "box", [x, y0 / 2, 0], [0.2, y0, 0.2], dark)
        feature(b, style, y0 + 0.6, 0.38, "fifth")
    return b


def boss(style, ch):
    """A boss: a mantle and a crown no ordinary monster wears, great arms,
    its place's feature large, and a mark of its own per place."""
    skin, second, dark, eye = style["colors"]
    b = Body()
    y0 = 0.28 if style["legs"][0] else 0.12
    b.trunk(style["trunk"], [0, y0 + 0.4, 0], [0.9, 0.8, 0.75], skin)
    b.add("mantle", "cone", [0, y0 + 0.45, -0.05], [1.5, 0.9, 1.1], second)
    b.add("head", "sphere", [0, y0 + 1.0, 0.08], [0.46, 0.42, 0.44], skin)
    eyes(b, y0 + 1.02, 0.29, 0.1, 0.09, eye)
    for i, x in enumerate((-0.16, 0.0, 0.16)):  # the crown
        b.add("crown%d" % i, "cone", [x, y0 + 1.3 + (0.06 if i == 1 else 0), 0.05],
              [0.12, 0.3 + (0.12 if i == 1 else 0), 0.12], "#ffd040", material="glow")
    b.add("armL", "box", [-0.82, y0 + 0.55, 0.25], [0.3, 0.3, 0.85], skin, rot=[0, 10, 0])
    b.add("armR", "box", [0.82, y0 + 0.55, 0.25], [0.3, 0.3, 0.85], skin, rot=[0, -10, 0])
    b.add("clawL", "cone", [-0.85, y0 + 0.55, 0.8], [0.3, 0.4, 0.3], dark, rot=[90, 0, 0])
    b.add("clawR", "cone", [0.85, y0 + 0.55, 0.8], [0.3, 0.4, 0.3], dark, rot=[90, 0, 0])
    legs(b, style, y0, 0.3, 0.25, dark)
    feature(b, style, y0 + 1.1, 0.5, "boss", big=True)
    # each place's boss carries a banner of its own height on its back
    h = 0.5 + 0.08 * ch
    b.add("banner", "box", [0, y0 + 0.65 + h / 2, -0.55], [0.06, h, 0.06], dark)
    b.add("flag", "box", [0.16, y0 + 0.55 + h, -0.55], [0.3, 0.2, 0.03], second)
    return b


def plan(ch, role):
    style = STYLES[ch]
    if role == "melee":
        return melee(style)
    if role == "shooter":
        return shooter(style)
    if role == "fan":
        return fan(style)
    if role == "elite":
        return elite(style)
    if role == "fifth":
        return fifth(style, FIFTH_KIND[ch])
    return boss(style, ch)


def r3(v):
    return [round(x, 3) for x in v]


def dress(t, ch, role):
    """Replaces the template's "body" group with the plan drawn at its size."""
    cc = next(c for c in t["components"] if c.get("type") == "CharacterController")
    size = cc["height"] * (0.68 if role in ("boss", "ally") else 1.0)
    b = plan(ch, "boss" if role == "ally" else role)
    kids = []
    for name, mesh, pos, scale, color, rot, material in b.parts:
        mr = {"type": "MeshRenderer", "mesh": mesh, "color": color + "ff"}
        if material:
            mr["material"] = material
        node = {"name": name, "pos": r3([p * size for p in pos]),
                "scale": r3([s * size for s in scale]), "components": [mr]}
        if rot:
            node["rot"] = rot
        kids.append(node)
    body = next(c for c in t["children"] if c.get("name") == "body")
    body["children"] = kids
    skin = STYLES[ch]["colors"][0]
    for c in t["components"]:
        if c.get("type") == "UnitMotion":
            c["burstColor"] = skin + "e0"
    return t


def templates():
    """{template name: (chapter, role)} from the monsters table."""
    rows = read(os.path.join(DB, "english", "monsters.csv"))
    col = {n: i for i, n in enumerate(rows[0])}
    out = {}
    for r in rows[3:]:
        if not r:
            continue
        mid = int(r[0])
        name = r[col["resname"]].split("/")[-1]
        if not r[col["resname"]].startswith("actor/monster/"):
            continue
        if mid >= 6000:
            ch, role = mid % 100, "ally"
        else:
            ch, k = (mid - 1000) // 100, mid % 100
            role = ROLES[k - 50 if k > 50 else k]
        if out.setdefault(name, (ch, role)) != (ch, role):
            raise SystemExit("%s is both %s and %s" % (name, out[name], (ch, role)))
    return out


# --- silhouettes, measured as tests/battle/monster_looks_test.cpp does ---
GRID = 16
SAME = 0.8  # outlines whose overlap (intersection over union) reaches this are one silhouette


def euler(rot):
    """Rotation matrix of Euler degrees (z, then x, then y, as the engine)."""
    x, y, z = (math.radians(a) for a in rot)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def inside(mesh, x, y, z):
    if mesh == "sphere":
        return x * x + y * y + z * z <= 0.25
    if mesh == "cylinder":
        return x * x + z * z <= 0.25 and abs(y) <= 1
    if mesh == "capsule":
        yy = max(0.0, abs(y) - 0.5)
        return x * x + yy * yy + z * z <= 0.25 and abs(y) <= 1
    if mesh == "cone":
        r = 0.5 * (0.5 - y)
        return -0.5 <= y <= 0.5 and x * x + z * z <= r * r
    return abs(x) <= 0.5 and abs(y) <= 0.5 and abs(z) <= 0.5


def points(t):
    body = next(c for c in t["children"] if c.get("name") == "body")
    pts = []
    n = 9
    for c in body.get("children", []):
        mr = next((m for m in c.get("components", []) if m.get("type") == "MeshRenderer"), None)
        if not mr:
            continue
        mesh = mr["mesh"]
        ext = 1.0 if mesh in ("cylinder", "capsule") else 0.5
        m = euler(c.get("rot", [0, 0, 0]))
        s, p = c.get("scale", [1, 1, 1]), c.get("pos", [0, 0, 0])
        for i in range(n):
            for j in range(n):
                for k in range(n):
                    lx, ly, lz = (-0.5 + (i + 0.5) / n, -ext + 2 * ext * (j + 0.5) / n,
                                  -0.5 + (k + 0.5) / n)
                    if not inside(mesh, lx, ly, lz):
                        continue
                    v = (lx * s[0], ly * s[1], lz * s[2])
                    w = [sum(m[a][b] * v[b] for b in range(3)) + p[a] for a in range(3)]
                    pts.append(w)
    return pts


def silhouette(t):
    """Front (x, y) and side (z, y) outlines on GRID x GRID cells over the
    body's bounds, scaled alike on every axis (a scaled copy keeps its
    silhouette)."""
    pts = points(t)
    lo = [min(p[a] for p in pts) for a in range(3)]
    hi = [max(p[a] for p in pts) for a in range(3)]
    span = max(hi[a] - lo[a] for a in range(3)) or 1
    mid = [(lo[a] + hi[a]) / 2 for a in range(3)]
    cells = set()
    for x, y, z in pts:
        gy = min(GRID - 1, int((y - lo[1]) / span * GRID))
        gx = min(GRID - 1, max(0, int(((x - mid[0]) / span + 0.5) * GRID)))
        gz = min(GRID - 1, max(0, int(((z - mid[2]) / span + 0.5) * GRID)))
        cells.add((0, gx, gy))
        cells.add((1, gz, gy))
    return frozenset(cells)


def same(a, b):
    return len(a & b) / len(a | b) >= SAME


def report(looks, roles):
    """Prints each place's silhouettes of its own and the bosses' check;
    False when a place has fewer than four or a boss looks ordinary."""
    ok = True
    ordinary = {n: s for n, s in looks.items() if roles[n][1] not in ("boss", "ally")}
    for ch in sorted({c for c, _ in roles.values()}):
        mine = [n for n in ordinary if roles[n][0] == ch]
        others = [s for n, s in ordinary.items() if roles[n][0] != ch]
        own = []
        for n in mine:
            s = ordinary[n]
            if any(same(s, o) for o in others) or any(same(s, ordinary[m]) for m in own):
                continue
            own.append(n)
        print("place %2d: %d silhouettes of its own (%s)" % (ch, len(own), ", ".join(own)))
        ok &= len(own) >= 4
    for n, s in sorted(looks.items()):
        if roles[n][1] != "boss":
            continue
        hits = [m for m, o in ordinary.items() if same(s, o)]
        if hits:
            print("boss %s looks like %s" % (n, ", ".join(hits)))
            ok = False
    return ok


def main():
    roles = templates()
    folder = os.path.join(RES, "Prefabs", "actor", "monster")
    looks = {}
    for name, (ch, role) in sorted(roles.items()):
        path = os.path.join(folder, name + ".prefab.json")
        with open(path, encoding="utf-8") as f:
            t = json.load(f)
        dress(t, ch, role)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(t, f, indent=1, ensure_ascii=False)
            f.write("\n")
        looks[name] = silhouette(t)
    if not report(looks, roles):
        sys.exit("the looks fall short (above)")


if __name__ == "__main__":
    main()
