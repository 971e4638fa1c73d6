#!/usr/bin/env python3
"""Writes the sample level 6, the tailor's yard (Resources/xml/levels/6/path.xml), or with --script
the replay harness script that plays it to its win (tests/data/replays/level_6.script).

Crows raid the yard's fields and the tailor's recipes come in: the level is scripted through the
game's script helper from end to end. The road runs east from the house past a food and a wood
factory (both built) to the gate; wood, stone and food piles lie north and south of it. The level
script sets the goals, hands the hero a rope and feathers for the scarecrow suit, registers the
wood pile beside the hero for the tutorial's step 14 (a "lua" step of the configuration) and opens
with a two-line dialogue. Opening the level's cover gives the hero the shoes booster, worn at once;
the first stone unlocks the sand recipe (normally a later level's); every wood delivered counts
towards the wood trophy; the crafting hooks tell when a tailor's recipe can be made and when it was;
the hero finds a cat and a lost shoe on the last street point; the win counts towards a trophy. Run it from the
repository root; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roadfile import Road, generate  # noqa: E402

LOWER_Y = 560
STREET_X = (290, 410, 530, 650, 770)
BELOW, ABOVE = 90, -90

GOALS = (("E_TASK_FOOD", 35), ("E_TASK_WOOD", 25), ("E_TASK_STONE", 8))
# The tailor's first recipes want these; the script hands them over with the level.
ITEMS = (("rope", 1), ("feather", 2))
# The sand recipe (the tailor's third, counted from 0) comes with the first stones.
SAND_RECIPE = (2, 2)
SAND_STONE = 2
TUTORIAL_STEP = 14
TUTORIAL_OBJECT = "woodpile"
BOOSTER = "shoes"
CAT, SHOE = "cat_level6", "shoe_level6"
WOOD_TROPHY, LEVEL_TROPHY, SUIT_TROPHY = "trophy_24", "trophy_9", "trophy_16"

# The road's side points: (street index, offset, type[, extra attributes]).
FACTORIES = [
    (0, BELOW, "building_food", {"level": 1, "product_x": 60, "product_y": 20}),
    (1, BELOW, "building_wood", {"level": 1, "product_x": 60, "product_y": 20}),
]
PILES = [(2, ABOVE, "resource_stone"), (3, ABOVE, "resource_food"), (3, BELOW, "resource_stone")]


def hooks():
    """The g_Array functions, set before the level's objects so that every caller finds them."""
    tell = ("local function tell(key, text) if not g_Array['told_' .. key] then "
            "g_Array['told_' .. key] = true print(text) end end ")
    ready = " ".join(f"g_Array['{item}_ready'] = function() tell('{item}', 'Tailor: {text} can be made') end"
                     for item, text in (("feather", "feathers"), ("sand", "sand"), ("scarecrow_suit", "the scarecrow suit")))
    made = (f"g_Array['scarecrow_suit'] = function() g_GameHelper:ProgressTrophy('{SUIT_TROPHY}', 1) "
            "print('Tailor: the scarecrow stands in the field') end "
            "g_Array['feather'] = function() print('Tailor: feathers were plucked') end "
            "g_Array['sand'] = function() print('Tailor: sand was sifted') end")
    collected = (f"g_Array['stone_collected'] = function(total) if total >= {SAND_STONE} and not g_Array['sand_unlocked'] "
                 f"then g_Array['sand_unlocked'] = true g_GameHelper:UnlockCraft({SAND_RECIPE[0]}, {SAND_RECIPE[1]}) "
                 "print('Tailor: the sand recipe is unlocked') end end "
                 f"g_Array['wood_collected'] = function(total) g_GameHelper:ProgressTrophy('{WOOD_TROPHY}', 1) end")
    start = (f"g_Array['before_start_level'] = function() g_GameHelper:ActivateBooster('{BOOSTER}') "
             f"g_GameHelper:WearBooster('{BOOSTER}') end")
    # A step left over must not follow the player into the next level.
    nxt = "g_Array['before_next_level'] = function() g_GameHelper:HideTutorial() end"
    win = (f"g_Array['before_win'] = function() g_GameHelper:ProgressTrophy('{LEVEL_TROPHY}', 1) "
           "g_Array['won'] = true end")
    return "g_Array['level'] = 6 " + " ".join([tell + ready, made, collected, start, nxt, win])


# A cat and a lost shoe lie at the last street point: the hero finds them on the way to the gate
# (one notice tells of both).
CAT_STEP = (f"if g_GameHelper:ToMorvane(this) ~= nil and not g_Array['cat_found'] then "
            f"g_Array['cat_found'] = true g_GameHelper:AddFoundCat('{CAT}') g_GameHelper:AddFoundShoe('{SHOE}') end")


