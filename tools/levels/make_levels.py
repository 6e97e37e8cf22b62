#!/usr/bin/env python3
"""Writes the campaign's levels, assets/Level/Level N.json, from a difficulty curve.

A level's shape follows its place in the campaign: more waves, bigger waves and
shorter pauses the later it is. Its heat (the HEAT table, 0 = gentle) sets how
hard that shape is made: the share of aircraft and of strong boats, and how
tightly the enemies follow one another. The enemies are laid out by a fixed rule
(no randomness), so the same table always gives the same files. The heats are
found by calibrate.py, which plays the levels with the autopilot.
"""

import argparse
import json
import pathlib
import sys

LEVELS = 24

# How hard each level is made, 1 to 24. Level 1 stays the tutorial's three weak boats.
HEAT = [0, 0.1, 0, 0.9, 1, 0.5, 0.8, 1.2, 1, 1.2, 1.1, 1.3, 0.7, 0.8, 1, 0.9, 0.7, 0.9, 1, 1.2, 0.9, 1.2, 1, 1.1]

# Kinds from the lightest to the hardest to face; later waves get the harder ones.
THREAT = ["BoatWeak", "Boat", "AirEnemyWeak", "AirEnemy", "BoatStrong", "AirEnemyStrong"]

# Aircraft, the heaviest first (the first to give way when a level has too many).
AIR = ["AirEnemyStrong", "AirEnemy", "AirEnemyWeak"]

# Where each kind first appears: the campaign brings in one new thing at a time.
FIRST = {"BoatWeak": 1, "Boat": 2, "AirEnemyWeak": 4, "BoatStrong": 6, "AirEnemy": 9, "AirEnemyStrong": 13}


def place(n):
    """The level's place in the campaign, 0 at the first, 1 at the last."""
    return (n - 1) / (LEVELS - 1)


def shape(n):
    """Waves, their size and pauses: more, bigger and closer the later the level.
    A level lasts a little longer than the one before: where rounding would make
    it shorter, its pauses between waves are stretched."""
    d = place(n)
    s = {
        "waves": 3 + round(12 * d),
        "size": 1 + round(5 * d ** 0.6),
        "spawnDelay": 2.5 - 1.2 * d,
        "timeToNext": 5.0 - 1.8 * d,
    }
    if n > 1:
        short = _length(shape(n - 1)) + 0.5 - _length(s)
        if short > 0:
            s["timeToNext"] += short / (s["waves"] - 1)
    return s


def _length(s):
    # The last wave has no pause after it.
    return s["waves"] * s["size"] * s["spawnDelay"] + (s["waves"] - 1) * s["timeToNext"]


def shares(n, heat):
    """How much of each kind level n fields. Aircraft wear the player's life
    down; strong boats, which take long to sink and keep firing, are what loses
    a level. The light boats make up the rest, the weak ones fading out."""
    air = 0.1 + 0.2 * heat if n >= FIRST["AirEnemyWeak"] else 0.0
    strong = 0.04 + 0.4 * heat if n >= FIRST["BoatStrong"] else 0.0
    boats = max(0.1, 1.0 - air - strong)
    weak = 1.0 - 0.6 * place(n)
    heavy = 0.3 + 0.2 * place(n) if n >= FIRST["AirEnemy"] else 0.0
    strongest = 0.15 + 0.25 * place(n) if n >= FIRST["AirEnemyStrong"] else 0.0
    out = {
        "BoatWeak": boats * weak,
        "Boat": boats * (1 - weak),
        "BoatStrong": strong,
        "AirEnemyWeak": air * (1 - heavy - strongest),
        "AirEnemy": air * heavy,
        "AirEnemyStrong": air * strongest,
    }
    out = {k: v for k, v in out.items() if v > 0}
    total = sum(out.values())
    return {k: v / total for k, v in out.items()}


def counts(total, weights):
    """Whole counts adding up to `total` by largest remainder, each kind at least once."""
    raw = {k: w * total for k, w in weights.items()}
    got = {k: max(1, int(v)) for k, v in raw.items()}
    while sum(got.values()) > total:
        k = max((k for k in got if got[k] > 1), key=lambda k: got[k] - raw[k])
        got[k] -= 1
    while sum(got.values()) < total:
        k = max(got, key=lambda k: raw[k] - got[k])
        got[k] += 1
    return got


def waves(n, heat, pace):
    s = shape(n)
    got = counts(s["waves"] * s["size"], shares(n, heat))
    # Aircraft need a free flight path, and the scene has five: one with none
    # is gone at once (a kill for nothing), so a level has two per wave at most.
    spare = sum(got[k] for k in AIR if k in got) - 2 * s["waves"]
    for k in AIR:
        while spare > 0 and got.get(k, 0) > 1:
            got[k] -= 1
            got["BoatWeak"] += 1
            spare -= 1
    # Each wave takes one enemy from every round of the pool, the later waves
    # the harder one: every wave is a mix, and a level builds up to its end.
    pool = sorted((k for k in got for _ in range(got[k])), key=THREAT.index)
    groups = [[] for _ in range(s["waves"])]
    for i, k in enumerate(pool):
        groups[i % s["waves"]].append(k)
    for g in groups:
        # Hard and light in turn, hardest first, so that a wave does not end on a wall.
        g.sort(key=THREAT.index)
        g[:] = [g[j] for j in _interleave(len(g))]
    # Heat packs a wave's enemies closer; the time saved goes to the pause after
    # the wave (after the first, for the last wave), so that the level lasts as
    # long as its shape says.
    delay = round(s["spawnDelay"] * pace, 2)
    saved = [(s["spawnDelay"] - delay) * len(g) for g in groups]
    pauses = [s["timeToNext"] + t for t in saved]
    # The level is won as soon as its last wave is beaten: it ends on its peak.
    pauses[0] += pauses[-1] - s["timeToNext"]
    pauses[-1] = 0.0
    return [{"enemyType": g, "spawnDelay": delay, "timeToNext": round(t, 2)} for g, t in zip(groups, pauses)]


def _interleave(count):
    lo, hi, out = 0, count - 1, []
    while lo <= hi:
        out.append(hi)
        if lo != hi:
            out.append(lo)
        hi -= 1
        lo += 1
    return out


def campaign(heats):
    return [{"levelType": "Main", "world": "Desert", "spawnDatas": waves(n, heat, 1.0 - 0.6 * min(heat, 1.0))}
            for n, heat in enumerate(heats, 1)]


def texts(heats):
    return {f"Level {n}.json": json.dumps(data, indent=2) + "\n" for n, data in enumerate(campaign(heats), 1)}


def write(out, heats):
    out.mkdir(parents=True, exist_ok=True)
    for name, text in texts(heats).items():
        (out / name).write_text(text)


def check(out, heats):
    """The names of the level files that are missing or differ from the table."""
    return [name for name, text in texts(heats).items()
            if not (out / name).exists() or (out / name).read_text() != text]


def main():
    here = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=here / "assets" / "Level")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if the files are not what the table gives")
    args = parser.parse_args()
    if not args.check:
        write(args.out, HEAT)
        return 0
    stale = check(args.out, HEAT)
    for name in stale:
        print(f"make_levels: {args.out / name} is not what the table gives; run tools/levels/make_levels.py",
              file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
