"""Shapes for the game's later levels, drawn from a handful of symmetric patterns.

Each shape is made from its level's name, so the same name always draws the same board. The rows are
nine cells wide, top row first, in the cells of designs.py."""

import random

from font import GLYPHS

WIDTH = 9
HALF = 5  # the left four columns and the middle one; the right side mirrors them


def _mirror(half):
    return [row + row[3::-1] for row in half]


def _blank(height):
    return [["."] * HALF for _ in range(height)]


def rings(rng, height):
    half = _blank(height)
    step = rng.choice([2, 2, 3])
    for y in range(height):
        for x in range(HALF):
            depth = min(x, y, height - 1 - y)
            if depth % step == 0:
                half[y][x] = "%" if depth == 0 and rng.random() < 0.5 else "#"
    for y in range(1, height - 1, step * 2):  # doors into the inner rings
        half[y][rng.randrange(HALF - 1)] = "."
    return half


def mosaic(rng, height):
    density = rng.uniform(0.45, 0.7)
    heavy = rng.uniform(0.0, 0.35)
    solid, heavy_cell = rng.choice([("#", "%"), ("o", "0")])
    half = _blank(height)
    for y in range(height):
        for x in range(HALF):
            if rng.random() < density:
                half[y][x] = heavy_cell if rng.random() < heavy else solid
    return half


def columns(rng, height):
    half = _blank(height)
    for x in range(0, HALF, 2):
        top = rng.randrange(0, height // 3)
        bottom = height - rng.randrange(0, height // 3)
        for y in range(top, bottom):
            half[y][x] = "%" if (y + x) % 5 == 0 else "#"
    return half


def diagonals(rng, height):
    half = _blank(height)
    gap = rng.choice([3, 4])
    solid = rng.choice(["#", "o"])
    for y in range(height):
        for x in range(HALF):
            if (x + y) % gap == 0:
                half[y][x] = solid
            elif (x + y) % gap == 1 and rng.random() < 0.3:
                half[y][x] = "%" if solid == "#" else "0"
    return half


def checker(rng, height):
    half = _blank(height)
    size = rng.choice([1, 2])
    for y in range(height):
        for x in range(HALF):
            if (x // size + y // size) % 2 == 0:
                half[y][x] = "%" if rng.random() < 0.25 else "#"
    return half


def blobs(rng, height):
    half = _blank(height)
    for _ in range(rng.randint(3, 5)):
        cx, cy, r = rng.randrange(HALF), rng.randrange(height), rng.uniform(1.2, 2.4)
        cell = rng.choice(["o", "0", "#"])
        for y in range(height):
            for x in range(HALF):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    half[y][x] = cell
    return half


PATTERNS = [rings, mosaic, columns, diagonals, checker, blobs]


def word(text, rng):
    """The word's letters stacked top to bottom with a row between them, a frame of cells beside."""
    side = rng.choice(["..", "#.", ".#"])
    rows = []
    for n, ch in enumerate(text):
        if n:
            rows.append(".........")
        for line in GLYPHS[ch]:
            rows.append(side + line + side[::-1])
    return rows


def _place_items(rng, rows):
    """Add-ball items in the gaps, lasers inside, one-time blocks below, all mirrored like the board."""
    grid = [list(r) for r in rows]
    height = len(grid)
    half = range(HALF)
    empty = [(y, x) for y in range(height) for x in half if grid[y][x] == "."]
    blocks = [(y, x) for y in range(height) for x in half if grid[y][x] != "."]
    rng.shuffle(empty)
    rng.shuffle(blocks)
    placed = [(y, x, "+") for y, x in empty[: 1 + height // 6]]
    placed += [(y, x, rng.choice("-|x*")) for y, x in blocks[: 1 + height // 8]]
    for y, x, cell in placed:
        grid[y][x] = grid[y][WIDTH - 1 - x] = cell
    grid.append(list("." * WIDTH))
    grid.append(list(rng.choice(["..b...b..", "b.......b", "...b.b...", "....p....", ".b..p..b."])))
    grid.append(list(rng.choice(["..+...+..", "...+.+...", ".+.....+.", "....+...."])))
    return ["".join(r) for r in grid]


def _trim(rows):
    """Drops empty rows at the top, so the board starts with blocks."""
    while rows and set(rows[0]) == {"."}:
        rows = rows[1:]
    return rows


def draw(name, level, words=None):
    """The rows of a later level: a symmetric pattern, or a word when one is given."""
    rng = random.Random(name)
    if words:
        rows = word(words, rng)
    else:
        height = rng.randint(9, 15)
        pattern = PATTERNS[level % len(PATTERNS)]
        rows = _mirror(["".join(r) for r in pattern(rng, height)])
    rows = _trim(rows)
    if not any(c in "#%o0" for r in rows for c in r):
        rows = ["#########"] + rows
    return _place_items(rng, rows)
