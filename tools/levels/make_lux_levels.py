#!/usr/bin/env python3
"""Writes the fifteen lux levels (Resources/xml/levels_lux/<n>/{scene,path,sounds}.xml) and the replay
scripts that play each to its win (tests/data/replays/level_lux_<n>.script, with what the run must
show in level_lux_<n>.expect).

  make_lux_levels.py <resources folder> <replay scripts folder>
  make_lux_levels.py --balance     (the levels' block of xml/config/ballance_lux.xml, to stdout)

Every lux level is a street from the house to the finish with side roads to piles, an acid pool of
the lux edition on the street past its first side roads (a worker clears it for food; the goals
want more than the piles before it give, and the finish lies behind it), a collection item
on a side road, a sticker at a side road's end and a found thing of the edition (a cat, a princess
picture or a lost shoe) beside the street; the levels differ in their street, their piles and goals,
their skin, and the obstacles and buildings they add as the set goes on. Run it from the repository
root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road  # noqa: E402

GENERATOR = "tools/levels/make_lux_levels.py"
LEVELS = range(1, 16)
STICKERS = ("owl", "lantern", "key", "moon", "boat", "bell", "crown", "leaf")
COLLECTION = ("lamp", "map", "coin", "horn", "mask", "bottle", "compass", "ring", "feather", "shell", "candle")
# The edition's finds, each a scripted object of a lux-only resource id that the loader drops when
# the edition is not lux: (resource id, profile call).
FINDS = (("cat_trophy", "AddFoundCat"), ("princess_billboard", "AddFoundPrincessPicture"),
         ("princess_boot", "AddFoundShoe"))
# What one pile gives (the objects' configuration), for the goals.
GIVES = {"resource_wood": 5, "resource_food": 5, "resource_stone": 4, "resource_iron": 4, "resource_gold": 3}
TASKS = {"resource_wood": "E_TASK_WOOD", "resource_food": "E_TASK_FOOD", "resource_stone": "E_TASK_STONE",
         "resource_iron": "E_TASK_IRON", "resource_gold": "E_TASK_GOLD"}
BADGE = "images/layout_sample/badge.png"


def piles_of(n):
    """The level's piles, in the order they go along the street's side roads."""
    kinds = ["resource_wood", "resource_food", "resource_stone"]
    if n >= 4:
        kinds.append("resource_iron")
    if n >= 7:
        kinds.append("resource_gold")
    count = 5 + (n % 4)
    # Rotated by the level, so two levels rarely share their side roads' order.
    return [kinds[(i + n) % len(kinds)] for i in range(count)]


def street_of(n):
    """The street's points between the hero's and the finish: a wave whose height and count vary."""
    count = 5 + (n % 3)
    base = 440 + (n % 5) * 20
    wave = (30, -40, 50, -20, 40)[n % 5]
    xs = [220 + i * (640 // (count - 1)) for i in range(count)]
    return [(x, base + (wave if i % 2 else -wave // 2)) for i, x in enumerate(xs)]


def find_script(n, resource, call):
    # The find has no look of its own: its init gives it the badge, its lux-only id and no panel;
    # its one click records it and hides it.
    init = (f"this:SetResourceId('{resource}') this:SetShowInfoPanel(false) "
            "local s = g_GameHelper:ToScripted(this) if s ~= nil then s:SetObstacle(false) end "
            f"local look = CImageWidget() look:SetTexture('{BADGE}') this:AddChild(look)")
    click = (f"if not g_Array['found_{n}'] then g_Array['found_{n}'] = true "
             f"g_GameHelper:{call}('{resource}_lux_{n}') this:SetCatchTouch(false) this:HideResource(this) end")
    return init, click


def build(n):
    road = Road()
    street = street_of(n)
    house = road.point(100, street[0][1] + 60, "g_GameHelper:SetHousePoint(this)")
    hero = road.point(160, street[0][1] + 10, "g_GameHelper:SetMorvanePoint(this)")
    points = [road.point(x, y) for x, y in street]
    finish = road.point(960, street[-1][1] - 80, "g_GameHelper:SetFinishPoint(this)")
    road.street(house, hero, *points, finish)

    def side(p, dy):
        x, y, _ = road.points[p]
        q = road.point(x, y + dy)
        road.link(p, q)
        return q

    on_points, on_links = [], []
    # Side-road places, one above and one below each street point, taken in turn: first every
    # other point's upper or lower one, then the rest.
    slots = [(points[i], -110 if i % 2 == 0 else 110) for i in range(len(points))]
    slots += [(points[i], 110 if i % 2 == 0 else -110) for i in range(len(points))]
    # The find beside the street's start, the sticker at its end.
    find_slot, sticker_slot = slots.pop(len(points)), slots.pop(len(points) - 1)
    # Buildings first, from the third level: the home building, then a factory by the street.
    if n >= 3:
        on_points.append(("building_main", house, 0, -40, {}))
    if n >= 6:
        at, dy = slots.pop()
        on_points.append(("building_wood" if n % 2 == 0 else "building_food", side(at, dy), 0, -30,
                          {"level": 1, "product_x": 60, "product_y": 20}))
    # As many piles as there are side roads left.
    piles = piles_of(n)[:len(slots)]
    spurs = []
    for kind, (at, dy) in zip(piles, slots):
        spurs.append((at, side(at, dy), kind))
    for at, spur, kind in spurs:
        on_points.append((kind, spur, 0, -6, {}))
    sticker = side(*sticker_slot)
    on_points.append(("lux_sticker", sticker, 0, -4, {"sticker_id": "sticker_" + STICKERS[(n - 1) % len(STICKERS)]}))
    find = side(*find_slot)
    resource, call = FINDS[(n - 1) % len(FINDS)]
    init, click = find_script(n, resource, call)
    on_points.append(("resource_scripted", find, 0, -4, {"init": init, "click": click}))
    # On links, in rising percent: the collection item on a side road, then the obstacles.
    on_links.append(("lux_collection", spurs[1][0], spurs[1][1], 0.4,
                     {"collection_id": "collection_" + COLLECTION[(n - 1) % len(COLLECTION)]}))
    on_links.append(("obstacle_acid_lux", points[0], points[1], 0.5, {}))
    if n % 3 == 0:
        on_links.append(("obstacle_acid", spurs[2][0], spurs[2][1], 0.6, {}))
    if n >= 5 and n % 2 == 1:
        on_links.append(("obstacle_boulder", spurs[3][0], spurs[3][1], 0.6, {}))
    for type_, p, dx, dy, attributes in on_points:
        road.on_point(type_, p, dx, dy, **attributes)
    for type_, a, b, percent, attributes in sorted(on_links, key=lambda o: o[3]):
        road.on_link(type_, a, b, percent, **attributes)
    return road, piles


def start_of(n):
    """The level's start stock in resource order (food, wood, stone, iron, gold)."""
    return (20 + 2 * n, 10 + n, n // 3, n // 6, n // 10)


def balance(n):
    skin = "night" if n % 2 else "day"
    only_hero = "yes" if n % 5 == 0 else "no"
    start = ",".join(str(v) for v in start_of(n))
    return (f'  <level id="{n}" time="{240 + 10 * n}" bonus_type="{n % 4}" skin="{skin}" ambience="ambience_wind" '
            f'ambience_2="" only_hero_finish="{only_hero}" start_resources="{start}"/>')


ORDER = ("resource_food", "resource_wood", "resource_stone", "resource_iron", "resource_gold")


def goals(road, piles, n):
    """The goals count the stock: the start, less what the obstacles cost, and more than half of what
    the piles give, so the piles behind the acid are needed too."""
    total = {}
    for kind in piles:
        total[kind] = total.get(kind, 0) + GIVES[kind]
    costs = {"obstacle_acid_lux": ("resource_food", 2), "obstacle_acid": ("resource_food", 2),
             "obstacle_boulder": ("resource_wood", 4)}
    spent = {}
    for o in road.objects:
        if o["type"] in costs:
            kind, count = costs[o["type"]]
            spent[kind] = spent.get(kind, 0) + count
    # A factory's products cost food too.
    if any(o["type"].startswith("building_") and o["type"] != "building_main" for o in road.objects):
        spent["resource_food"] = spent.get("resource_food", 0) + 6
    share = 0.55 + 0.02 * n
    start = dict(zip(ORDER, start_of(n)))
    return [(TASKS[kind], start[kind] - spent.get(kind, 0) + int(total[kind] * share))
            for kind in ORDER if kind in total]


def settings(n, road, piles):
    before = f"g_Array['level'] = {n} g_Array['lux'] = true"
    after = " ".join(f"g_Tasks:Add({task}, {count})" for task, count in goals(road, piles, n))
    return before, after


SCENE = """<?xml version="1.0" encoding="utf-8"?>
<!-- Lux level {n}, written by {generator}. The field layer (tag 300) takes the road's objects and persons. -->
<screen name="lux_level_{n}" width="1024" height="768">
  <object type="image" name="background" texture="images/levels/backdrop_{skin}.jpg" width="1024" height="768"
          anchor="HS_UL" hot_spot="HS_UL" layer="-100"/>
  <object type="image" name="house" texture="{badge}" width="96" height="96"
          anchor="HS_UL" hot_spot="HS_MD" x="100" y="{house_y}" layer="-50"/>
  <object type="decor_tree" name="tree_a" tree_type="{tree}" anchor="HS_UL" x="{tree_x}" y="200" layer="-60"/>
  <object type="decor_bush" name="bush_a" tree_type="{bush}" anchor="HS_UL" x="{bush_x}" y="690" layer="-55"/>
  <!-- Hot spot in the middle: the road's centred objects then stand at their points measured from the upper left. -->
  <object type="container" name="field" tag="300" touch="1" width="1024" height="768" anchor="HS_UL" hot_spot="HS_MID"/>
</screen>
"""

SOUNDS = """<?xml version="1.0" encoding="utf-8"?>
<!-- The level's own sounds; this level uses only the game's common sounds and its ambience. -->
<sounds/>
"""

# The replay: the cover, the start overlay, then round after round the finds' notice when it is
# up, the factory's waiting product and every object that is not a building (turns of 20 ms).
ROUNDS, ROUND_TURNS = 30, 160


EXPECT = """# Written by tools/levels/make_lux_levels.py: every goal reached, the edition's find found, and
# the collection item and the sticker kept in the profile.
goals_left=0
finds=1
lux_finds=2
"""


def script(n, road):
    clickable = [i for i, o in enumerate(road.objects) if not o["type"].startswith("building_")]
    producers = [i for i, o in enumerate(road.objects) if o["type"] in ("building_wood", "building_food")]
    lines = [f"# Lux level {n} played to its win: the cover, the start overlay, then round after round the",
             "# finds' notice when it is up, the factory's product and every object but the buildings.",
             f"# Written by {GENERATOR}.",
             "24 move preloader", "26 down preloader", "28 up preloader",
             "48 move overlay", "50 down overlay", "52 up overlay"]
    turn = 128
    for _ in range(ROUNDS):
        start = turn
        targets = ["dialog"] + [f"product:{i}" for i in producers] + [f"object:{i}" for i in clickable]
        for target in targets:
            lines += [f"{turn} move {target}", f"{turn + 1} down {target}", f"{turn + 2} up {target}"]
            turn += 4
        assert turn <= start + ROUND_TURNS, "a round is longer than the time between rounds"
        turn = start + ROUND_TURNS
    return "\n".join(lines) + "\n"


def main():
    if sys.argv[1:] == ["--balance"]:
        print("\n".join(balance(n) for n in LEVELS))
        return
    if len(sys.argv) != 3:
        sys.exit("usage: make_lux_levels.py <resources folder> <replay scripts folder>")
    resources, replays = sys.argv[1], sys.argv[2]
    for n in LEVELS:
        road, piles = build(n)
        folder = os.path.join(resources, "xml", "levels_lux", str(n))
        os.makedirs(folder, exist_ok=True)
        before, after = settings(n, road, piles)
        with open(os.path.join(folder, "path.xml"), "w", encoding="utf-8") as out:
            road.write(out, GENERATOR, before, after)
        with open(os.path.join(folder, "scene.xml"), "w", encoding="utf-8") as out:
            out.write(SCENE.format(n=n, generator=GENERATOR, badge=BADGE, skin="night" if n % 2 else "day",
                                   house_y=road.points[0][1] + 10, tree=n % 2, bush=(n + 1) % 2, tree_x=300 + (n * 37) % 400,
                                   bush_x=200 + (n * 53) % 600))
        with open(os.path.join(folder, "sounds.xml"), "w", encoding="utf-8") as out:
            out.write(SOUNDS)
        with open(os.path.join(replays, f"level_lux_{n}.script"), "w", encoding="utf-8") as out:
            out.write(script(n, road))
        with open(os.path.join(replays, f"level_lux_{n}.expect"), "w", encoding="utf-8") as out:
            out.write(EXPECT)


if __name__ == "__main__":
    main()
