#!/usr/bin/env python3
"""Writes spiral_radians_no_units.xml and prints the values the import test
expects, computed here apart from the program: the heading of a clothoid is
integrated by Simpson's rule (x north, y east, azimuth clockwise from north).

The file has no Units element and gives its directions in radians; its
spirals have Start and End but no PI."""
import math

def heading(az0, k0, k1, length, s, side):
    # Curvature changes linearly from k0 to k1 over the length.
    return az0 + side * (k0 * s + (k1 - k0) * s * s / (2 * length))

def point(x0, y0, az0, k0, k1, length, s, side, steps=4000):
    h = s / steps
    sx = sy = 0.0
    for i in range(steps + 1):
        w = 1 if i in (0, steps) else (4 if i % 2 else 2)
        a = heading(az0, k0, k1, length, i * h, side)
        sx += w * math.cos(a)
        sy += w * math.sin(a)
    return x0 + sx * h / 3, y0 + sy * h / 3

def curvature(r):
    return 0.0 if r is None else 1.0 / r

# kind, length, start radius, end radius (None: straight), side (+1 cw)
elements = [
    ("Line", 120.0, None, None, 0),
    ("Spiral", 90.0, None, 250.0, 1),
    ("Curve", 60.0, 250.0, 250.0, 1),
    ("Spiral", 40.0, 250.0, 600.0, 1),
    ("Spiral", 70.0, 600.0, None, 1),
    ("Line", 100.0, None, None, 0),
]
x, y, az = 3000.0, 5000.0, math.radians(40.0)
station = 1000.0
xml = []
expect = []
for kind, length, r0, r1, side in elements:
    k0, k1 = curvature(r0), curvature(r1)
    ex, ey = point(x, y, az, k0, k1, length, length, side)
    mx, my = point(x, y, az, k0, k1, length, length / 2, side)
    end_az = heading(az, k0, k1, length, length, side)
    rot = "cw" if side > 0 else "ccw"
    se = f"<Start>{x:.6f} {y:.6f}</Start>"
    ee = f"<End>{ex:.6f} {ey:.6f}</End>"
    if kind == "Line":
        xml.append(f'<Line dir="{az:.12f}" length="{length}">{se}{ee}</Line>')
    elif kind == "Curve":
        cx, cy = x + side * r0 * math.cos(az + math.pi / 2), y + side * r0 * math.sin(az + math.pi / 2)
        xml.append(f'<Curve rot="{rot}" radius="{r0}" length="{length}" dirStart="{az:.12f}">{se}'
                   f"<Center>{cx:.6f} {cy:.6f}</Center>{ee}</Curve>")
    else:
        rs = "INF" if r0 is None else r0
        re_ = "INF" if r1 is None else r1
        xml.append(f'<Spiral rot="{rot}" spiType="clothoid" radiusStart="{rs}" radiusEnd="{re_}" length="{length}" '
                   f'dirStart="{az:.12f}" dirEnd="{end_az:.12f}">{se}{ee}</Spiral>')
    expect.append((kind, station, math.degrees(az) % 360, station + length / 2, mx, my))
    x, y, az, station = ex, ey, end_az, station + length

with open("spiral_radians_no_units.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    f.write('<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">\n')
    f.write('<Alignments><Alignment name="R1" staStart="1000"><CoordGeom>\n')
    f.write("\n".join(xml))
    f.write("\n</CoordGeom></Alignment></Alignments></LandXML>\n")
for kind, s0, az_deg, sm, mx, my in expect:
    print(f"{{{s0:.6f}, {az_deg:.9f}, {sm:.6f}, {mx:.6f}, {my:.6f}}},  // {kind}")
