#!/usr/bin/env python3
"""Lays out the game's forty levels from hand-designed sections and writes them into the level
dictionary (assets/res/plists/skyLadder_levelDict.plist), the one file the game reads.

Every section knows where the hero stands when it begins (a surface height and a side), adds
its elements above that, and adds the taps that carry the hero through it as autopilot rules.
The same rules make the tapes: `make_levels.py --tapes build/korvo-tool` plays each level with
them and writes tapes/W0NL0M.tape (all diamonds) and, where a level has diamonds off the main
path, tapes/safe/W0NL0M.tape (the safe route, fewer diamonds).

Geometry in one place: the field is 960 wide between 40-unit walls; the hero is a 30-unit box
whose position is its bottom-left corner, runs at 6 units per frame and jumps about 131 units
(a pad about 298). A ledge is 20 thick; ledges of one shaft alternate sides, the left one
ending at `inner - gap/2` and the right one starting at `inner + gap/2`.
"""

import argparse
import sys

sys.dont_write_bytecode = True  # nothing to cache for a run now and then

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVEL_FILE = os.path.join(ROOT, "assets", "res", "plists", "skyLadder_levelDict.plist")

LEFT_WALL, RIGHT_WALL = 40, 920
HERO = 30
THICK = 20


class Level:
    """One level being laid out: its records, the hero's standing place and the route."""

    def __init__(self, name, introduces, shaft=(LEFT_WALL, RIGHT_WALL), gap=80, rhythm=(100,)):
        self.name = name
        self.introduces = introduces
        self.records = []
        self.rules = []  # (full route rule, safe route rule or None to leave it out)
        self.y = 0  # height of the surface the hero stands on
        self.side = "L"  # which ledge the hero is on ("L" = left, "R" = right)
        self.lo, self.hi = shaft
        self.gap = gap
        # Rises of the plain floors in turn, so a climb has a beat of its own rather than a ladder.
        self.rhythm = rhythm
        self.zigs = 0
        self.below = 0  # height of the surface the hero stood on before the last zig
        self.center = (self.lo + self.hi) // 2  # middle of the gap between the two ledges
        self.diamonds = 0
        self.risky_diamonds = 0
        self.running_inward = False  # the hero already runs towards the gap (after a pad)
        self.sections = ["zig"]  # what was laid so far (the floor counts as a plain floor)

    # --- records -----------------------------------------------------------------------------
    def add(self, kind, x1, y1, x2, y2):
        self.records.append((kind, int(x1), int(y1), int(x2), int(y2)))

    def block(self, x1, top, x2, thick=THICK, kind=None):
        self.add(kind or ("rect" if len(self.records) % 2 else "rect2"), x1, top - thick, x2, top)

    def spike(self, x, y, kind="triangle"):
        self.add(kind, x, y, x, y + 24)

    def diamond(self, x, y, risky=False):
        self.add("star", x, y, x + 1, y)
        self.diamonds += 1
        if risky:
            self.risky_diamonds += 1

    def tap(self, direction, x, y, air=False, safe="same"):
        """A tap when running `direction` ("L"/"R") past x, standing at height y (in the air at
        or above y with `air`). `safe` is the safe route's tap here: the same, another rule
        text, or None when the safe route makes no tap here."""
        d = direction.lower() if air else direction.upper()
        rule = f"{d}:{int(x)}:{int(y)}"
        self.rules.append((rule, rule if safe == "same" else safe))

    # --- shaft geometry ----------------------------------------------------------------------
    @property
    def mid(self):
        return self.center

    def left_edge(self, gap=None):
        return self.mid - (gap if gap is not None else self.gap) // 2

    def right_edge(self, gap=None):
        return self.mid + (gap if gap is not None else self.gap) // 2

    def mirror(self, x):
        """x of a hero's left edge mirrored in the shaft (the same place seen from the other side)."""
        return self.lo + self.hi - x - HERO

    def inward(self):
        return "R" if self.side == "L" else "L"

    def jump_point(self, offset):
        """Where to tap when running inward, `offset` units before the ledge's inner edge."""
        if self.side == "R":
            return self.right_edge() + offset
        return self.mirror(self.right_edge() + offset)


