#!/usr/bin/python3
"""Writes the DXF fixtures of the drawing reader's tests with ezdxf, and
beside each one a .json of what ezdxf itself reads from it: entity counts,
texts and extents (curves by their true extent, texts by their insertion
point). Run from this folder: /usr/bin/python3 make_fixtures.py"""
import json
import math

import ezdxf
from ezdxf import bbox
from ezdxf.math import Vec3

# MTEXT with inline formatting and the plain text our reader gives for it
# (ezdxf's own plain_text() stops at the \\~).
MTEXT = "{\\fSimSun|b0|i0;第一行}\\P\\H3.5;第二行\\~末\\S1^2;"
MTEXT_PLAIN = "第一行\n第二行 末1/2"

VERSIONS = {"R12": "entities_r12", "R2000": "entities_r2000", "R2010": "entities_r2010", "R2018": "entities_r2018"}


def add_blocks(doc):
    inner = doc.blocks.new("井", base_point=(1, 1))
    inner.add_line((1, 1), (6, 1))
    inner.add_circle((6, 4), 3)
    inner.add_point((4, 2), dxfattribs={"color": 0})  # by block
    outer = doc.blocks.new("OUTER", base_point=(0, 0))
    outer.add_blockref("井", (10, 0), dxfattribs={"rotation": 90, "xscale": 0.5, "yscale": 0.5})
    outer.add_arc((0, 0), 2, 0, 180)


def fill(doc, modern):
    doc.layers.add("道路", color=1)
    doc.layers.add("关闭", color=3).off()
    doc.layers.add("冻结", color=4).freeze()
    if doc.dxfversion >= "AC1018":
        doc.layers.add("真彩", color=5).rgb = (255, 128, 0)
    add_blocks(doc)
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "道路"})
    msp.add_point((5, 5), dxfattribs={"layer": "关闭"})
    msp.add_circle((50, 50), 10, dxfattribs={"color": 2})
    msp.add_arc((200, 0), 20, 30, 150)
    # Mirrored: the usual form of arcs drawn in a mirrored view.
    msp.add_arc((10, 10), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    poly2d = msp.add_polyline2d([(0, -10), (20, -10), (20, -30)], dxfattribs={"closed": True})
    poly2d.vertices[0].dxf.bulge = 0.5
    msp.add_polyline3d([(0, 0, 0), (10, 10, 5), (20, 0, 10)])
    msp.add_text("道路中线", dxfattribs={"height": 2.5}).set_pos((1, 2))
    msp.add_text("角度45%%d，%%c100，%%p0.5", dxfattribs={"height": 2, "rotation": 30}).set_pos((-50, 80))
    msp.add_blockref("井", (300, 300), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    msp.add_blockref("OUTER", (-100, -100), dxfattribs={"rotation": 45, "layer": "道路"})
    grid = msp.add_blockref("井", (500, 0))
    grid.grid(size=(2, 3), spacing=(20, 15))  # MINSERT: 2 rows, 3 columns
    msp.add_solid([(0, 200), (10, 200), (0, 210)])
    if modern:
        msp.add_ellipse((300, 0), major_axis=(40, 0), ratio=0.5, start_param=0, end_param=math.pi)
        msp.add_ellipse((0, 400), major_axis=(0, 30), ratio=0.25, dxfattribs={"extrusion": (0, 0, -1)})
        msp.add_lwpolyline([(0, 100, 0, 0, 1), (10, 100, 0, 0, -0.5), (10, 120, 0, 0, 0)], format="xyseb",
                           close=True)
        msp.add_lwpolyline([(0, 0), (0, 10), (5, 10)], dxfattribs={"extrusion": (0, 0, -1), "elevation": 3})
        msp.add_mtext(MTEXT).set_location((-20, -40))
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)
    # Paper space is not read.
    doc.layout("Layout1").add_line((0, 0), (1000, 1000))


def expected(doc):
    msp = doc.modelspace()
    counts, texts = {}, []
    for e in msp:
        t = e.dxftype()
        counts[t] = counts.get(t, 0) + 1
        if t == "TEXT":
            # %%c is the diameter sign U+2300 for us, U+00D8 for ezdxf.
            texts.append(e.plain_text().replace("\u00d8", "\u2300"))
        elif t == "MTEXT":
            assert e.text == MTEXT
            texts.append(MTEXT_PLAIN)
    shapes = [e for e in msp if e.dxftype() not in ("TEXT", "MTEXT")]
    box = bbox.extents(shapes, fast=False)
    points = [Vec3(box.extmin), Vec3(box.extmax)]
    for e in msp.query("TEXT"):
        points.append(e.ocs().to_wcs(e.dxf.insert))
    for e in msp.query("MTEXT"):
        points.append(Vec3(e.dxf.insert))
    lo = [min(p.x for p in points), min(p.y for p in points)]
    hi = [max(p.x for p in points), max(p.y for p in points)]
    return {"counts": counts, "texts": texts, "extents": {"min": lo, "max": hi}}


def main():
    for version, name in VERSIONS.items():
        doc = ezdxf.new(version)
        if doc.dxfversion < "AC1021":
            doc.header["$DWGCODEPAGE"] = "ANSI_936"
            doc.encoding = "gbk"
        doc.header["$UCSORG"] = (1000, 2000, 0)
        doc.header["$UCSXDIR"] = (0, 1, 0)
        doc.header["$UCSYDIR"] = (-1, 0, 0)
        fill(doc, version != "R12")
        doc.saveas(name + ".dxf")
        read = ezdxf.readfile(name + ".dxf")
        with open(name + ".json", "w", encoding="utf-8") as f:
            json.dump(expected(read), f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
