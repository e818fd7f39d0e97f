#!/usr/bin/env python3
"""Sets the monsters' hit points and attack of chapters 2 to 14 in both modes.

Every chapter has its monsters (1100 + 100 x (chapter - 1) + k, k 1 to 5, the
boss at +10) for the normal mode, and a stronger copy of each for the hard
mode at +50 (k 51 to 55, the boss at +60), which the hard layouts place. A
monster's hit points and attack are its chapter's clawer stats times its
kind's share below; the chapter's clawer stats are the reference line times
the chapter's factor in its mode. The factors come from the balance runs
(tools/balance/run_balance.py) and the careers of build/bin/quivra-career
(docs/career.md): each chapter is won by the profile the earlier chapters'
rewards buy in some of the runs, hard asks more of the same hero than normal,
the top profile reaches and beats the boss of every chapter in most runs, and
the monsters a chapter's layout places have in total at least the life and
the attack of the chapter before's (no chapter is a wall between two easier
ones). A hard copy drops half again the coins and experience
of its normal row. Chapter 1 keeps its hand-set rows and its hard layout
places them.

Run from the repository root after tools/content/chapter_monsters.py (which
writes the kits), then tools/layout/gen_layouts.py:
  python3 tools/content/chapter_curve.py
"""
import os

from table_csv import read, write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DB = os.path.join(ROOT, "Assets", "Game", "Config", "db")

HARD = 50  # id offset of a chapter's hard copies

# The reference line: clawer hit points and attack of chapters 2 to 14.
LINE = {2: (272, 53), 3: (385, 75), 4: (520, 101), 5: (677, 132), 6: (855, 166),
        7: (1055, 205), 8: (1276, 248), 9: (1519, 295), 10: (1784, 347), 11: (2070, 402),
        12: (2378, 462), 13: (2700, 525), 14: (3058, 595)}

# (normal factor, hard factor) on the line, per chapter. A factor is one
# number for both hit points and attack, or a pair (hit points, attack) where a
# chapter's layout leans to one of them: chapters 12 to 14 of both modes are
# set so that their placed monsters' total life and attack climb a few percent
# a chapter from chapter 11's (their layouts alternate between life-heavy and
# attack-heavy, so one factor for both made every second chapter a wall), and
# hard chapters 8 to 11 are lighter to leave them room (hard 8 no longer has
# a third more life than hard 7).
FACTOR = {2: (0.95, 1.15), 3: (1.0, 1.6), 4: (0.95, 1.321), 5: (0.95, 1.2), 6: (0.9, 1.1),
          7: (0.748, 0.99), 8: (0.75, (0.878, 1.13)), 9: (0.757, (0.95, 0.94)),
          10: (0.765, (1.007, 1.082)), 11: (0.681, (0.862, 0.777)),
          12: ((0.634, 0.781), (0.782, 0.915)), 13: ((0.597, 0.566), (0.892, 0.728)),
          14: ((0.524, 0.624), (0.769, 0.817))}

# A monster that lobs fire (a skill whose hit leaves burning ground) hits
# with this share of its kind's attack: the ground keeps burning after the
# hit, so the lob itself is lighter. One that breathes fire (a breath skill,
# which keeps hitting while the hero stands in it) likewise.
LOBBER = 0.45
BURNING_HIT = "9"  # the "saffect" row of burning ground
BREATHER = 0.75
BREATH = "penghuo"  # the "ctype" of breath skills

# Share of the clawer's hit points and attack by kind: clawer, shooter,
# spitter, warden, the fifth monster, the boss.
SHARE = {1: (1.0, 1.0), 2: (0.778, 0.8), 3: (1.111, 0.711), 4: (1.778, 1.143),
         5: (1.244, 0.8), 10: (16.667, 1.286)}
# The fifth monster of chapter 3 is a shooter of its own.
FIFTH = {3: (0.778, 0.8)}


def stats(ch, k, hard, kit):
    h, a = LINE[ch]
    f = FACTOR[ch][1 if hard else 0]
    fh, fa = f if isinstance(f, tuple) else (f, f)
    sh, sa = FIFTH.get(ch, SHARE[5]) if k == 5 else SHARE[k]
    if "lob" in kit:
        sa *= LOBBER
    if "breath" in kit:
        sa *= BREATHER
    return str(round(h * fh * sh)), str(round(a * fa * sa))


def skill_kinds(lang):
    """Skill id -> "lob" (its hit leaves burning ground), "breath" or ""."""
    rows = read(os.path.join(DB, lang, "mskills.csv"))
    col = {n: i for i, n in enumerate(rows[0])}
    out = {}
    for r in rows[3:]:
        if not r:
            continue
        if BURNING_HIT in (r[col["ha_1"]], r[col["ha_2"]]):
            out[r[0]] = "lob"
        elif r[col["ctype"]] == BREATH:
            out[r[0]] = "breath"
    return out


def main():
    for lang in ("", "english"):
        path = os.path.join(DB, lang, "monsters.csv")
        rows = read(path)
        col = {n: i for i, n in enumerate(rows[0])}
        body = [r for r in rows[3:] if r]
        by_id = {int(r[0]): r for r in body}
        kinds = skill_kinds(lang)

        def kit(r):
            return {kinds.get(r[col["skill%d" % i]], "") for i in range(1, 5)}
        out = []
        for r in body:
            mid = int(r[0])
            base, k = divmod(mid - 1000, 100)
            ch = base  # 1100 is chapter 1
            if ch not in LINE or not (1 <= k <= 5 or k == 10) or mid >= 5000:
                if not (ch in LINE and (HARD < k <= HARD + 5 or k == HARD + 10) and mid < 5000):
                    out.append(r)  # chapter 1, pets, allies
                continue
            r = list(r)
            r[col["hp"]], r[col["atk"]] = stats(ch, k, False, kit(r))
            out.append(r)
            if k == 10:
                # the chapter's hard copies, after its boss
                for kk in sorted(x for x in (1, 2, 3, 4, 5, 10) if 1000 + 100 * ch + x in by_id):
                    src = list(by_id[1000 + 100 * ch + kk])
                    src[0] = str(1000 + 100 * ch + kk + HARD)
                    src[col["hp"]], src[col["atk"]] = stats(ch, kk, True, kit(src))
                    for c in ("drop_coin", "drop_exp"):
                        src[col[c]] = str(round(int(src[col[c]]) * 1.5))
                    out.append(src)
        write(path, rows[:3] + out)


if __name__ == "__main__":
    main()
