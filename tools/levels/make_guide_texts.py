#!/usr/bin/env python3
"""Writes the strategy guide's hints and strategy of every level into Resources/xml/strings.xml.

  python3 tools/levels/make_guide_texts.py          rewrite the block, from the repository root
  python3 tools/levels/make_guide_texts.py --check  exit 1 when the block is not what it would write

The texts are read off each level as it is: its road file (the object types and how many, the goals
its first script sets, ladders, jumps, guards, the mummy, the ifrit's burst, the lux finds) and its
balance record (three-star time, the hero-only finish, skin). The hand-designed levels 1-14 and 15
have texts written for them here (HAND); the derived standard levels and the lux levels get
sentences chosen from what they hold. The guide's pictures are plain sketches without letters, so
no text points at "(A)", "(B)" marks. Only the block between the two marker comments is rewritten:
run the tool again after a level changes.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
from collections import Counter
from xml.sax.saxutils import quoteattr

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STRINGS = os.path.join(ROOT, "Resources", "xml", "strings.xml")
BEGIN = "<!-- ---- level texts: the strategy guide's hints and strategy of every level " \
        "(tools/levels/make_guide_texts.py) ---- -->"
END = "<!-- ---- end level texts ---- -->"
# Older heads of the same block, taken over on the first run.
OLD_BEGINS = ["<!-- ---- level texts: the strategy guide's hints and strategy for the levels without a page above ---- -->"]

STANDARD = 45
LUX = 15
RESOURCES = ["food", "wood", "stone", "iron", "gold"]

HERO_FINISH = "Only Morvane's arrival at the finish ends this level"

# Written for the hand-designed levels: what their generators' docstrings say they hold.
HAND = {
    1: ("Food keeps the workers going; wood and stone are there for the taking.",
        "Send one worker to the food pile and another to the wood on the road; the stone lies on the "
        "way. Bring home 25 food and 15 wood and the level is won."),
    2: ("The shrine gives Morvane a new order with every click: try them all.",
        "Open the five crates and pick the cacao tree for stone, iron and gold. Click the hero's "
        "shrine four times for his four feats; the sticker and the collection item block no one."),
    3: ("Every obstacle on the side roads guards something: clear the ones before the piles.",
        "The two wood piles below the house pay for the bridges and the swamp. Fetch the iron behind "
        "the boulder and the cobbles first: once it is home the hiding place shows and holds the old "
        "map. The last side road climbs a ladder and jumps to the finish."),
    4: ("Build the factories before the stock runs low.",
        "Build the farm at once, then the sawmill and the quarry. The funicular is the only way up the "
        "cliff: ride it to the iron and gold sites and the cellars on the terrace, and upgrade the farm "
        "when the wood allows."),
    5: ("Guards patrol the side road and the terrace: whoever walks into their sight drops the order.",
        "The master stands ready: let him mend the foot trap and the broken funicular. The companion "
        "beats the tower's guard and takes the tower; build the quarry meanwhile. On the terrace the "
        "iron and gold wait, and the ifrit bursts when the gold goal is reached."),
    6: ("The tailor's yard teaches the pointing hand: follow it once.",
        "Fetch the wood pile the hint points at, then the food and the stone north and south of the "
        "road; the farm and the sawmill already stand. Walk Morvane to the road's last point: a cat and "
        "a lost shoe wait there."),
    7: ("Berries and mushrooms go into the inventory and count for the goals.",
        "Start at the berry bush nearest to Morvane, which the hint points at, then the mushrooms. "
        "The level asks for 30 food, 6 berries and 4 mushrooms; one bush stands right on the street."),
    8: ("The first night: the piles wear their night looks, and Morvane leaves his ring off.",
        "Feathers and springs lie on the lane that forks north and south of the street, the iron at "
        "its end. Bring home 8 iron, 4 feathers and 2 springs; craft springs and feathers when the "
        "workshop allows."),
    9: ("A ladder climbs to the terrace and a jump crosses its gap.",
        "Stone lies by the street; the sand and the lightning stones wait up on the terrace. Send the "
        "workers up the ladder early: the goals are 6 stone, 6 sand and 2 lightning stones."),
    10: (HERO_FINISH + ": send him to the gate once the goals are met.",
         "Gather the wood and the food beside the road, 20 of each, and fetch the two scarecrow suits "
         "hanging in the field. When all three goals are done, walk Morvane to the gate."),
    11: ("A watchman walks his rounds north of the road's east end, far enough from the street.",
         "Send the companion to take the hostile guard tower before anything else, or its guard comes "
         "out. Then gather wood and stone on both sides of the street: 40 wood and 12 stone."),
    12: ("The crypt door opens for Morvane only: click it to send him.",
         "Send the companion against the mummy on its loop north of the street. Let Morvane open the "
         "crypt door and fetch the old map behind it; the workers gather 35 food and 4 mushrooms."),
    13: ("The funicular carries everyone up to the terrace, and the master mends the foot trap.",
         "Let the master repair the foot trap on the way to the southern stone. Ride the funicular up "
         "for the gold and the iron, past the lamplighter; Morvane finds a picture of the princess on "
         "the terrace's last point. Goals: 10 stone, 4 iron and 3 gold (2 in the relaxed mode)."),
    14: (HERO_FINISH + ": keep the road to the gate clear for him.",
         "All the goods of the levels before lie along one night road: berries, mushrooms, feathers, "
         "springs, sand and a lightning stone. Bring home 35 food, 3 berries, 2 feathers and 3 sand, "
         "then walk Morvane home."),
    15: ("Forty piles on a grid of streets: some lanes run one way only.",
         "Spread the workers over the grid: 50 wood, 25 stone and 8 gold are asked. The one-way lanes "
         "run down, so plan the way back on the two-way streets and avenues."),
}

CUSTOM_GOALS = {"task_berry": "berries", "task_mushroom": "mushrooms", "task_feather": "feathers",
                "task_spring": "springs", "task_sand": "sand", "task_lightning": "lightning stones",
                "task_old_map": "the old map", "task_hero_feat": "hero's feats",
                "task_scarecrow_suit": "scarecrow suits"}

BUILDINGS = {"building_food": "farm", "building_wood": "sawmill", "building_stone": "quarry",
             "building_iron": "iron mine", "building_gold": "gold mine"}
FINDS = {"AddFoundCat": "a hidden cat", "AddFoundPrincessPicture": "a picture of the princess",
         "AddFoundShoe": "a lost boot of the princess"}


def load_road(path):
    text = re.sub(r"<\?xml[^>]*\?>", "", open(path, encoding="utf-8").read())
    return ET.fromstring("<road>" + text + "</road>")


def object_names():
    """The objects' display names from the string table, lower case."""
    # Read by pattern: the table's comments use "--", which pugixml takes and ElementTree does not.
    text = open(STRINGS, encoding="utf-8").read()
    return {k: v.lower() for k, v in re.findall(r'<s key="(obstacle_\w+)" en="([^"]+)"', text)}


