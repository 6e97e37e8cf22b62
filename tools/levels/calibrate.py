#!/usr/bin/env python3
"""Finds each level's heat for make_levels.py by playing the campaign.

Every heat of a grid is tried on every level at once: the levels are written
into a scratch copy of the assets and played with `tarnfell balance --json`,
once with the report's 10 seeds and once with more. Then, from the first level
to the last, each level takes the heat whose life left is nearest the curve
(full life at first, falling steadily to the last level), among those that are
no easier than the levels before it, and unlike the level before it. Prints the
HEAT table; with --write puts it into make_levels.py.
"""

import argparse
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import make_levels

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = make_levels.LEVELS


def target(n, easy, knee, last):
    """Mean life left wanted on level n: a gentle fall over the first `easy` levels
    (won every time) down to `knee`, then a steady fall to `last`."""
    if n <= easy:
        return 100.0 - (100.0 - knee) * (n - 1) / (easy - 1)
    return knee - (knee - last) * (n - easy) / (LEVELS - easy)


def play(tarnfell, assets, runs, jobs):
    out = subprocess.run(
        [tarnfell, "balance", "--levels", f"1-{LEVELS}", "--runs", str(runs), "--jobs", str(jobs), "--json",
         "--assets", str(assets)],
        capture_output=True, text=True, check=False)
    if out.returncode != 0:
        sys.exit(f"calibrate: tarnfell balance failed ({out.returncode}): {out.stderr.strip()}")
    return {l["level"]: (l["win_rate"] * 100, l["mean_life"] or 0.0) for l in json.loads(out.stdout)["levels"]}


def choose(grid, report, wide, want, slack):
    """Per level, the heat nearest the wanted life among those no easier than
    the levels chosen before it (win rate within `slack` points of the lowest so
    far, life within `slack` of the lowest 3-level mean so far)."""
    picked, wins, lives = [], [], []
    for i in range(LEVELS):
        n = i + 1

        def cost(h):
            win, life = report[h][n]
            c = abs(life - want(n)) + abs(wide[h][n][1] - want(n))
            if picked and h == picked[-1]:
                c += 8  # two levels of one shape would be the same level
            if wins and win > min(wins) + slack:
                c += 1000
            if len(lives) >= 2:
                means = [sum(lives[j:j + 3]) / 3 for j in range(len(lives) - 2)]
                if means and (lives[-2] + lives[-1] + life) / 3 > min(means) + slack / 2:
                    c += 500
            return c

        h = 0.0 if n == 1 else min(grid, key=cost)
        picked.append(h)
        wins.append(report[h][n][0])
        lives.append(report[h][n][1])
    return picked


def measure(a, grid, report, wide):
    with tempfile.TemporaryDirectory() as tmp:
        assets = pathlib.Path(tmp) / "assets"
        shutil.copytree(ROOT / "assets", assets)
        for h in grid:
            make_levels.write(assets / "Level", [h] * LEVELS)
            report[h] = play(a.tarnfell, assets, 10, a.jobs)
            wide[h] = play(a.tarnfell, assets, a.runs, a.jobs)
            print(f"heat {h}: " + " ".join(f"{n}:{wide[h][n][1]:.0f}" for n in range(1, LEVELS + 1)),
                  file=sys.stderr)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--tarnfell", default=str(ROOT / "build" / "release" / "bin" / "tarnfell"))
    p.add_argument("--runs", type=int, default=40, help="runs per level for the wider measure")
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--step", type=float, default=0.1)
    p.add_argument("--max-heat", type=float, default=1.5)
    p.add_argument("--easy", type=int, default=8, help="levels that are won every time")
    p.add_argument("--knee", type=float, default=93.0, help="mean life left wanted on the last easy level")
    p.add_argument("--last", type=float, default=55.0, help="mean life left wanted on the last level")
    p.add_argument("--slack", type=float, default=10.0)
    p.add_argument("--write", action="store_true", help="put the table into make_levels.py")
    p.add_argument("--results", type=pathlib.Path, help="keep the measures in this file, or reuse them from it")
    a = p.parse_args()

    grid = [round(i * a.step, 3) for i in range(int(a.max_heat / a.step + 1e-9) + 1)]
    report, wide = {}, {}
    if a.results and a.results.exists():
        kept = json.loads(a.results.read_text())
        for name, into in (("report", report), ("wide", wide)):
            for h, levels in kept[name].items():
                into[float(h)] = {int(n): tuple(v) for n, v in levels.items()}
        grid = sorted(report)
    else:
        measure(a, grid, report, wide)
        if a.results:
            a.results.write_text(json.dumps({"report": report, "wide": wide}))

    heats = choose(grid, report, wide, lambda n: target(n, a.easy, a.knee, a.last), a.slack)
    for n, h in enumerate(heats, 1):
        print(f"level {n:2}: heat {h:<4g} wins {report[h][n][0]:3.0f}% life {report[h][n][1]:5.1f}  "
              f"({a.runs} runs: {wide[h][n][0]:3.0f}% {wide[h][n][1]:5.1f}; wanted {target(n, a.easy, a.knee, a.last):.0f})",
              file=sys.stderr)
    line = "HEAT = [" + ", ".join(f"{h:g}" for h in heats) + "]"
    print(line)
    if a.write:
        path = pathlib.Path(make_levels.__file__)
        path.write_text(re.sub(r"^HEAT = .*$", line, path.read_text(), count=1, flags=re.M))


if __name__ == "__main__":
    main()
