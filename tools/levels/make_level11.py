#!/usr/bin/env python3
"""Writes the sample level 11, the watched road (Resources/xml/levels/11/path.xml), or with
--script the replay harness script that plays it to its win (tests/data/replays/level_11.script).

Guards: a watchman made by the level script walks his rounds on a lane north of the road's east
end, between two posts, far enough from the street that the workers pass unseen; a hostile guard
tower south of it would send its guard out, but the companion, brought in at once (no fade-in) on
the clearing by the street, is sent to take the tower first. Wood and stone lie on both sides of
the street. Run it from the repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, rounds_script  # noqa: E402

LOWER_Y = 580
STREET_X = (290, 410, 530, 650, 770)
RESOURCE_GOALS = (("E_TASK_WOOD", 40), ("E_TASK_STONE", 12))
WATCH = ("watchman", [("post_far", 2.0, 1), ("post_near", 2.5, 0)])


def build():
    level = Level(11)
    house = level.point(100, 620, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    finish = level.point(930, LOWER_Y - 110, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], finish)
    # The watchman's lane, north of the street's east end.
    lane = level.point(STREET_X[4], LOWER_Y - 140)
    near = level.named_point("post_near", STREET_X[4], LOWER_Y - 250)
    far = level.named_point("post_far", STREET_X[4] - 120, LOWER_Y - 330)
    level.street(lower[4], lane, near, far)
    clearing = level.named_point("frenky_point", STREET_X[2], LOWER_Y - 100)
    level.link(lower[2], clearing)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("building_guard_tower", level.beside(lower[4], 0, 100), dy=-30)
    for at, dy, type_ in ((0, -90, "resource_wood"), (1, 90, "resource_stone"), (1, -90, "resource_wood"),
                          (3, 90, "resource_stone"), (3, -90, "resource_wood")):
        level.on_point(type_, level.beside(lower[at], 0, dy), dy=-6)

    name, points = WATCH
    calls = " ".join(f"p:AddPoint(g_Array['{point}'], {wait}, {order})" for point, wait, order in points)
    level.before_init = "g_Array['level'] = 11"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS),
        "g_GameHelper:ActivateFrenkyFast(g_Array['frenky_point'])",
        f"g_GameHelper:CreateGuardian('{name}')",
        f"local p = g_GameHelper:GetGuardian('{name}') {calls} p:Run()",
    ])
    return level


def script(level):
    tower = next(i for i, o in enumerate(level.objects) if o["type"] == "building_guard_tower")
    return rounds_script(level, "the tower for the companion, then round after round every pile.",
                         rounds=14, round_turns=150, timed=[(2, f"object:{tower}")])


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
