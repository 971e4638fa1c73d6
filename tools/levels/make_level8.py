#!/usr/bin/env python3
"""Writes the sample level 8, the night lane (Resources/xml/levels/8/path.xml), or with --script
the replay harness script that plays it to its win (tests/data/replays/level_8.script).

The first night level: the balance gives it the night skin, so its piles wear their night
pictures. Feathers and springs lie along a lane that forks north and south of the street; an
iron pile stands at its end. When the cover is clicked the script dresses the hero and the
workers again (their layouts, as a level with its own clothes would) and the hero takes the ring
off for the night. The crafting hooks tell when springs and feathers can be made and were made;
the iron hook counts the iron brought in. Run it from the repository root; the outputs are
committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, hooks, rounds_script  # noqa: E402

LOWER_Y = 540
STREET_X = (290, 410, 530, 650, 770)
RESOURCE_GOALS = (("E_TASK_IRON", 8),)
CUSTOM_GOALS = (("task_feather", 4), ("task_spring", 2))
HERO_LAYOUT = "xml/screens/game/morvane.xml"
WORKER_LAYOUT = "xml/screens/game/worker.xml"


def build():
    level = Level(8)
    house = level.point(100, 600, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    finish = level.point(900, LOWER_Y - 120, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], finish)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("resource_feather", level.beside(lower[0], 0, -90), dy=-6)
    level.on_point("resource_spring", level.beside(lower[1], 0, 90), dy=-6)
    level.on_point("resource_feather", level.beside(lower[2], 0, -90), dy=-6)
    level.on_point("resource_spring", level.beside(lower[3], 0, 90), dy=-6)
    level.on_point("resource_iron", level.beside(lower[3], 0, -90), dy=-6)
    level.on_point("resource_iron", level.beside(lower[4], 0, 90), dy=-6)

    level.before_init = "g_Array['level'] = 8"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS, CUSTOM_GOALS),
        hooks({
            "before_start_level()": (f"g_GameHelper:ChangeMorvaneSkin('{HERO_LAYOUT}') "
                                     f"g_GameHelper:SetWorkersSkin('{WORKER_LAYOUT}') "
                                     "g_GameHelper:UnwearBooster('ring')"),
            "iron_collected(total)": "g_Array['iron'] = total",
            "spring_ready()": "g_Array['spring_craftable'] = true",
            "spring()": "g_Array['springs_crafted'] = (g_Array['springs_crafted'] or 0) + 1",
            "feather_ready()": "g_Array['feather_craftable'] = true",
            "feather()": "g_Array['feathers_crafted'] = (g_Array['feathers_crafted'] or 0) + 1",
        }),
    ])
    return level


def script(level):
    return rounds_script(level, "round after round every pile.", rounds=12, round_turns=150)


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
