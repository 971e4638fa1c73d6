"""What the hand-made levels 7 to 14 share: a road with named points and side roads, the
callbacks written as one Lua text, and a replay script that clicks the level round after round.

A replay script line is "<turn> move|down|up <target>"; a turn is 20 ms of the fake clock.
"""
from roadfile import Road

# The cover's click, then the start overlay's (the cover holds the level about 28 turns).
OPENING = ["24 move preloader", "26 down preloader", "28 up preloader",
           "48 move overlay", "50 down overlay", "52 up overlay"]
FIRST_ROUND = 128


class Level(Road):
    def __init__(self, number):
        super().__init__()
        self.number = number
        self.named = {}
        self.before_init = ""
        self.after_init = ""
        self.finish = ""

    def named_point(self, name, x, y, **attributes):
        """A point the level scripts find as g_Array[name]; its own init script runs after that."""
        init = f"g_Array['{name}'] = this"
        if "initS" in attributes:
            init += " " + attributes.pop("initS")
        p = self.point(x, y, initS=init, **attributes)
        self.named[name] = p
        return p

    def beside(self, p, dx, dy, **attributes):
        x, y, _ = self.points[p]
        q = self.point(x + dx, y + dy, **attributes)
        self.link(p, q)
        return q

    def ignore(self, a, b):
        """A link the routes do not take (kept in the file for the editor)."""
        self.links[a].append((b, True))
        self.links[b].append((a, True))

    def write(self, out):
        super().write(out, f"tools/levels/make_level{self.number}.py", self.before_init, self.after_init,
                      self.finish)


def hooks(table):
    """g_Array entries: {key: Lua function body (its arguments after the key as 'key(args)')}."""
    parts = []
    for key, body in table.items():
        name, _, args = key.partition("(")
        parts.append(f"g_Array['{name}'] = function({args.rstrip(')')}) {body} end")
    return " ".join(parts)


def goals(resource_goals=(), custom_goals=()):
    return " ".join([f"g_Tasks:Add({task}, {count})" for task, count in resource_goals] +
                    [f"g_Tasks:AddCustom('{task}', {count})" for task, count in custom_goals])


def click(turn, target):
    return [f"{turn} move {target}", f"{turn + 1} down {target}", f"{turn + 2} up {target}"]


def rounds_script(level, title, rounds, round_turns, first=FIRST_ROUND, timed=(), products=True,
                  pile_rounds=None, extra_types=(), head=()):
    """The cover and the overlay, then round after round every waiting product and every pile
    (piles only in the first pile_rounds rounds when given), and the timed clicks (turn, target)
    counted from the first round, moved off the rounds' own turns."""
    objects = [o["type"] for o in level.objects]
    producers = [i for i, t in enumerate(objects) if t.startswith("building_") and t not in
                 ("building_main", "building_master", "building_funicular", "building_guard_tower")]
    piles = [i for i, t in enumerate(objects) if t.startswith("resource_") or t in extra_types]
    lines = [f"# Level {level.number} played to its win: {title}",
             f"# Written by tools/levels/make_level{level.number}.py --script.", *OPENING]
    clicks = list(head)
    turn = first
    for r in range(rounds):
        start = turn
        targets = [f"product:{i}" for i in producers] if products else []
        if pile_rounds is None or r < pile_rounds:
            targets += [f"object:{i}" for i in piles]
        for target in targets:
            clicks.append((turn, target))
            turn += 4
        assert turn <= start + round_turns, "a round is longer than the time between rounds"
        turn = start + round_turns
    taken = {t for t, _ in clicks}
    for at, target in timed:
        at += first
        while any(t in taken for t in range(at - 3, at + 4)):
            at += 1
        clicks.append((at, target))
        taken.add(at)
    for at, target in sorted(clicks):
        lines += click(at, target)
    return "\n".join(lines) + "\n"
