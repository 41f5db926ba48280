#!/usr/bin/env python3
"""Measures the levels with the game's bots and corrects each level's health share toward the curve.

One round: play every level with the random bot over several seeds (`brickvolley maps curve`), compare
its win rate with the target of the level, scale the level's correction in tuning.json up or down,
and write the levels again with make_levels.py. A level the search bot cannot win (`maps prove`) is
made easier. Run a few rounds after changing the designs or the pressure curve, then commit the
levels, tuning.json and start_balls.json together.

Usage: tune_levels.py GAME_BINARY [--rounds N] [--seeds S] [--jobs J] [--prove]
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
LINE = re.compile(r"level\s+(\d+):\s+random\s+(\d+)%")
PROOF = re.compile(r"level\s+(\d+): NOT WON")


def target_random_rate(level):
    """The share of games the random bot should win: most of the first ten, under a tenth past 100."""
    if level <= 10:
        rate = 0.85
    elif level <= 100:
        rate = 0.7 - 0.62 * (level - 11) / 89
    else:
        rate = 0.05
    return min(0.95, rate + (0.15 if level % 10 == 0 else 0.0))  # the gift levels are breathers


def step(gap):
    """How much a level's correction moves for a win-rate gap (measured minus target)."""
    size = abs(gap)
    if size < 0.13:
        return 1.0
    factor = 1.12 if size < 0.3 else 1.3
    return factor if gap > 0 else 1 / factor


def run(binary, args):
    out = subprocess.run([binary, *args], capture_output=True, text=True, check=False)
    return out.stdout


def one_round(binary, seeds, jobs, prove):
    tuning = json.loads(TUNING_JSON.read_text()) if TUNING_JSON.exists() else {}
    curve = run(binary, ["maps", "curve", "--bots", "random", "--seeds", str(seeds), "--jobs", str(jobs)])
    moved = 0
    for level, percent in LINE.findall(curve):
        level, rate = int(level), int(percent) / 100
        factor = step(rate - target_random_rate(level))
        if factor != 1.0:
            moved += 1
            tuning[str(level)] = round(tuning.get(str(level), 1.0) * factor, 4)
    if prove:
        for level in PROOF.findall(run(binary, ["maps", "prove", "--jobs", str(jobs)])):
            moved += 1
            tuning[level] = round(tuning.get(level, 1.0) / 1.25, 4)
    TUNING_JSON.write_text(json.dumps(dict(sorted(tuning.items(), key=lambda kv: int(kv[0]))), indent=1) + "\n")
    subprocess.run([sys.executable, str(HERE / "make_levels.py")], check=True, capture_output=True)
    return moved


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--seeds", type=int, default=8)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--prove", action="store_true")
    options = parser.parse_args()
    for n in range(options.rounds):
        moved = one_round(options.binary, options.seeds, options.jobs, options.prove)
        print(f"round {n + 1}: {moved} levels moved", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
