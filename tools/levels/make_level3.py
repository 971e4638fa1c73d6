#!/usr/bin/env python3
"""Writes the sample level 3, the broken road (Resources/xml/levels/3/path.xml).

A plain street runs from the house to the east; side roads leave it upwards (three stops) and
downwards (two stops), and every obstacle a worker or the hero clears stands on them, some
guarding a pile at the road's end. The search place waits hidden until the worker who fetched
the iron beyond the boulder and the cobble has brought it home (the pile's "store" script shows
it). The last side road climbs a ladder and ends with a jump to the finish, so the hero's walk
to the finish goes up the ladder and on as a bat. Two wood piles below the house pay for the
bridges and the swamp. Run it from the repository root; the output
is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road  # noqa: E402

TRUNK_Y = 470
TRUNK_X = [80 + 110 * i for i in range(8)]  # the house, the hero's point, then six crossings
# Above the street the first stop keeps clear of the pause button's hit area (canvas 320-440 x 316-356).
UP = (-90, -200, -310)
DOWN = (110, 220)

# Side roads by street point: up to three stops above and two below; a tuple gives attributes.
UPWARDS = {
    1: ["obstacle_plant_bridge:0", "obstacle_plant_bridge:1", "resource_iron"],
    2: ["obstacle_plant_bridge:2", "obstacle_plant_bridge:3", "resource_gold"],
    3: ["obstacle_boulder", "obstacle_cobble", "resource_iron*"],
    4: ["obstacle_bridge:0", "obstacle_bridge:1", "obstacle_bridge:2"],
    5: ["obstacle_rock", "obstacle_breakdown", "resource_gold"],
    6: ["obstacle_boulder_gold", "obstacle_mirror", "resource_iron"],
}
DOWNWARDS = {
    0: ["resource_wood", "resource_wood"],
    1: ["obstacle_struchok", "obstacle_search_place"],
    2: ["obstacle_plant_bridge:4", "resource_iron"],
    3: ["obstacle_acid", "obstacle_acid_lux"],
    4: ["obstacle_dead_tree", "obstacle_snag"],
    5: ["obstacle_garlic", "obstacle_grass"],
    6: ["obstacle_pit", "obstacle_prickle"],
    7: ["obstacle_sand", "obstacle_swamp"],
}

BEFORE_INIT = "g_Array['level'] = 3"
# Iron 14 of the 16 the piles give: the third bridge takes 2. Gold: both piles, the golden
# boulder and the search place.
AFTER_INIT = "g_Tasks:Add(E_TASK_IRON, 14) g_Tasks:Add(E_TASK_GOLD, 11) g_Tasks:AddCustom('task_old_map', 1)"
SEARCH_INIT = "g_Array['search_place'] = this"
SHOW_SEARCH = "g_GameHelper:ToSearchPlace(g_Array['search_place']):Show(false)"
SEARCH_DONE = "g_Inventory:AddItem('old_map', 1)"


def build():
    road = Road()
    trunk = [road.point(TRUNK_X[0], TRUNK_Y, "g_GameHelper:SetHousePoint(this)"),
             road.point(TRUNK_X[1], TRUNK_Y, "g_GameHelper:SetMorvanePoint(this)")]
    trunk += [road.point(x, TRUNK_Y) for x in TRUNK_X[2:]]
    road.street(*trunk)

    def side_road(at, offsets, stops):
        previous = trunk[at]
        for offset, stop in zip(offsets, stops):
            p = road.point(TRUNK_X[at], TRUNK_Y + offset)
            road.link(previous, p)
            previous = p
            name, _, variant = stop.partition(":")
            attributes = {}
            if variant:
                attributes["bridge_type"] = int(variant)
            if name.endswith("*"):
                name = name[:-1]
                attributes["store"] = SHOW_SEARCH
            if name == "obstacle_search_place":
                attributes["init"] = SEARCH_INIT
                attributes["after_take"] = SEARCH_DONE
            road.on_point(name, p, 0, -6, **attributes)

    for at, stops in UPWARDS.items():
        side_road(at, UP, stops)
    for at, stops in DOWNWARDS.items():
        side_road(at, DOWN, stops)

    # The way to the finish: a ladder up from the last crossing, then the jump.
    x = TRUNK_X[7]
    foot = road.point(x, TRUNK_Y - 110, "g_GameHelper:SetLadderPoint(this, false)")
    top = road.point(x, TRUNK_Y - 220, "g_GameHelper:SetLadderPoint(this, true)")
    jump = road.point(x + 70, TRUNK_Y - 290, "g_GameHelper:SetJumpPoint(this)")
    finish = road.point(x + 130, TRUNK_Y - 340, "g_GameHelper:SetFinishPoint(this)")
    road.street(trunk[7], foot, top, jump, finish)

    keys = {o["type"] for o in road.objects if o["type"].startswith("obstacle_")}
    assert len(keys) == 20 and "obstacle_foottrap" not in keys, sorted(keys)
    return road


def main():
    out = sys.stdout if len(sys.argv) < 2 else open(sys.argv[1], "w", encoding="utf-8")
    build().write(out, "tools/levels/make_level3.py", BEFORE_INIT, AFTER_INIT)


if __name__ == "__main__":
    main()
