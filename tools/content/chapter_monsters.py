#!/usr/bin/env python3
"""Gives chapters 4 to 14 their own monster kits and a fifth monster each.

Each chapter's monsters (1100 + 100 x (chapter - 1) + k, the boss at +10) get
skill rows of their own, ids 2400 + 20 x (chapter - 4) + n in "mskills",
copied from the first three chapters' rows of the same kind (shots, lobs,
fans, scatters, lasers, blows, rushes, leaps, hooks, rockfalls, breath,
spins, summons, shadow steps), renamed for the chapter, drawn with the
chapter's theme effects, the boss's summons calling the chapter's own
clawers. The fifth monster (+5) and its unit template (a recoloured copy of a
first-chapters unit) are written too. Rows of other chapters are kept as they
are, and a second run writes the same files.

Run from the repository root:  python3 tools/content/chapter_monsters.py
then tools/content/monster_looks.py, which draws the fifth monsters' bodies
(and every other monster's) in their place's style.
"""
import json
import os

from table_csv import read, write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DB = os.path.join(ROOT, "Assets", "Game", "Config", "db")
UNITS = os.path.join(ROOT, "Assets", "Game", "Resources", "Prefabs", "actor", "monster")

# kind: (row copied for a monster, row copied for a boss, Chinese, English)
KINDS = {
    "blow": (2101, 2301, "爪击", "Claw"),
    "shot": (2102, 2306, "飞弹", "Bolt"),
    "lob": (2202, 2113, "吊射", "Lob"),
    "fan": (2103, 2213, "扇射", "Fan"),
    "rfs": (2303, 2310, "乱射", "Scatter"),
    "laser": (2212, 2212, "射线", "Beam"),
    "rush": (2104, 2104, "冲撞", "Charge"),
    "jump": (2111, 2111, "跃击", "Leap"),
    "hook": (2304, 2304, "勾锁", "Hook"),
    "rocks": (2312, 2210, "落石", "Rockfall"),
    "breath": (2205, 2211, "吐息", "Breath"),
    "spin": (2204, 2204, "旋斩", "Spin"),
    "summon": (2112, 2311, "召唤", "Call"),
    "blink": (2305, 2305, "影步", "Shadow Step"),
}

# Per chapter: the kits of the clawer (01), shooter (02), spitter (03),
# warden (04), the fifth monster (05) and the boss (10); the last skill of
# each is its default attack.
KITS = {
    4: (["blow"], ["lob"], ["fan"], ["hook", "blow"], ["breath"], ["summon", "rocks", "jump", "fan"]),
    5: (["rush", "blow"], ["shot"], ["rfs"], ["spin", "blow"], ["laser", "shot"],
        ["laser", "jump", "rocks", "lob"]),
    6: (["blow"], ["lob"], ["fan"], ["hook", "blow"], ["blink", "shot"],
        ["summon", "rfs", "hook", "fan"]),
    7: (["jump", "blow"], ["shot"], ["rfs"], ["spin", "blow"], ["rocks", "shot"],
        ["laser", "summon", "spin", "fan"]),
    8: (["blow"], ["lob"], ["fan"], ["breath", "blow"], ["rocks", "lob"],
        ["breath", "summon", "rush", "fan"]),
    9: (["rush", "blow"], ["shot"], ["fan"], ["hook", "blow"], ["laser", "shot"],
        ["rfs", "jump", "laser", "lob"]),
    10: (["blow"], ["lob"], ["rfs"], ["spin", "blow"], ["breath"],
         ["breath", "rocks", "summon", "fan"]),
    11: (["blow"], ["shot"], ["fan"], ["hook", "blow"], ["blink", "shot"],
         ["summon", "hook", "laser", "fan"]),
    12: (["rush", "blow"], ["lob"], ["rfs"], ["jump", "blow"], ["rocks", "lob"],
         ["rocks", "rfs", "jump", "lob"]),
    13: (["jump", "blow"], ["shot"], ["fan"], ["spin", "blow"], ["laser", "shot"],
         ["laser", "summon", "hook", "rfs"]),
    14: (["rush", "blow"], ["lob"], ["rfs"], ["breath", "blow"], ["blink", "shot"],
         ["spin", "laser", "summon", "fan"]),
}

