#!/usr/bin/env python3
"""Measures the levels with the game's bots and corrects each level's health share toward the curve.

One round: play every level with the random and aim bots over several seeds and with the search bot
(`brickvolley maps curve`), compare their win rates with the targets of the level, scale the level's
correction in tuning.json up or down, and write the levels again with make_levels.py. A level the
search bot does not win is made easier whatever the others did. Run a few rounds after changing the
designs or the pressure curve, then commit the levels, tuning.json and start_balls.json together.

Usage: tune_levels.py GAME_BINARY [--rounds N] [--seeds S] [--jobs J] [--report FILE]
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys

sys.dont_write_bytecode = True

HERE = pathlib.Path(__file__).resolve().parent
TUNING_JSON = HERE / "tuning.json"
RATE = re.compile(r"level\s+(\d+):(.*)")
BOT_RATE = re.compile(r"(random|aim|search)\s+(\d+)%")
RANDOM_WEIGHT = 0.6  # of a level's gap; the aim bot's result is the rest
MAX_CORRECTION = 4.0  # keeps the numbers on the blocks short


def target_random_rate(level):
    """The share of games the random bot should win: most of the first ten, under a tenth past 100."""
    points = [(1, 0.85), (10, 0.85), (11, 0.65), (60, 0.25), (100, 0.07), (200, 0.04)]
    for (a, ra), (b, rb) in zip(points, points[1:]):
        if level <= b:
            rate = ra + (rb - ra) * (level - a) / (b - a)
            break
    return min(0.95, rate + (0.15 if level % 10 == 0 else 0.0))  # the gift levels are breathers


def target_aim_rate(level):
    """The aim bot (straight at the lowest block) wins nearly all early levels, under 40 % past 100."""
    points = [(1, 1.0), (10, 1.0), (100, 0.35), (200, 0.25)]
    for (a, ra), (b, rb) in zip(points, points[1:]):
        if level <= b:
            return ra + (rb - ra) * (level - a) / (b - a)
    return points[-1][1]


def rates(text):
    """{level: {bot: win rate}} from the lines of maps curve."""
    found = {}
    for level, rest in RATE.findall(text):
        found.setdefault(int(level), {}).update({bot: int(p) / 100 for bot, p in BOT_RATE.findall(rest)})
    return found


def step(gap):
    """How much a level's correction moves for a win-rate gap (measured minus target)."""
    size = abs(gap)
    if size < 0.1:
        return 1.0
    factor = 1.12 if size < 0.3 else 1.3
    return factor if gap > 0 else 1 / factor


def correction(level, found, band_aim):
    """The factor a level's healths move by. The search bot must win; past the first ten levels the
    two targets are ceilings: a deterministic aim bot losing a level is no reason to ease a level the
    random bot wins too often, so only a random bot far under its target eases one. The aim bot wins
    or loses a level outright, so its rate is taken over the level's ten, and only the levels it won
    move for it."""
    if found.get("search", 1) == 0:
        return 1 / 1.3
    random_gap = found.get("random", 0) - target_random_rate(level)
    aim_gap = band_aim - target_aim_rate(level) if found.get("aim", 0) > 0 else 0.0
    if level <= 10:
        own_aim_gap = found.get("aim", 0) - target_aim_rate(level)
        return step(RANDOM_WEIGHT * random_gap + (1 - RANDOM_WEIGHT) * own_aim_gap)
    if random_gap > 0.05 or aim_gap > 0.1:
        return step(max(random_gap, aim_gap))
    if random_gap < -0.25:
        return step(random_gap)
    return 1.0


def run(binary, args):
    out = subprocess.run([binary, *args], capture_output=True, text=True, check=False)
    return out.stdout


def one_round(binary, seeds, jobs, report):
    tuning = json.loads(TUNING_JSON.read_text()) if TUNING_JSON.exists() else {}
    curve = run(binary, ["maps", "curve", "--bots", "random,aim", "--seeds", str(seeds), "--jobs", str(jobs)])
    proof = run(binary, ["maps", "curve", "--bots", "search", "--seeds", "2", "--jobs", str(jobs)])
    if report:
        pathlib.Path(report).write_text(curve + proof)
    measured = rates(curve)
    for level, found in rates(proof).items():
        measured.setdefault(level, {}).update(found)
    moved = 0
    for level, found in sorted(measured.items()):
        band = [m.get("aim", 0) for n, m in measured.items() if (n - 1) // 10 == (level - 1) // 10]
        factor = correction(level, found, sum(band) / len(band))
        if factor != 1.0:
            moved += 1
            key = str(level)
            tuning[key] = round(min(MAX_CORRECTION, tuning.get(key, 1.0) * factor), 4)
    TUNING_JSON.write_text(json.dumps(dict(sorted(tuning.items(), key=lambda kv: int(kv[0]))), indent=1) + "\n")
    subprocess.run([sys.executable, str(HERE / "make_levels.py")], check=True, capture_output=True)
    return moved


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--seeds", type=int, default=8)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--report", help="where to keep the curve measured in the last round")
    options = parser.parse_args()
    for n in range(options.rounds):
        moved = one_round(options.binary, options.seeds, options.jobs, options.report)
        print(f"round {n + 1}: {moved} levels moved", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
