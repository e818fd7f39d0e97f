#!/usr/bin/env python3
"""Plays every chapter of both modes by autoplay and writes the balance page.

For each chapter and mode, each profile and each seed it runs
  build/bin/quivra --headless --autoplay CH:MODE --seed N --data-dir DIR
in parallel over the machine's cores, the profile written first by
build/bin/quivra-profile (the game's own profile code). Profiles:

  new       the starting hero, a new profile with only the chapters before
            the one played cleared (so that it is open)
  reached   what the earlier chapters' rewards give: the account level of the
            experience of every earlier chapter cleared once (normal; hard
            also counts all fourteen normal chapters), those chapters cleared,
            the talent points of that level ("levelup_a" "lvl") spread over
            the talents it opens ("inborn" "openlvl"), and a piece of each
            kind of the quality tier the chapter's drops reach (one tier every
            three chapters, piece by piece, one more in hard) strengthened 3
            levels a chapter
  strong    the top account level, every chapter cleared, every talent at its
            top level and the best piece of each kind at the top strengthening
            level ("strength")

and, in each hard chapter, the normal mode's reached profile of the chapter
as well, so that both modes are weighed with one hero.

It writes docs/balance.md (win rate, average clear time, where the runs fell,
the speed against real time, the command at the top) and docs/balance.svg.

Run from the repository root after a build:
  /usr/bin/python3 tools/balance/run_balance.py [--seeds N] [--jobs N] [--chapters A-B]
"""
import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DB = os.path.join(ROOT, "Assets", "Game", "Config", "db", "english")
GAME = os.path.join(ROOT, "build", "bin", "quivra")
PROFILE = os.path.join(ROOT, "build", "bin", "quivra-profile")
PROFILES = ("new", "reached", "strong")
SAME_HERO = "reached-normal"  # the normal mode's reached profile, played in hard
MODES = ("normal", "hard")