# --- sections ------------------------------------------------------------------------------
# Each takes the level and returns nothing; it leaves the hero standing on a new surface
# (level.y, level.side), about to run outwards to the wall of its side.


def start(level, water=None):
    """The hero on the floor at the left, running right; the first ledge is on the right."""
    level.add("hero", level.lo + 60, 0, level.lo + 160, 0)
    if water is not None:
        level.add("water", 0, water, 960, water)
    level.side = "L"
    level.y = 0


def zig(level, dy=None, gap=None, tap_offset=None, drop_diamond=False, diamond=False, kind=None):
    """A ledge on the other side, dy higher; the hero jumps from its own ledge's inner edge.
    With `drop_diamond` a diamond hangs in the gap just below the hero's ledge: the full route
    runs off the edge instead of jumping, takes it on the way down to the ledge below and climbs
    back, which costs a floor's time (and under rising water, a risk). Only after a zig."""
    g = gap if gap is not None else level.gap
    if dy is None:
        dy = level.rhythm[level.zigs % len(level.rhythm)]
    if tap_offset is None:
        tap_offset = jump_offset(g)
    level.zigs += 1
    level.running_inward = False
    top = level.y + dy
    y0 = level.y
    # The tap of a hero on the right ledge running left, mirrored for the left ledge.
    direction = level.inward()
    x = level.right_edge(g) + tap_offset
    if level.side == "L":
        x = level.mirror(x)
    if drop_diamond and level.sections[-2:] != ["zig", "zig"]:
        raise ValueError(f"{level.name}: a drop diamond needs two plain floors below it")
    if drop_diamond and y0 - level.below != 100:
        raise ValueError(f"{level.name}: a drop diamond needs a floor 100 below (a jump of another height passes through it)")
    level.sections.append("zig")
    if drop_diamond:
        # Back on the ledge below (the other side) the hero runs out, turns and jumps up again
        # with the previous zig's tap.
        level.diamond(side_x(level, level.mid - 10), y0 - 15, risky=True)
        level.tap(level.side, level.mirror(x), level.below, safe=None)
    if y0 == 0:
        level.tap("R", level.right_edge(g) - 170, 0)
    else:
        level.tap(direction, x, y0)
    if level.side == "L":
        level.block(level.right_edge(g), top, level.hi, kind=kind)
        if diamond:
            level.diamond(level.right_edge(g) + 70, top + 15)
    else:
        level.block(level.lo, top, level.left_edge(g), kind=kind)
        if diamond:
            level.diamond(level.left_edge(g) - 70, top + 15)
    flip(level)
    level.below = y0
    level.y = top


def jump_offset(gap):
    """How far before its ledge's edge the hero jumps across `gap`: a wider gap takes a later
    jump, from nearer the edge, to reach across."""
    return 70 - max(0, gap - 80) // 2


def sway(level, pairs=3, spread=60, diamond_at=None, widest=140):
    """Plain floors whose gaps widen and narrow in turn, so the opening between the two sides
    wanders towards one wall over `pairs` pairs of floors and comes back over as many: the climb
    leans instead of standing straight. The last floor ends where a plain floor would, so any
    section can follow. With `diamond_at` (a floor's number) a diamond waits on that floor."""
    if level.y == 0:
        raise ValueError(f"{level.name}: a sway starts above the floor")
    if level.running_inward:
        raise ValueError(f"{level.name}: after a pad only a plain zig can follow")
    wide = min(widest, level.gap + spread)
    narrow = wide - spread
    gaps = [wide, narrow] * pairs + [narrow, wide] * pairs
    side_edge = {"L": lambda: level.left_edge(), "R": lambda: level.right_edge()}
    edge = side_edge[level.side]()
    for i, g in enumerate(gaps):
        # A long jump rises no more than a plain one, and the short ones a little more at most:
        # a ledge that leans towards the hero takes a high jump on its end.
        dy = 100 if g > 100 else min(105, level.rhythm[level.zigs % len(level.rhythm)])
        level.zigs += 1
        level.sections.append("zig")
        y0, top = level.y, level.y + dy
        if level.side == "L":
            level.tap("R", edge - jump_offset(g) - HERO, y0)
            edge += g
            level.block(edge, top, level.hi)
            if diamond_at == i:
                level.diamond(edge + 70, top + 15)
        else:
            level.tap("L", edge + jump_offset(g), y0)
            edge -= g
            level.block(level.lo, top, edge)
            if diamond_at == i:
                level.diamond(edge - 70, top + 15)
        flip(level)
        level.below = y0
        level.y = top
    assert edge == side_edge[level.side](), f"{level.name}: a sway must come back to the shaft"


