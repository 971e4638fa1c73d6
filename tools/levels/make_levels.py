#!/usr/bin/env python3
"""Derives the standard levels 16 to 45 from six designs, with their replay scripts and balance.

  python3 tools/levels/make_levels.py              every level 16-45: Resources/xml/levels/N/{scene,path,sounds}.xml,
                                                   tests/data/replays/level_N.script and the block of the
                                                   levels 16-45 in Resources/xml/config/ballance.xml
  python3 tools/levels/make_levels.py 17 30-33     only these levels (the balance block is always rewritten)

Then record each replay and check it (from the repository root, after a build):
  XDG_DATA_HOME=$(mktemp -d) build/bin/replay_harness record $PWD/tests/data/replays/level_N.rec \\
      $PWD/tests/data/replays/level_N.script --level N --until-won
  ctest --test-dir build -R replay_level_N
(--until-won ends the recording at the win window: the scripts click on past the goals, and a click
after them would send the hero away from the finish.) A level that no longer wins gets its goals in
GOAL_OVERRIDES or another design; TIMES holds the three-star limits.

The designs, five levels each, harder with the number (more goals, more objects, less start stock):
  meadow  16-20  a winding street with side roads, piles on points and on links, an ignored link
  broken  21-25  side roads barred by obstacles (bridges, boulders, trees, swamps ...), a ladder and a jump
  works   26-30  factories, the home building, a factory still to build, the market and the cellars
  cliff   31-35  a lower town and a terrace joined by funicular lines, piles and factories on both
  ifrit   36-40  obstacles and piles around the ifrit, which bursts when the gold goal is reached
  grand   41-45  all of them: factories, market, cellar, funicular, obstacles and the ifrit
Variants mirror the road (house on the right), shift and stretch the streets and rotate the object mixes.
Objects on points come first in every road file, then those on links by non-decreasing percent, so the
scene editor's save keeps every index. Buildings stand first: a taken pile leaves the objects list and
the replay's later indexes then fall on other piles, never on a building. The outputs are committed;
the times in TIMES are the recorded walkthroughs' play time with a margin.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIRST, LAST = 16, 45
RESOURCES = ("food", "wood", "stone", "iron", "gold")
TASKS = {r: f"E_TASK_{r.upper()}" for r in RESOURCES}
# What a pile gives and what its order costs (Resources/xml/config/objects.xml).
GIVES = {"resource_food": {"food": 5}, "resource_wood": {"wood": 5}, "resource_stone": {"stone": 4},
         "resource_iron": {"iron": 4}, "resource_gold": {"gold": 3}, "obstacle_boulder": {"stone": 3},
         "obstacle_rock": {"stone": 4}, "obstacle_cobble": {"stone": 2}, "obstacle_dead_tree": {"wood": 3},
         "obstacle_snag": {"wood": 2}, "obstacle_breakdown": {"wood": 1, "stone": 2},
         "obstacle_boulder_gold": {"gold": 3}}
NEEDS = {"resource_stone": {"food": 2}, "resource_gold": {"wood": 3, "food": 2}, "obstacle_acid": {"food": 2},
         "obstacle_boulder_gold": {"food": 2}, "obstacle_garlic": {"food": 1}, "obstacle_mirror": {"wood": 1},
         "obstacle_pit": {"stone": 2}, "obstacle_sand": {"wood": 3}, "obstacle_swamp": {"wood": 4},
         "obstacle_bridge:0": {"wood": 4}, "obstacle_bridge:1": {"wood": 5, "stone": 1},
         "obstacle_bridge:2": {"wood": 4, "iron": 2}}
FAMILIES = ("meadow", "broken", "works", "cliff", "ifrit", "grand")
# Play time limits (the three-star limit, seconds), from the recorded walkthroughs with a margin.
TIMES = {
    16: 40,
    17: 40,
    18: 50,
    19: 50,
    20: 60,
    21: 40,
    22: 50,
    23: 60,
    24: 60,
    25: 60,
    26: 230,
    27: 120,
    28: 280,
    29: 210,
    30: 310,
    31: 80,
    32: 100,
    33: 230,
    34: 140,
    35: 190,
    36: 50,
    37: 60,
    38: 50,
    39: 50,
    40: 60,
    41: 170,
    42: 310,
    43: 180,
    44: 170,
    45: 180,
}
ONLY_HERO_FINISH = {30, 37, 45}
MANUAL_FINISH = 38
NIGHT = {21, 23, 25, 26, 27, 28, 29, 30, 32, 34, 37, 39, 41, 43, 45}
RIDE = "g_GameHelper:StartFunicular(this)"
WAGON_DX = 34


def family(n):
    return FAMILIES[(n - FIRST) // 5], (n - FIRST) % 5


class Level(Road):
    def __init__(self, n):
        super().__init__()
        self.n = n
        self.mirror = (n % 2) == 1
        self.before = [f"g_Array['level'] = {n}"]
        self.after = []
        self.finish = ""
        self.start = [0, 0, 0, 0, 0]
        self.goals = {}
        self.producers = []  # object indexes whose products the replay collects
        self.builds = []  # object indexes clicked in the first rounds (build orders)
        self.quiet = {0}  # never clicked: the home building, the funicular
        self.pending_links = []  # (type, a, b, percent, attributes), written after the objects on points

    def x(self, x):
        return 1024 - x if self.mirror else x

    def pt(self, x, y, init=None, **attributes):
        return self.point(int(self.x(x)), int(y), init, **attributes)

    def beside(self, p, dx, dy, init=None, **attributes):
        x, y, _ = self.points[p]
        q = self.point(int(x + (-dx if self.mirror else dx)), int(y + dy), init, **attributes)
        self.link(p, q)
        return q

    def put(self, type_, p, dy=-6, **attributes):
        name, _, variant = type_.partition(":")
        if variant:
            attributes["bridge_type"] = int(variant)
        return self.on_point(name, p, dy=dy, **attributes)

    def building(self, type_, p, **attributes):
        return self.on_point(type_, p, dy=-30, **attributes)

    def later_on_link(self, type_, a, b, percent, **attributes):
        self.pending_links.append((type_, a, b, percent, attributes))

    def spur(self, type_, p, dx, dy, percent):
        """A pile on the link to a dead end of its own: objects block their road, and the way to the
        finish must stay open once the goals are met."""
        self.later_on_link(type_, p, self.beside(p, dx, dy), percent)

    def ignored(self, a, b):
        """A link the editor has switched off: written, never loaded."""
        self.links[a].append((b, True))

    def close(self):
        for type_, a, b, percent, attributes in sorted(self.pending_links, key=lambda item: item[3]):
            self.on_link(type_, a, b, percent, **attributes)
        self.pending_links = []

    def net(self):
        """The stock once every pile and obstacle is taken: the start plus what they give less what they cost."""
        stock = dict(zip(RESOURCES, self.start))
        for o in self.objects:
            key = o["type"] + (f":{o['bridge_type']}" if o["type"] == "obstacle_bridge" else "")
            for r, c in GIVES.get(o["type"], {}).items():
                stock[r] += c
            for r, c in NEEDS.get(key, {}).items():
                stock[r] -= c
        return stock


def ends(level, house_x, hero_x, y):
    house = level.pt(house_x, y + 40, "g_GameHelper:SetHousePoint(this)")
    hero = level.pt(hero_x, y, "g_GameHelper:SetMorvanePoint(this)")
    level.link(house, hero)
    level.building("building_main", house, init="g_Array['home'] = this")
    return house, hero


def finish_at(level, p, dx, dy, ladder=False):
    """The way out from point p: straight on, or up a ladder and on with a jump."""
    x, y, _ = level.points[p]
    sx = -1 if level.mirror else 1
    if ladder:
        foot = level.point(x, y - 90, "g_GameHelper:SetLadderPoint(this, false)")
        top = level.point(x, y - 180, "g_GameHelper:SetLadderPoint(this, true)")
        jump = level.point(int(x + sx * 60), y - 240, "g_GameHelper:SetJumpPoint(this)")
        end = level.point(int(x + sx * 110), y - 280, "g_GameHelper:SetFinishPoint(this)")
        level.street(p, foot, top, jump, end)
        return end
    corner = level.point(int(x + sx * dx * 0.5), int(y + dy * 0.5))
    end = level.point(int(x + sx * dx), int(y + dy), "g_GameHelper:SetFinishPoint(this)")
    level.street(p, corner, end)
    return end


def winding(level, x0, x1, count, y, amplitude, phase):
    xs = [x0 + (x1 - x0) * i / (count - 1) for i in range(count)]
    return [level.pt(x, y + amplitude * math.sin(phase + i * 0.9)) for i, x in enumerate(xs)]


# ---- meadow: piles along a winding street ----
MEADOW_MIXES = (
    ("resource_wood", "resource_food", "resource_wood", "resource_food", "resource_stone", "resource_food"),
    ("resource_food", "resource_stone", "resource_wood", "resource_food", "resource_stone", "resource_wood"),
    ("resource_wood", "resource_stone", "resource_food", "resource_iron", "resource_food", "resource_stone"),
    ("resource_iron", "resource_food", "resource_wood", "resource_stone", "resource_iron", "resource_food"),
    ("resource_gold", "resource_food", "resource_iron", "resource_wood", "resource_stone", "resource_gold"),
)


def meadow(level, v):
    level.start = [10, 10 - v, 0, 0, 0]
    count = 7 + v // 2
    street_y = 470 + (v - 2) * 25
    _, hero = ends(level, 90, 180, street_y + 30)
    street = winding(level, 280, 860 + v * 10, count, street_y, 50 + v * 10, v * 0.7)
    level.street(hero, *street)
    mix = MEADOW_MIXES[v]
    stops = []
    for i, p in enumerate(street[1:]):
        up = (i + v) % 2 == 0
        q = level.beside(p, 0, -110 if up else 110)
        stops.append(q)
        level.put(mix[i % len(mix)], q)
        if i < 1 + v // 2:
            q2 = level.beside(q, 0, -100 if up else 100)
            level.put(mix[(i + 3) % len(mix)], q2)
    # Side roads ending one beside the other: a cut between them the editor switched off.
    level.ignored(stops[0], stops[2])
    for k in range(1 + v // 2):
        level.later_on_link(("resource_wood", "resource_food", "resource_stone")[k % 3], street[k + 1], stops[k],
                            0.3 + 0.1 * k)
    if v >= 3:
        level.later_on_link("resource_food", street[-1], stops[-1], 0.4)
    finish_at(level, street[-1], 100, -120)
    level.close()
    net = level.net()
    wanted = ("wood", "food") + (("stone",) if v >= 1 else ()) + (("iron",) if v >= 2 else ()) + (("gold",) if v >= 4 else ())
    level.goals = {r: int(net[r] * (0.7 + 0.04 * v)) for r in wanted}


# ---- broken: obstacles on the side roads ----
OBSTACLE_ROADS = (
    # each side road: obstacles, then the pile at its end
    ("obstacle_plant_bridge:0", "resource_iron"), ("obstacle_dead_tree", "resource_wood"),
    ("obstacle_boulder", "resource_stone"), ("obstacle_bridge:0", "resource_gold"),
    ("obstacle_grass", "obstacle_snag", "resource_food"), ("obstacle_rock", "resource_iron"),
    ("obstacle_garlic", "resource_food"), ("obstacle_struchok", "obstacle_cobble", "resource_stone"),
    ("obstacle_swamp", "resource_gold"), ("obstacle_prickle", "resource_wood"),
    ("obstacle_pit", "resource_iron"), ("obstacle_plant_bridge:2", "obstacle_breakdown", "resource_gold"),
    ("obstacle_sand", "resource_food"), ("obstacle_mirror", "resource_wood"),
    ("obstacle_bridge:1", "resource_gold"), ("obstacle_acid", "resource_iron"),
    ("obstacle_plant_bridge:4", "obstacle_boulder_gold", "resource_stone"), ("obstacle_bridge:2", "resource_gold"),
)


def side_roads(level, street, roads, up_first=True, step=95):
    for i, (p, stops) in enumerate(zip(street, roads)):
        up = (i % 2 == 0) == up_first
        previous = p
        for stop in stops:
            previous = level.beside(previous, 0, -step if up else step)
            level.put(stop, previous)


def broken(level, v):
    level.start = [14, 16, 4, 0, 0]
    y = 420 + (v % 3 - 1) * 20
    _, hero = ends(level, 80, 170, y + 30)
    count = 6 + (v + 1) // 2
    street = [level.pt(270 + i * (600 / (count - 1)), y) for i in range(count)]
    level.street(hero, *street)
    # Two wood piles by the hero pay for the first bridges.
    near = level.beside(hero, 0, 100)
    level.put("resource_wood", near)
    level.put("resource_wood", level.beside(near, 0, 80))
    roads = [OBSTACLE_ROADS[(v * 3 + i) % len(OBSTACLE_ROADS)] for i in range(count - 1)]
    side_roads(level, street[:-1], roads, up_first=v % 2 == 0, step=80)
    level.spur("resource_food", near, -80, 40, 0.5)
    finish_at(level, street[-1], 110, -110, ladder=v % 2 == 0)
    level.close()
    net = level.net()
    # Most of what the roads hold: the goals are met only once the obstacles are all cleared.
    level.goals = {r: int(net[r] * (0.75 + 0.04 * v)) for r in ("iron", "gold", "stone", "wood") if net[r] >= 6}


# ---- works: factories ----
def factories(level, street, specs, below=95):
    """specs: (street index, offset sign, type, attributes); a factory without "level" is still to build."""
    for at, sign, type_, attributes in specs:
        side = level.beside(street[at], 0, sign * below)
        i = level.building(type_, side, **attributes)
        if type_ in ("building_master", "building_warrior", "building_funicular"):
            level.quiet.add(i)
        else:
            level.producers.append(i)
        if "level" not in attributes:
            level.builds.append(i)


BUILT = {"level": 1, "product_x": 60, "product_y": 20}
TO_BUILD = {"product_x": 60, "product_y": 20}


def works(level, v):
    level.start = [25, 30, 8, 0, 0]
    y = 470 + (v % 2) * 30
    _, hero = ends(level, 90, 180, y + 30)
    street = [level.pt(x, y) for x in (290, 410, 530, 650, 770, 880)]
    level.street(hero, *street)
    specs = [(0, 1, "building_food", BUILT), (1, 1, "building_wood", BUILT)]
    specs.append((2, 1, "building_stone", TO_BUILD if v % 2 == 0 else BUILT))
    if v >= 1:
        specs.append((3, 1, "building_market", {"product_x": 60, "product_y": 20, "init": "g_Array['market'] = this"}))
        level.after.append("local market = g_GameHelper:ToMarket(g_Array['market']) "
                           + " ".join(f"market:AddItemToQueue({i})" for i in (1, 0, 2, 0)))
    if v >= 2:
        specs.append((4, 1, "building_cellar", {"cellar_type": (1, 2, 0)[v % 3], "product_x": 56, "product_y": 16}))
    if v >= 3:
        specs.append((4, -1, "building_iron", TO_BUILD if v == 3 else BUILT))
    factories(level, street, specs)
    for i, type_ in enumerate(("resource_wood", "resource_food", "resource_stone", "resource_wood")[: 2 + v // 2]):
        level.put(type_, level.beside(street[i], 0, -95))
    level.spur("resource_wood", hero, 0, -100, 0.5)
    finish_at(level, street[-1], 100, -120)
    level.close()
    level.goals = {"food": 40 + 4 * v, "wood": 40 + 4 * v, "stone": 10 + 2 * v}
    if v >= 3:
        level.goals["iron"] = 4 + v


# ---- cliff: funicular lines up to a terrace ----
def station(name, end, wagon):
    return (f"local link = g_GameHelper:GetFunicularPoint('{name}') link.{end} = this "
            f"link.{end}Pos = Vector({wagon[0]}, {wagon[1]})")


def cliff_lines(level, lower, upper, lines, lower_y, upper_y):
    for name, at in lines:
        x, _, _ = level.points[lower[at]]
        foot_y, top_y = lower_y - 90, upper_y + 45
        wx = x - WAGON_DX if level.mirror else x + WAGON_DX
        foot = level.point(x, foot_y, initS=station(name, "p1", (wx, foot_y)), stepS=RIDE)
        top = level.point(x, top_y, initS=station(name, "p2", (wx, top_y)), stepS=RIDE)
        level.street(lower[at], foot, top, upper[at])
    links = " ".join(f"g_GameHelper:GetFunicularPoint('{name}').building = g_Array['funicular']" for name, _ in lines)
    level.after.append(f"{links} g_GameHelper:InitFuniculars(g_Array['funicular'])")


def cliff(level, v):
    level.start = [25, 25, 6, 0, 0]
    lower_y, upper_y = 560, 250 + (v % 2) * 20
    xs = [290 + i * 120 for i in range(5 + (v >= 2))]
    _, hero = ends(level, 90, 180, lower_y + 30)
    lower = [level.pt(x, lower_y) for x in xs]
    upper = [level.pt(x, upper_y) for x in xs]
    level.street(hero, *lower)
    level.street(*upper)
    specs = [(0, 1, "building_wood", BUILT), (1, 1, "building_food", BUILT),
             (2, -1, "building_funicular", {"level": 1, "init": "g_Array['funicular'] = this"})]
    if v >= 3:
        specs.append((3, 1, "building_stone", BUILT))
    factories(level, lower, specs, below=90)
    if v >= 1:
        factories(level, upper, [(1, -1, "building_iron", BUILT if v != 2 else TO_BUILD)], below=90)
    lines = [("lift_a", len(xs) - 1)] + ([("lift_b", 0)] if v >= 2 else [])
    cliff_lines(level, lower, upper, lines, lower_y, upper_y)
    level.put("resource_wood", level.beside(hero, 0, 90))
    level.put("resource_stone", level.beside(lower[4], 0, 90))
    piles = ("resource_iron", "resource_gold", "resource_iron", "resource_stone", "resource_gold", "resource_iron")
    places = ((0, -1), (2, -1), (3, 1), (4, -1), (len(upper) - 1, -1), (1, 1))
    for type_, (at, sign) in zip(piles[: 3 + v // 2], places):
        level.put(type_, level.beside(upper[at], 0, sign * 85))
    level.spur("resource_food", hero, 0, -100, 0.5)
    level.spur("resource_iron", upper[2], 0, 85, 0.5 + 0.05 * v)
    finish_at(level, upper[-1], 90, -70)
    level.close()
    level.goals = {"wood": 30 + 3 * v, "food": 30 + 3 * v, "iron": 8 + 2 * v}
    if v >= 2:
        level.goals["gold"] = 3 + v


# ---- ifrit: obstacles and piles around the ifrit ----
def ifrit_burst(level, gold):
    level.after.append(
        f"g_Array['gold_collected'] = function(total) if total >= {gold} and not g_Array['ifrit_crashed'] "
        "then g_Array['ifrit_crashed'] = true g_GameHelper:ToIfrit(g_Array['ifrit']):Crash() end end")


def ifrit(level, v):
    level.start = [16, 18, 6, 0, 0]
    y = 430 + (v % 3 - 1) * 15
    _, hero = ends(level, 80, 170, y + 30)
    count = 7 + v // 2
    street = [level.pt(270 + i * (570 / (count - 1)), y + (20 if i % 2 else -20) * (v % 2)) for i in range(count)]
    level.street(hero, *street)
    near = level.beside(hero, 0, 100)
    level.put("resource_wood", near)
    level.put("resource_food", level.beside(near, 90, 0))
    roads = [OBSTACLE_ROADS[(v * 5 + 2 + i) % len(OBSTACLE_ROADS)] for i in range(count - 2)]
    side_roads(level, street[1:-1], roads, up_first=v % 2 == 1, step=78)
    # The ifrit sits at the end of a road of its own beside the first crossing.
    lair = level.beside(street[0], 0, 120 if v % 2 else -120)
    level.quiet.add(level.on_point("ifrit", lair, dy=-20, init="g_Array['ifrit'] = this"))
    level.spur("resource_gold", near, 0, 80, 0.5)
    finish_at(level, street[-1], 100, -110, ladder=v % 2 == 1)
    level.close()
    net = level.net()
    level.goals = {"gold": max(3, int(net["gold"] * (0.75 + 0.04 * v)))}
    for r in ("iron", "stone", "wood", "food"):
        if net[r] >= 6:
            level.goals[r] = int(net[r] * (0.7 + 0.04 * v))
    ifrit_burst(level, level.goals["gold"])
    if level.n == MANUAL_FINISH:
        # The hero's arrival runs the finish script, which ends the level itself.
        level.after.append("g_GameHelper:SetManualFinish()")
        level.finish = "g_GameHelper:Finish()"


# ---- grand: everything together ----
def grand(level, v):
    level.start = [30, 30, 8, 0, 0]
    lower_y, upper_y = 560, 280
    xs = [290 + i * 115 for i in range(6)]
    _, hero = ends(level, 90, 180, lower_y + 30)
    lower = [level.pt(x, lower_y) for x in xs]
    upper = [level.pt(x, upper_y) for x in xs]
    level.street(hero, *lower)
    level.street(*upper)
    specs = [(0, 1, "building_wood", BUILT), (1, 1, "building_food", BUILT),
             (2, 1, "building_stone", BUILT if v >= 2 else TO_BUILD),
             (2, -1, "building_funicular", {"level": 1, "init": "g_Array['funicular'] = this"})]
    if v % 2 == 1:
        specs.append((3, 1, "building_market", {"product_x": 60, "product_y": 20, "init": "g_Array['market'] = this"}))
        level.after.append("local market = g_GameHelper:ToMarket(g_Array['market']) "
                           + " ".join(f"market:AddItemToQueue({i})" for i in (0, 2, 1, 0)))
    if v >= 2:
        specs.append((4, 1, "building_cellar", {"cellar_type": 3 if v % 2 else 2, "product_x": 56, "product_y": 16}))
    factories(level, lower, specs, below=90)
    factories(level, upper, [(4, -1, "building_gold" if v >= 3 else "building_iron", BUILT)], below=85)
    cliff_lines(level, lower, upper, [("lift_a", 5)] + ([("lift_b", 0)] if v >= 1 else []), lower_y, upper_y)
    level.put("resource_wood", level.beside(hero, 0, 90))
    roads = [OBSTACLE_ROADS[(v * 4 + i) % len(OBSTACLE_ROADS)] for i in range(3 + v // 2)]
    # Up from the terrace there is room for an obstacle and its pile.
    for p, stops in zip((upper[1], upper[2], upper[3], upper[5]), roads):
        previous = p
        for stop in (stops[0], stops[-1]):
            previous = level.beside(previous, 0, -75)
            level.put(stop, previous)
    lair = level.beside(lower[5], 0, 95)
    level.quiet.add(level.on_point("ifrit", lair, dy=-20, init="g_Array['ifrit'] = this"))
    level.spur("resource_iron", upper[4], 0, 85, 0.5)
    level.spur("resource_food", hero, 0, -100, 0.5)
    finish_at(level, upper[-1], 80, -70)
    level.close()
    level.goals = {"wood": 40 + 3 * v, "food": 40 + 3 * v, "stone": 10 + 2 * v, "iron": 6 + v, "gold": 3 + v}
    ifrit_burst(level, level.goals["gold"])


DESIGNS = {"meadow": meadow, "broken": broken, "works": works, "cliff": cliff, "ifrit": ifrit, "grand": grand}
# Goals set by hand after a recording, where the design's own rule asks too much or too little.
GOAL_OVERRIDES = {
    27: {"food": 30}, 29: {"food": 28}, 30: {"food": 30}, 33: {"gold": 3}, 34: {"food": 28, "gold": 3},
    35: {"food": 26, "gold": 5}, 41: {"gold": 0}, 42: {"gold": 0}, 43: {"food": 36},
    44: {"wood": 23, "food": 29, "gold": 4}, 45: {"wood": 19, "food": 33, "iron": 5},
}


def build(n):
    level = Level(n)
    name, v = family(n)
    DESIGNS[name](level, v)
    level.goals.update(GOAL_OVERRIDES.get(n, {}))
    level.goals = {r: c for r, c in level.goals.items() if c > 0}
    assert level.goals, n
    return level


def after_init(level):
    goals = " ".join(f"g_Tasks:Add({TASKS[r]}, {c})" for r, c in level.goals.items())
    # Goals first: a script error ends the chunk where it happens.
    return " ".join([goals] + level.after)


def scene(n, name):
    return (f'<?xml version="1.0" encoding="utf-8"?>\n'
            f"<!-- Level {n} ({name}), written by tools/levels/make_levels.py. The field layer (tag 300) takes the\n"
            "     road's objects and persons. -->\n"
            f'<screen name="level_{n}" width="1024" height="768">\n'
            f'  <object type="image" name="background" texture="images/levels/backdrop_{"night" if n in NIGHT else "day"}.jpg" width="1024" height="768"\n'
            '          anchor="HS_UL" hot_spot="HS_UL" layer="-100"/>\n'
            '  <object type="container" name="field" tag="300" touch="1" width="1024" height="768" anchor="HS_UL" '
            'hot_spot="HS_MID"/>\n'
            "</screen>\n")


SOUNDS = ('<?xml version="1.0" encoding="utf-8"?>\n<!-- The level\'s own sounds: none, it uses the game\'s common '
          "sounds and its ambience. -->\n<sounds/>\n")

# The replay: the cover and the start overlay, then round after round every waiting product, the
# builds (first rounds only) and every object index (turns of 20 ms). Clicks on indexes past the
# end of the shrinking list find nothing and are not made.
ROUNDS = 120
BUILD_ROUNDS = 6


def script(level):
    count = len(level.objects)
    name, _ = family(level.n)
    lines = [f"# Level {level.n} ({name}) played to its win: the cover and the start overlay, then round after round",
             "# every waiting product, the builds of the first rounds and every object in turn.",
             "# Written by tools/levels/make_levels.py.",
             "24 move preloader", "26 down preloader", "28 up preloader",
             "48 move overlay", "50 down overlay", "52 up overlay"]
    steady = [i for i in range(count) if i not in level.producers and i not in level.quiet]
    turn = 128
    for r in range(ROUNDS):
        start = turn
        targets = [f"product:{i}" for i in level.producers]
        targets += [f"object:{i}" for i in (level.builds if r < BUILD_ROUNDS else [])]
        targets += [f"object:{i}" for i in steady]
        for target in targets:
            lines += [f"{turn} move {target}", f"{turn + 1} down {target}", f"{turn + 2} up {target}"]
            turn += 4
        turn = max(turn, start + 120) + 8
    return "\n".join(lines) + "\n"


def balance(n, level):
    time = TIMES.get(n, 600)
    start = ",".join(str(c) for c in level.start)
    return (f'  <level id="{n}" time="{time}" bonus_type="{n % 4}" skin="{"night" if n in NIGHT else "day"}" '
            f'ambience="ambience_wind" ambience_2="" only_hero_finish="{"yes" if n in ONLY_HERO_FINISH else "no"}" '
            f'start_resources="{start}"/>')


BEGIN, END = "  <!-- ---- levels 16-45 (tools/levels/make_levels.py) ---- -->", "  <!-- ---- end levels 16-45 ---- -->"


def write_balance(records):
    path = os.path.join(ROOT, "Resources/xml/config/ballance.xml")
    text = open(path, encoding="utf-8").read()
    block = "\n".join([BEGIN] + records + [END])
    if BEGIN in text:
        text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: block, text, flags=re.S)
    else:
        text = text.replace("</levels>", block + "\n</levels>", 1)
    open(path, "w", encoding="utf-8").write(text)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    wanted = set()
    for arg in sys.argv[1:]:
        first, _, last = arg.partition("-")
        wanted.update(range(int(first), int(last or first) + 1))
    wanted = wanted or set(range(FIRST, LAST + 1))
    records = []
    for n in range(FIRST, LAST + 1):
        level = build(n)
        records.append(balance(n, level))
        if n not in wanted:
            continue
        folder = os.path.join(ROOT, "Resources/xml/levels", str(n))
        with open(os.path.join(folder if os.path.isdir(folder) else (os.makedirs(folder) or folder), "path.xml"),
                  "w", encoding="utf-8") as out:
            level.write(out, "tools/levels/make_levels.py", " ".join(level.before), after_init(level), level.finish)
        write(os.path.join(folder, "scene.xml"), scene(n, family(n)[0]))
        write(os.path.join(folder, "sounds.xml"), SOUNDS)
        write(os.path.join(ROOT, "tests/data/replays", f"level_{n}.script"), script(level))
    write_balance(records)


if __name__ == "__main__":
    main()
