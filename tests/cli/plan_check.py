"""Reads a plan drawing with ezdxf and measures it against survey points.

usage: plan_check.py FILE.dxf < points.json
points.json: [[X, Y], ...] in survey coordinates (X north, Y east).
Prints JSON: the largest distance of a point from the centre line (layer
"中线", the drawing's x being Y and its y X), the layers with their colours,
the entity counts per layer and the texts.
"""
import json
import math
import sys

import ezdxf


def segment_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length2))
    return math.hypot(p[0] - (ax + t * dx), p[1] - (ay + t * dy))


def angle_within(angle, start, end):
    span = (end - start) % 360.0
    return (angle - start) % 360.0 <= span + 1e-9


def arc_distance(p, arc):
    cx, cy = arc.dxf.center.x, arc.dxf.center.y
    r = arc.dxf.radius
    angle = math.degrees(math.atan2(p[1] - cy, p[0] - cx))
    if angle_within(angle, arc.dxf.start_angle, arc.dxf.end_angle):
        return abs(math.hypot(p[0] - cx, p[1] - cy) - r)
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (arc.dxf.start_angle, arc.dxf.end_angle)]
    return min(math.hypot(p[0] - e[0], p[1] - e[1]) for e in ends)


def distance(p, e):
    kind = e.dxftype()
    if kind == "LINE":
        return segment_distance(p, (e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
    if kind == "ARC":
        return arc_distance(p, e)
    if kind == "LWPOLYLINE":
        pts = [(v[0], v[1]) for v in e.get_points("xy")]
        return min(segment_distance(p, a, b) for a, b in zip(pts, pts[1:]))
    return math.inf


def main():
    doc = ezdxf.readfile(sys.argv[1])
    msp = doc.modelspace()
    centre = [e for e in msp if e.dxf.layer == "中线"]
    worst = 0.0
    for x, y in json.load(sys.stdin):
        worst = max(worst, min(distance((y, x), e) for e in centre))
    counts = {}
    for e in msp:
        key = e.dxf.layer + " " + e.dxftype()
        counts[key] = counts.get(key, 0) + 1
    print(json.dumps({
        "worst": worst,
        "layers": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
        "counts": counts,
        "texts": [e.dxf.text for e in msp if e.dxftype() == "TEXT"],
    }, ensure_ascii=False))


main()
