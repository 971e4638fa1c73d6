#!/usr/bin/env python3
"""Writes the sample level 2, the crates and the cacao tree (Resources/xml/levels/2/path.xml).

A street climbs from the house to the finish; short side roads leave it, each ending at one
crate (box types 0 to 4), the cacao tree or the hero's shrine, a scripted object whose clicks
send the hero's custom, custom-with-idle, super and hoover orders in turn. A collection item
lies on the street and a sticker on a side road of its own: neither blocks. Run it from the
repository root; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road  # noqa: E402

# The hero's orders in the order the shrine's clicks send them.
HERO_ORDERS = ("MorvaneCustomAction", "MorvaneCustomWithIdleAction", "MorvaneSuper", "MorvaneHoover")

BEFORE_INIT = (
    "g_Array['level'] = 2 "
    "g_Array['hero_orders'] = {" + ", ".join(f"'{name}'" for name in HERO_ORDERS) + "} "
    "g_Array['hero_order'] = 0 "
    # A refused order (the hero busy or away) is sent again by the next click.
    "g_Array['order_hero'] = function(shrine) "
    "local next = g_Array['hero_order'] + 1 "
    "local name = g_Array['hero_orders'][next] "
    "if name and g_ActionManager[name](g_ActionManager, shrine) then g_Array['hero_order'] = next end "
    "end"
)
# The level starts without stone, iron or gold: each goal is what its one crate gives, and a
# feat for each of the hero's four orders.
AFTER_INIT = ("g_Tasks:Add(E_TASK_STONE, 3) g_Tasks:Add(E_TASK_IRON, 3) g_Tasks:Add(E_TASK_GOLD, 2) "
              "g_Tasks:AddCustom('task_hero_feat', 4)")
# Each finished order is one feat; the shrine takes clicks again for the next one.
# The shrine has no look of its own: its init script gives it one, the 40-pixel badge grown to
# fill the 64-pixel square its clicks are caught in.
SHRINE_INIT = ("local look = CImageWidget() look:SetTexture('images/layout_sample/badge.png') "
               "look:SetScaleF(1.6, 1.6, 1) this:AddChild(look)")
SHRINE_AFTER_TAKE = "g_Inventory:AddItem('hero_feat', 1) this:SetCatchTouch(true)"


def build():
    road = Road()
    street = [
        road.point(110, 650, "g_GameHelper:SetHousePoint(this)"),
        road.point(220, 600, "g_GameHelper:SetMorvanePoint(this)"),
        road.point(330, 560),
        road.point(440, 520),
        road.point(550, 480),
        road.point(660, 440),
        road.point(770, 400),
        road.point(870, 350),
        road.point(950, 270, "g_GameHelper:SetFinishPoint(this)"),
    ]
    road.street(*street)

    def side(from_point, dx, dy):
        x, y, _ = road.points[street[from_point]]
        p = road.point(x + dx, y + dy)
        road.link(street[from_point], p)
        return p

    shrine = side(1, 0, -130)
    boxes = [side(2, 0, -120), side(3, 0, 120), side(4, 0, -120), side(5, 0, 120), side(6, 0, -120)]
    tree = side(7, 0, 130)
    sticker = side(4, 0, 110)

    road.on_point("resource_scripted", shrine, 0, -4, init=SHRINE_INIT, click="g_Array['order_hero'](this)",
                  after_take=SHRINE_AFTER_TAKE)
    for box_type, p in enumerate(boxes):
        road.on_point("resource_box", p, 2, -6, box_type=box_type)
    road.on_point("resource_food_tree", tree, 0, -10)
    road.on_point("lux_sticker", sticker, 0, -4, sticker_id="sticker_cacao")
    road.on_link("lux_collection", street[3], street[4], 0.5, collection_id="collection_crates")
    return road


def main():
    out = sys.stdout if len(sys.argv) < 2 else open(sys.argv[1], "w", encoding="utf-8")
    build().write(out, "tools/levels/make_level2.py", BEFORE_INIT, AFTER_INIT)


if __name__ == "__main__":
    main()
