"""The forty levels, world by world, built from the sections of make_levels.py.

Each world begins gently, brings its new kinds one level at a time and then mixes them with
the earlier ones; level 10 is the world's long showpiece.
"""
from make_levels import (Level, start, zig, sway, finish, stairs, corner_spike, ledge_spike, pad_jump,
                         arrow_jump, teleport_up, step_stairs, fire_zig, lightning_ceiling, gate_zig,
                         rocket_ceiling, belt_zig)


# How each level's floors are laid: the gap between the two sides (a wider one leaves shorter
# ledges and a longer jump) and the rises of its plain floors in turn. Levels differ in both, so
# no two climbs look alike; the pairs are ones every section of that level was tried with.
EVEN = (100,)
BEAT = (100, 110, 95, 115)
SHAPES = {
    "W01 L01": (80, EVEN), "W01 L02": (140, BEAT), "W01 L03": (120, BEAT), "W01 L04": (100, BEAT),
    "W01 L05": (140, BEAT), "W01 L06": (120, BEAT), "W01 L07": (140, BEAT), "W01 L08": (120, BEAT),
    "W01 L09": (100, BEAT), "W01 L10": (120, BEAT),
    "W02 L01": (120, BEAT), "W02 L02": (120, BEAT), "W02 L03": (100, BEAT), "W02 L04": (120, BEAT),
    "W02 L05": (140, EVEN), "W02 L06": (80, BEAT), "W02 L07": (120, BEAT), "W02 L08": (80, BEAT),
    "W02 L09": (100, BEAT), "W02 L10": (100, BEAT),
    "W03 L01": (140, BEAT), "W03 L02": (120, BEAT), "W03 L03": (100, BEAT), "W03 L04": (140, BEAT),
    "W03 L05": (120, BEAT), "W03 L06": (140, EVEN), "W03 L07": (140, BEAT), "W03 L08": (120, BEAT),
    "W03 L09": (140, EVEN), "W03 L10": (100, BEAT),
    "W04 L01": (140, BEAT), "W04 L02": (140, EVEN), "W04 L03": (100, BEAT), "W04 L04": (140, EVEN),
    "W04 L05": (120, BEAT), "W04 L06": (140, EVEN), "W04 L07": (100, BEAT), "W04 L08": (140, EVEN),
    "W04 L09": (100, BEAT), "W04 L10": (120, BEAT),
}


def shaped(name, introduces):
    gap, rhythm = SHAPES[name]
    return Level(name, introduces, gap=gap, rhythm=rhythm)


def zigs(lv, n, **kw):
    for _ in range(n):
        zig(lv, **kw)


def drop(lv):
    """Two plain floors and a third whose diamond hangs below its edge (see zig). The two rise
    the same as ever: a jump of another height would pass through the diamond on its way up."""
    zigs(lv, 2, dy=100)
    zig(lv, drop_diamond=True)


# --- world 1: floors, spikes, pads, arrows, hidden spikes, rising water ----------------------


def w1l1():
    lv = shaped("W01 L01", "floors: the hero runs, turns at walls and jumps on a tap")
    start(lv)
    zig(lv)
    sway(lv, pairs=2, diamond_at=3)
    zig(lv, diamond=True)
    zigs(lv, 3)
    drop(lv)
    zig(lv)
    finish(lv)
    return lv


def w1l2():
    lv = shaped("W01 L02", "steps: floating blocks climbed in one run")
    start(lv)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    sway(lv, pairs=1)
    stairs(lv); stairs(lv)
    drop(lv)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l3():
    lv = shaped("W01 L03", "spikes: jump them before the wall")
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
    drop(lv)
    corner_spike(lv)
    zig(lv); zig(lv, diamond=True)
    zigs(lv, 4)
    corner_spike(lv)
    zig(lv)
    finish(lv)
    return lv


