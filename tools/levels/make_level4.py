#!/usr/bin/env python3
"""Writes the sample level 4, the buildings level (Resources/xml/levels/4/path.xml), or with
--script the replay harness script that plays it to its win (tests/data/replays/level_4.script).

The town lies at the foot of a cliff. Along the lower street stand the home building (it starts one
storey below its top, the configuration's stable-workers key for this level), the food, wood and
stone factories, the market, a cellar of wood, the companion's and the master's houses (both still
to be built) and the funicular. Two cable lines of the funicular, loaded mended, are the only ways
up the cliff: the level script makes its two links and its wagons, and the step scripts of the four
stations send everyone across. On the terrace above stand the iron and gold factories, a cellar of
iron and one of gold, and the finish, so the workers ride up to fetch and the hero rides up to
leave. Three piles of wood and one of stone beside the lower street pay for the first builds; the
goals ask more of every resource than the start gives. The market's first trades are set by the
level script. Run it from the repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road, generate  # noqa: E402

LOWER_Y, UPPER_Y = 560, 240
STREET_X = (290, 410, 530, 650, 770)
BELOW, ABOVE = 90, -90

# The lower street's side points: (street index, offset, building type, extra attributes).
LOWER_BUILDINGS = [
    (0, BELOW, "building_food", {"product_x": 60, "product_y": 20}),
    (1, BELOW, "building_wood", {"product_x": 60, "product_y": 20}),
    (2, BELOW, "building_stone", {"product_x": 60, "product_y": 20}),
    (3, BELOW, "building_market", {"product_x": 60, "product_y": 20, "init": "g_Array['market'] = this"}),
    (4, BELOW, "building_cellar", {"cellar_type": 1, "product_x": 56, "product_y": 16}),
    (1, ABOVE, "building_warrior", {}),
    (2, ABOVE, "building_funicular", {"level": 1, "init": "g_Array['funicular'] = this"}),
    (3, ABOVE, "building_master", {}),
]
UPPER_BUILDINGS = [
    (1, ABOVE, "building_iron", {"product_x": 60, "product_y": 20}),
    (2, ABOVE, "building_cellar", {"cellar_type": 4, "product_x": 56, "product_y": 16}),
    (3, ABOVE, "building_gold", {"product_x": 60, "product_y": 20}),
    (2, -ABOVE, "building_cellar", {"cellar_type": 3, "product_x": 56, "product_y": 16}),
]
# The cable lines: (name, street index below and above); the wagon runs beside the road.
LINES = (("lift_east", 4), ("lift_west", 0))
WAGON_DX = 34
RIDE = "g_GameHelper:StartFunicular(this)"

# The workshop's hooks: the crafting panel calls "wood_ready" while food can be turned into wood
# (told once a level) and "wood" when it is.
CRAFT_HOOKS = ("g_Array['wood_ready'] = function() if not g_Array['wood_ready_told'] then "
               "g_Array['wood_ready_told'] = true print('Workshop: food can be turned into wood') end end "
               "g_Array['wood'] = function() print('Workshop: food was turned into wood') end")
BEFORE_INIT = "g_Array['level'] = 4 " + CRAFT_HOOKS
# The market's trades: stone for food and wood, food for gold, then whatever it picks.
MARKET_QUEUE = (2, 0, 2, 0, 1, 0, 2, 0)
GOALS = (("E_TASK_FOOD", 50), ("E_TASK_WOOD", 52), ("E_TASK_STONE", 19), ("E_TASK_IRON", 8), ("E_TASK_GOLD", 6))


class Level(Road):
    def building(self, type_, p, dy=-30, **attributes):
        return self.on_point(type_, p, dy=dy, **attributes)

    def write(self, out, after_init):
        super().write(out, "tools/levels/make_level4.py", BEFORE_INIT, after_init, "")


def station(name, end, wagon):
    """A station point's script: it is one end of the named link, the wagon waits beside it."""
    return (f"local link = g_GameHelper:GetFunicularPoint('{name}') link.{end} = this "
            f"link.{end}Pos = Vector({wagon[0]}, {wagon[1]})")