def balance(path):
    records = {}
    text = open(path, encoding="utf-8").read()
    for m in re.finditer(r"<level\s[^>]*>", text):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(0)))
        records[int(attrs["id"])] = attrs
    return records


def facts(road, record):
    objects = list(road.iter("object"))
    kinds = Counter(o.get("type") for o in objects)
    settings = road.find("settings")
    first = settings.get("after_init", "") if settings is not None else ""
    scripts = " ".join(v for e in road.iter() for v in e.attrib.values())
    goals = [(m.group(1).lower(), int(m.group(2))) for m in re.finditer(r"g_Tasks:Add\(E_TASK_(\w+),\s*(\d+)\)", first)]
    custom = [(CUSTOM_GOALS.get(m.group(1), m.group(1)), int(m.group(2)))
              for m in re.finditer(r"g_Tasks:AddCustom\('(\w+)',\s*(\d+)\)", first)]
    sites, standing = [], []
    funicular = None
    for o in objects:
        t, level = o.get("type"), o.get("level", "1")
        if t in BUILDINGS:
            (sites if level == "0" else standing).append(BUILDINGS[t])
        if t == "building_funicular":
            funicular = "broken" if level == "0" else "working"
    burst = re.search(r"g_Array\['(\w+)_collected'\] = function\(total\) if total >= (\d+)[^']*'ifrit_crashed'", first)
    return {
        "kinds": kinds,
        "goals": goals,
        "custom": custom,
        "sites": sites,
        "standing": standing,
        "funicular": funicular,
        "market": kinds["building_market"],
        "market_site": any(o.get("type") == "building_market" and o.get("level") == "0" for o in objects),
        "cellars": kinds["building_cellar"],
        "obstacles": [t for t in kinds if t.startswith("obstacle_")],
        "ladder": "SetLadderPoint" in scripts,
        "jump": "SetJumpPoint" in scripts,
        "ifrit": kinds["ifrit"] > 0,
        "burst": (burst.group(1), int(burst.group(2))) if burst else None,
        "finds": [FINDS[f] for f in FINDS if f + "(" in scripts],
        "sticker": kinds["lux_sticker"] > 0,
        "collection": kinds["lux_collection"] > 0,
        "hero_finish": record.get("only_hero_finish") == "yes",
        "night": record.get("skin") == "night",
        "time": int(float(record.get("time", "0"))),
    }


