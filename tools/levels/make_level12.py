#!/usr/bin/env python3
"""Writes the sample level 12, the crypt in the hill (Resources/xml/levels/12/path.xml), or with
--script the replay harness script that plays it to its win (tests/data/replays/level_12.script).

A mummy made by the level script walks its loop north of the street and blocks no one; the
companion, fading in at the crypt's mouth, is sent against it and beats it. The crypt's door is
a scripted object, an obstacle until the hero has opened it (the hero's custom order, sent by the
door's click); behind it lies the old map, the level's own goal. Mushrooms and food lie by the
street. Run it from the repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, rounds_script  # noqa: E402

LOWER_Y = 580
STREET_X = (290, 410, 530, 650, 770)
RESOURCE_GOALS = (("E_TASK_FOOD", 35),)
CUSTOM_GOALS = (("task_old_map", 1), ("task_mushroom", 4))
MUMMY = ("keeper", [("loop_0", 0.0, 0), ("loop_1", 0.0, 1), ("loop_2", 0.0, 2)])
LOOP = ((650, 380), (760, 300), (840, 400))

DOOR_INIT = ("local look = CImageWidget() look:SetTexture('images/layout_sample/badge.png') "
             "look:SetScaleF(1.6, 1.6, 1) this:AddChild(look) "
             "local door = g_GameHelper:ToScripted(this) door:SetObstacle(true) door:SetHitSound('game_hit_pick_wood')")
DOOR_CLICK = "g_ActionManager:MorvaneCustomAction(this)"
DOOR_AFTER_TAKE = "g_GameHelper:ToScripted(this):SetObstacle(false) g_Inventory:AddItem('old_map', 1)"


def build():
    level = Level(12)
    house = level.point(100, 620, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    finish = level.point(930, LOWER_Y - 100, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], finish)
    mouth = level.named_point("frenky_point", STREET_X[3], LOWER_Y - 100)
    level.link(lower[3], mouth)
    loop = [level.named_point(f"loop_{i}", x, y) for i, (x, y) in enumerate(LOOP)]
    level.street(mouth, loop[0], loop[1], loop[2], loop[0])
    door = level.beside(lower[1], 0, -110)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("resource_scripted", door, dy=-4, init=DOOR_INIT, click=DOOR_CLICK, after_take=DOOR_AFTER_TAKE)
    for at, dy, type_ in ((0, 90, "resource_food"), (2, 90, "resource_mushroom"), (2, -90, "resource_food"),
                          (4, 90, "resource_mushroom"), (4, -90, "resource_food")):
        level.on_point(type_, level.beside(lower[at], 0, dy), dy=-6)

    name, points = MUMMY
    calls = " ".join(f"p:AddPoint(g_Array['{point}'], {wait}, {order})" for point, wait, order in points)
    level.before_init = "g_Array['level'] = 12"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS, CUSTOM_GOALS),
        "g_GameHelper:ActivateFrenky(g_Array['frenky_point'])",
        f"g_GameHelper:CreateMummy('{name}')",
        f"local p = g_GameHelper:GetMummy('{name}') {calls} p:Run()",
    ])
    return level


def script(level):
    x, y = LOOP[0]
    return rounds_script(level, "the mummy's post for the companion, the door for the hero, then every pile.",
                         rounds=14, round_turns=150, extra_types=("resource_scripted",),
                         timed=[(300, f"post:{x},{y}"), (900, f"post:{x},{y}")])


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
