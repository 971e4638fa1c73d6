#!/usr/bin/env python3
"""Writes the sample level 7, the berry meadow (Resources/xml/levels/7/path.xml), or with --script
the replay harness script that plays it to its win (tests/data/replays/level_7.script).

The first level whose goals are goods rather than stock: berries and mushrooms go into the
inventory and count towards the level's own goals. A tutorial step points at the berry bush
nearest to the hero (the bush's init script registers it) and goes away with the first food.
The level script sets its start stock itself. The first bush's scripts count the picking from
start to store; one bush stands on a link of the street. Run it from the repository root; the
outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, hooks, rounds_script  # noqa: E402

LOWER_Y = 560
STREET_X = (290, 410, 530, 650, 770)
START = (20, 10, 0, 0, 0)
RESOURCE_GOALS = (("E_TASK_FOOD", 30),)
CUSTOM_GOALS = (("task_berry", 6), ("task_mushroom", 4))
TUTORIAL_STEP, TUTORIAL_OBJECT = 15, "berrybush"

BUSH_SCRIPTS = dict(
    init=f"g_GameHelper:RegisterObject('{TUTORIAL_OBJECT}', this)",
    before_take="g_Array['picking'] = (g_Array['picking'] or 0) + 1",
    hit="g_Array['bush_hit'] = true",
    after_take="g_Array['picked'] = (g_Array['picked'] or 0) + 1",
    store="g_Array['stored'] = (g_Array['stored'] or 0) + 1",
)


def build():
    level = Level(7)
    house = level.point(100, 600, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    corner = level.point(870, LOWER_Y - 40)
    finish = level.point(960, LOWER_Y - 100, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], corner, finish)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("resource_berry", level.beside(hero, 0, -90), dy=-6, **BUSH_SCRIPTS)
    level.on_point("resource_mushroom", level.beside(lower[1], 0, 90), dy=-6)
    level.on_point("resource_food", level.beside(lower[2], 0, -90), dy=-6)
    level.on_point("resource_mushroom", level.beside(lower[3], 0, -90), dy=-6)
    level.on_point("resource_food", level.beside(lower[3], 0, 90), dy=-6)
    # The second bush grows on the street itself, between its second and third points.
    level.on_link("resource_berry", lower[1], lower[2], 0.5)

    level.before_init = "g_Array['level'] = 7"
    level.after_init = " ".join([
        "g_GameHelper:InitResources(%d, %d, %d, %d, %d)" % START,
        goals(RESOURCE_GOALS, CUSTOM_GOALS),
        "g_Array['field'] = g_GameHelper:GetSceneContainer()",
        hooks({
            "food_collected(total)": "g_GameHelper:HideCurrentTutorial()",
            "berry_ready()": "g_Array['berry_craftable'] = true",
            "berry()": "g_Array['berries_crafted'] = (g_Array['berries_crafted'] or 0) + 1",
        }),
        f"g_GameHelper:ShowTutorial({TUTORIAL_STEP}, nil)",
    ])
    return level


def script(level):
    return rounds_script(level, "the tutorial's berry bush, then round after round every pile.",
                         rounds=12, round_turns=150, head=[(112, "tutorial")])


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
