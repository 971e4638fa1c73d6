"""A level's road file (path.xml) in the scene editor's format, built point by point.

Shared by the level generators: points with their links, objects on points or on links, and the
level scripts. Attribute values are escaped here, so scripts are written as plain Lua.
"""
import sys
from xml.sax.saxutils import quoteattr


class Road:
    def __init__(self):
        self.points = []  # (x, y, {attribute: value}): "initS", "stepS" and the like
        self.links = {}  # point -> [(to, ignore)]
        self.objects = []  # dict of attributes, in file order

    def point(self, x, y, init=None, **attributes):
        if init:
            attributes = {"initS": init, **attributes}
        self.points.append((x, y, attributes))
        self.links[len(self.points) - 1] = []
        return len(self.points) - 1

    def link(self, a, b, both=True):
        self.links[a].append((b, False))
        if both:
            self.links[b].append((a, False))

    def street(self, *points):
        for a, b in zip(points, points[1:]):
            self.link(a, b)

    def on_point(self, type_, p, dx=0, dy=0, **attributes):
        x, y, _ = self.points[p]
        self.objects.append({"type": type_, "point": p, "x": x + dx, "y": y + dy, **attributes})
        return len(self.objects) - 1

    def on_link(self, type_, a, b, percent, **attributes):
        assert any(to == b and not ignore for to, ignore in self.links[a]), (a, b)
        (ax, ay, _), (bx, by, _) = self.points[a], self.points[b]
        x, y = ax + (bx - ax) * percent, ay + (by - ay) * percent
        self.objects.append({"type": type_, "p1": a, "p2": b, "percent": percent, "x": f"{x:g}", "y": f"{y:g}",
                             **attributes})
        return len(self.objects) - 1

    def write(self, out, generator, before_init="", after_init="", finish=""):
        # The editor saves objects stably sorted by percent (objects on points count 0): in that
        # order a save keeps every object's index, which the replays click.
        keys = [float(o.get("percent", 0)) if "p1" in o else 0.0 for o in self.objects]
        assert keys == sorted(keys), "objects on points first, then objects on links by percent: " + str(keys)
        w = out.write
        w('<?xml version="1.0" encoding="utf-8"?>\n')
        w(f"<!-- Written by {generator}. -->\n<points>\n")
        for p, (x, y, attributes) in enumerate(self.points):
            extra = "".join(f" {name}={quoteattr(value)}" for name, value in attributes.items())
            w(f'  <point id="{p}" x="{x}" y="{y}" type="0"{extra}>\n    <neighbours>')
            for to, ignore in self.links[p]:
                w(f'<neighbour id="{to}" ignore="{"true" if ignore else "false"}"/>')
            w("</neighbours>\n  </point>\n")
        w("</points>\n<objects>\n")
        for attributes in self.objects:
            text = " ".join(f"{name}={quoteattr(str(value))}" for name, value in attributes.items())
            w(f"  <object {text}/>\n")
        w("</objects>\n")
        w(f"<settings before_init={quoteattr(before_init)} after_init={quoteattr(after_init)} "
          f"finish={quoteattr(finish)}/>\n")


def generate(args, write_level, write_script):
    """A generator's command line: "--script [file] [extra...]" writes the replay script (the extra
    arguments go to write_script), anything else the level's road file, to the file or stdout."""
    if args[:1] == ["--script"]:
        out = open(args[1], "w", encoding="utf-8") if len(args) > 1 else sys.stdout
        out.write(write_script(args[2:]))
        return
    out = open(args[0], "w", encoding="utf-8") if args else sys.stdout
    write_level(out)