def join(items):
    items = list(items)
    if len(items) <= 1:
        return "".join(items)
    return ", ".join(items[:-1]) + " and " + items[-1]


def plural(word, count):
    return word if count == 1 else word + "s"


def clock(seconds):
    return f"{seconds // 60}:{seconds % 60:02d}"


def goal_text(f):
    parts = [f"{n} {r}" for r, n in f["goals"]] + \
            [name if name.startswith("the ") else f"{n} {name}" for name, n in f["custom"]]
    return join(parts)


def obstacle_list(f, names):
    # Two types may share a name (the acid pools): each name once.
    seen = []
    for t in f["obstacles"]:
        name = names.get(t, t.replace("obstacle_", "").replace("_", " "))
        if name not in seen:
            seen.append(name)
    return join("the " + name for name in seen)


def hints(n, lux, f, names):
    out = []
    if f["hero_finish"]:
        out.append(HERO_FINISH + ": send him to the finish once the goals are met.")
    if lux and f["finds"]:
        out.append(f"Look out for {f['finds'][0]}: a click on it adds it to your collection.")
    if f["funicular"] == "broken":
        out.append("The funicular is broken: repair it before anyone can ride it.")
    elif f["funicular"]:
        out.append("The funicular carries the workers between the lower town and the terrace.")
    if f["ifrit"] and f["burst"]:
        res, amount = f["burst"]
        out.append(f"The ifrit never blocks the road; it bursts once {amount} {res} are home.")
    if f["ladder"] and f["jump"]:
        out.append("A ladder and a jump cut the road short: use them.")
    elif f["ladder"] or f["jump"]:
        out.append("A " + ("ladder" if f["ladder"] else "jump") + " cuts the road short.")
    if f["sites"]:
        out.append(f"Build {join('the ' + b for b in f['sites'])} early: {'it pays' if len(f['sites']) == 1 else 'they pay'} "
                   "back on a long level.")
    if len(f["obstacles"]) >= 3:
        out.append(f"{sum(f['kinds'][t] for t in f['obstacles'])} obstacles bar the side roads: clear only those before the piles you need.")
    elif f["obstacles"]:
        out.append(f"Clear {obstacle_list(f, names)} to reach what lies behind.")
    if f["night"]:
        out.append("A night level: the piles wear their night looks.")
    scarce = [(f["kinds"]["resource_" + r], r) for r, _ in f["goals"]
              if f["kinds"]["resource_" + r] and not any(b == BUILDINGS["building_" + r] for b in f["standing"] + f["sites"])]
    if scarce:
        count, res = min(scarce)
        if count <= 2:
            out.append(f"Only {'one' if count == 1 else 'two'} {res} {plural('pile', count)} "
                       f"{'lies' if count == 1 else 'lie'} on this road: send a worker early.")
    if not out:
        piles = sum(c for t, c in f["kinds"].items() if t.startswith("resource_"))
        out.append(f"{piles} piles lie along the road: send the workers to the nearest first.")
    # One or two sentences, varied by the level's number.
    return " ".join(out[:2]) if n % 2 else out[0]


