#!/usr/bin/env python3
"""Writes the sample level 15 (Resources/xml/levels/15/path.xml) in the scene editor's format.

The road is a 10 x 8 grid of points: every row is a two-way street, four columns are two-way
avenues, three more columns have one-way lanes going down, and a few diagonal links the editor
has switched off (ignore="true"). Forty piles: most stand on points, seven on links (two of them
share one link), written after them by percent. Run it from the repository root; the output is committed.
"""
import sys

COLS, ROWS = 10, 8
AVENUES = (0, 3, 6, 9)
LANES = {1: (0, 2, 4, 6), 5: (1, 3, 5), 8: (0, 1, 2, 3, 4, 5, 6)}
# Rows whose street has a gap between these columns (the avenues keep everything connected).
GAPS = {2: 4, 5: 7}
HOUSE, HERO, FINISH = 70, 71, 79
LADDER_DOWN, LADDER_UP, JUMP = 23, 33, 55
PILES = ("resource_wood", "resource_food", "resource_stone", "resource_iron", "resource_gold")


def pid(r, c):
    return r * COLS + c


def pos(p):
    r, c = divmod(p, COLS)
    return 70 + c * 98, 90 + r * 88


def build_links():
    links = {p: [] for p in range(COLS * ROWS)}
    for r in range(ROWS):
        for c in range(COLS - 1):
            if GAPS.get(r) == c:
                continue
            a, b = pid(r, c), pid(r, c + 1)
            links[a].append((b, False))
            links[b].append((a, False))
    for c in AVENUES:
        for r in range(ROWS - 1):
            a, b = pid(r, c), pid(r + 1, c)
            links[a].append((b, False))
            links[b].append((a, False))
    for c, rows in LANES.items():
        for r in rows:
            links[pid(r, c)].append((pid(r + 1, c), False))
    for r in range(0, ROWS - 1, 3):
        links[pid(r, 4)].append((pid(r + 1, 5), True))
    return links


def init_script(p):
    return {
        HOUSE: "g_GameHelper:SetHousePoint(this)",
        HERO: "g_GameHelper:SetMorvanePoint(this)",
        FINISH: "g_GameHelper:SetFinishPoint(this)",
        LADDER_DOWN: "g_GameHelper:SetLadderPoint(this, false)",
        LADDER_UP: "g_GameHelper:SetLadderPoint(this, true)",
        JUMP: "g_GameHelper:SetJumpPoint(this)",
    }.get(p)


def main():
    out = sys.stdout if len(sys.argv) < 2 else open(sys.argv[1], "w", encoding="utf-8")
    links = build_links()
    w = out.write
    w('<?xml version="1.0" encoding="utf-8"?>\n')
    w("<!-- Written by tools/levels/make_level15.py. -->\n<points>\n")
    for p in range(COLS * ROWS):
        x, y = pos(p)
        script = init_script(p)
        extra = f' initS="{script}"' if script else ""
        w(f'  <point id="{p}" x="{x}" y="{y}" type="0"{extra}>\n    <neighbours>')
        for to, ignore in links[p]:
            w(f'<neighbour id="{to}" ignore="{"true" if ignore else "false"}"/>')
        w("</neighbours>\n  </point>\n")
    w("</points>\n<objects>\n")
    specials = {HOUSE, HERO, FINISH}
    on_points = [p for p in range(COLS * ROWS) if (sum(divmod(p, COLS)) % 2 == 1) and p not in specials][:33]
    # (p1, p2, percent, pile); the last two share one link. The editor keeps objects sorted by
    # percent (objects on points count 0), so they are written in that order, each pile keeping
    # the kind it had when they were listed as here.
    on_links = [(pid(0, 2), pid(0, 3), 0.5), (pid(1, 6), pid(1, 7), 0.4), (pid(4, 1), pid(5, 1), 0.5),
                (pid(4, 8), pid(5, 8), 0.6), (pid(6, 4), pid(6, 5), 0.5), (pid(7, 5), pid(7, 6), 0.7),
                (pid(7, 5), pid(7, 6), 0.3)]
    on_links = sorted(((a, b, percent, PILES[(33 + k) % len(PILES)]) for k, (a, b, percent) in enumerate(on_links)),
                      key=lambda link: link[2])
    for a, b, _, _ in on_links:
        assert any(to == b and not ignore for to, ignore in links[a]), (a, b)
    n = 0
    for p in on_points:
        x, y = pos(p)
        init = ' init="this:SetVisible(true)"' if n % 10 == 0 else ""
        w(f'  <object type="{PILES[n % len(PILES)]}" point="{p}" x="{x + 4}" y="{y - 6}" ox="0" oy="0"{init}/>\n')
        n += 1
    for a, b, percent, pile in on_links:
        (ax, ay), (bx, by) = pos(a), pos(b)
        x, y = ax + (bx - ax) * percent, ay + (by - ay) * percent
        w(f'  <object type="{pile}" p1="{a}" p2="{b}" percent="{percent}" x="{x:g}" y="{y:g}"'
          ' ox="0" oy="0"/>\n')
        n += 1
    assert n == 40
    w("</objects>\n")
    w('<settings before_init="g_Array[\'level\'] = 15" '
      'after_init="g_Array[\'before_win\'] = function() g_Array[\'won\'] = true end '
      'g_Tasks:Add(E_TASK_WOOD, 50) g_Tasks:Add(E_TASK_STONE, 25) g_Tasks:Add(E_TASK_GOLD, 8)" finish=""/>\n')


if __name__ == "__main__":
    main()
