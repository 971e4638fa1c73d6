#!/usr/bin/env python3
"""Writes the sample level 9, the sand terraces (Resources/xml/levels/9/path.xml), or with --script
the replay harness script that plays it to its win (tests/data/replays/level_9.script).

The street runs under a terrace; a ladder climbs to it and a gap on the terrace is jumped. The
terrace's objects stand on field layer 1, drawn over everything on the street, and whoever
climbs the ladder steps onto that layer (the ladder's top point's step script) and back onto
layer 0 at its foot. An old track beside the ladder is kept in the file but no route takes it
(an "ignore" link). The level's script turns the skin to night before the objects load: the
sand and the lightning jars keep their one look, the stone takes its night one. Run it from the
repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, hooks, rounds_script  # noqa: E402

LOWER_Y, UPPER_Y = 580, 330
STREET_X = (290, 410, 530, 650)
TERRACE_X = (410, 530, 650, 770, 870)
RESOURCE_GOALS = (("E_TASK_STONE", 6),)
CUSTOM_GOALS = (("task_sand", 6), ("task_lightning", 2))
UPPER = 1


def build():
    level = Level(9)
    house = level.point(100, 620, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    # The ladder at the street's west end: its foot (type 2) and top (type 3).
    foot = level.point(290, 480, initS="g_GameHelper:SetLadderPoint(this, false)",
                       stepS="this:SetFieldLayer(0)")
    top = level.point(290, 390, initS="g_GameHelper:SetLadderPoint(this, true)",
                      stepS=f"this:SetFieldLayer({UPPER})")
    terrace = [level.point(x, UPPER_Y) for x in TERRACE_X]
    level.street(lower[0], foot, top, terrace[0])
    # The gap between the terrace's third and fourth points is jumped.
    jump = level.point(710, UPPER_Y, initS="g_GameHelper:SetJumpPoint(this)")
    level.street(terrace[0], terrace[1], terrace[2], jump, terrace[3], terrace[4])
    finish = level.point(960, UPPER_Y - 60, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(terrace[4], finish)
    # The old track from the street straight up the cliff: in the file, never walked.
    level.ignore(lower[1], terrace[1])

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("resource_stone", level.beside(lower[2], 0, 90), dy=-6)
    level.on_point("resource_sand", level.beside(lower[3], 0, 90), dy=-6)
    level.on_point("resource_stone", level.beside(lower[3], 80, -60), dy=-6)
    for at, type_ in ((1, "resource_sand"), (2, "resource_lightning"), (3, "resource_lightning")):
        level.on_point(type_, level.beside(terrace[at], 0, -80), dy=-6, field_layer=UPPER)

    level.before_init = "g_Array['level'] = 9 g_GameHelper:SetSkin('night')"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS, CUSTOM_GOALS),
        hooks({
            "stone_collected(total)": "g_Array['stone'] = total",
            "sand_ready()": "g_Array['sand_craftable'] = true",
            "sand()": "g_Array['sand_crafted'] = (g_Array['sand_crafted'] or 0) + 1",
            "lightning_ready()": "g_Array['lightning_craftable'] = true",
            "lightning()": "g_Array['lightning_crafted'] = (g_Array['lightning_crafted'] or 0) + 1",
        }),
    ])
    return level


def script(level):
    return rounds_script(level, "round after round every pile.", rounds=14, round_turns=200)


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
