#!/usr/bin/env python3
"""Writes the sample level 5, the guarded level (Resources/xml/levels/5/path.xml), or with --script
the replay harness script that plays it to its win (tests/data/replays/level_5.script).

The town's lower street runs east from the house past the wood and food factories, the master's
house (built: the master stands at its door), a stone factory still to be built and a hostile
guard tower at the east end, whose guard walks out to damage the first factory until the
companion beats it there and takes the tower. A broken funicular stands on the only way up the
cliff; the master mends it, and its wagon then carries everyone to the terrace with the iron and
gold piles, the mummy's loop (the companion can fight the mummy), the walking NPC, the ifrit and
the finish. The companion is brought in by the level script. Two guards patrol: one on the side
road to the wood and stone piles north of the street, one on the terrace between its piles;
workers and the hero walking into their sight lose their orders (a patrol guard's post takes no
clicks, so they patrol to the end). A foot trap that the master repairs bars the way to the drug
plants south of the hero, which the master carries home. The ifrit bursts when the gold goal
is reached. The goals ask more than the start stock. Run it from the repository root; the outputs
are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road, generate  # noqa: E402

LOWER_Y, UPPER_Y = 560, 270
STREET_X = (290, 410, 530, 650, 770, 890)
TERRACE_X = (530, 650, 770, 890)
BELOW, ABOVE = 90, -90
FOOT_Y, TOP_Y = 470, 330
WAGON_DX = 34

BEFORE_INIT = "g_Array['level'] = 5"
GOALS = (("E_TASK_FOOD", 38), ("E_TASK_WOOD", 37), ("E_TASK_STONE", 14), ("E_TASK_IRON", 6), ("E_TASK_GOLD", 5))
GOLD_GOAL = dict(GOALS)["E_TASK_GOLD"]

# The patrols: (script name, [(point name, wait seconds, order)]); the orders sort the walk.
GUARDS = (
    ("north", [("north_far", 2.0, 1), ("north_near", 3.0, 0)]),
    ("terrace", [("terrace_1", 2.0, 0), ("terrace_0", 2.0, 1)]),
)
MUMMY = ("keeper", [("terrace_0", 0.0, 0), ("loop_1", 0.0, 1), ("loop_2", 0.0, 2)])
NPC = ("lamplighter", "xml/screens/game/walking_npc.xml", [("terrace_2", 1.5, 0), ("terrace_3", 1.5, 1)])
RIDE = "g_GameHelper:StartFunicular(this)"

# The lower street's side points: (street index, offset, building type, extra attributes).
LOWER_BUILDINGS = [
    (0, BELOW, "building_wood", {"level": 1, "product_x": 60, "product_y": 20}),
    (1, BELOW, "building_food", {"level": 1, "product_x": 60, "product_y": 20}),
    (2, ABOVE, "building_master", {"level": 1}),
    (3, BELOW, "building_stone", {"product_x": 60, "product_y": 20}),
    (5, BELOW, "building_guard_tower", {}),
]
# The terrace's piles: (terrace index, offset along the street, type).
TERRACE_PILES = ((0, 0, "resource_iron"), (0, -60, "resource_gold"), (1, 0, "resource_gold"), (1, 60, "resource_iron"))


class Level(Road):
    def __init__(self):
        super().__init__()
        self.named = {}

    def named_point(self, name, x, y, **attributes):
        p = self.point(x, y, initS=f"g_Array['{name}'] = this", **attributes)
        self.named[name] = p
        return p

    def write(self, out):
        super().write(out, "tools/levels/make_level5.py", BEFORE_INIT, after_init(), "")


def build():
    level = Level()
    house = level.point(100, 600, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y) for x in STREET_X]
    level.street(house, hero, *lower)

    def beside(p, dx, dy):
        x, y, _ = level.points[p]
        q = level.point(x + dx, y + dy)
        level.link(p, q)
        return q

    # The lower street's buildings, in the order the tower looks for a target: the wood factory first.
    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    for at, offset, type_, attributes in LOWER_BUILDINGS:
        level.on_point(type_, beside(lower[at], 0, offset), dy=-30, **attributes)
    # The companion's clearing, where the script brings it in.
    clearing = level.named_point("frenky_point", STREET_X[3], LOWER_Y + ABOVE)
    level.link(lower[3], clearing)

    # The funicular on its lower station: broken, it bars the only way up.
    x = STREET_X[4]
    foot = level.point(x, FOOT_Y, initS=station("p1", (x + WAGON_DX, FOOT_Y)), stepS=RIDE)
    top = level.point(x, TOP_Y, initS=station("p2", (x + WAGON_DX, TOP_Y)), stepS=RIDE)
    level.on_point("building_funicular", foot, dy=-6, level=0, init="g_Array['funicular'] = this")

    # The terrace: its street, the piles above it and the finish beyond its east end.
    terrace = [level.named_point(f"terrace_{i}", tx, UPPER_Y) for i, tx in enumerate(TERRACE_X)]
    level.street(*terrace)
    level.street(lower[4], foot, top, terrace[2])
    for at, dx, type_ in TERRACE_PILES:
        level.on_point(type_, beside(terrace[at], dx, -80), dy=-6)
    corner = level.point(960, UPPER_Y - 40)
    finish = level.point(990, UPPER_Y - 110, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(terrace[3], corner, finish)

    # The mummy's loop west of the terrace, and the ifrit beyond it.
    loop = [level.named_point("loop_1", 440, UPPER_Y - 60), level.named_point("loop_2", 460, UPPER_Y + 20)]
    level.street(terrace[0], *loop, terrace[0])
    level.on_point("ifrit", beside(loop[0], -90, -40), dy=-20, init="g_Array['ifrit'] = this")

    # The north side road: two stops, wood and stone at its end; the first guard patrols it.
    near = level.named_point("north_near", STREET_X[0], LOWER_Y - 120)
    far = level.named_point("north_far", STREET_X[0], LOWER_Y - 220)
    level.street(lower[0], near, far)
    level.on_point("resource_wood", far, dy=-6)
    level.on_point("resource_stone", beside(far, -100, 0), dy=-6)

    # South of the hero: a foot trap bars the way to the drug plants; a wood pile beside them.
    trap = beside(hero, 0, BELOW)
    # East of the trap: the craft button covers the corner below the hero.
    plants = beside(trap, 60, 80)
    level.on_point("obstacle_foottrap", trap, dy=-4)
    level.on_point("resource_drug_plants", plants, dy=-6)
    level.on_point("resource_wood", beside(plants, 100, 0), dy=-6)
    return level


def station(end, wagon):
    """A station point's script: it is one end of the funicular's link, the wagon waits beside it."""
    return (f"local link = g_GameHelper:GetFunicularPoint('lift') link.{end} = this "
            f"link.{end}Pos = Vector({wagon[0]}, {wagon[1]})")


def patrol(kind, name, points, extra=""):
    calls = " ".join(f"p:AddPoint(g_Array['{point}'], {wait}, {order})" for point, wait, order in points)
    return f"local p = g_GameHelper:Get{kind}('{name}') {extra}{calls} p:Run()"


def after_init():
    goals = " ".join(f"g_Tasks:Add({task}, {count})" for task, count in GOALS)
    lift = ("g_GameHelper:GetFunicularPoint('lift').building = g_Array['funicular'] "
            "g_GameHelper:InitFuniculars(g_Array['funicular'])")
    # The ifrit bursts once, when the gold goal is reached (the stock calls gold_collected with its total).
    ifrit = (f"g_Array['gold_collected'] = function(total) if total >= {GOLD_GOAL} and not g_Array['ifrit_crashed'] "
             "then g_Array['ifrit_crashed'] = true g_GameHelper:ToIfrit(g_Array['ifrit']):Crash() end end")
    persons = ["g_GameHelper:ActivateFrenky(g_Array['frenky_point'])"]
    persons += [patrol("Guardian", name, points) for name, points in GUARDS]
    persons.append(patrol("Mummy", MUMMY[0], MUMMY[1]))
    persons.append(patrol("WalkingNPC", NPC[0], NPC[2], f"p:SetSkin('{NPC[1]}') "))
    # Goals, the funicular and the companion first: a script error ends the chunk where it happens.
    return " ".join([goals, lift, ifrit] + persons + [dialogue()])


# The hero and the companion speak once the start click lets the held container run; the
# companion's line cheers the hero up.
def dialogue():
    art = "images/game/dialog/"
    return ("if g_DialogWindow then local d = g_DialogWindow "
            f"d:InitDialog('{art}hero.png', '{art}companion.png') "
            "d:AddRemark(true, 'dialog_level5_hero_1', 2.5, '') "
            f"d:AddRemarkWithOppositeChange(false, 'dialog_level5_companion_1', 2.5, '', '{art}hero_glad.png') "
            "d:ShowDelayed(1.0) end")


# The replay: the start overlay, then round after round every waiting product and the piles and
# buildings of the round's stage, and between them the timed clicks on the guards' posts, the
# tower and the master's repairs (turns of 20 ms). The objects by their index in the file.
ROUNDS, ROUND_TURNS = 80, 150
DIALOGUE_TURNS = 400
# (turn, target): the master mends the funicular, then the foot trap; the tower's first guard,
# sent after 35 s, is damaging the wood factory when the companion gets to its post; once back,
# the companion takes the tower, and later, up the funicular, fights the mummy on its loop.
TIMED = (
    (300, "object:6"),
    (800, "object:14"),
    (2260, "post:290,620"),
    (2800, "object:5"),
    (5000, "post:500,250"),
)


def script(level):
    objects = [o["type"] for o in level.objects]
    producers = [i for i, t in enumerate(objects) if t in ("building_wood", "building_food", "building_stone")]
    piles = [i for i, t in enumerate(objects) if t.startswith("resource_")]
    builds = [i for i, t in enumerate(objects) if t == "building_stone"]
    lines = ["# Level 5 played to its win: the start overlay, round after round every waiting product, the piles",
             "# and the stone factory, and between them the timed clicks on the guards' posts, the tower and",
             "# the master's repairs. Written by tools/levels/make_level5.py --script.",
             "# The level's cover goes first, once its prompt pulses.",
             "24 move preloader", "26 down preloader", "28 up preloader",
             "48 move overlay", "50 down overlay", "52 up overlay"]
    clicks = []
    # The cover holds the level about 28 turns before the overlay is reached; the opening
    # dialogue then holds it about 7 s while its two lines play.
    turn = 128 + DIALOGUE_TURNS
    for r in range(ROUNDS):
        start = turn
        targets = [f"product:{i}" for i in producers] + [f"object:{i}" for i in piles + builds]
        for target in targets:
            clicks.append((turn, target))
            turn += 4
        turn = start + ROUND_TURNS
    taken = {t for t, _ in clicks}
    for at, target in TIMED:
        at += 28 + DIALOGUE_TURNS
        while any(t in taken for t in range(at - 3, at + 4)):
            at += 1
        clicks.append((at, target))
        taken.add(at)
    for at, target in sorted(clicks):
        lines += [f"{at} move {target}", f"{at + 1} down {target}", f"{at + 2} up {target}"]
    return "\n".join(lines) + "\n"


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