# The chapter's theme (the "theme" column of "chapters") picks the effects.
EFFECTS = {
    "woods": {"bullet": "bullet_spore", "shard": "bullet_seed", "slash": "slash_claw",
              "fall": "rock_fall", "born": "born_root", "tint": "#4f8a3a"},
    "desert": {"bullet": "bullet_fire", "shard": "bullet_ember", "slash": "slash_fire",
               "fall": "rock_fall", "born": "born_root", "tint": "#c88a3a"},
    "ice": {"bullet": "bullet_frost", "shard": "bullet_shard", "slash": "slash_frost",
            "fall": "ice_fall", "born": "born_ice", "tint": "#6aa0d8"},
    "lava": {"bullet": "bullet_fire", "shard": "bullet_ember", "slash": "slash_fire",
             "fall": "rock_fall", "born": "born_root", "tint": "#e0501c"},
    "crypt": {"bullet": "bullet_shadow", "shard": "bullet_shard", "slash": "slash_claw",
              "fall": "ice_fall", "born": "born_ice", "tint": "#7a46b0"},
}
# The places of later chapters fight with the effects of the place each grew
# from: a marsh and a jungle throw spores like the woods, a gorge burns like
# the dunes, mines and sky isles freeze like the ice halls, the starfall and
# the night burn like the forge, ruins and the void cast shadows like the
# crypt.
for _place, _like in (("marsh", "woods"), ("jungle", "woods"), ("canyon", "desert"),
                      ("mine", "ice"), ("sky", "ice"), ("starfall", "lava"), ("night", "lava"),
                      ("ruins", "crypt"), ("void", "crypt")):
    EFFECTS[_place] = EFFECTS[_like]
BULLETS = {"bullet_spore", "bullet_fire", "bullet_frost", "bullet_shadow"}
SHARDS = {"bullet_seed", "bullet_ember", "bullet_shard"}
SLASHES = {"slash_claw", "slash_fire", "slash_frost"}
FALLS = {"rock_fall", "ice_fall"}
BORNS = {"born_root", "born_ice"}

# The fifth monster: its name by the kind it opens with, and the unit it is
# copied from.
FIFTH = {
    "breath": ("喷吐兽", "Spewer", "fire_newt"),
    "laser": ("凝视者", "Gazer", "frost_caster"),
    "blink": ("影行者", "Shade", "blink_wraith"),
    "rocks": ("投石者", "Hurler", "spore_spitter"),
}


def skill_id(ch, n):
    return 2400 + 20 * (ch - 4) + n


def tint(color, to, k=0.45):
    """A "#rrggbbaa" colour moved part of the way to `to`."""
    c = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    t = [int(to[i:i + 2], 16) for i in (1, 3, 5)]
    m = [round(a + (b - a) * k) for a, b in zip(c, t)]
    return "#%02x%02x%02x" % tuple(m) + color[7:9]


def recolour(node, to):
    for comp in node.get("components", []):
        if comp.get("type") == "MeshRenderer" and isinstance(comp.get("color"), str):
            comp["color"] = tint(comp["color"], to)
    for c in node.get("children", []):
        recolour(c, to)


def clip_library():
    """Each animation clip of the first three chapters' units, by name."""
    lib = {}
    for f in sorted(os.listdir(UNITS)):
        if f.startswith("c") and f[1:3].isdigit():
            continue
        with open(os.path.join(UNITS, f), encoding="utf-8") as fh:
            t = json.load(fh)
        for comp in t.get("components", []):
            if comp.get("type") == "Animation":
                for c in comp.get("clips", []):
                    lib.setdefault(c.split()[0], c)
    return lib


