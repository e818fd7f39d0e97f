#!/usr/bin/env python3
"""Writes the chapter layouts of every chapter in both modes and their scenes.

Each level is a walled room along +z; a corridor with a gate joins it to the
next one. A room holds its floor (LvlFloor), walls and obstacles (which the
walk mesh is built from), the monster placeholders, the entrance volume just
inside its south door, the enter point, the gate of its north door (opened by
its LvlConfig when it is cleared) and the arrow pointing on.

Normal chapters 1 and 2 keep their first hand-placed level lists and their
scattered obstacles. Every other layout is drawn from a seed: the chapter's
monsters (from the "monsters" table, 1100 + 100 x (chapter - 1) + k, the boss
at +10) fill its levels by a rising count, and each room takes one of the
hand-written room pieces below for its obstacles. A hard layout (the
"monsters" cell of "chapters_h", ending in "h") is the same chapter with more
and stronger packs and escorts beside the boss, of the chapter's hard monsters
(+50) where the table has them. The theme of each chapter
(the "theme" column of "chapters") picks its look.

The look comes from the chapter's theme in Resources/Settings/themes.json:
floors in the generated-tile material, walls with lighter caps, a wide
ground and scenery outside the walls so no void shows, the gate and the
arrow glowing. The scene names the theme, which lights it at run time.

Run from the repository root:  python3 tools/layout/gen_layouts.py
"""
import csv
import json
import math
import os
import random
import re

ROOM_W, ROOM_L, CORR_L, DOOR_W = 14.0, 18.0, 6.0, 3.0
HARD = 50  # id offset of a chapter's hard monsters (tools/content/chapter_curve.py)
PITCH = ROOM_L + CORR_L


