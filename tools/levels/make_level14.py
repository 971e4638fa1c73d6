#!/usr/bin/env python3
"""Writes the sample level 14, the way home (Resources/xml/levels/14/path.xml), or with --script
the replay harness script that plays it to its win (tests/data/replays/level_14.script).

The hand-made levels' last: the goods of the levels before it lie along one night road, berries,
mushrooms, feathers, springs, sand and a lightning jar, and only the hero's arrival at the gate
counts. When the cover is clicked the script takes the hero (GetMorvane) and puts it on the
road's layer; the win plays the story's comic over the scene, and going on to the next level
clears any tutorial step left. Run it from the repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, hooks, rounds_script  # noqa: E402

LOWER_Y = 560
STREET_X = (290, 410, 530, 650, 770)
RESOURCE_GOALS = (("E_TASK_FOOD", 35),)
CUSTOM_GOALS = (("task_berry", 3), ("task_feather", 2), ("task_sand", 3))
COMIC = "xml/comics/start.xml"
PILES = ((0, -90, "resource_berry"), (0, 90, "resource_mushroom"), (1, -90, "resource_feather"),
         (2, 90, "resource_spring"), (2, -90, "resource_food"), (3, -90, "resource_sand"),
         (3, 90, "resource_lightning"), (4, -90, "resource_food"))


def build():
    level = Level(14)
    house = level.point(100, 600, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    finish = level.point(920, LOWER_Y - 110, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], finish)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    for at, dy, type_ in PILES:
        level.on_point(type_, level.beside(lower[at], 0, dy), dy=-6)

    level.before_init = "g_Array['level'] = 14"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS, CUSTOM_GOALS),
        hooks({
            "before_start_level()": "local hero = g_GameHelper:GetMorvane() if hero then hero:SetFieldLayer(0) end",
            "before_win()": f"g_GameHelper:RunComics('{COMIC}')",
            "before_next_level()": "g_GameHelper:HideTutorial()",
        }),
    ])
    return level


def script(level):
    return rounds_script(level, "round after round every pile; the hero's arrival ends it.",
                         rounds=12, round_turns=150)


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
