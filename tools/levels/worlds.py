"""The forty levels, world by world, built from the sections of make_levels.py.

Each world begins gently, brings its new kinds one level at a time and then mixes them with
the earlier ones; level 10 is the world's long showpiece.
"""
from make_levels import (Level, start, zig, finish, stairs, corner_spike, ledge_spike, pad_jump,
                         arrow_jump, teleport_up, step_stairs)


def zigs(lv, n, **kw):
    for _ in range(n):
        zig(lv, **kw)


# --- world 1: floors, spikes, pads, arrows, hidden spikes, rising water ----------------------


def w1l1():
    lv = Level("W01 L01", "floors: the hero runs, turns at walls and jumps on a tap", gap=80)
    start(lv)
    zigs(lv, 4)
    zig(lv, diamond=True)
    zigs(lv, 4)
    zig(lv, diamond=True)
    zigs(lv, 3)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w1l2():
    lv = Level("W01 L02", "steps: floating blocks climbed in one run", gap=80)
    start(lv)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    zigs(lv, 3)
    stairs(lv); stairs(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l3():
    lv = Level("W01 L03", "spikes: jump them before the wall", gap=80)
    start(lv)
    zigs(lv, 3)
    corner_spike(lv)
    zigs(lv, 2)
    corner_spike(lv, diamond=True)
    zig(lv)
    corner_spike(lv)
    zig(lv); zig(lv)
    corner_spike(lv)
    stairs(lv); stairs(lv)
    corner_spike(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    corner_spike(lv)
    zig(lv); zig(lv, diamond=True)
    zigs(lv, 4)
    corner_spike(lv)
    zig(lv)
    finish(lv)
    return lv


def w1l4():
    lv = Level("W01 L04", "a long climb: floors and steps mixed, spikes on the way", gap=80)
    start(lv)
    zigs(lv, 3)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    corner_spike(lv)
    zigs(lv, 3)
    stairs(lv); stairs(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    stairs(lv); stairs(lv)
    zigs(lv, 3)
    corner_spike(lv)
    zig(lv)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l5():
    lv = Level("W01 L05", "spikes in the middle of a ledge: jump out and jump back", gap=80)
    start(lv)
    zigs(lv, 3)
    ledge_spike(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zig(lv)
    ledge_spike(lv)
    zig(lv, diamond=True)
    stairs(lv); stairs(lv)
    ledge_spike(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    ledge_spike(lv)
    zig(lv)
    stairs(lv); stairs(lv)
    zig(lv)
    ledge_spike(lv)
    zig(lv, diamond=True)
    corner_spike(lv)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l6():
    lv = Level("W01 L06", "jump pads: a touch throws the hero two floors up", gap=80)
    start(lv)
    zigs(lv, 3)
    pad_jump(lv)
    zigs(lv, 2)
    pad_jump(lv, diamond=True)
    zig(lv)
    corner_spike(lv)
    zig(lv)
    pad_jump(lv)
    zig(lv)
    stairs(lv); stairs(lv)
    zig(lv)
    pad_jump(lv)
    zig(lv)
    ledge_spike(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    pad_jump(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zig(lv)
    pad_jump(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l7():
    lv = Level("W01 L07", "hidden spikes: they shoot out when the hero comes near", gap=80)
    start(lv)
    zigs(lv, 3)
    corner_spike(lv, kind="spikeSurprise")
    zigs(lv, 2)
    ledge_spike(lv, kind="spikeSurprise")
    zig(lv, diamond=True)
    pad_jump(lv)
    zig(lv)
    corner_spike(lv, kind="spikeSurprise")
    zig(lv)
    stairs(lv); stairs(lv)
    ledge_spike(lv, kind="spikeSurprise")
    zigs(lv, 2); zig(lv, drop_diamond=True)
    corner_spike(lv)
    zig(lv)
    ledge_spike(lv, kind="spikeSurprise")
    zig(lv)
    pad_jump(lv, diamond=True)
    zig(lv)
    corner_spike(lv, kind="spikeSurprise")
    zigs(lv, 2)
    ledge_spike(lv)
    zig(lv)
    finish(lv)
    return lv


def w1l8():
    lv = Level("W01 L08", "arrows: a second jump in the air", gap=80)
    start(lv)
    zigs(lv, 3)
    arrow_jump(lv)
    zigs(lv, 2)
    arrow_jump(lv, diamond=True)
    corner_spike(lv)
    zig(lv)
    arrow_jump(lv)
    ledge_spike(lv, kind="spikeSurprise")
    zig(lv)
    pad_jump(lv)
    zig(lv)
    arrow_jump(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    stairs(lv); stairs(lv)
    arrow_jump(lv)
    corner_spike(lv)
    zigs(lv, 2)
    arrow_jump(lv, diamond=True)
    ledge_spike(lv)
    zig(lv)
    pad_jump(lv)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l9():
    lv = Level("W01 L09", "rising water: keep climbing", gap=80)
    start(lv, water=-500)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv, diamond=True)
    arrow_jump(lv)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    corner_spike(lv)
    zig(lv)
    arrow_jump(lv)
    zigs(lv, 2); zig(lv, drop_diamond=True)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    arrow_jump(lv)
    zig(lv)
    stairs(lv); stairs(lv)
    pad_jump(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l10():
    lv = Level("W01 L10", "showpiece: every kind of world 1 on one long climb", gap=80)
    start(lv, water=-900)
    zigs(lv, 2)
    corner_spike(lv)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    ledge_spike(lv)
    zig(lv, diamond=True)
    arrow_jump(lv)
    corner_spike(lv, kind="spikeSurprise")
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    arrow_jump(lv)
    ledge_spike(lv, kind="spikeSurprise")
    zigs(lv, 2); zig(lv, drop_diamond=True)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    corner_spike(lv)
    zig(lv)
    arrow_jump(lv)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    ledge_spike(lv)
    zig(lv)
    arrow_jump(lv, diamond=True)
    corner_spike(lv, kind="spikeSurprise")
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    arrow_jump(lv)
    stairs(lv); stairs(lv)
    pad_jump(lv)
    zig(lv)
    finish(lv)
    return lv


# --- world 2: teleports, escalators, ice, gum -----------------------------------------------

ESC_OUT = {"L": "escalatorLeft", "R": "escalatorRight"}  # carries towards the wall of that side
ESC_IN = {"L": "escalatorRight", "R": "escalatorLeft"}


def belt(lv, outward=True, **kw):
    """A zig onto an escalator ledge, carrying the hero towards its wall or towards the gap."""
    target = "R" if lv.side == "L" else "L"
    zig(lv, kind=(ESC_OUT if outward else ESC_IN)[target], **kw)


def w2l1():
    lv = Level("W02 L01", "teleports: a portal carries the hero three floors up", gap=80)
    start(lv)
    zigs(lv, 3)
    teleport_up(lv)
    zigs(lv, 3)
    teleport_up(lv, diamond=True)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    teleport_up(lv)
    zigs(lv, 3)
    zig(lv, drop_diamond=True)
    teleport_up(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zig(lv, diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w2l2():
    lv = Level("W02 L02", "escalators: belts carry the hero faster or slower", gap=80)
    start(lv)
    zigs(lv, 2)
    belt(lv)
    zig(lv)
    belt(lv, outward=False)
    zigs(lv, 2)
    belt(lv, diamond=True)
    belt(lv, outward=False)
    teleport_up(lv)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    belt(lv)
    belt(lv)
    corner_spike(lv)
    belt(lv, outward=False)
    zig(lv)
    stairs(lv); stairs(lv)
    belt(lv, outward=False)
    belt(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w2l3():
    lv = Level("W02 L03", "ice: steps that shatter soon after the hero lands", gap=80)
    start(lv)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    zig(lv, diamond=True)
    zigs(lv, 2)
    step_stairs(lv, "ice"); stairs(lv)
    teleport_up(lv)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    belt(lv)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    zig(lv, diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w2l4():
    lv = Level("W02 L04", "gum: a sticky step holds the hero until it jumps", gap=80)
    start(lv)
    zigs(lv, 2)
    step_stairs(lv, "gum"); stairs(lv)
    zig(lv)
    step_stairs(lv, "gum"); step_stairs(lv, "gum")
    zig(lv, diamond=True)
    teleport_up(lv)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    step_stairs(lv, "gum"); step_stairs(lv, "ice")
    belt(lv, outward=False)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "gum")
    corner_spike(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w2l5():
    lv = Level("W02 L05", "portals and belts together", gap=80)
    start(lv)
    zigs(lv, 2)
    belt(lv)
    teleport_up(lv)
    belt(lv, outward=False)
    zig(lv)
    teleport_up(lv, diamond=True)
    belt(lv)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    teleport_up(lv)
    belt(lv, outward=False)
    belt(lv)
    ledge_spike(lv)
    zig(lv)
    teleport_up(lv)
    belt(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w2l6():
    lv = Level("W02 L06", "ice and gum: hurry, then wait", gap=80)
    start(lv)
    zigs(lv, 2)
    step_stairs(lv, "ice"); step_stairs(lv, "gum")
    zig(lv)
    step_stairs(lv, "gum"); step_stairs(lv, "ice")
    zig(lv, diamond=True)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    teleport_up(lv)
    step_stairs(lv, "gum"); step_stairs(lv, "gum")
    corner_spike(lv)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "gum")
    zig(lv, diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w2l7():
    lv = Level("W02 L07", "world 2 with the spikes and pads of world 1", gap=80)
    start(lv)
    zigs(lv, 2)
    belt(lv)
    pad_jump(lv)
    zig(lv)
    corner_spike(lv)
    step_stairs(lv, "ice"); stairs(lv)
    ledge_spike(lv, kind="spikeSurprise")
    zig(lv)
    teleport_up(lv, diamond=True)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    arrow_jump(lv)
    belt(lv, outward=False)
    corner_spike(lv)
    zig(lv)
    step_stairs(lv, "gum"); step_stairs(lv, "ice")
    teleport_up(lv)
    belt(lv, diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w2l8():
    lv = Level("W02 L08", "long belts and shattering steps", gap=80)
    start(lv)
    zigs(lv, 2)
    belt(lv); belt(lv, outward=False); belt(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    corner_spike(lv, kind="spikeSurprise")
    zig(lv, diamond=True)
    teleport_up(lv)
    belt(lv, outward=False)
    zig(lv)
    zig(lv, drop_diamond=True)
    step_stairs(lv, "gum"); step_stairs(lv, "ice")
    pad_jump(lv)
    belt(lv)
    arrow_jump(lv)
    belt(lv, outward=False)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    ledge_spike(lv)
    zig(lv, diamond=True)
    teleport_up(lv)
    zigs(lv, 2)
    finish(lv)
    return lv


def w2l9():
    lv = Level("W02 L09", "rising water over ice and belts", gap=80)
    start(lv, water=-600)
    zigs(lv, 2)
    teleport_up(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    pad_jump(lv)
    belt(lv, diamond=True)
    teleport_up(lv)
    step_stairs(lv, "gum"); stairs(lv)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    teleport_up(lv)
    arrow_jump(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    pad_jump(lv)
    zig(lv)
    teleport_up(lv, diamond=True)
    stairs(lv); step_stairs(lv, "ice")
    zigs(lv, 2)
    finish(lv)
    return lv


def w2l10():
    lv = Level("W02 L10", "showpiece: portals, belts, ice and gum on one long climb", gap=80)
    start(lv, water=-900)
    zigs(lv, 2)
    teleport_up(lv)
    belt(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "gum")
    corner_spike(lv)
    zig(lv, diamond=True)
    teleport_up(lv)
    belt(lv, outward=False)
    pad_jump(lv)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    arrow_jump(lv)
    belt(lv)
    teleport_up(lv)
    zigs(lv, 2)
    zig(lv, drop_diamond=True)
    step_stairs(lv, "gum"); step_stairs(lv, "ice")
    ledge_spike(lv, kind="spikeSurprise")
    belt(lv, outward=False)
    teleport_up(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "gum")
    pad_jump(lv)
    belt(lv, diamond=True)
    teleport_up(lv)
    arrow_jump(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    corner_spike(lv)
    zigs(lv, 2)
    teleport_up(lv)
    zigs(lv, 2)
    finish(lv)
    return lv


WORLD1 = [w1l1, w1l2, w1l3, w1l4, w1l5, w1l6, w1l7, w1l8, w1l9, w1l10]
WORLD2 = [w2l1, w2l2, w2l3, w2l4, w2l5, w2l6, w2l7, w2l8, w2l9, w2l10]


SHIPPED = WORLD1


def by_number(numbers):
    table = {1: WORLD1, 2: WORLD2}
    return [make for n in numbers for make in table[n]]


def all_levels(worlds=None):
    return [make() for make in (worlds or SHIPPED)]
