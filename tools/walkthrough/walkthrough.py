#!/usr/bin/env python3
"""Turns a level's walkthrough into the replay harness's script and records its replay.

A walkthrough (tests/data/replays/level_<n>.walk) names what the player clicks by the object's
index in the level's path.xml, so the replay follows the level through edits: when the objects
move, recording the walkthrough again gives the new canvas positions. One command a line, '#'
starts a comment; a clock counts the turns from 24 (the harness's warm-up is over):

  cover                 the level's cover (the preloader) clicked; 24 turns on
  overlay               the start overlay clicked; 40 turns on
  click <target>        a click (move, press, release on three turns); 4 turns on. A number is
                        "object:<number>"; anything else is the harness's target as it is
                        (product:<k>, tutorial, dialog, booster, post:<x>,<y>, name:..., tag:...)
  rounds <n> of <list> every <turns>
                        n rounds, one every that many turns, each clicking the list's objects
                        4 turns apart (a list of indices and ranges: 0-6,8,7)
  wait <turns>          the clock moves on
  wait worker [<max>]   the lines after wait until no order waits for a worker and one is free
  wait idle [<max>]     ... and every worker is free (at most max turns, 3000 by default; the
                        harness holds them, the record keeps the turns the clicks were made)
  at <turn>             the clock is set to that turn

  walkthrough.py <walk> [--out <folder>] [--level <n>] [--harness <replay_harness>] [--script-only]

writes level_<n>.script and records level_<n>.rec beside the walkthrough (or in the folder);
the level comes from the file's name unless given. The harness is build/bin/replay_harness of
this repository by default.
"""
import os
import re
import subprocess
import sys
import tempfile

START_TURN = 24
COVER_TURNS, OVERLAY_TURNS, CLICK_TURNS = 24, 40, 4
IDLE_MAX = 3000
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class WalkError(Exception):
    pass


def indices(text):
    out = []
    for part in text.split(","):
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
        if not m:
            raise WalkError(f"'{part}' is no index or range")
        first, last = int(m.group(1)), int(m.group(2) or m.group(1))
        if last < first:
            raise WalkError(f"the range '{part}' runs backwards")
        out.extend(range(first, last + 1))
    return out


def target(word):
    return f"object:{word}" if word.isdigit() else word


def click(lines, turn, what, gap=1):
    lines += [f"{turn} move {what}", f"{turn + gap} down {what}", f"{turn + 2 * gap} up {what}"]


def to_script(walk_lines, name):
    """The harness script of a walkthrough's lines; WalkError names the line at fault."""
    out = [f"# Written by tools/walkthrough/walkthrough.py from {name}; edit the walkthrough, not this."]
    clock = START_TURN
    for number, raw in enumerate(walk_lines, 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        try:
            command, args = words[0], words[1:]
            if command in ("cover", "overlay") and not args:
                click(out, clock, "preloader" if command == "cover" else "overlay", 2)
                clock += COVER_TURNS if command == "cover" else OVERLAY_TURNS
            elif command == "click" and len(args) == 1:
                click(out, clock, target(args[0]))
                clock += CLICK_TURNS
            elif command == "rounds" and len(args) == 5 and args[1] == "of" and args[3] == "every":
                rounds, objects, every = int(args[0]), indices(args[2]), int(args[4])
                if rounds <= 0 or every < CLICK_TURNS * len(objects):
                    raise WalkError("a round must have time for its clicks, 4 turns each")
                for r in range(rounds):
                    for k, index in enumerate(objects):
                        click(out, clock + r * every + k * CLICK_TURNS, f"object:{index}")
                clock += rounds * every
            elif command == "wait" and args[:1] in (["idle"], ["worker"]) and len(args) <= 2:
                most = int(args[1]) if len(args) == 2 else IDLE_MAX
                if most <= 0:
                    raise WalkError("a wait lasts at least a turn")
                out.append(f"{clock} wait {args[0]} {most}")
            elif command == "wait" and len(args) == 1:
                clock += int(args[0])
            elif command == "at" and len(args) == 1:
                if int(args[0]) < clock:
                    raise WalkError(f"turn {args[0]} is already past (the clock is at {clock})")
                clock = int(args[0])
            else:
                raise WalkError(f"cannot read '{raw.strip()}'")
        except ValueError as error:
            raise WalkError(f"a number was expected: {error}") from None
        except WalkError as error:
            raise WalkError(f"{name} line {number}: {error}") from None
    return "\n".join(out) + "\n"


def main(argv):
    args = list(argv)

    def option(flag, default=None):
        if flag in args:
            at = args.index(flag)
            if at + 1 >= len(args):
                sys.exit(f"walkthrough: {flag} needs a value")
            value = args[at + 1]
            del args[at:at + 2]
            return value
        return default

    out_folder = option("--out")
    level = option("--level")
    harness = option("--harness", os.path.join(ROOT, "build", "bin", "replay_harness"))
    script_only = "--script-only" in args
    if script_only:
        args.remove("--script-only")
    if len(args) != 1:
        sys.exit(__doc__)
    walk = args[0]
    base = os.path.basename(walk)
    if level is None:
        m = re.fullmatch(r"level_(\d+)\.walk", base)
        if not m:
            sys.exit(f"walkthrough: no level number in the name '{base}'; give --level")
        level = m.group(1)
    stem = base[:-5] if base.endswith(".walk") else base
    folder = out_folder or os.path.dirname(os.path.abspath(walk))
    os.makedirs(folder, exist_ok=True)
    try:
        with open(walk, encoding="utf-8") as f:
            script = to_script(f.read().splitlines(), base)
    except (OSError, WalkError) as error:
        sys.exit(f"walkthrough: {error}")
    script_path = os.path.join(folder, stem + ".script")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write(script)
    print(f"walkthrough: {script_path}")
    if script_only:
        return 0
    record_path = os.path.join(folder, stem + ".rec")
    env = dict(os.environ)
    for name, value in (("SDL_VIDEODRIVER", "offscreen"), ("ALSOFT_DRIVERS", "null"), ("SDL_AUDIODRIVER", "dummy")):
        env.setdefault(name, value)
    with tempfile.TemporaryDirectory() as home:
        env["XDG_DATA_HOME"] = home
        run = subprocess.run([harness, "record", os.path.abspath(record_path), os.path.abspath(script_path),
                              "--level", str(level)], env=env, stdout=subprocess.PIPE, text=True)
    report = run.stdout.strip().splitlines()[-1:] or [""]
    print(f"walkthrough: {record_path}: {report[0]}")
    if run.returncode != 0:
        sys.stdout.write(run.stdout)
        return 1
    if " won=1 " not in f" {report[0]} ":
        print("walkthrough: the level was not won; the record is written for a look")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
