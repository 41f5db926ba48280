#!/usr/bin/env python3
"""Writes the game's level maps (assets/levels/level_NNN.txt) and their start balls
(assets/config/start_balls.json) from the designs in designs.py.

The shapes are designed by hand; this tool only turns them into map texts and chooses the healths.
Healths come from a simple model of a level: every turn, each ball deals HITS_PER_BALL hits, to the
lowest blocks first; an add-ball item is collected once the blocks below it are nearly gone; the
field comes one row closer per turn (never more than FREE_ROWS rows away) and the level is lost
when a numbered block reaches the bottom line. For each level the tool finds the largest health
scale the model still wins, then uses a share of it (the level's pressure) that grows along the
game, easing off every tenth level. The search bot proves the levels for real; re-run this after
tuning the constants below.

Usage: make_levels.py [--check]   (--check: only verify that the committed files are up to date)
"""

import json
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches

from designs import LEVELS  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVEL_DIR = ROOT / "assets" / "levels"
BLOCKS_JSON = ROOT / "assets" / "config" / "blocks.json"
START_BALLS_JSON = ROOT / "assets" / "config" / "start_balls.json"

WIDTH = 9
FREE_ROWS = 8          # free rows below the field at the start of a level
HITS_PER_BALL = 3.0    # a turn of n balls deals about n to 3n hits; the search bot measures about 2 to 3
MIN_HEALTH = 2         # numbered blocks start at 2 or more, so every level has a score target

PRESSURE_RISE = 0.9   # how far the pressure climbs over the whole game
BREATHER = 0.85       # the pressure of every tenth level against its stretch

# Per-level corrections measured with `brickvolley maps curve` (tune_levels.py writes them).
TUNING_JSON = pathlib.Path(__file__).with_name("tuning.json")
TUNING = json.loads(TUNING_JSON.read_text()) if TUNING_JSON.exists() else {}

CELL_KINDS = {  # cell -> (kind name in blocks.json, health weight)
    "#": ("square", 1.0), "%": ("square", 1.6),
    "o": ("round", 1.0), "0": ("round", 1.6),
    "+": ("addBall", 0), "-": ("laserHorizontal", 0), "|": ("laserVertical", 0),
    "x": ("laserCross", 0), "*": ("laserArea", 0),
    "b": ("bounceOnce", 0), "p": ("weakenOnce", 0),
}


def start_balls(level):
    # One more ball every few levels; slower past level 100, where the healths carry the difficulty.
    if level <= 100:
        return 3 + round((level - 1) * 0.3)
    return start_balls(100) + round((level - 100) * 0.15)


def pressure(level, count):
    """The share of the model's largest winnable health scale that the level gets.

    It climbs along the game in stretches of ten: each stretch ramps up a little, and its tenth level
    (the gift level) is a breather. Past the first levels it goes beyond 1, since real players and the
    bots land more hits than the model's cautious estimate."""
    t = (level - 1) / max(1, count - 1)
    p = 0.34 + PRESSURE_RISE * t ** 0.8
    # The first ten levels teach: a player who aims straight at the lowest block still wins them.
    p *= min(1.0, 0.4 + 0.06 * (level - 1))
    step = level % 10
    p *= BREATHER if step == 0 else 0.96 + 0.01 * step
    return p * TUNING.get(str(level), 1.0)


def row_gradient(level, count):
    return 0.2 + 0.4 * (level - 1) / max(1, count - 1)


def load_kinds():
    kinds = json.loads(BLOCKS_JSON.read_text())["kinds"]
    return {k["name"]: k for k in kinds}


def cells_of(rows, kinds):
    """(x, y, kind entry, weight) for every block; y counts upward from the last row."""
    height = len(rows)
    cells = []
    for i, row in enumerate(rows):
        if len(row) != WIDTH:
            raise ValueError(f"row {i} is {len(row)} cells wide: {row!r}")
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            if ch not in CELL_KINDS:
                raise ValueError(f"unknown cell {ch!r} in row {i}")
            name, weight = CELL_KINDS[ch]
            cells.append((x, height - 1 - i, kinds[name], weight))
    return cells


def healths(cells, scale, gradient, height):
    top = max(1, height - 1)
    result = []
    for x, y, kind, weight in cells:
        if kind["role"] != "number":
            result.append(1)
            continue
        result.append(max(MIN_HEALTH, round(scale * weight * (1 + gradient * y / top))))
    return result


