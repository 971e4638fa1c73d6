#!/usr/bin/env python3
"""Writes the sample level 13, the lamplighter's lane (Resources/xml/levels/13/path.xml), or with
--script the replay harness script that plays it to its win (tests/data/replays/level_13.script).

The master and the lift: the master's house stands built by the street, and the master mends the
foot trap that bars the way to the southern stone. A working funicular carries everyone up to the
terrace, where gold and iron lie and the lamplighter, a walking NPC whose look the script names,
walks up and down. The lift's record is made afresh by the level's first script. On the
terrace's last point the hero finds a picture of the princess. In the relaxed mode the gold goal
is smaller; the crafting hooks tell of the rope and the drug plants. Run it from the repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import generate  # noqa: E402
from handmade import Level, goals, hooks, rounds_script  # noqa: E402

LOWER_Y, UPPER_Y = 580, 300
STREET_X = (290, 410, 530, 650)
TERRACE_X = (530, 650, 770, 890)
FOOT_Y, TOP_Y = 490, 360
WAGON_DX = 34
RESOURCE_GOALS = (("E_TASK_STONE", 10), ("E_TASK_IRON", 4))
GOLD_GOAL, RELAXED_GOLD_GOAL = 3, 2
NPC = ("lamplighter", "xml/screens/game/walking_npc.xml", [("terrace_1", 1.5, 0), ("terrace_3", 1.5, 1)])
PICTURE = "princess_picture_level13"
RIDE = "g_GameHelper:StartFunicular(this)"
FIND = (f"if g_GameHelper:ToMorvane(this) ~= nil and not g_Array['picture_found'] then "
        f"g_Array['picture_found'] = true g_GameHelper:AddFoundPrincessPicture('{PICTURE}') end")


def station(end, wagon):
    return (f"local link = g_GameHelper:GetFunicularPoint('lift') link.{end} = this "
            f"link.{end}Pos = Vector({wagon[0]}, {wagon[1]})")


def build():
    level = Level(13)
    house = level.point(100, 620, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    x = STREET_X[3]
    foot = level.point(x, FOOT_Y, initS=station("p1", (x + WAGON_DX, FOOT_Y)), stepS=RIDE)
    top = level.point(x, TOP_Y, initS=station("p2", (x + WAGON_DX, TOP_Y)), stepS=RIDE)
    terrace = [level.named_point(f"terrace_{i}", tx, UPPER_Y, **({"stepS": FIND} if i == 3 else {}))
               for i, tx in enumerate(TERRACE_X)]
    level.street(*terrace)
    level.street(lower[3], foot, top, terrace[1])
    finish = level.point(980, UPPER_Y - 80, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(terrace[3], finish)

    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    level.on_point("building_master", level.beside(lower[1], 0, -90), dy=-30, level=1)
    level.on_point("building_funicular", foot, dy=-6, level=1, init="g_Array['funicular'] = this")
    trap = level.beside(lower[2], 0, 80)
    level.on_point("obstacle_foottrap", trap, dy=-4)
    level.on_point("resource_stone", level.beside(trap, 0, 70), dy=-6)
    level.on_point("resource_stone", level.beside(lower[0], 0, -90), dy=-6)
    level.on_point("resource_stone", level.beside(lower[2], 0, -90), dy=-6)
    for at, type_ in ((0, "resource_gold"), (2, "resource_iron"), (3, "resource_gold")):
        level.on_point(type_, level.beside(terrace[at], 0, -80), dy=-6)

    name, layout, points = NPC
    calls = " ".join(f"p:AddPoint(g_Array['{point}'], {wait}, {order})" for point, wait, order in points)
    level.before_init = "g_Array['level'] = 13 g_GameHelper:CreateFunicularPoint('lift')"
    level.after_init = " ".join([
        goals(RESOURCE_GOALS),
        f"g_Tasks:Add(E_TASK_GOLD, g_GameHelper:IsRelaxedMode() and {RELAXED_GOLD_GOAL} or {GOLD_GOAL})",
        "g_GameHelper:GetFunicularPoint('lift').building = g_Array['funicular']",
        "g_GameHelper:InitFuniculars(g_Array['funicular'])",
        f"g_GameHelper:CreateWalkingNPC('{name}')",
        f"local p = g_GameHelper:GetWalkingNPC('{name}') p:SetSkin('{layout}') {calls} p:Run()",
        # The workshop's rope (for the lift) and drug plants (for the master) recipes.
        hooks({
            "rope_ready()": "g_Array['rope_craftable'] = true",
            "rope()": "g_Array['ropes_crafted'] = (g_Array['ropes_crafted'] or 0) + 1",
            "drug_plants_ready()": "g_Array['plants_craftable'] = true",
            "drug_plants()": "g_Array['plants_crafted'] = (g_Array['plants_crafted'] or 0) + 1",
        }),
    ])
    return level


def script(level):
    trap = next(i for i, o in enumerate(level.objects) if o["type"] == "obstacle_foottrap")
    return rounds_script(level, "the foot trap for the master, then round after round every pile.",
                         rounds=16, round_turns=150, timed=[(2, f"object:{trap}")])


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
