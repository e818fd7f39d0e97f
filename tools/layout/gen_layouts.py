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
and stronger packs and escorts beside the boss. The theme of each chapter
(the "theme" column of "chapters") colours its rooms and names its look.

Run from the repository root:  python3 tools/layout/gen_layouts.py
"""
import csv
import json
import os
import random
import re

ROOM_W, ROOM_L, CORR_L, DOOR_W = 14.0, 18.0, 6.0, 3.0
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


def box(name, pos, scale, color, layer=WALL, solid=True, rot=None, mesh="box"):
    comps = [{"type": "MeshRenderer", "mesh": mesh, "color": color}]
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
    [("p", 0.0, 1.5 - 3.0, 1.0, 1.0, 0), ("p", -2.6, -3.0, 1.0, 1.0, 0), ("p", 2.6, -3.0, 1.0, 1.0, 0),
     ("p", -2.6, 0.0, 1.0, 1.0, 0), ("p", 2.6, 0.0, 1.0, 1.0, 0)],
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


def room(n, last, monsters, theme, rng, piece=None):
    hw, hl = ROOM_W / 2, ROOM_L / 2
    seg = (ROOM_W - DOOR_W) / 2
    wall_c, floor_c, obst_c, gate_c = theme
    ch = []
    ch.append({"name": "floor", "pos": [0, -0.05, 0], "scale": [ROOM_W, 0.1, ROOM_L],
               "components": [{"type": "MeshRenderer", "mesh": "box", "color": floor_c},
                              {"type": "LvlFloor"}]})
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
        ch.append({"name": "corridor", "pos": [0, -0.05, zc], "scale": [DOOR_W + 0.5, 0.1, CORR_L],
                   "components": [{"type": "MeshRenderer", "mesh": "box", "color": floor_c},
                                  {"type": "LvlFloor"}]})
        ch.append(box("corr_w", [-DOOR_W / 2 - 0.25, 1, zc], [0.5, 2, CORR_L], wall_c))
        ch.append(box("corr_e", [DOOR_W / 2 + 0.25, 1, zc], [0.5, 2, CORR_L], wall_c))
        g = box("gate", [0, 1, hl + 0.25], [DOOR_W, 2, 0.4], gate_c)
        g["components"].append({"type": "LvlGate"})
        ch.append(g)
        ch.append({"name": "path_arrow", "pos": [0, 0.05, hl - 1.5], "scale": [0.8, 0.05, 1.6],
                   "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#ffe040ff",
                                   "material": "unlit"}]})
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
    holders = []
    for i, mid in enumerate(monsters):
        k = len(monsters)
        x = (i - (k - 1) / 2) * min(2.6, (ROOM_W - 3) / max(k, 1))
        z = 5.5 if mid % 100 < 10 or k == 1 else rng.uniform(1.5, 6.5)
        holders.append({"name": str(mid), "pos": [round(x, 2), 0, round(z, 2)], "rot": [0, 180, 0]})
    ch.append({"name": "monsters", "children": holders})
    ch.append({"name": "enterPoint", "pos": [0, 0, -hl + 2], "rot": [0, 0, 0]})
    ch.append({"name": "viewdir", "rot": [60, 0, 0]})
    ch.append({"name": "entrance", "pos": [0, 1, -hl + 4], "scale": [ROOM_W - 1, 2, 1.5],
               "components": [{"type": "Collider", "isTrigger": True},
                              {"type": "LvlEnterTrigger", "ViewDir": "%d/viewdir" % n}]})
    cfg = {"type": "LvlConfig"}
    if not last:
        cfg["LvlCmptOpenGate"] = ["%d/gate" % n]
    return {"name": str(n), "pos": [0, 0, (n - 1) * PITCH], "components": [cfg], "children": ch}


def chapter(name, levels, theme, seed, pieces=False):
    rng = random.Random(seed)
    kids = []
    for i, m in enumerate(levels):
        piece = rng.choice(PIECES) if pieces else None
        kids.append(room(i + 1, i + 1 == len(levels), m, theme, rng, piece))
    return {"name": name, "components": [{"type": "LvlsConfig"}, {"type": "LvlWalkMesh"}],
            "children": kids}


def scene(bg):
    return {"objects": [
        {"name": "MainCamera", "tag": "MainCamera", "pos": [0, 9, -14], "rot": [60, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 45, "background": bg}]},
        {"name": "Sun", "rot": [50, 30, 0], "components": [{"type": "DirectionalLight", "intensity": 1.0}]},
    ]}


def c01():
    a, b, c, d, boss = 1101, 1102, 1103, 1104, 1110
    return [[a, a], [a, b], [b, b, a], [c, a, a], [d, b], [c, c, a], [d, a, b, a],
            [c, d, b], [d, d, c, b], [boss]]


def c02():
    a, b, c, d, e, boss = 1201, 1202, 1203, 1204, 1205, 1210
    return [[a, a], [a, b], [b, c], [a, a, b], [e, a], [c, b, b], [d, a], [e, e, b],
            [c, d, a], [b, b, c, a], [d, e, b], [c, c, d], [e, d, b, a], [d, d, c, e], [boss, b]]


# Room colours (wall, floor, obstacle, gate) and sky of each theme.
THEMES = {
    "woods": (("#4a5a3aff", "#6f8f4fff", "#5a4630ff", "#8a3a2aff"), "#2a3a2aff"),
    "desert": (("#7a5a3aff", "#c8a46aff", "#6a3a22ff", "#9a2a1aff"), "#3a2a1aff"),
    "ice": (("#6a86a8ff", "#c4d8e8ff", "#5a7898ff", "#3a5ab0ff"), "#1e2a3aff"),
    "lava": (("#4a3432ff", "#5e4a44ff", "#34241eff", "#e0581cff"), "#2a1410ff"),
    "crypt": (("#504c62ff", "#66647aff", "#3e3a4eff", "#7a36b0ff"), "#16141eff"),
}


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
    out = {
        "chapter/config/c01.prefab.json": chapter("c01", c01(), THEMES["woods"][0], 101),
        "chapter/config/c02.prefab.json": chapter("c02", c02(), THEMES["desert"][0], 202),
    }
    monster_ids = {int(r["id"]) for r in db_rows("monsters")}
    for hard, table in ((False, "chapters"), (True, "chapters_h")):
        for r in db_rows(table):
            ch, layout, scene_name = int(r["id"]), r["monsters"], r["scene"]
            theme = r["theme"]
            if theme not in THEMES:
                raise SystemExit("%s chapter %d: unknown theme %r" % (table, ch, theme))
            out["Scenes/%s.scene.json" % scene_name] = scene(THEMES[theme][1])
            key = "chapter/config/%s.prefab.json" % layout
            if key in out:
                continue
            seed = 1000 * ch + (500 if hard else 0) + 7
            rng = random.Random(seed)
            levels = levels_of(ch, int(r["lvls"]), hard, monster_ids, rng)
            out[key] = chapter(layout, levels, THEMES[theme][0], seed + 1, pieces=True)
    for rel, data in out.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
