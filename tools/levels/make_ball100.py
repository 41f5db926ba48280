#!/usr/bin/env python3
"""Writes the hundred-ball boards (assets/levels_ball100/board_NNN.txt) from the designs below.

A hundred-ball game is one shot of 100 balls, won only when that shot clears every block that must
be cleared. A new game stands the lowest of those blocks defaultBottomSpace free rows above the
bottom line, under a top wall visibleRows rows up (assets/config/field.json). Rows above the wall
are out of reach, and the top line hides the row just under it, so the numbered blocks of a board
fit in visibleRows - defaultBottomSpace - 1 rows, where they can be seen. Items and bounce-once
walls, which never anchor the field, may stand in the free rows below the blocks.

Each design is drawn by hand, top row first, with the cells of designs.py but the weaken-once item
(it acts only after the shot, too late for this mode), and one more:
  @  heaviest square
A numbered cell's health is the design's scale times the cell's weight. The scales were set against
the bots: the search bot must win every board (brickvolley maps prove --mode ball100), and a plain
straight aim at the lowest block (brickvolley play --mode ball100 --bot aim) only the easier,
earlier boards, so that aiming matters. Re-run the proof after changing a board or a scale.

Usage: make_ball100.py [--check]   (--check: only verify that the committed files are up to date)
"""

import json
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches

from make_levels import ROOT, WIDTH, load_kinds, map_text  # noqa: E402

BOARD_DIR = ROOT / "assets" / "levels_ball100"
FIELD_JSON = ROOT / "assets" / "config" / "field.json"
MIN_HEALTH = 2      # every numbered block scores, so every board has a score target
MAX_BELOW = 4       # rows of items under the blocks; lower ones would crowd the cannon

CELL_KINDS = {  # cell -> (kind name in blocks.json, health weight)
    "#": ("square", 1.0), "%": ("square", 1.6), "@": ("square", 2.4),
    "o": ("round", 1.0), "0": ("round", 1.6),
    "+": ("addBall", 0), "-": ("laserHorizontal", 0), "|": ("laserVertical", 0),
    "x": ("laserCross", 0), "*": ("laserArea", 0),
    "b": ("bounceOnce", 0),
}


def grid(text):
    return [line.strip() for line in text.strip().splitlines()]


# Each entry: (name, scale, rows). The first boards hide a chain of lasers straight above the
# cannon; the others are won only by a shot that finds its way in.
BOARDS = [
    ("Tree", 20, grid("""
        ...#-#...
        ..##-##..
        .###-###.
        ....#....
        ....|....
    """)),
    ("Fishbone", 20, grid("""
        .##.-.##.
        .#..x..#.
        .##.-.##.
        ....#....
        ....|....
    """)),
    ("Arrow", 16, grid("""
        ....%....
        ..%%x%%..
        ...#-#...
        ....#....
        ....|....
    """)),
    ("Rocket", 18, grid("""
        ....%....
        ...#x#...
        .#.#-#.#.
        ....#....
        ....|....
    """)),
    ("Crown", 12, grid("""
        %...-...%
        %%.%x%.%%
        #+#+-+#+#
        ....%....
        ....|....
    """)),
    ("Smile", 4, grid("""
        .#+###+#.
        #########
        #.#####.#
        .#.....#.
    """)),
    ("Car", 4, grid("""
        ..#####..
        .##.#.##.
        #########
        .00...00.
    """)),
    ("House", 5, grid("""
        ...%%%...
        .%%%%%%%.
        .#.###.#.
        .###.###.
    """)),
    ("Heart", 5, grid("""
        .##...##.
        #########
        .#######.
        ...###...
        ....b....
    """)),
    ("Fish", 6, grid("""
        ..####..#
        .#+######
        ########.
        ..####..#
    """)),
    ("Ghost", 4, grid("""
        ..ooooo..
        .o+ooo+o.
        ooooooooo
        o.o.o.o.o
    """)),
    ("Mushroom", 8, grid("""
        ..#####..
        .#%#%#%#.
        #%%%%%%%#
        ...###...
    """)),
    ("Star", 6, grid("""
        ....@....
        #########
        .#######.
        .##...##.
    """)),
    ("Invader", 5, grid("""
        .#######.
        ##*###*##
        #########
        .#.....#.
    """)),
    ("Hourglass", 7, grid("""
        .#######.
        ..##x##..
        ..##.##..
        .#######.
    """)),
    ("Castle", 5, grid("""
        #.#.#.#.#
        .#######.
        .#|###|#.
        .##...##.
    """)),
    ("Umbrella", 12, grid("""
        ...###...
        .#######.
        #########
        #.#.#.#.#
        ....b....
        ....b....
        ..b.b....
        ...b.....
    """)),
    ("Butterfly", 9, grid("""
        ##..o..##
        #*#.o.#*#
        ###.o.###
        .#..o..#.
    """)),
    ("Pine", 13, grid("""
        ....#....
        ...###...
        ..#####..
        ###.#.###
        ....b....
        ....b....
    """)),
    ("Key", 14, grid("""
        .###.....
        #.+.#####
        #...#.#.#
        .###.....
    """)),
    ("Chomp", 16, grid("""
        .####....
        ##...+.+.
        ##.......
        .####....
    """)),
    ("Cat", 12, grid("""
        #.......#
        ##.....##
        #*##%##*#
        .#######.
    """)),
    ("Target", 9, grid("""
        .#######.
        #.%%x%%.#
        #.%%%%%.#
        .#######.
    """)),
    ("Checkers", 5, grid("""
        #.#.#.#.#
        .#x#.#x#.
        #.#.#.#.#
        .#.#.#.#.
    """)),
]