def build():
    level = Level()
    house = level.point(100, 590, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)
    upper = [level.point(x, UPPER_Y) for x in STREET_X]
    level.street(*upper)
    corner = level.point(870, UPPER_Y - 30)
    finish = level.point(960, UPPER_Y - 80, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(upper[-1], corner, finish)

    # Each line: a station above the lower street and one below the upper street, linked.
    for name, at in LINES:
        x = STREET_X[at]
        foot_y, top_y = LOWER_Y + ABOVE, UPPER_Y - ABOVE // 2
        foot = level.point(x, foot_y, initS=station(name, "p1", (x + WAGON_DX, foot_y)), stepS=RIDE)
        top = level.point(x, top_y, initS=station(name, "p2", (x + WAGON_DX, top_y)), stepS=RIDE)
        level.street(lower[at], foot, top, upper[at])

    level.building("building_main", house, -40, init="g_Array['home'] = this")
    for street, buildings in ((lower, LOWER_BUILDINGS), (upper, UPPER_BUILDINGS)):
        for at, offset, type_, attributes in buildings:
            x, y, _ = level.points[street[at]]
            side = level.point(x, y + offset)
            level.link(street[at], side)
            level.building(type_, side, **attributes)
    # Piles beside the hero's point and at the street's east end, for the first builds.
    up = level.point(190, LOWER_Y - 90)
    top = level.point(190, LOWER_Y - 170)
    down = level.point(190, LOWER_Y + 90)
    east = level.point(880, LOWER_Y)
    level.street(down, hero, up, top)
    level.link(lower[-1], east)
    for type_, p in (("resource_wood", up), ("resource_wood", top), ("resource_wood", down), ("resource_stone", east)):
        level.building(type_, p, -6)
    return level


def after_init():
    links = " ".join(f"g_GameHelper:GetFunicularPoint('{name}').building = g_Array['funicular']" for name, _ in LINES)
    queue = " ".join(f"market:AddItemToQueue({i})" for i in MARKET_QUEUE)
    goals = " ".join(f"g_Tasks:Add({task}, {count})" for task, count in GOALS)
    # Goals first: a script error ends the chunk where it happens. The workshop's tutorial last.
    return (f"{goals} local market = g_GameHelper:ToMarket(g_Array['market']) {queue} "
            f"{links} g_GameHelper:InitFuniculars(g_Array['funicular']) {TUTORIAL}")


# The first crafting level's tutorial: step 9 (skippable) opens with the level and chains to 11;
# the configuration points 11 at the toolmaker's button and 12 at its wood recipe, then 13 ends it.
TUTORIAL = "g_GameHelper:ShowTutorialWithNext(9, nil, 11)"
# The replay's clicks through it before the first round: 9's hint, the toolmaker, the recipe
# once the panel is in, 13's hint (each step fades in over 0.3 s after the last one's 0.3 s out).
# The cover holds the level about 28 turns before the overlay is reached.
TUTORIAL_TURNS = (68, 98, 138, 178)
FIRST_ROUND_TURN = 228

# The order of the build clicks in a round: wood first, the third worker early.
BUILD_ORDER = ("building_wood", "building_main", "building_food", "building_master", "building_warrior",
               "building_market", "building_stone", "building_iron", "building_gold")
PRODUCERS = ("building_food", "building_wood", "building_stone", "building_iron", "building_gold",
             "building_market", "building_cellar")


def script(level, missing=()):
    """Every waiting product, then every building (a build order while it can be paid), round
    after round; after the building rounds only the products, so the stock grows to the goals."""
    present = [o["type"] for o in level.objects if o["type"] not in missing]
    piles = [i for i, t in enumerate(present) if t.startswith("resource_")]
    buildings = [i for type_ in BUILD_ORDER for i, t in enumerate(present) if t == type_]
    producers = [i for i, t in enumerate(present) if t in PRODUCERS]
    lines = ["# Level 4 played to its win: the start overlay, then round after round every waiting product",
             f"# and, in the first {BUILD_ROUNDS} rounds, the piles and (after {PILE_ROUNDS} rounds) every building",
             "# (a build order for a free worker while it can be paid). Written by",
             "# tools/levels/make_level4.py --script.",
             "# The level's cover goes first, once its prompt pulses; the tutorial's steps are",
             "# clicked through after the overlay.",
             "24 move preloader", "26 down preloader", "28 up preloader",
             "48 move overlay", "50 down overlay", "52 up overlay"]
    for at in TUTORIAL_TURNS:
        lines += [f"{at} move tutorial", f"{at + 1} down tutorial", f"{at + 2} up tutorial"]
    turn = FIRST_ROUND_TURN
    for r in range(ROUNDS):
        start = turn
        targets = [f"product:{i}" for i in producers]
        if r < BUILD_ROUNDS:
            targets += [f"object:{i}" for i in piles + (buildings if r >= PILE_ROUNDS else [])]
        for target in targets:
            lines += [f"{turn} move {target}", f"{turn + 1} down {target}", f"{turn + 2} up {target}"]
            turn += 4
        turn = start + ROUND_TURNS
    return "\n".join(lines) + "\n"


ROUNDS, PILE_ROUNDS, BUILD_ROUNDS, ROUND_TURNS = 100, 4, 45, 150


def main():
    level = build()
    generate(sys.argv[1:], lambda out: level.write(out, after_init()),
             lambda extra: script(level, extra[0].split(",") if extra else ()))


if __name__ == "__main__":
    main()