def w1l4():
    lv = shaped("W01 L04", "a long climb: floors and steps mixed, spikes on the way")
    start(lv)
    zigs(lv, 3)
    stairs(lv); stairs(lv)
    zig(lv, diamond=True)
    corner_spike(lv)
    sway(lv, pairs=2)
    stairs(lv); stairs(lv)
    zigs(lv, 2)
    corner_spike(lv)
    drop(lv)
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
    lv = shaped("W01 L05", "spikes in the middle of a ledge: jump out and jump back")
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
    drop(lv)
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
    lv = shaped("W01 L06", "jump pads: a touch throws the hero two floors up")
    start(lv)
    zigs(lv, 3)
    pad_jump(lv)
    zig(lv)
    sway(lv, pairs=1)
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
    drop(lv)
    pad_jump(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zig(lv)
    pad_jump(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w1l7():
    lv = shaped("W01 L07", "hidden spikes: they shoot out when the hero comes near")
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
    drop(lv)
    corner_spike(lv)
    zig(lv)
    ledge_spike(lv, kind="spikeSurprise")
    zig(lv)
    pad_jump(lv, diamond=True)
    zig(lv)
    corner_spike(lv, kind="spikeSurprise")
    sway(lv, pairs=2)
    ledge_spike(lv)
    zig(lv)
    finish(lv)
    return lv


def w1l8():
    lv = shaped("W01 L08", "arrows: a second jump in the air")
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
    drop(lv)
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
    lv = shaped("W01 L09", "rising water: keep climbing")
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
    sway(lv, pairs=1)
    drop(lv)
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
    lv = shaped("W01 L10", "showpiece: every kind of world 1 on one long climb")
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
    drop(lv)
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
    sway(lv, pairs=2)
    finish(lv)
    return lv


# --- world 2: teleports, escalators, ice, gum -----------------------------------------------

ESC_OUT = {"L": "escalatorLeft", "R": "escalatorRight"}  # carries towards the wall of that side
ESC_IN = {"L": "escalatorRight", "R": "escalatorLeft"}


def belt(lv, outward=True, **kw):
    """A zig onto an escalator ledge, carrying the hero towards its wall or towards the gap."""
    target = "R" if lv.side == "L" else "L"
    belt_zig(lv, (ESC_OUT if outward else ESC_IN)[target], **kw)


def w2l1():
    lv = shaped("W02 L01", "teleports: a portal carries the hero three floors up")
    start(lv)
    zigs(lv, 3)
    teleport_up(lv)
    zig(lv)
    sway(lv, pairs=1)
    teleport_up(lv, diamond=True)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    teleport_up(lv)
    zig(lv)
    drop(lv)
    teleport_up(lv)
    zigs(lv, 2)
    corner_spike(lv)
    zig(lv, diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w2l2():
    lv = shaped("W02 L02", "escalators: belts carry the hero faster or slower")
    start(lv)
    zigs(lv, 2)
    belt(lv)
    zig(lv)
    belt(lv, outward=False)
    zigs(lv, 2)
    belt(lv, diamond=True)
    belt(lv, outward=False)
    teleport_up(lv)
    drop(lv)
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
    lv = shaped("W02 L03", "ice: steps that shatter soon after the hero lands")
    start(lv)
    zigs(lv, 2)
    stairs(lv); stairs(lv)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    zig(lv, diamond=True)
    sway(lv, pairs=1, spread=40, widest=120)  # the long jump off this floor lands on its end
    step_stairs(lv, "ice"); stairs(lv)
    teleport_up(lv)
    drop(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    belt(lv)
    zig(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    zig(lv, diamond=True)
    zig(lv)
    finish(lv)
    return lv


def w2l4():
    lv = shaped("W02 L04", "gum: a sticky step holds the hero until it jumps")
    start(lv)
    zigs(lv, 2)
    step_stairs(lv, "gum"); stairs(lv)
    zig(lv)
    step_stairs(lv, "gum"); step_stairs(lv, "gum")
    zig(lv, diamond=True)
    teleport_up(lv)
    drop(lv)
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
    lv = shaped("W02 L05", "portals and belts together")
    start(lv)
    zigs(lv, 2)
    belt(lv)
    teleport_up(lv)
    belt(lv, outward=False)
    zig(lv)
    teleport_up(lv, diamond=True)
    belt(lv)
    drop(lv)
    teleport_up(lv)
    belt(lv, outward=False)
    belt(lv)
    ledge_spike(lv)
    zig(lv)
    teleport_up(lv)
    belt(lv, diamond=True)
    sway(lv, pairs=2)
    finish(lv)
    return lv


def w2l6():
    lv = shaped("W02 L06", "ice and gum: hurry, then wait")
    start(lv)
    zigs(lv, 2)
    step_stairs(lv, "ice"); step_stairs(lv, "gum")
    zig(lv)
    step_stairs(lv, "gum"); step_stairs(lv, "ice")
    zig(lv, diamond=True)
    drop(lv)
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
    lv = shaped("W02 L07", "world 2 with the spikes and pads of world 1")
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
    drop(lv)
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
    lv = shaped("W02 L08", "long belts and shattering steps")
    start(lv)
    zigs(lv, 2)
    belt(lv); belt(lv, outward=False); belt(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    corner_spike(lv, kind="spikeSurprise")
    zig(lv, diamond=True)
    teleport_up(lv)
    belt(lv, outward=False)
    drop(lv)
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
    lv = shaped("W02 L09", "rising water over ice and belts")
    start(lv, water=-600)
    zigs(lv, 2)
    teleport_up(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    pad_jump(lv)
    belt(lv, diamond=True)
    teleport_up(lv)
    step_stairs(lv, "gum"); stairs(lv)
    drop(lv)
    teleport_up(lv)
    arrow_jump(lv)
    step_stairs(lv, "ice"); step_stairs(lv, "ice")
    pad_jump(lv)
    zig(lv)
    teleport_up(lv, diamond=True)
    stairs(lv); step_stairs(lv, "ice")
    sway(lv, pairs=1)
    finish(lv)
    return lv


def w2l10():
    lv = shaped("W02 L10", "showpiece: portals, belts, ice and gum on one long climb")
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
    drop(lv)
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
    zig(lv)
    sway(lv, pairs=1)
    teleport_up(lv)
    zigs(lv, 2)
    finish(lv)
    return lv


# --- world 3: fire platforms, lightning, buttons and gates ----------------------------------


def w3l1():
    lv = shaped("W03 L01", "fire platforms: cross them, never stand on them")
    start(lv)
    zigs(lv, 3)
    fire_zig(lv)
    zigs(lv, 2)
    step_stairs(lv, "firePlatform"); stairs(lv)
    fire_zig(lv, diamond=True)
    zigs(lv, 2)
    fire_zig(lv)
    zig(lv)
    step_stairs(lv, "firePlatform"); step_stairs(lv, "firePlatform")
    drop(lv)
    fire_zig(lv)
    zig(lv)
    step_stairs(lv, "firePlatform"); stairs(lv)
    fire_zig(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w3l2():
    lv = shaped("W03 L02", "lightning: a spark runs over the ledge, keep your feet down")
    start(lv)
    zigs(lv, 3)
    lightning_ceiling(lv)
    zigs(lv, 2)
    lightning_ceiling(lv)
    fire_zig(lv, diamond=True)
    lightning_ceiling(lv)
    zig(lv)
    stairs(lv); step_stairs(lv, "firePlatform")
    lightning_ceiling(lv)
    zig(lv)
    drop(lv)
    lightning_ceiling(lv)
    fire_zig(lv)
    lightning_ceiling(lv)
    zig(lv)
    step_stairs(lv, "firePlatform"); stairs(lv)
    lightning_ceiling(lv)
    zig(lv, diamond=True)
    zigs(lv, 2)
    finish(lv)
    return lv


def w3l3():
    lv = shaped("W03 L03", "buttons and gates: the button near the wall opens the gate above")
    start(lv)
    zigs(lv, 3)
    gate_zig(lv)
    zigs(lv, 2)
    gate_zig(lv, diamond=True)
    zig(lv)
    gate_zig(lv)
    fire_zig(lv)
    lightning_ceiling(lv)
    zig(lv)
    drop(lv)
    gate_zig(lv)
    stairs(lv); stairs(lv)
    gate_zig(lv)
    fire_zig(lv, diamond=True)
    gate_zig(lv)
    zigs(lv, 2)
    finish(lv)
    return lv


def w3_mix(name, intro, parts, water=None):
    lv = shaped(name, intro)
    start(lv, water=water)
    for part in parts:
        if lv.sections[-1] in ("spike", "spark"):
            zig(lv)  # a hazard's ledge takes nothing more: move on a floor first
        part(lv)
    finish(lv)
    return lv


def _z(lv):
    zig(lv)


def _sway(lv):
    sway(lv, pairs=2)


def _zd(lv):
    zig(lv, diamond=True)


def _drop(lv):
    drop(lv)


def _fire(lv):
    fire_zig(lv)


def _fire_steps(lv):
    step_stairs(lv, "firePlatform"); step_stairs(lv, "firePlatform")


def _spark(lv):
    lightning_ceiling(lv)
    zig(lv)


def _gate(lv):
    gate_zig(lv)


def _ice(lv):
    step_stairs(lv, "ice"); step_stairs(lv, "ice")


def _gum(lv):
    step_stairs(lv, "gum"); stairs(lv)


def _portal(lv):
    teleport_up(lv)


def _pad(lv):
    pad_jump(lv)
    zig(lv)


def _arrow(lv):
    arrow_jump(lv)


def _spike(lv):
    corner_spike(lv)


def _hidden(lv):
    ledge_spike(lv, kind="spikeSurprise")
    zig(lv)


def _belt(lv):
    belt(lv)


def w3l4():
    return w3_mix("W03 L04", "fire, sparks and gates one after another",
                  [_z, _z, _fire, _spark, _gate, _zd, _fire_steps, _z, _spark, _gate, _drop, _fire, _spark,
                   _gate, _fire_steps, _z, _spark, _zd, _sway])


def w3l5():
    return w3_mix("W03 L05", "world 3 with the steps and spikes of world 1",
                  [_z, _z, _spike, _fire, _gate, _z, _zd, _fire_steps, _spark, _hidden, _drop, _gate, _pad,
                   _fire, _spike, _spark, _zd, _z, _z])


def w3l6():
    return w3_mix("W03 L06", "gates and portals",
                  [_z, _z, _gate, _portal, _fire, _zd, _gate, _z, _spark, _portal, _drop, _gate, _fire_steps,
                   _portal, _gate, _spark, _zd, _sway])


def w3l7():
    return w3_mix("W03 L07", "fire and ice: hot steps, then shattering ones",
                  [_z, _z, _fire_steps, _ice, _z, _zd, _fire, _spark, _ice, _fire_steps, _drop, _gate, _ice,
                   _fire, _spark, _gum, _zd, _z, _z, _fire_steps, _z])


def w3l8():
    return w3_mix("W03 L08", "belts, gum and gates under sparks",
                  [_z, _z, _belt, _spark, _gum, _gate, _zd, _fire, _belt, _spark, _drop, _gate, _arrow, _fire,
                   _gum, _spark, _belt, _zd, _fire_steps, _z, _gate, _sway])


def w3l9():
    return w3_mix("W03 L09", "rising water over fire and gates",
                  [_z, _z, _pad, _fire_steps, _gate, _zd, _portal, _spark, _fire, _drop, _pad, _fire_steps,
                   _gate, _portal, _arrow, _zd, _fire, _z, _z], water=-700)


def w3l10():
    return w3_mix("W03 L10", "showpiece: fire, lightning and gates with everything before",
                  [_z, _z, _fire, _spark, _gate, _fire_steps, _zd, _portal, _ice, _pad, _spike, _spark, _gate,
                   _fire, _drop, _belt, _gum, _hidden, _fire_steps, _portal, _gate, _spark, _arrow, _ice,
                   _fire, _pad, _zd, _gate, _fire_steps, _spark, _portal, _z, _z], water=-1000)


# --- world 4: rockets and every kind together, with rising water -----------------------------


def _rocket(lv):
    rocket_ceiling(lv)
    zig(lv)


def w4(name, intro, parts, water):
    return w3_mix(name, intro, parts, water=water)


def w4l1():
    return w4("W04 L01", "rockets: a launcher over the ledge fires at the wall; run under its rockets", [
        _z, _z, _rocket, _z, _zd, _rocket, _z, _fire, _rocket, _drop, _gate, _rocket, _z, _z, _rocket,
        _pad, _rocket, _zd, _z, _rocket, _z, _z, _rocket, _z, _z, _rocket, _z, _z, _rocket, _z, _z, _z, _z,
        _rocket, _z, _sway], water=-800)


def w4l2():
    return w4("W04 L02", "rockets and water: no time to wait", [
        _z, _z, _rocket, _pad, _zd, _rocket, _fire_steps, _rocket, _portal, _rocket, _drop, _z, _rocket,
        _arrow, _rocket, _fire, _rocket, _pad, _zd, _rocket, _portal, _rocket, _z, _z, _rocket, _z, _z,
        _rocket, _z, _z], water=-800)


def w4l3():
    return w4("W04 L03", "rockets over ice and belts", [
        _z, _z, _rocket, _ice, _belt, _rocket, _zd, _ice, _rocket, _belt, _drop, _rocket, _ice, _pad,
        _rocket, _belt, _zd, _rocket, _ice, _z, _rocket, _belt, _z, _rocket, _z, _z, _z], water=-800)


def w4l4():
    return w4("W04 L04", "rockets, gates and sparks", [
        _z, _z, _rocket, _gate, _spark, _zd, _rocket, _gate, _fire, _spark, _drop, _rocket, _gate, _portal,
        _spark, _rocket, _fire_steps, _zd, _gate, _rocket, _spark, _z, _z, _rocket, _gate, _sway],
        water=-800)


def w4l5():
    return w4("W04 L05", "every kind, one after another", [
        _z, _z, _spike, _pad, _rocket, _arrow, _hidden, _zd, _portal, _belt, _ice, _gum, _rocket, _fire,
        _spark, _gate, _drop, _fire_steps, _rocket, _portal, _ice, _spike, _zd, _rocket, _pad, _gate,
        _z, _z], water=-800)


def w4l6():
    return w4("W04 L06", "a fast climb: pads, portals and arrows against the water", [
        _z, _z, _pad, _portal, _rocket, _arrow, _zd, _pad, _portal, _rocket, _arrow, _drop, _pad, _portal,
        _rocket, _arrow, _zd, _pad, _portal, _rocket, _sway, _arrow, _pad, _z], water=-600)


def w4l7():
    return w4("W04 L07", "hot steps and shattering steps under rockets", [
        _z, _z, _fire_steps, _rocket, _ice, _zd, _fire, _rocket, _ice, _gum, _drop, _rocket, _fire_steps,
        _ice, _spark, _rocket, _fire, _zd, _ice, _rocket, _fire_steps, _z, _rocket, _z, _z], water=-700)


def w4l8():
    return w4("W04 L08", "gates, belts and hidden spikes under fire", [
        _z, _z, _gate, _belt, _z, _hidden, _rocket, _zd, _gate, _fire, _belt, _rocket, _drop, _hidden, _gate,
        _spark, _rocket, _belt, _zd, _fire_steps, _gate, _rocket, _hidden, _z, _z, _rocket, _sway],
        water=-700)


def w4l9():
    return w4("W04 L09", "the long climb before the last", [
        _z, _z, _rocket, _pad, _gate, _fire, _zd, _ice, _rocket, _portal, _spark, _belt, _drop, _gum,
        _rocket, _arrow, _fire_steps, _gate, _hidden, _zd, _rocket, _portal, _ice, _spark, _pad, _rocket,
        _fire, _gate, _z, _z, _rocket, _z, _z], water=-700)


def w4l10():
    return w4("W04 L10", "showpiece: the whole game on the tallest climb", [
        _z, _z, _spike, _pad, _rocket, _arrow, _hidden, _zd, _portal, _belt, _ice, _gum, _rocket, _fire,
        _spark, _gate, _fire_steps, _rocket, _portal, _ice, _drop, _spike, _pad, _rocket, _arrow, _gate,
        _spark, _belt, _fire, _rocket, _portal, _ice, _fire_steps, _gum, _hidden, _zd, _rocket, _pad,
        _gate, _spark, _arrow, _portal, _rocket, _fire, _ice, _z, _z, _rocket, _z, _z], water=-900)


WORLD1 = [w1l1, w1l2, w1l3, w1l4, w1l5, w1l6, w1l7, w1l8, w1l9, w1l10]
WORLD2 = [w2l1, w2l2, w2l3, w2l4, w2l5, w2l6, w2l7, w2l8, w2l9, w2l10]
WORLD3 = [w3l1, w3l2, w3l3, w3l4, w3l5, w3l6, w3l7, w3l8, w3l9, w3l10]
WORLD4 = [w4l1, w4l2, w4l3, w4l4, w4l5, w4l6, w4l7, w4l8, w4l9, w4l10]


SHIPPED = WORLD1 + WORLD2 + WORLD3 + WORLD4


def by_number(numbers):
    table = {1: WORLD1, 2: WORLD2, 3: WORLD3, 4: WORLD4}
    return [make for n in numbers for make in table[n]]


def all_levels(worlds=None):
    return [make() for make in (worlds or SHIPPED)]