def reach_rows():
    """Rows of numbered blocks shown above the free rows. The top line hides a block whose top
    edge touches it, so the last of the visible rows stays hidden, though balls still reach it."""
    field = json.loads(FIELD_JSON.read_text())
    return field["visibleRows"] - field["defaultBottomSpace"] - 1


def board_cells(name, rows, kinds, reach):
    """(x, y, kind entry, weight) for every cell; y counts upward from the last row."""
    height = len(rows)
    cells = []
    for i, row in enumerate(rows):
        if len(row) != WIDTH:
            raise ValueError(f"{name}: row {i} is {len(row)} cells wide: {row!r}")
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            if ch not in CELL_KINDS:
                raise ValueError(f"{name}: unknown cell {ch!r} in row {i}")
            kind_name, weight = CELL_KINDS[ch]
            cells.append((x, height - 1 - i, kinds[kind_name], weight))
    numbered = [y for _, y, kind, _ in cells if kind["requireClear"]]
    if not numbered:
        raise ValueError(f"{name}: has nothing to clear")
    low, high = min(numbered), max(numbered)
    if high - low + 1 > reach:
        raise ValueError(f"{name}: its blocks span {high - low + 1} rows; only {reach} are in sight")
    if high != height - 1:
        raise ValueError(f"{name}: its top row holds no block that must be cleared")
    if low > MAX_BELOW:
        raise ValueError(f"{name}: more than {MAX_BELOW} rows of items under the blocks")
    return cells


def board_text(name, scale, rows, kinds, reach):
    cells = board_cells(name, rows, kinds, reach)
    height = len(rows)
    kind_rows = [[0] * WIDTH for _ in rows]
    health_rows = [[0] * WIDTH for _ in rows]
    for x, y, kind, weight in cells:
        kind_rows[height - 1 - y][x] = kind["kind"]
        number = kind["role"] == "number"
        health_rows[height - 1 - y][x] = max(MIN_HEALTH, round(scale * weight)) if number else 1
    return map_text(name, rows, kind_rows, health_rows)


def build(boards=BOARDS):
    kinds = load_kinds()
    reach = reach_rows()
    names = [name for name, _, _ in boards]
    if len(set(names)) != len(names):
        raise ValueError("two boards share a name")
    return {f"board_{n:03d}.txt": board_text(name, scale, rows, kinds, reach)
            for n, (name, scale, rows) in enumerate(boards, start=1)}


def main():
    files = build()
    if "--check" in sys.argv:
        stale = [n for n, t in files.items() if not (BOARD_DIR / n).exists() or (BOARD_DIR / n).read_bytes() != t.encode()]
        extra = sorted(p.name for p in BOARD_DIR.glob("*.txt") if p.name not in files)
        for n in stale + extra:
            print("out of date:", n)
        return 1 if stale or extra else 0
    BOARD_DIR.mkdir(parents=True, exist_ok=True)
    for old in BOARD_DIR.glob("*.txt"):
        if old.name not in files:
            old.unlink()
    for n, t in files.items():
        (BOARD_DIR / n).write_bytes(t.encode())
    for n, (name, scale, _) in enumerate(BOARDS, start=1):
        print(f"{n:3d} {name:12s} scale {scale}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