def need_fresh_ledge(level, what):
    """Spikes, sparks, buttons and pads each need a ledge of their own."""
    if level.sections[-1] in ("spike", "spark", "button"):
        raise ValueError(f"{level.name}: {what} on a ledge that already has a {level.sections[-1]}")


def need_outward(level):
    level.sections.append("other")
    if level.running_inward:
        raise ValueError(f"{level.name}: after a pad only a zig can follow")


def mx(level, x):
    """A record's x seen from the other side of the shaft."""
    return level.lo + level.hi - x


def side_x(level, x):
    """Sections below are drawn for a hero on the right ledge running left; on the left ledge
    every x is mirrored."""
    return x if level.side == "R" else mx(level, x)


def hero_x(level, x):
    return x if level.side == "R" else level.mirror(x)


def inward_tap(level, x, y, air=False, safe="same"):
    """A tap while running inward past hero x (given for the right ledge)."""
    level.tap(level.inward(), hero_x(level, x), y, air=air, safe=safe)


def outward_tap(level, x, y, air=False, safe="same"):
    level.tap("R" if level.side == "R" else "L", hero_x(level, x), y, air=air, safe=safe)


def flip(level):
    level.side = "L" if level.side == "R" else "R"


def stairs(level, steps=1, dy=100, width=120, pitch=200, step_kind="rect"):
    """Floating steps from the hero's ledge across to a ledge on the other side: one tap per
    step, each landing on the next step's near end."""
    need_outward(level)
    e = level.left_edge() if level.side == "L" else mx(level, level.right_edge())
    y = level.y
    # Drawn for a hero leaving the left ledge rightwards; mirrored for the right ledge.
    def X(x):
        return x if level.side == "L" else mx(level, x)

    def H(x):
        return x if level.side == "L" else level.mirror(x)

    direction = "R" if level.side == "L" else "L"
    a = e + 80
    level.tap(direction, H(e - 100), y)
    for i in range(steps):
        top = y + dy * (i + 1)
        x1, x2 = X(a), X(a + width)
        lo_x, hi_x = min(x1, x2), max(x1, x2)
        if step_kind == "ice":
            level.add("ice", lo_x, top - 40, hi_x, top - 40)
            level.tap(direction, H(a + 30), top)
        elif step_kind == "gum":
            level.add("gum", lo_x, top - 24, hi_x, top - 24)
            # Stuck on gum the hero has no speed, which the autopilot reads as running left.
            level.tap("L", 2000, top)
        else:
            level.block(lo_x, top, hi_x, kind=None if step_kind == "rect" else step_kind)
            level.tap(direction, H(a + 40), top)
        a += pitch
    top = y + dy * (steps + 1)
    x1, x2 = X(a), X(level.hi)
    level.block(min(x1, x2), top, max(x1, x2))
    # The ledges above keep the gap to this last step's ledge: the shaft's middle moves.
    level.center = a - level.gap // 2 if level.side == "L" else mx(level, a) + level.gap // 2
    flip(level)
    level.y = top