def game_layer(name):
    """A layer number from the game's one list of them (src/shell/layers.h)."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "src", "shell", "layers.h")) as f:
        m = re.search(r"int %s = (\d+);" % name, f.read())
    if not m:
        raise SystemExit("layer %s is not in src/shell/layers.h" % name)
    return int(m.group(1))


WALL, OBST = game_layer("Wall"), game_layer("Obstacle")


def box(name, pos, scale, color, layer=WALL, solid=True, rot=None, mesh="box", material=None,
        shadow=True):
    mr = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if material:
        mr["material"] = material
    if not shadow:
        mr["castShadow"] = False
    comps = [mr]
    if solid:
        shape = 0 if mesh == "box" else 1
        c = {"type": "Collider", "shape": shape}
        if shape == 1:
            c["radius"] = 0.5
        comps.append(c)
    n = {"name": name, "layer": layer if solid else 0, "pos": pos, "scale": scale, "components": comps}
    if rot:
        n["rot"] = rot
    return n


# Hand-written room pieces: the obstacles of one room, as (kind, x, z, sx, sz,
# yaw) in room-local metres. "p" a pillar, "c" a crate, "w" a low wall. They
# keep clear of the entrance band (z -6 to -4), of the monsters' line
# (|x| < 5.5 for z 1 to 7) and of the north door.
PIECES = [
    [("p", -3.0, -1.5, 1.2, 1.2, 0), ("p", 3.0, -1.5, 1.2, 1.2, 0)],
    [("w", -4.2, -1.0, 4.0, 0.8, 0), ("w", 4.2, -1.0, 4.0, 0.8, 0)],
    [("w", 0.0, -1.5, 3.0, 1.2, 0), ("p", -6.0, 4.0, 1.2, 1.2, 0), ("p", 6.0, 4.0, 1.2, 1.2, 0)],
    [("p", -3.5, -3.0, 1.0, 1.0, 0), ("p", 3.5, -3.0, 1.0, 1.0, 0), ("p", -3.5, 0.5, 1.0, 1.0, 0),
     ("p", 3.5, 0.5, 1.0, 1.0, 0)],
    [("w", -6.0, 2.5, 0.8, 6.0, 0), ("w", 6.0, 2.5, 0.8, 6.0, 0), ("c", 0.0, -2.0, 1.2, 1.2, 45)],
    [("c", -4.0, -3.0, 1.4, 1.4, 45), ("c", -1.5, -0.5, 1.2, 1.2, 30), ("c", 2.5, 0.3, 1.4, 1.4, 15)],
    [("c", -5.5, 7.6, 1.4, 1.4, 0), ("c", 5.5, 7.6, 1.4, 1.4, 0), ("p", -2.5, -2.0, 1.2, 1.2, 0),
     ("p", 2.5, -2.0, 1.2, 1.2, 0)],
    # (a ring of pillars here once caged the hero on the walk mesh: keep gaps wide)
    [("p", -2.0, -3.0, 1.0, 1.0, 0), ("p", 2.0, -0.5, 1.0, 1.0, 0), ("c", -5.6, 5.5, 1.2, 1.2, 20),
     ("c", 5.6, -2.5, 1.2, 1.2, 20)],
    [("c", -5.8, -2.5, 1.4, 1.4, 0), ("c", 5.8, 0.5, 1.4, 1.4, 30)],
    [("w", -3.0, -2.5, 5.0, 0.8, 0), ("w", 3.0, 0.0, 5.0, 0.8, 0)],
    [("w", -5.0, -0.5, 2.6, 2.6, 45), ("w", 5.0, -0.5, 2.6, 2.6, 45)],
    [("p", -6.0, -2.0, 1.4, 1.4, 0), ("p", 6.0, -2.0, 1.4, 1.4, 0), ("p", -6.0, 6.0, 1.4, 1.4, 0),
     ("p", 6.0, 6.0, 1.4, 1.4, 0), ("c", 0.0, -1.0, 1.0, 1.0, 45)],
]


def place_piece(piece, color, rng):
    out = []
    flip = rng.choice([-1, 1])  # a piece may be mirrored left to right
    for i, (kind, x, z, sx, sz, yaw) in enumerate(piece):
        x = round(flip * x, 2)
        if kind == "p":
            out.append(box("pillar%d" % i, [x, 1, z], [sx, 2, sz], color, layer=OBST,
                           mesh="cylinder"))
        elif kind == "c":
            out.append(box("crate%d" % i, [x, 0.6, z], [sx, 1.2, sz], color, layer=OBST,
                           rot=[0, flip * yaw, 0]))
        else:
            out.append(box("block%d" % i, [x, 0.5, z], [sx, 1.0, sz], color, layer=OBST,
                           rot=[0, flip * yaw, 0]))
    return out


def floor(name, pos, scale, color):
    return {"name": name, "pos": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": "box", "color": color,
                            "material": "floor", "castShadow": False}, {"type": "LvlFloor"}]}


def capped(walls, cap_c):
    """Each wall gets a lighter cap slab on top, a little wider than the wall."""
    out = []
    for w in walls:
        out.append(w)
        x, y, z = w["pos"]
        sx, sy, sz = w["scale"]
        out.append(box(w["name"] + "_cap", [x, y + sy / 2 + 0.06, z], [sx + 0.14, 0.12, sz + 0.14],
                       cap_c, solid=False, shadow=False))
    return out


def prop(kind, colors, name, x, z, rng):
    """One piece of scenery outside the walls, built from primitives."""
    a, b, c = colors[:3]
    d = colors[3] if len(colors) > 3 else c
    s = rng.uniform(0.8, 1.4)
    parts = []

    def part(name, pos, scale, color, mesh="box", rot=None, material=None):
        parts.append(box(name, pos, scale, color, solid=False, mesh=mesh, rot=rot,
                         material=material))

    if kind == "trees":
        parts.append(box("trunk", [0, 0.6 * s, 0], [0.35 * s, 0.6 * s, 0.35 * s], c, solid=False,
                         mesh="cylinder"))
        parts.append(box("crown", [0, 1.7 * s, 0], [1.6 * s, 1.8 * s, 1.6 * s],
                         a if rng.random() < 0.6 else b, solid=False, mesh="cone"))
        parts.append(box("crown2", [0, 2.4 * s, 0], [1.1 * s, 1.2 * s, 1.1 * s], b, solid=False,
                         mesh="cone"))
    elif kind == "rocks":
        if rng.random() < 0.35:
            parts.append(box("cactus", [0, 0.9 * s, 0], [0.4 * s, 0.9 * s, 0.4 * s], b, solid=False,
                             mesh="capsule"))
            parts.append(box("arm", [0.3 * s, 1.1 * s, 0], [0.22 * s, 0.35 * s, 0.22 * s], b,
                             solid=False, mesh="capsule"))
        else:
            parts.append(box("rock", [0, 0.3 * s, 0], [1.6 * s, 0.8 * s, 1.2 * s], a, solid=False,
                             mesh="sphere"))
            parts.append(box("pebble", [0.8 * s, 0.15 * s, 0.5 * s], [0.6 * s, 0.35 * s, 0.5 * s],
                             c, solid=False, mesh="sphere"))
    elif kind == "crystals":
        for k in range(3):
            h = rng.uniform(1.0, 2.4) * s
            parts.append(box("shard%d" % k, [rng.uniform(-0.5, 0.5), h / 2, rng.uniform(-0.5, 0.5)],
                             [0.5 * s, h, 0.5 * s], (a, b, c)[k], solid=False, mesh="cone",
                             rot=[rng.uniform(-12, 12), 0, rng.uniform(-12, 12)]))
    elif kind == "vents":
        parts.append(box("rock", [0, 0.35 * s, 0], [1.5 * s, 0.9 * s, 1.3 * s], a, solid=False,
                         mesh="sphere"))
        parts.append(box("ember", [0, 0.05, 0], [0.9 * s, 0.1, 0.9 * s], b, solid=False,
                         mesh="cylinder", material="glow"))
    elif kind == "reeds":  # a clump of cattails, now and then a bog pool or a dead stump
        r = rng.random()
        if r < 0.3:
            part("pool", [0, 0.02, 0], [2.6 * s, 0.02, 1.8 * s], c, mesh="cylinder")
            part("pad", [0.4 * s, 0.05, 0.2 * s], [0.5, 0.02, 0.5], a, mesh="cylinder")
        elif r < 0.45:
            part("stump", [0, 0.4 * s, 0], [0.6 * s, 0.4 * s, 0.6 * s], d, mesh="cylinder")
            part("snag", [0.15 * s, 0.95 * s, 0], [0.14 * s, 0.45 * s, 0.14 * s], d, mesh="cylinder",
                 rot=[0, 0, -25])
        else:
            for k in range(3):
                h = rng.uniform(0.9, 1.6) * s
                x, z = rng.uniform(-0.45, 0.45), rng.uniform(-0.45, 0.45)
                part("reed%d" % k, [x, h / 2, z], [0.08, h / 2, 0.08], a, mesh="cylinder")
                part("tail%d" % k, [x, h, z], [0.16, 0.22, 0.16], b, mesh="capsule")
    elif kind == "mesas":  # banded rock towers, a lightning scar on the ground
        h = rng.uniform(1.2, 3.2) * s
        part("base", [0, h * 0.3, 0], [1.9 * s, h * 0.6, 1.6 * s], a)
        part("band", [0.1 * s, h * 0.75, 0], [1.5 * s, h * 0.3, 1.3 * s], b)
        part("top", [0.1 * s, h * 0.95, 0], [1.7 * s, 0.12 * s, 1.45 * s], a)
        if rng.random() < 0.3:
            part("scar", [1.4 * s, 0.02, 0], [0.18, 0.02, 1.4 * s], c, rot=[0, 35, 0],
                 material="glow")
    elif kind == "columns":  # broken columns, a fallen drum, a brazier
        r = rng.random()
        if r < 0.25:
            part("drum", [0, 0.4 * s, 0], [0.8 * s, 0.9 * s, 0.8 * s], a, mesh="cylinder",
                 rot=[90, 0, 0])
            part("block", [0.9 * s, 0.25 * s, 0.3 * s], [0.7 * s, 0.5 * s, 0.6 * s], b, rot=[0, 20, 0])
        else:
            h = rng.uniform(0.8, 2.6) * s
            part("plinth", [0, 0.15 * s, 0], [1.0 * s, 0.3 * s, 1.0 * s], b)
            part("shaft", [0, 0.3 * s + h / 2, 0], [0.7 * s, h / 2, 0.7 * s], a, mesh="cylinder")
            if r > 0.8:
                part("flame", [0, 0.5 * s + h, 0], [0.45 * s, 0.45 * s, 0.45 * s], c, mesh="sphere",
                     material="glow")
    elif kind == "ore":  # glowing crystal clusters, a timber prop of the galleries
        if rng.random() < 0.3:
            part("postL", [-0.8 * s, 1.1 * s, 0], [0.22 * s, 1.1 * s, 0.22 * s], c)
            part("postR", [0.8 * s, 1.1 * s, 0], [0.22 * s, 1.1 * s, 0.22 * s], c)
            part("beam", [0, 2.25 * s, 0], [2.0 * s, 0.25 * s, 0.3 * s], c)
        else:
            glow = a if rng.random() < 0.6 else b
            part("rock", [0, 0.2 * s, 0], [1.4 * s, 0.6 * s, 1.2 * s], d, mesh="sphere")
            for k in range(3):
                h = rng.uniform(0.7, 1.6) * s
                part("gem%d" % k, [rng.uniform(-0.4, 0.4), 0.2 * s + h / 2, rng.uniform(-0.4, 0.4)],
                     [0.35 * s, h, 0.35 * s], glow, mesh="cone",
                     rot=[rng.uniform(-20, 20), 0, rng.uniform(-20, 20)], material="glow")
    elif kind == "jungle":  # tall trunks under round canopies, ferns, poison caps
        r = rng.random()
        if r < 0.55:
            h = rng.uniform(2.0, 3.4) * s
            part("trunk", [0, h / 2, 0], [0.4 * s, h / 2, 0.4 * s], d, mesh="cylinder")
            part("canopy", [0, h + 0.3 * s, 0], [2.4 * s, 1.2 * s, 2.4 * s], a, mesh="sphere")
            part("canopy2", [0.5 * s, h + 0.8 * s, 0.2 * s], [1.4 * s, 0.9 * s, 1.4 * s], b,
                 mesh="sphere")
        elif r < 0.8:
            part("fern", [0, 0.35 * s, 0], [1.8 * s, 0.7 * s, 1.8 * s], b, mesh="cone")
            part("fern2", [0.3 * s, 0.5 * s, 0.2 * s], [1.1 * s, 1.0 * s, 1.1 * s], a, mesh="cone")
        else:
            part("stalk", [0, 0.4 * s, 0], [0.22 * s, 0.4 * s, 0.22 * s], "#e8e0c8ff",
                 mesh="cylinder")
            part("cap", [0, 0.85 * s, 0], [1.1 * s, 0.45 * s, 1.1 * s], c, mesh="sphere")
    elif kind == "clouds":  # cloud banks on the sky's floor, small floating isles
        if rng.random() < 0.65:
            for k in range(3):
                w = rng.uniform(1.0, 1.8) * s
                part("puff%d" % k, [(k - 1) * 0.8 * s, 0.2 * s + rng.uniform(0, 0.3), rng.uniform(-0.3, 0.3)],
                     [w, w * 0.6, w], a if k != 1 else b, mesh="sphere")
        else:
            y = rng.uniform(1.0, 2.4)
            part("rock", [0, y - 0.6 * s, 0], [1.4 * s, 1.2 * s, 1.4 * s], d, mesh="cone",
                 rot=[180, 0, 0])
            part("turf", [0, y + 0.02, 0], [1.5 * s, 0.16 * s, 1.5 * s], c, mesh="cylinder")
            part("cloud", [0.3 * s, y - 1.1 * s, 0], [1.2 * s, 0.5 * s, 1.0 * s], a, mesh="sphere")
    elif kind == "meteors":  # craters round burning stones, fallen star shards
        if rng.random() < 0.6:
            part("crater", [0, 0.03, 0], [2.6 * s, 0.04, 2.6 * s], a, mesh="cylinder")
            part("stone", [0, 0.35 * s, 0], [0.9 * s, 0.7 * s, 0.8 * s], "#2a2220ff", mesh="sphere")
            part("heat", [0.1 * s, 0.55 * s, 0.1 * s], [0.45 * s, 0.4 * s, 0.45 * s], b, mesh="sphere",
                 material="glow")
        else:
            for k in range(2):
                h = rng.uniform(0.6, 1.3) * s
                part("shard%d" % k, [(k - 0.5) * 0.6 * s, h / 2, 0], [0.3 * s, h, 0.3 * s], c,
                     mesh="cone", rot=[rng.uniform(-30, 30), 0, rng.uniform(-30, 30)],
                     material="glow")
    elif kind == "rifts":  # stone cubes adrift in the air, glowing tears
        if rng.random() < 0.6:
            for k in range(2):
                w = rng.uniform(0.5, 1.1) * s
                part("cube%d" % k, [rng.uniform(-0.6, 0.6), rng.uniform(0.8, 2.6), rng.uniform(-0.6, 0.6)],
                     [w, w, w], a, rot=[rng.uniform(0, 90), rng.uniform(0, 90), rng.uniform(0, 90)])
        else:
            h = rng.uniform(1.6, 3.0) * s
            part("tear", [0, h / 2, 0], [0.35 * s, h, 0.12 * s], b if rng.random() < 0.6 else c,
                 mesh="cone", material="glow")
            part("foot", [0, 0.05, 0], [1.2 * s, 0.1, 1.2 * s], a, mesh="cylinder")
    elif kind == "spires":  # black obelisks, lanterns of pale fire
        if rng.random() < 0.6:
            h = rng.uniform(2.2, 4.2) * s
            part("spire", [0, h / 2, 0], [0.6 * s, h, 0.6 * s], a)
            part("tip", [0, h + 0.3 * s, 0], [0.62 * s, 0.6 * s, 0.62 * s], a, mesh="cone")
            part("rune", [0, h * 0.6, 0.31 * s], [0.2 * s, 0.35 * s, 0.02], c, material="glow")
        else:
            part("post", [0, 0.9 * s, 0], [0.12 * s, 0.9 * s, 0.12 * s], a, mesh="cylinder")
            part("lamp", [0, 1.95 * s, 0], [0.42 * s, 0.42 * s, 0.42 * s], b, mesh="sphere",
                 material="glow")
    else:  # graves
        parts.append(box("stone", [0, 0.5 * s, 0], [0.8 * s, 1.0 * s, 0.25 * s], a, solid=False))
        parts.append(box("top", [0, 1.0 * s, 0], [0.8 * s, 0.25 * s, 0.25 * s], a, solid=False,
                         mesh="cylinder", rot=[90, 0, 0]))
        if rng.random() < 0.3:
            parts.append(box("wisp", [0, 1.6 * s, 0], [0.25, 0.25, 0.25], c, solid=False,
                             mesh="sphere", material="glow"))
    for p in parts:  # outside the walls nothing needs the sun's shadow pass
        p["components"][0]["castShadow"] = False
    return {"name": name, "pos": [round(x, 2), 0, round(z, 2)],
            "rot": [0, rng.choice([0, 40, 90, 130, 200, 290]), 0], "children": parts}


def scenery(room_c, z0, z1, rng):
    """Props on both sides of the walls between z0 and z1 (room-local)."""
    kind, colors = room_c["scenery"], room_c["sceneryColors"]
    out = []
    z = z0
    i = 0
    while z < z1:
        for side in (-1, 1):
            x = side * rng.uniform(ROOM_W / 2 + 1.2, ROOM_W / 2 + 4.5)
            out.append(prop(kind, colors, "prop%d" % i, x, z + rng.uniform(-0.8, 0.8), rng))
            i += 1
            if rng.random() < 0.45:
                x = side * rng.uniform(ROOM_W / 2 + 5.0, ROOM_W / 2 + 10.0)
                out.append(prop(kind, colors, "prop%d" % i, x, z + rng.uniform(-1.5, 1.5), rng))
                i += 1
        z += rng.uniform(2.8, 4.0)
    return {"name": "scenery", "children": out}


# NPCs stand on some cleared levels: one spot on the second level and every
# fifth level after it (never the last), taking the NPC rows in turn from a
# chapter-dependent start. They stand right of the middle lane just short of
# the north door, where the monsters were, so the hero passes them on his way
# on. The normal mode's first two chapters have none: the first runs stay as
# they play.
NPC_IDS = [1, 2, 3, 4, 5]
NPC_SPOT = [1.5, 0, 5.0]


def npc_spots(ch, lvls):
    """{level: NPC id} of a chapter with lvls levels."""
    levels = [n for n in range(2, lvls) if (n - 2) % 5 == 0]
    return {n: NPC_IDS[(ch - 1 + i) % len(NPC_IDS)] for i, n in enumerate(levels)}


def room(n, last, monsters, theme, rng, piece=None, npc=None):
    hw, hl = ROOM_W / 2, ROOM_L / 2
    seg = (ROOM_W - DOOR_W) / 2
    wall_c, floor_c, obst_c, gate_c = (theme["wall"], theme["floor"], theme["prop"],
                                       theme["gate"])
    ch = []
    ch.append(floor("floor", [0, -0.05, 0], [ROOM_W, 0.1, ROOM_L], floor_c))
    ch.append(box("wall_w", [-hw - 0.25, 1, 0], [0.5, 2, ROOM_L + 1], wall_c))
    ch.append(box("wall_e", [hw + 0.25, 1, 0], [0.5, 2, ROOM_L + 1], wall_c))
    for side, z in (("s", -hl - 0.25), ("n", hl + 0.25)):
        closed = (side == "s" and n == 1) or (side == "n" and last)
        if closed:
            ch.append(box("wall_" + side, [0, 1, z], [ROOM_W + 1, 2, 0.5], wall_c))
        else:
            off = DOOR_W / 2 + seg / 2
            ch.append(box("wall_%s_l" % side, [-off, 1, z], [seg + 0.5, 2, 0.5], wall_c))
            ch.append(box("wall_%s_r" % side, [off, 1, z], [seg + 0.5, 2, 0.5], wall_c))
    if not last:
        # corridor to the next room, and the gate across this room's north door
        zc = hl + CORR_L / 2
        ch.append(floor("corridor", [0, -0.05, zc], [DOOR_W + 0.5, 0.1, CORR_L], floor_c))
        ch.append(box("corr_w", [-DOOR_W / 2 - 0.25, 1, zc], [0.5, 2, CORR_L], wall_c))
        ch.append(box("corr_e", [DOOR_W / 2 + 0.25, 1, zc], [0.5, 2, CORR_L], wall_c))
        g = box("gate", [0, 1, hl + 0.25], [DOOR_W, 2, 0.4], gate_c)
        g["components"].append({"type": "LvlGate"})
        ch.append(g)
        # shown when the gate opens: chevrons running to the door and its glow
        ch.append({"name": "path_arrow", "prefab": "Prefabs/level/way_on", "pos": [0, 0, hl]})
    if piece is not None:
        ch.extend(place_piece(piece, obst_c, rng))
    # obstacles: pillars and crates left and right of the middle lane
    for i in range(rng.randint(2, 4) if piece is None else 0):
        x = rng.choice([-1, 1]) * rng.uniform(3.0, hw - 1.5)
        z = rng.uniform(-hl + 4.5, hl - 3.0)
        if rng.random() < 0.5:
            ch.append(box("pillar%d" % i, [round(x, 2), 1, round(z, 2)], [1.2, 2, 1.2], obst_c,
                          layer=OBST, mesh="cylinder"))
        else:
            ch.append(box("crate%d" % i, [round(x, 2), 0.6, round(z, 2)], [1.4, 1.2, 1.4], obst_c,
                          layer=OBST, rot=[0, rng.choice([0, 15, 30, 45]), 0]))
    # caps on every wall, then the land around the room
    walls = [c for c in ch if c["name"].startswith(("wall_", "corr_"))]
    rest = [c for c in ch if not c["name"].startswith(("wall_", "corr_"))]
    ch = rest + capped(walls, theme["cap"])
    # scenery draws from its own generator, so the playing field stays the same
    ch.append(scenery(theme, -hl - 2, hl + (CORR_L if not last else 4), random.Random(7919 * n + 17)))
    holders = []
    for i, mid in enumerate(monsters):
        k = len(monsters)
        x = (i - (k - 1) / 2) * min(2.6, (ROOM_W - 3) / max(k, 1))
        z = 5.5 if mid % 100 % HARD < 10 or k == 1 else rng.uniform(1.5, 6.5)
        holders.append({"name": str(mid), "pos": [round(x, 2), 0, round(z, 2)], "rot": [0, 180, 0]})
    ch.append({"name": "monsters", "children": holders})
    ch.append({"name": "enterPoint", "pos": [0, 0, -hl + 2], "rot": [0, 0, 0]})
    ch.append({"name": "viewdir", "rot": [60, 0, 0]})
    ch.append({"name": "entrance", "pos": [0, 1, -hl + 4], "scale": [ROOM_W - 1, 2, 1.5],
               "components": [{"type": "Collider", "isTrigger": True},
                              {"type": "LvlEnterTrigger", "ViewDir": "%d/viewdir" % n}]})
    if npc is not None:
        ch.append({"name": "npc", "children": [{"name": str(npc), "pos": NPC_SPOT,
                                                "rot": [0, 200, 0]}]})
    cfg = {"type": "LvlConfig"}
    if not last:
        cfg["LvlCmptOpenGate"] = ["%d/gate" % n]
    return {"name": str(n), "pos": [0, 0, (n - 1) * PITCH], "components": [cfg], "children": ch}


def chapter(name, levels, theme, seed, pieces=False, npcs=None):
    rng = random.Random(seed)
    kids = []
    npcs = npcs or {}
    for i, m in enumerate(levels):
        piece = rng.choice(PIECES) if pieces else None
        kids.append(room(i + 1, i + 1 == len(levels), m, theme, rng, piece, npcs.get(i + 1)))
    # one wide ground under the whole chapter, below the room floors
    length = len(levels) * PITCH
    kids.append({"name": "land", "pos": [0, -0.12, length / 2 - ROOM_L], "scale": [90, 0.1, length + 60],
                 "components": [{"type": "MeshRenderer", "mesh": "box", "color": theme["outer"],
                                 "material": "ground", "castShadow": False}]})
    return {"name": name, "components": [{"type": "LvlsConfig"}, {"type": "LvlWalkMesh"}],
            "children": kids}


def scene(theme_name, themes):
    bg = themes["themes"][theme_name]["camera"]["background"]
    return {"objects": [
        {"name": "MainCamera", "tag": "MainCamera", "pos": [0, 9, -14], "rot": [60, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 40, "far": 220, "background": bg}]},
        {"name": "Sun", "rot": [55, 25, 0], "components": [{"type": "DirectionalLight", "intensity": 1.0}]},
        {"name": "Theme", "components": [{"type": "SceneTheme", "theme": theme_name}]},
    ]}


def c01():
    a, b, c, d, boss = 1101, 1102, 1103, 1104, 1110
    return [[a, a], [a, b], [b, b, a], [c, a, a], [d, b], [c, c, a], [d, a, b, a],
            [c, d, b], [d, d, c, b], [boss]]


def c02():
    a, b, c, d, e, boss = 1201, 1202, 1203, 1204, 1205, 1210
    return [[a, a], [a, b], [b, c], [a, a, b], [e, a], [c, b, b], [d, a], [e, e, b],
            [c, d, a], [b, b, c, a], [d, e, b], [c, c, d], [e, d, b, a], [d, d, c, e], [boss, b]]


def db_rows(name):
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "Assets", "Game", "Config", "db", "english", name + ".csv")
    with open(path, encoding="utf-8") as f:
        rows = list(csv.reader(f))
    head = rows[0]
    return [dict(zip(head, r)) for r in rows[3:] if r]


def levels_of(ch, lvls, hard, monster_ids, rng):
    """The monster lists of a chapter's levels, the boss alone (or escorted) last."""
    base = 1000 + 100 * ch
    kinds = sorted(m - base for m in monster_ids if base < m < base + 10)
    if hard and base + HARD + 10 in monster_ids:
        base += HARD  # the chapter's hard copies
    boss = base + 10
    if not kinds or boss not in monster_ids:
        raise SystemExit("chapter %d has no monsters or no boss in the monsters table" % ch)
    out = []
    for n in range(1, lvls):
        t = (n - 1) / max(lvls - 2, 1)
        count = 2 + int(round(t * 2.6)) + (1 if hard else 0)
        pool = kinds[:max(2, int(round(len(kinds) * min(1.0, 0.4 + t))))]
        pack = [base + rng.choice(pool) for _ in range(count)]
        if hard and n % 3 == 0:
            pack[-1] = base + kinds[-1]
        if n == lvls // 2 and lvls >= 15:  # a stronger pack half way
            pack = [base + kinds[-1], base + kinds[-1]] + pack[:count - 1]
        out.append(sorted(pack, reverse=True))
    last = [boss] + ([base + kinds[0], base + kinds[1]] if hard else [])
    out.append(last)
    return out


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Assets", "Game",
                        "Resources")
    with open(os.path.join(root, "Settings", "themes.json"), encoding="utf-8") as f:
        themes = json.load(f)

    def room_theme(name):
        return themes["themes"][name]["room"]

    out = {
        "chapter/config/c01.prefab.json": chapter("c01", c01(), room_theme("woods"), 101),
        "chapter/config/c02.prefab.json": chapter("c02", c02(), room_theme("desert"), 202),
    }
    monster_ids = {int(r["id"]) for r in db_rows("monsters")}
    for hard, table in ((False, "chapters"), (True, "chapters_h")):
        for r in db_rows(table):
            ch, layout, scene_name = int(r["id"]), r["monsters"], r["scene"]
            theme = r["theme"]
            if theme not in themes["themes"]:
                raise SystemExit("%s chapter %d: theme %r is not in Settings/themes.json" %
                                 (table, ch, theme))
            out["Scenes/%s.scene.json" % scene_name] = scene(theme, themes)
            key = "chapter/config/%s.prefab.json" % layout
            if key in out:
                continue
            seed = 1000 * ch + (500 if hard else 0) + 7
            rng = random.Random(seed)
            levels = levels_of(ch, int(r["lvls"]), hard, monster_ids, rng)
            out[key] = chapter(layout, levels, room_theme(theme), seed + 1, pieces=True,
                               npcs=npc_spots(ch, len(levels)))
    for rel, data in out.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