def give_clips(unit, names, lib):
    """Adds to a unit the clips its skills play that it lacks."""
    path = os.path.join(UNITS, unit + ".prefab.json")
    with open(path, encoding="utf-8") as f:
        t = json.load(f)
    anim = next(c for c in t["components"] if c.get("type") == "Animation")
    have = {c.split()[0] for c in anim["clips"]}
    missing = [n for n in names if n and n not in have]
    if not missing:
        return
    for n in missing:
        if n not in lib:
            raise SystemExit("no unit has a clip %r for %s" % (n, unit))
        anim["clips"].append(lib[n])
        have.add(n)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(t, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    lib = clip_library()
    chapters = {int(r[0]): r for r in read(os.path.join(DB, "english", "chapters.csv"))[3:] if r}
    head = read(os.path.join(DB, "english", "chapters.csv"))[0]
    theme_of = {ch: r[head.index("theme")] for ch, r in chapters.items()}

    for lang in ("", "english"):
        mpath = os.path.join(DB, lang, "mskills.csv")
        spath = os.path.join(DB, lang, "monsters.csv")
        skills = read(mpath)
        monsters = read(spath)
        en = lang == "english"
        src = {int(r[0]): r for r in skills[3:] if r}
        keep = [r for r in skills[3:] if r and not (2400 <= int(r[0]) < 2620)]
        mrows = {int(r[0]): r for r in monsters[3:] if r}
        mh = monsters[0]
        col = {n: i for i, n in enumerate(mh)}
        sh = {n: i for i, n in enumerate(skills[0])}
        new_skills = []
        for ch, kit in KITS.items():
            fx = EFFECTS[theme_of[ch]]
            base = 1000 + 100 * ch
            clawer = mrows[base + 1]
            prefix = clawer[col["name"]].split(" ")[0] if en else clawer[col["name"]][:2]
            n = 0
            ids = []
            for role, kinds in enumerate(kit):
                boss = role == 5
                got = []
                for kind in kinds:
                    mon, bos, zh, eng = KINDS[kind]
                    row = list(src[bos if boss else mon])
                    row[0] = str(skill_id(ch, n))
                    n += 1
                    if en:
                        row[sh["name"]] = ("Frenzied %s %s" if boss else "%s %s") % (prefix, eng)
                    else:
                        row[sh["name"]] = prefix + ("狂" if boss else "") + zh
                    a1 = row[sh["arg1"]]
                    if a1 in BULLETS:
                        row[sh["arg1"]] = fx["bullet"]
                    elif a1 in SHARDS:
                        row[sh["arg1"]] = fx["shard"]
                    elif a1 in FALLS:
                        row[sh["arg1"]] = fx["fall"]
                    if row[sh["atk_e1"]] in SLASHES:
                        row[sh["atk_e1"]] = fx["slash"]
                    if kind == "summon":
                        row[sh["arg1"]] = str(base + 1)
                        row[sh["arg6"]] = fx["born"]
                    new_skills.append(row)
                    got.append(row[0])
                ids.append(got)
            # the monsters' skill columns
            for role, k in enumerate((1, 2, 3, 4, 5, 10)):
                mid = base + k
                if k == 5:
                    first = kit[4][0]
                    zh, eng, unit = FIFTH[first]
                    shooter, warden = mrows[base + 2], mrows[base + 4]
                    row = list(shooter)
                    row[0] = str(mid)
                    row[col["name"]] = ("%s %s" % (prefix, eng)) if en else prefix + zh
                    row[col["resname"]] = "actor/monster/c%02d_fifth" % ch
                    row[col["hp"]] = str(round(float(warden[col["hp"]]) * 0.7))
                    row[col["drop_coin"]] = str(round(int(shooter[col["drop_coin"]]) * 1.3))
                    row[col["drop_exp"]] = str(round(int(shooter[col["drop_exp"]]) * 1.3))
                    row[col["drop_item_rate"]] = "0.06"
                    mrows[mid] = row
                    if not en:
                        with open(os.path.join(UNITS, unit + ".prefab.json"), encoding="utf-8") as f:
                            t = json.load(f)
                        t["name"] = "c%02d_fifth" % ch
                        recolour(t, fx["tint"])
                        with open(os.path.join(UNITS, "c%02d_fifth.prefab.json" % ch), "w",
                                  encoding="utf-8") as f:
                            json.dump(t, f, indent=1, ensure_ascii=False)
                            f.write("\n")
                row = mrows[mid]
                sk = ids[role] + [""] * (4 - len(ids[role]))
                for i in range(4):
                    row[col["skill%d" % (i + 1)]] = sk[i]
                if not en:
                    by_id = {r[0]: r for r in new_skills}
                    unit = row[col["resname"]].split("/")[-1]
                    give_clips(unit, [by_id[i][sh["playani"]] for i in ids[role]], lib)
        out = skills[:3] + sorted(keep + new_skills, key=lambda r: int(r[0]))
        write(mpath, out)
        order = [int(r[0]) for r in monsters[3:] if r]
        for ch in KITS:
            fifth = 1000 + 100 * ch + 5
            if fifth not in order:
                order.insert(order.index(fifth - 1) + 1, fifth)
        write(spath, monsters[:3] + [mrows[k] for k in order])


if __name__ == "__main__":
    main()