def corner_spike(level, kind="triangle", diamond=False):
    """A spike in the corner of the hero's ledge: jump before it, bounce off the wall in the
    air and come down past it."""
    need_fresh_ledge(level, "a spike")
    need_outward(level)
    level.sections[-1] = "spike"
    s = level.hi - 40
    level.spike(side_x(level, s), level.y, kind)
    outward_tap(level, s - 140, level.y)
    if diamond:
        level.diamond(side_x(level, s), level.y + 110)


def ledge_spike(level, kind="triangle"):
    """A spike on the outer part of the ledge: jump it on the way out and again on the way
    back from the wall."""
    need_fresh_ledge(level, "a spike")
    need_outward(level)
    level.sections[-1] = "spike"
    s = level.hi - 120
    level.spike(side_x(level, s), level.y, kind)
    outward_tap(level, s - 220, level.y)
    inward_tap(level, s + 80, level.y)


def pad_jump(level, rise=250, diamond=False):
    """A jump pad at the outer end of the ledge throws the hero up along the wall; it turns off
    the wall in the air and comes down on a short ledge `rise` higher that stops short of the
    wall, running inward (so a zig must follow)."""
    need_fresh_ledge(level, "a pad")
    need_outward(level)
    p = level.hi - 100
    level.add("jump", side_x(level, p), level.y, side_x(level, p) + 1, level.y)
    top = level.y + rise
    x1, x2 = side_x(level, level.right_edge()), side_x(level, level.hi - 220)
    level.block(min(x1, x2), top, max(x1, x2))
    if diamond:
        level.diamond(side_x(level, level.hi - 60), level.y + 300)
    level.y = top
    level.running_inward = True


def arrow_jump(level, rise=220, diamond=False):
    """A jump towards the other side through an up arrow; a second tap in the air at the arrow
    carries the hero to a ledge `rise` higher."""
    need_outward(level)
    x0 = level.right_edge() + 160
    y0 = level.y
    inward_tap(level, x0, y0)
    ax, ay = side_x(level, x0 - 115), y0 + 146
    level.add("arrow", ax, ay, ax, ay + 50)
    inward_tap(level, x0 - 110, y0 + 110, air=True)
    top = y0 + rise
    x1, x2 = side_x(level, level.lo), side_x(level, level.left_edge())
    level.block(min(x1, x2), top, max(x1, x2))
    if diamond:
        level.diamond(side_x(level, x0 - 240), y0 + 275)
    flip(level)
    level.y = top


def teleport_up(level, rise=300, diamond=False):
    """A portal near the wall of the hero's ledge sends it to a ledge `rise` higher on the same
    side, still running outward (no tap)."""
    need_fresh_ledge(level, "a portal")
    need_outward(level)
    p = level.hi - 90
    top = level.y + rise
    level.add("teleport", side_x(level, p), level.y + 20, hero_x(level, level.right_edge() + 40), top + 4)
    x1, x2 = side_x(level, level.right_edge()), side_x(level, level.hi)
    level.block(min(x1, x2), top, max(x1, x2))
    if diamond:
        level.diamond(side_x(level, level.right_edge() + 160), top + 15)
    level.y = top


def step_stairs(level, kind, steps=1):
    """Stairs whose steps are `kind` ("ice" shatters soon after landing, "gum" stops the hero
    until it jumps, "firePlatform" heats up)."""
    stairs(level, steps, step_kind=kind)


def split_ledge(level, inner, outer, width=150, diamond=False):
    """Turns the ledge the last zig laid into two: `inner` (a kind, or None for the ledge's own
    rock) for `width` units at the gap, `outer` up to the wall."""
    kind, x1, y1, x2, y2 = level.records.pop(-2 if diamond else -1)
    split = side_x(level, level.right_edge() + width)
    lo_x, hi_x = min(x1, x2), max(x1, x2)
    parts = [(inner or kind, outer or kind)] if level.side == "R" else [(outer or kind, inner or kind)]
    left, right = parts[0]
    level.add(left, lo_x, y1, split, y2)
    level.add(right, split, y1, hi_x, y2)