class Level(Road):
    def write(self, out):
        super().write(out, "tools/levels/make_level6.py", hooks(), after_init(), "")


def build():
    level = Level()
    house = level.point(100, 600, initS="g_GameHelper:SetHousePoint(this)")
    hero = level.point(190, LOWER_Y, initS="g_GameHelper:SetMorvanePoint(this)")
    lower = [level.point(x, LOWER_Y, **({"stepS": CAT_STEP} if i == len(STREET_X) - 1 else {}))
             for i, x in enumerate(STREET_X)]
    level.street(house, hero, *lower)
    corner = level.point(870, LOWER_Y - 40)
    finish = level.point(960, LOWER_Y - 100, initS="g_GameHelper:SetFinishPoint(this)")
    level.street(lower[-1], corner, finish)

    def beside(p, dx, dy):
        x, y, _ = level.points[p]
        q = level.point(x + dx, y + dy)
        level.link(p, q)
        return q

    # Buildings first: a worked pile leaves the level's list, and the replay's later indexes then
    # fall on other piles, never on a building.
    level.on_point("building_main", house, dy=-40, init="g_Array['home'] = this")
    for at, offset, type_, attributes in FACTORIES:
        level.on_point(type_, beside(lower[at], 0, offset), dy=-30, **attributes)
    # North of the hero: the tutorial's wood pile, and a second one behind it.
    near = beside(hero, 0, ABOVE)
    level.on_point("resource_wood", near, dy=-6, init=f"g_GameHelper:RegisterObject('{TUTORIAL_OBJECT}', this)")
    level.on_point("resource_wood", beside(near, 0, ABOVE), dy=-6)
    for at, offset, type_ in PILES:
        level.on_point(type_, beside(lower[at], 0, offset), dy=-6)
    return level


def after_init():
    goals = " ".join(f"g_Tasks:Add({task}, {count})" for task, count in GOALS)
    items = " ".join(f"g_Inventory:AddItem('{item}', {count})" for item, count in ITEMS)
    # Goals first: a script error ends the chunk where it happens.
    return " ".join([goals, items, f"g_GameHelper:ShowTutorial({TUTORIAL_STEP}, nil)", dialogue()])


# The hero and the companion speak once the start click lets the held container run.
def dialogue():
    art = "images/game/dialog/"
    return ("local d = g_DialogWindow "
            f"d:InitDialog('{art}hero.png', '{art}companion.png') "
            "d:AddRemark(true, 'dialog_level6_hero_1', 2.5, '') "
            f"d:AddRemarkWithOppositeChange(false, 'dialog_level6_companion_1', 2.5, '', '{art}hero_glad.png') "
            "d:ShowDelayed(1.0)")


# The replay: the cover, the start overlay, the booster's window (shown by the cover's click and
# taking clicks once the level runs),
# the tutorial's wood pile, then after the dialogue round after round the finds' notice when it
# is up, every waiting product and, in the first rounds, every pile (turns of 20 ms). The objects by their index in the file.
ROUNDS, PILE_ROUNDS, ROUND_TURNS = 40, 4, 150
DIALOGUE_TURNS = 400


def script(level):
    objects = [o["type"] for o in level.objects]
    producers = [i for i, t in enumerate(objects) if t in ("building_wood", "building_food")]
    piles = [i for i, t in enumerate(objects) if t.startswith("resource_")]
    lines = ["# Level 6 played to its win: the cover, the start overlay, the booster's window, the tutorial's",
             f"# wood pile, then round after round the finds' notice when it is up, every waiting product and, in",
             f"# the first {PILE_ROUNDS} rounds, every pile.",
             "# Written by tools/levels/make_level6.py --script.",
             "# The level's cover goes first, once its prompt pulses; its click brings the booster's window,",
             "# which takes clicks once the start overlay is gone.",
             "24 move preloader", "26 down preloader", "28 up preloader",
             "64 move overlay", "66 down overlay", "68 up overlay",
             "88 move booster", "90 down booster", "92 up booster",
             "112 move tutorial", "114 down tutorial", "116 up tutorial"]
    # The opening dialogue holds the level about 7 s while its two lines play.
    turn = 168 + DIALOGUE_TURNS
    for r in range(ROUNDS):
        start = turn
        # The finds' notice holds the level until its OK is clicked.
        for target in ["dialog"] + [f"product:{i}" for i in producers] + [f"object:{i}" for i in (piles if r < PILE_ROUNDS else [])]:
            lines += [f"{turn} move {target}", f"{turn + 1} down {target}", f"{turn + 2} up {target}"]
            turn += 4
        turn = start + ROUND_TURNS
    return "\n".join(lines) + "\n"


def main():
    level = build()
    generate(sys.argv[1:], level.write, lambda extra: script(level))


if __name__ == "__main__":
    main()