def strategy(n, lux, f, names, hint):
    out = []
    opener = ["The goals: {}.", "Bring home {}.", "This level asks for {}.", "You need {} to win."]
    out.append(opener[n % len(opener)].format(goal_text(f)))
    if f["standing"]:
        verb = "stands" if len(f["standing"]) == 1 else "stand"
        out.append(f"{join('the ' + b for b in f['standing']).capitalize()} already {verb}: upgrade when the stock allows.")
    if f["market"]:
        out.append("Build the market on its site: it makes goods for you." if f["market_site"]
                   else "Collect what the market makes now and then.")
    if f["cellars"]:
        out.append("The cellar keeps making its goods: empty it on the way." if f["cellars"] == 1
                   else "The cellars keep making their goods: empty them on the way.")
    if f["obstacles"] and len(f["obstacles"]) < 3:
        if "Clear " not in hint:
            out.append(f"Clear {obstacle_list(f, names)} when the stock allows.")
    elif len(f["obstacles"]) >= 3:
        out.append(f"On the way lie {obstacle_list(f, names)}.")
    if lux and (f["sticker"] or f["collection"]):
        things = [w for w, on in (("a sticker", f["sticker"]), ("a collection item", f["collection"])) if on]
        out.append(f"{join(things).capitalize()} lie{'s' if len(things) == 1 else ''} by the road and block no one.")
    if f["time"]:
        out.append(f"Three stars ask for the win within {clock(f['time'])}.")
    return " ".join(out)


def entries():
    names = object_names()
    lines = []
    for lux, count, folder, bal in ((False, STANDARD, "levels", "ballance.xml"), (True, LUX, "levels_lux", "ballance_lux.xml")):
        records = balance(os.path.join(ROOT, "Resources", "xml", "config", bal))
        for n in range(1, count + 1):
            prefix = f"sg_lux_{n}" if lux else f"sg_{n}"
            if not lux and n in HAND:
                hint, plan = HAND[n]
            else:
                path = os.path.join(ROOT, "Resources", "xml", folder, str(n), "path.xml")
                if not os.path.exists(path) or n not in records:
                    print(f"make_guide_texts: {folder}/{n} has no road file or balance record; no texts",
                          file=sys.stderr)
                    continue
                f = facts(load_road(path), records[n])
                hint = hints(n, lux, f, names)
                plan = strategy(n, lux, f, names, hint)
            lines.append(f"    <s key=\"{prefix}_hints\" en={quoteattr(hint)}/>")
            lines.append(f"    <s key=\"{prefix}_strategy\" en={quoteattr(plan)}/>")
    return lines


def rewrite(text, block):
    start = text.find(BEGIN)
    if start < 0:
        for old in OLD_BEGINS:
            start = text.find(old)
            if start >= 0:
                break
    end = text.find(END, start if start >= 0 else 0)
    if start < 0 or end < 0:
        end = text.rfind("</strings>")
        if end < 0:
            raise SystemExit("make_guide_texts: strings.xml has no </strings>")
        return text[:end] + "  " + BEGIN + "\n" + block + "    " + END + "\n  " + text[end:]
    line_start = text.rfind("\n", 0, start) + 1
    return text[:line_start] + "    " + BEGIN + "\n" + block + "    " + text[end:]


def main():
    block = "".join(line + "\n" for line in entries())
    text = open(STRINGS, encoding="utf-8").read()
    owned = set(re.findall(r'key="(sg_(?:lux_)?\d+_(?:hints|strategy))"', block))
    # The same ids outside the block would shadow or clash with it: the block holds them all.
    outside = re.sub(re.escape(BEGIN) + r".*?" + re.escape(END), "", text, flags=re.S)
    for old in OLD_BEGINS:
        outside = re.sub(re.escape(old) + r".*?" + re.escape(END), "", outside, flags=re.S)
    clashes = [k for k in owned if f'key="{k}"' in outside]
    for key in clashes:
        text = re.sub(r'[ \t]*<s key="' + re.escape(key) + r'"[^>]*/>\n', "", text)
    new = rewrite(text, block)
    if "--check" in sys.argv:
        if new != open(STRINGS, encoding="utf-8").read():
            print("make_guide_texts: strings.xml's level texts are out of date", file=sys.stderr)
            return 1
        return 0
    with open(STRINGS, "w", encoding="utf-8") as out:
        out.write(new)
    print(f"make_guide_texts: {len(owned)} texts written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