def table(name):
    with open(os.path.join(DB, name + ".csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    return [dict(zip(rows[0], r)) for r in rows[3:] if r]


def account_level(exp, levels):
    """The account level of `exp` cumulative experience ("levelup_a")."""
    lvl = 1
    for r in levels:
        if exp >= int(r["exp"]):
            lvl = int(r["id"]) + 1
    return min(lvl, int(levels[-1]["id"]))


def best_piece(equip, kind, tier):
    """The id of the best piece of a kind of quality at most `tier`."""
    best = None
    for r in equip:
        t, q = int(r["etype"]), int(r["quality"])
        if t == kind and q <= tier and (best is None or q > best[0]):
            best = (q, int(r["id"]))
    return best[1] if best else None


def best_gear(equip, tier=99, level=0):
    """The best piece of each kind (gun, cloth, two rings, pet) of quality at
    most `tier`, as "ID@LEVEL"; `tier` may be one number or one per piece
    (gun, cloth, ring, pet, second ring)."""
    tiers = tier if isinstance(tier, (list, tuple)) else [tier] * 5
    wear = [best_piece(equip, kind, t) for kind, t in zip((0, 1, 2, 3, 2), tiers)]
    return ",".join("%d@%d" % (w, level) for w in wear if w is not None)


# The drops of a new quality tier arrive piece by piece: each piece reaches
# the next tier every three chapters, the gun first, then a ring and the pet,
# then the cloth and the second ring.
PIECE_LEAD = (2, 0, 1, 1, 0)  # gun, cloth, ring, pet, second ring


def talents(level, levels, inborn):
    """Talent levels at account level `level`: its points spread in turn over
    the talents, each up to the highest level that account level opens."""
    points = int(levels[level - 2]["lvl"]) if level > 1 else 0
    kinds = sorted({int(r["type"]) for r in inborn})
    cap = {k: sum(1 for r in inborn if int(r["type"]) == k and int(r["openlvl"]) <= level)
           for k in kinds}
    got = {k: 0 for k in kinds}
    while points > 0 and any(got[k] < cap[k] for k in kinds):
        for k in kinds:
            if points > 0 and got[k] < cap[k]:
                got[k] += 1
                points -= 1
    return ",".join(str(got[k]) for k in kinds)


def profile_args(name, chapter, mode, chapters, levels, equip, inborn, strength):
    if name == "new":
        return ["--cleared", str(14 if mode == 1 else chapter - 1),
                "--hard-cleared", str(chapter - 1 if mode == 1 else 0)]
    if name == "strong":
        top = int(levels[-1]["id"])
        return ["--account-level", str(top), "--cleared", "14", "--hard-cleared", "14",
                "--wear", best_gear(equip, level=len(strength)),
                "--talents", talents(top, levels, inborn)]
    exp = 0
    normal, hard = chapters
    before = list(normal) if mode == 1 else []
    before += (hard if mode == 1 else normal)[:chapter - 1]
    for r in before:
        exp += int(r["aexp"]) * int(r["lvls"])
    lvl = account_level(exp, levels)
    tier = [min(5, 1 + (chapter - 1 + lead) // 3 + mode) for lead in PIECE_LEAD]
    strengthened = min(len(strength), 3 * (chapter - 1) + 12 * mode)
    return ["--account-level", str(lvl),
            "--cleared", str(14 if mode == 1 else chapter - 1),
            "--hard-cleared", str(chapter - 1 if mode == 1 else 0),
            "--wear", best_gear(equip, tier, strengthened),
            "--talents", talents(lvl, levels, inborn)]


LEVEL = re.compile(r"^level (\d+): (cleared|fallen)")
END = re.compile(r"^autoplay: (win|fall|breaked) sim=([0-9.]+) wall=([0-9.]+)(?: speed=([0-9]+)x)?")


def play(job):
    chapter, mode, prof, seed, pargs, work = job
    d = tempfile.mkdtemp(prefix="qv_bal_", dir=work)
    try:
        if pargs is not None:
            p = subprocess.run([PROFILE, "--data-dir", d] + pargs, capture_output=True, text=True)
            if p.returncode != 0:
                return dict(job=job[:4], outcome="profile failed: " + p.stderr.strip())
        arg = "%d:%s" % (chapter, MODES[mode])
        p = subprocess.Popen([GAME, "--headless", "--autoplay", arg, "--seed", str(seed),
                              "--data-dir", d], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        out = p.stdout.read()
        # the child's own processor time: the speed does not depend on how
        # many other runs share the machine
        _, _, usage = os.wait4(p.pid, 0)
        p.returncode = 0
        res = dict(job=job[:4], outcome="breaked", sim=0.0, wall=0.0, fell=None, reached=0,
                   cpu=usage.ru_utime + usage.ru_stime)
        for line in out.splitlines():
            m = LEVEL.match(line)
            if m:
                res["reached"] = int(m.group(1))
                if m.group(2) == "fallen":
                    res["fell"] = int(m.group(1))
            m = END.match(line)
            if m:
                res.update(outcome=m.group(1), sim=float(m.group(2)), wall=float(m.group(3)),
                           speed=int(m.group(4) or 0))
        return res
    finally:
        shutil.rmtree(d, ignore_errors=True)


def chart(rows, path):
    try:
        import matplotlib
    except ImportError:
        sys.exit("the chart needs Debian's python3-matplotlib (scripts/setup.sh): run with /usr/bin/python3")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, axes = plt.subplots(2, 1, figsize=(9, 8), sharex=True)
    styles = {"normal": "-", "hard": "--"}
    colours = {"new": "#c0392b", "reached": "#2e86c1", "strong": "#27ae60", SAME_HERO: "#8e44ad"}
    panels = ((0, "autoplay win rate (%)"), (2, "furthest level reached (% of the chapter)"))
    for ax, (k, label) in zip(axes, panels):
        for mode in MODES:
            for prof in PROFILES + (SAME_HERO,):
                pts = sorted((c, v[k]) for (c, m, p), v in rows.items() if m == mode and p == prof)
                name = ("hard, the normal reached hero" if prof == SAME_HERO else
                        "%s, %s profile" % (mode, prof))
                if pts:
                    ax.plot([c for c, _ in pts], [100 * v for _, v in pts],
                            ":" if prof == SAME_HERO else styles[mode], marker="o",
                            color=colours[prof], label=name)
        ax.set_ylabel(label)
        ax.set_ylim(-5, 105)
        ax.grid(alpha=0.3)
    handles, labels = axes[0].get_legend_handles_labels()
    fig.legend(handles, labels, loc="lower center", ncol=4, fontsize=8)
    axes[0].set_title("Quivra: the chapter curve by mode and profile")
    axes[1].set_xlabel("chapter")
    axes[1].set_xticks(range(1, 15))
    fig.tight_layout(rect=(0, 0.07, 1, 1))
    fig.savefig(path, format=os.path.splitext(path)[1][1:], metadata={"Date": None} if path.endswith(".svg") else None)
    plt.close(fig)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seeds", type=int, default=4)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--chapters", default="1-14")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    a = ap.parse_args()
    lo, hi = (int(x) for x in a.chapters.split("-"))
    for b in (GAME, PROFILE):
        if not os.path.exists(b):
            sys.exit("build first: %s is missing" % b)
    normal, hard = table("chapters"), table("chapters_h")
    levels, equip = table("levelup_a"), table("equip")
    inborn, strength = table("inborn"), table("strength")
    lvls = {(int(r["id"]), 0): int(r["lvls"]) for r in normal}
    lvls.update({(int(r["id"]), 1): int(r["lvls"]) for r in hard})
    work = tempfile.mkdtemp(prefix="qv_balance_")
    jobs = []
    for chapter in range(lo, hi + 1):
        for mode in (0, 1):
            for prof in PROFILES:
                pargs = profile_args(prof, chapter, mode, (normal, hard), levels, equip, inborn,
                                     strength)
                for seed in range(1, a.seeds + 1):
                    jobs.append((chapter, mode, prof, seed, pargs, work))
        # The normal mode's reached hero in the hard chapter (hard opened up
        # to it), so that both modes are weighed with one hero.
        pargs = profile_args("reached", chapter, 0, (normal, hard), levels, equip, inborn, strength)
        pargs = pargs[:2] + ["--cleared", "14", "--hard-cleared", str(chapter - 1)] + pargs[6:]
        for seed in range(1, a.seeds + 1):
            jobs.append((chapter, 1, SAME_HERO, seed, pargs, work))
    t0 = time.time()
    with ThreadPoolExecutor(max_workers=a.jobs) as pool:
        results = list(pool.map(play, jobs))
    took = time.time() - t0
    # The speed pass: runs of each chapter and mode alone (seed 1; the new
    # profile, which falls early, and the strong one, which plays the chapter
    # through), so that the figure is not the parallel runs' contention.
    alone = {}
    for chapter in range(lo, hi + 1):
        for mode in (0, 1):
            for prof in ("new", "strong"):
                pargs = profile_args(prof, chapter, mode, (normal, hard), levels, equip, inborn,
                                     strength)
                alone[(chapter, MODES[mode], prof)] = play((chapter, mode, prof, 1, pargs, work))
    shutil.rmtree(work, ignore_errors=True)

    groups = {}
    for r in results:
        c, m, p, _ = r["job"]
        groups.setdefault((c, MODES[m], p), []).append(r)
    rows = {}
    lines = []
    cmd = "/usr/bin/python3 tools/balance/run_balance.py --seeds %d --jobs %d --chapters %s" % (
        a.seeds, a.jobs, a.chapters)
    lines += ["# Balance", "", "Regenerated by hand from the repository root with", "", "    " + cmd,
              "", "which ran %d autoplay runs (%d chapters x (2 modes x %d profiles + the normal "
              "reached hero in hard) x %d seeds) in %.0f s of wall time on %d workers." % (
                  len(jobs), hi - lo + 1, len(PROFILES), a.seeds, took, a.jobs), "",
              "Profiles: `new` is the starting hero (a new profile, only the chapters before "
              "opened); `reached` has the account level, talents and cleared chapters the "
              "earlier chapters' rewards give, and gear of the quality tier their drops reach "
              "(each piece one tier every three chapters, the gun first and the cloth last, one "
              "more in hard, strengthened three levels a chapter); `strong` the top account level, every talent at its top and the best "
              "piece of each kind at the top strengthening level. "
              "A run that falls has used its revives. "
              "`falls by level` lists the levels the fallen runs ended in (level x count). "
              "`speed alone` is one run of the chapter (seed 1, with the row's profile) played by "
              "itself after the parallel runs: simulated seconds per second of the game's processor "
              "time from the chapter's first frame to its end, as the game reports it (the new "
              "profile's run ends early, the strong one's plays the chapter through).", "",
              "![win rate by chapter](balance.svg)", "",
              "| chapter | mode | profile | levels | win rate | avg clear (sim s) | "
              "avg furthest level | falls by level | speed alone |",
              "|---|---|---|---|---|---|---|---|---|"]
    speeds = []
    for c in range(lo, hi + 1):
        for mode in MODES:
            for prof in PROFILES + (SAME_HERO,):
                rs = groups.get((c, mode, prof), [])
                if not rs:
                    continue
                wins = [r for r in rs if r["outcome"] == "win"]
                broken = [r for r in rs if r["outcome"] not in ("win", "fall")]
                wr = len(wins) / len(rs)
                clear = sum(r["sim"] for r in wins) / len(wins) if wins else 0
                furthest = sum(r["reached"] for r in rs) / len(rs)
                if prof == SAME_HERO:
                    rows[(c, mode, prof)] = (wr, clear, furthest / lvls[(c, 1)], 0, furthest)
                    continue
                falls = {}
                for r in rs:
                    if r.get("fell"):
                        falls[r["fell"]] = falls.get(r["fell"], 0) + 1
                fall_s = ", ".join("%dx%d" % (l, n) for l, n in sorted(falls.items())) or "-"
                sp = [r["speed"] for r in rs if r.get("speed")]
                speeds += sp
                speed = alone[(c, mode, prof)].get("speed", 0) if (c, mode, prof) in alone else 0
                rows[(c, mode, prof)] = (wr, clear, furthest / lvls[(c, MODES.index(mode))], speed,
                                         furthest)
                note = " (%d broke off)" % len(broken) if broken else ""
                lines.append("| %d | %s | %s | %d | %.0f%%%s | %s | %.1f | %s | %s |" % (
                    c, mode, prof, lvls[(c, MODES.index(mode))], 100 * wr, note,
                    "%.1f" % clear if wins else "-", furthest, fall_s,
                    "%dx" % speed if speed else ""))
    # The same hero in both modes: the new and the strong profile are the
    # same in normal and hard, so hard must ask more of them.
    lines += ["", "## Hard against normal", "",
              "One hero in both modes: the normal mode's `reached` profile of the chapter (its "
              "account level, talents and gear) also plays the hard chapter, over the same seeds, "
              "beside the `new` and `strong` profiles, which are the same in both modes. Hard is "
              "harder when, with the same hero, fewer runs win, or as many win and they reach "
              "fewer levels, or as many win and they take longer to clear (5 % or more); the "
              "normal reached hero decides, and where it finds both modes alike the new and then "
              "the strong profile do.", "",
              "| chapter | reached (normal's): win normal / hard | furthest normal / hard | "
              "new: furthest normal / hard | strong: win normal / hard | harder in hard |",
              "|---|---|---|---|---|---|"]

    def harder(a, b):
        """-1 easier in hard, 0 the same, 1 harder: by win rate, then by the
        furthest level, then by the average clear time (5 % or more)."""
        if a[0] != b[0]:
            return 1 if b[0] < a[0] else -1
        if abs(a[4] - b[4]) > 0.05:
            return 1 if b[4] < a[4] else -1
        if a[0] and abs(a[1] - b[1]) > 0.05 * a[1]:
            return 1 if b[1] > a[1] else -1
        return 0
    for c in range(lo, hi + 1):
        rn, rh = rows.get((c, "normal", "reached")), rows.get((c, "hard", SAME_HERO))
        n, h = rows.get((c, "normal", "new")), rows.get((c, "hard", "new"))
        sn, sh = rows.get((c, "normal", "strong")), rows.get((c, "hard", "strong"))
        if not (rn and rh and n and h and sn and sh):
            continue
        # The same hero decides; where it finds both modes alike, the new
        # and then the strong profile do.
        votes = [v for v in (harder(rn, rh), harder(n, h), harder(sn, sh)) if v] or [0]
        verdict = {1: "yes", 0: "same", -1: "no"}[votes[0]]
        lines.append("| %d | %.0f%% / %.0f%% | %.1f / %.1f | %.1f / %.1f | %.0f%% / %.0f%% | %s |" % (
            c, 100 * rn[0], 100 * rh[0], rn[4], rh[4], n[4], h[4], 100 * sn[0], 100 * sh[0],
            verdict))
    by_chapter = {}
    for (c, m, _), r in alone.items():
        if r.get("speed"):
            by_chapter[(c, m)] = min(by_chapter.get((c, m), r["speed"]), r["speed"])
    slow = min(by_chapter.items(), key=lambda kv: kv[1]) if by_chapter else (("-", "-"), 0)
    lines += ["", "## Speed", "",
              "Slowest run alone (of the new and strong runs of each chapter and mode): "
              "chapter %s %s at %.0fx real time. Under the parallel runs (sharing the machine's "
              "cores with each other and with other work) the slowest run played at %.0fx, the "
              "fastest at %.0fx." % (slow[0][0], slow[0][1], slow[1], min(speeds) if speeds else 0,
                                     max(speeds) if speeds else 0), "",
              "| chapter | normal, alone | hard, alone |", "|---|---|---|"]
    for c in range(lo, hi + 1):
        lines.append("| %d | %s | %s |" % (c, "%.0fx" % by_chapter[(c, "normal")]
                                           if (c, "normal") in by_chapter else "-",
                                           "%.0fx" % by_chapter[(c, "hard")]
                                           if (c, "hard") in by_chapter else "-"))
    lines.append("")
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    with open(a.out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    chart(rows, os.path.join(os.path.dirname(a.out), "balance.svg"))
    print("wrote %s (%d runs in %.0f s)" % (a.out, len(jobs), took))


if __name__ == "__main__":
    main()