def simulate(cells, health, balls):
    """Turns the model needs to win, or None when it loses."""
    hp = {(x, y): h for (x, y, kind, _), h in zip(cells, health) if kind["requireClear"]}
    items = [y for (x, y, kind, _) in cells if kind["name"] == "addBall"]
    offset = FREE_ROWS - min(y for _, y in hp)
    for turn in range(1, 1000):
        hits = balls * HITS_PER_BALL
        for cell in sorted(hp, key=lambda c: (c[1], abs(c[0] - WIDTH // 2))):
            taken = min(hits, hp[cell])
            hp[cell] -= taken
            hits -= taken
            if hp[cell] <= 0:
                del hp[cell]
            if hits <= 0:
                break
        if not hp:
            return turn
        low = min(y for _, y in hp)
        reached = [y for y in items if y <= low + 1]
        balls += len(reached)
        items = [y for y in items if y > low + 1]
        offset = min(FREE_ROWS, low + offset - 1) - low
        if low + offset <= 0:
            return None
    return None


def largest_scale(cells, gradient, height, balls):
    lo, hi = 1.0, 1000.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if simulate(cells, healths(cells, mid, gradient, height), balls):
            lo = mid
        else:
            hi = mid
    return lo


def map_text(name, rows, kind_rows, health_rows):
    lines = ["[header]", f"width={WIDTH}", f"height={len(rows)}", f"name={name}",
             "[layer]", "type=Type", "data="]
    lines += [",".join(map(str, r)) + "," for r in kind_rows]
    lines += ["[layer]", "type=Health", "data="]
    lines += [",".join(map(str, r)) + "," for r in health_rows]
    return "\r\n".join(lines)  # no line break after the last row: it would add an empty row


def build():
    kinds = load_kinds()
    count = len(LEVELS)
    files, balls_by_level, report = {}, [], []
    for level, (name, rows) in enumerate(LEVELS, start=1):
        cells = cells_of(rows, kinds)
        for _, _, kind, _ in cells:
            if kind["firstLevel"] > level:
                raise ValueError(f"level {level} ({name}) uses {kind['name']} before level {kind['firstLevel']}")
        if not any(kind["requireClear"] for _, _, kind, _ in cells):
            raise ValueError(f"level {level} ({name}) has nothing to clear")
        balls = start_balls(level)
        gradient = row_gradient(level, count)
        best = largest_scale(cells, gradient, len(rows), balls)
        share = pressure(level, count)
        scale = max(MIN_HEALTH, best * share)
        health = healths(cells, scale, gradient, len(rows))
        turns = simulate(cells, health, balls)
        if turns is None and share <= 1:
            raise ValueError(f"level {level} ({name}) is lost in the model")

        height = len(rows)
        kind_rows = [[0] * WIDTH for _ in rows]
        health_rows = [[0] * WIDTH for _ in rows]
        for (x, y, kind, _), h in zip(cells, health):
            kind_rows[height - 1 - y][x] = kind["kind"]
            health_rows[height - 1 - y][x] = h
        files[f"level_{level:03d}.txt"] = map_text(name, rows, kind_rows, health_rows)
        balls_by_level.append(balls)
        numbered = [h for (_, _, kind, _), h in zip(cells, health) if kind["role"] == "number"]
        report.append(f"{level:3d} {name:15s} rows {height:2d} blocks {len(numbered):2d} "
                      f"items {len(cells) - len(numbered):2d} balls {balls:2d} health {min(numbered):2d}-"
                      f"{max(numbered):3d} total {sum(numbered):5d} model turns {turns or '-':>2}")

    lines = ["{", '  "name": "StartBallCountConfig",', '  "ballCountByLevel": [']
    for start in range(0, count, 10):
        chunk = ", ".join(str(b) for b in balls_by_level[start:start + 10])
        lines.append("    " + chunk + ("," if start + 10 < count else ""))
    lines += ["  ]", "}", ""]
    return files, "\n".join(lines), report


def main():
    files, start_balls_text, report = build()
    if "--check" in sys.argv:
        stale = [n for n, t in files.items() if not (LEVEL_DIR / n).exists() or (LEVEL_DIR / n).read_bytes() != t.encode()]
        extra = sorted(p.name for p in LEVEL_DIR.glob("level_*.txt") if p.name not in files)
        if START_BALLS_JSON.read_text() != start_balls_text:
            stale.append(START_BALLS_JSON.name)
        for n in stale + extra:
            print("out of date:", n)
        return 1 if stale or extra else 0
    LEVEL_DIR.mkdir(parents=True, exist_ok=True)
    for old in LEVEL_DIR.glob("level_*.txt"):
        if old.name not in files:
            old.unlink()
    for n, t in files.items():
        (LEVEL_DIR / n).write_bytes(t.encode())
    START_BALLS_JSON.write_text(start_balls_text)
    print("\n".join(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