def fire_zig(level, diamond=False):
    """A zig onto a ledge whose inner part is a fire platform: the hero crosses it on the way
    out and back, never long enough to burn; the outer part is plain."""
    zig(level, diamond=diamond)
    split_ledge(level, "firePlatform", None, diamond=diamond)


def belt_zig(level, kind, diamond=False):
    """A zig onto a ledge whose outer part is an escalator. The hero lands on rock and walks
    onto the belt, so the belt always takes it (a belt first touched in mid-air does not)."""
    zig(level, diamond=diamond)
    split_ledge(level, None, kind, width=120, diamond=diamond)


def lightning_ceiling(level):
    """A spark shuttles just above the outer part of the hero's ledge: running under it is
    safe, a jump there is not."""
    need_fresh_ledge(level, "a spark")
    need_outward(level)
    level.sections[-1] = "spark"
    a, b = side_x(level, level.right_edge() + 110), side_x(level, level.hi - 50)
    level.add("lightning", a, level.y + 75, b, level.y + 75)


def gate_zig(level, diamond=False):
    """A button near the wall of the hero's ledge opens a gate standing on the next ledge,
    where the hero lands; the gate closes again a few seconds later."""
    need_fresh_ledge(level, "a button")
    need_outward(level)
    bx = side_x(level, level.hi - 60)
    # The gate stands on the next ledge (the other side), 60 in from its inner edge.
    gate_x = level.left_edge() - 60 if level.side == "R" else level.right_edge() + 60
    level.add("activeButton", bx, level.y, gate_x, level.y + 100)
    zig(level, diamond=diamond)


def rocket_ceiling(level, height=55):
    """A launcher over the middle of the hero's ledge fires rockets towards the wall just above
    the hero's head: it runs under them; a jump on the outer part meets one."""
    need_fresh_ledge(level, "a launcher")
    need_outward(level)
    level.sections[-1] = "spark"
    x = side_x(level, level.right_edge() + 140)
    level.add("rocket", x, level.y + height, side_x(level, level.right_edge() + 240), level.y + height)


def finish(level):
    """The finish flag on the hero's ledge, near its wall."""
    x = level.hi - 60 if level.side == "R" else level.lo + 60
    level.add("finish", x, level.y, x + 1, level.y)


# --- writing ------------------------------------------------------------------------------


def route(level, safe):
    """The autopilot rules of the full route (every diamond) or of the safe route."""
    return [r[1] if safe else r[0] for r in level.rules if (r[1] if safe else r[0])]


def record_xml(kind, x1, y1, x2, y2):
    return (
        "\t\t\t\t<dict>\n"
        f"\t\t\t\t\t<key>name</key><string>{kind}</string>\n"
        f"\t\t\t\t\t<key>x1</key><string>{x1}</string>\n"
        f"\t\t\t\t\t<key>y1</key><string>{y1}</string>\n"
        f"\t\t\t\t\t<key>x2</key><string>{x2}</string>\n"
        f"\t\t\t\t\t<key>y2</key><string>{y2}</string>\n"
        "\t\t\t\t</dict>\n"
    )


HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!--
  Level dictionary: every block of the game, levels and editor blocks alike, in file order.
  A level's block is named "W01 L01" .. "W04 L10" (world and level, 1-based). Each block holds
  "elements" (records with "name" = kind and the two points "x1", "y1", "x2", "y2" as strings
  holding whole numbers, block coordinates: x 0..960, y up from the block's bottom) and the
  editor's "downType" / "upType" ("left", "right", "error" or "unknown").

  The levels are written by tools/levels/make_levels.py from its sections; change them there
  and run it again rather than editing this file by hand.
-->
<plist version="1.0">
<dict>
	<key>blocks</key>
	<array>
"""


def write_level_file(levels, path):
    parts = [HEADER]
    for lv in levels:
        parts.append("\t\t<dict>\n")
        parts.append(f"\t\t\t<key>name</key>\n\t\t\t<string>{lv.name}</string>\n")
        parts.append(f"\t\t\t<key>introduces</key>\n\t\t\t<string>{lv.introduces}</string>\n")
        parts.append("\t\t\t<key>elements</key>\n\t\t\t<array>\n")
        for rec in lv.records:
            parts.append(record_xml(*rec))
        parts.append("\t\t\t</array>\n")
        parts.append("\t\t\t<key>downType</key>\n\t\t\t<string>unknown</string>\n")
        parts.append("\t\t\t<key>upType</key>\n\t\t\t<string>unknown</string>\n")
        parts.append("\t\t</dict>\n")
    parts.append("\t</array>\n</dict>\n</plist>\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(parts))


def tape_name(level_name):
    return level_name.replace(" ", "") + ".tape"


def make_tapes(levels, tool, res_dir, only=None, verbose=False, tape_dir=None):
    """Plays every level's routes with korvo-tool autopilot, a few at a time, and writes their tapes."""
    from concurrent.futures import ThreadPoolExecutor

    base = tape_dir or os.path.join(ROOT, "tapes")
    jobs = []
    for lv in levels:
        if only and lv.name not in only:
            continue
        jobs.append((lv, base, route(lv, safe=False), 3))
        if lv.risky_diamonds:
            jobs.append((lv, os.path.join(base, "safe"), route(lv, safe=True), 3 - lv.risky_diamonds))

    def play(job):
        lv, folder, rules, want = job
        os.makedirs(folder, exist_ok=True)
        out = os.path.join(folder, tape_name(lv.name))
        cmd = [tool, "autopilot", "--level", lv.name, "--out", out] + rules
        if res_dir:
            cmd[2:2] = ["--res-dir", res_dir]
        res = subprocess.run(cmd, capture_output=True, text=True)
        line = [l for l in res.stdout.strip().splitlines() if l.startswith(("result", "rules"))]
        got = " ".join(line)
        good = f"result: finish diamonds: {want} " in got and "rules used" not in got
        text = f"{lv.name} {'safe' if folder.endswith('safe') else 'full'} {got}"
        if not good and verbose:
            text += "\n   rules: " + " ".join(rules)
        return good, text

    ok = True
    with ThreadPoolExecutor(max(1, min(8, os.cpu_count() or 1))) as pool:
        for good, text in pool.map(play, jobs):
            print(text, flush=True)
            ok = ok and good
    return ok


def main():
    sys.path.insert(0, HERE)
    import worlds  # the levels themselves

    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=LEVEL_FILE, help="level dictionary to write")
    ap.add_argument("--tapes", metavar="KORVO_TOOL", help="also play every level and write its tapes")
    ap.add_argument("--res-dir", help="resource tree for korvo-tool (one holding the new level file)")
    ap.add_argument("--tape-dir", help="folder for the tapes (default tapes/)")
    ap.add_argument("--only", nargs="*", help="levels to make tapes for, e.g. 'W01 L03'")
    ap.add_argument("--worlds", nargs="*", type=int, help="lay out only these worlds (for trying them out)")
    ap.add_argument("--check", action="store_true", help="only check that the level file is up to date")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    levels = worlds.all_levels(worlds.by_number(args.worlds) if args.worlds else None)
    if args.check:
        import tempfile

        with tempfile.TemporaryDirectory() as tmp:
            fresh = os.path.join(tmp, "levels.plist")
            write_level_file(levels, fresh)
            with open(fresh, encoding="utf-8") as a, open(args.out, encoding="utf-8") as b:
                if a.read() != b.read():
                    print(f"{os.path.relpath(args.out, ROOT)} is not what make_levels.py writes: run it again")
                    sys.exit(1)
        print(f"{len(levels)} levels up to date")
        return
    write_level_file(levels, args.out)
    print(f"wrote {len(levels)} levels to {os.path.relpath(args.out, ROOT)}")
    if args.tapes:
        if not make_tapes(levels, args.tapes, args.res_dir, args.only, args.verbose, args.tape_dir):
            sys.exit(1)


if __name__ == "__main__":
    main()
