#!/usr/bin/env python3
"""Writes a replay harness script that plays a level by clicking its objects round after round.

  make_rounds_script.py <objects> <rounds> <turns between rounds> [--skip i,j] [--late K=i,j] [--order a-b,c]

The level's cover and the start overlay are clicked first; then every field object (by its index in the level file) is
clicked in turn, four turns apart. A click that finds no free person or no free road is refused
and tried again next round; one on an order a person already holds, or on an object that is
worked or gone, does nothing, so the rounds may run on past the last goal. --skip leaves objects out; --late leaves them out of
the first K rounds (the goals' own objects, so that the rest of the level is played first);
--order gives the order of the clicks within a round (indices and ranges), file order by default.
"""
import sys


def main():
    args = sys.argv[1:]
    skip = set()
    if "--skip" in args:
        at = args.index("--skip")
        skip = {int(i) for i in args[at + 1].split(",")}
        del args[at:at + 2]
    late, late_rounds = set(), 0
    if "--late" in args:
        at = args.index("--late")
        first, _, objects = args[at + 1].partition("=")
        late_rounds, late = int(first), {int(i) for i in objects.split(",")}
        del args[at:at + 2]
    order = None
    if "--order" in args:
        at = args.index("--order")
        order = []
        for piece in args[at + 1].split(","):
            first, _, last = piece.partition("-")
            order += range(int(first), int(last or first) + 1)
        del args[at:at + 2]
    count, rounds, period = (int(a) for a in args)
    order = order if order is not None else list(range(count))
    assert sorted(order) == list(range(count)), "the order names every object once"
    # The level's cover first, once its prompt pulses; it holds the level about 28 turns.
    lines = ["# The level's cover goes first, once its prompt pulses.",
             "24 move preloader", "26 down preloader", "28 up preloader",
             "48 move overlay", "50 down overlay", "52 up overlay"]
    for r in range(rounds):
        turn = 128 + r * period
        for i in order:
            if i in skip or (r < late_rounds and i in late):
                continue
            lines += [f"{turn} move object:{i}", f"{turn + 1} down object:{i}", f"{turn + 2} up object:{i}"]
            turn += 4
        assert turn <= 128 + (r + 1) * period, "a round is longer than the time between rounds"
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
