#!/usr/bin/env python3
"""Writes the sample level 10, the scarecrow field (Resources/xml/levels/10/path.xml), or with
--script the replay harness script that plays it to its win (tests/data/replays/level_10.script).

The level ends by hand: its balance lets only the hero's arrival at the gate count, and its
script takes the finish over (manual finish). When the hero reaches the gate the level's finish
script runs and ends the level itself. Two scarecrow suits hang in the field, wood and food lie
beside the road; the home building is reached as the main building from the script. Run it from
the repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, hooks, rounds_script  # noqa: E402

LOWER_Y = 560
STREET_X = (290, 410, 530, 650, 770)
RESOURCE_GOALS = (("E_TASK_WOOD", 20), ("E_TASK_FOOD", 20))
CUSTOM_GOALS = (("task_scarecrow_suit", 2),)


def build():
    level = Level(10)
    house = level.point(100, 600, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    finish = level.point(900, LOWER_Y - 100, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], finish)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("resource_scarecrow_suit", level.beside(lower[1], 0, -100), dy=-10)
    level.on_point("resource_wood", level.beside(lower[1], 0, 90), dy=-6)
    level.on_point("resource_food", level.beside(lower[2], 0, -90), dy=-6)
    level.on_point("resource_scarecrow_suit", level.beside(lower[3], 0, -100), dy=-10)
    level.on_point("resource_wood", level.beside(lower[3], 0, 90), dy=-6)

    level.before_init = "g_Array['level'] = 10"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS, CUSTOM_GOALS),
        "g_GameHelper:SetManualFinish()",
        "g_Array['main'] = g_GameHelper:ToMainBuilding(g_Array['home'])",
        hooks({
            "wood_collected(total)": "g_Array['wood'] = total",
            "scarecrow_suit_ready()": "g_Array['suit_craftable'] = true",
            "scarecrow_suit()": "g_Array['suits_crafted'] = (g_Array['suits_crafted'] or 0) + 1",
        }),
    ])
    # The hero is at the gate: the level is over.
    level.finish = "g_Array['finished'] = true g_GameHelper:Finish()"
    return level


def script(level):
    return rounds_script(level, "round after round every pile; the hero's arrival ends it.",
                         rounds=10, round_turns=150)


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
