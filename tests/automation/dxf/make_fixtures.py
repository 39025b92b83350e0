#!/usr/bin/python3
"""Writes the DXF fixtures of the drawing reader's tests with ezdxf, and
beside each one a .json of what ezdxf itself reads from it: entity counts,
texts and extents (curves by their true extent, texts by their insertion
point); for the ellipses the true extents worked out from ezdxf's geometry.
Run from this folder: /usr/bin/python3 make_fixtures.py (with "kinds": only
drawn_kinds_r2000)"""
import json
import math
import re
import sys

import ezdxf
from ezdxf import bbox, path, recover
from ezdxf.math import Matrix44, Vec2, Vec3
from ezdxf.render import mleader

# MTEXT with inline formatting and the plain text our reader gives for it
# (ezdxf's own plain_text() stops at the \\~). A caret in a file is "^ ":
# ^2 would be a control character.
MTEXT = "{\\fSimSun|b0|i0;第一行}\\P\\H3.5;第二行\\~末\\S1^ 2;"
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


# Ellipses at survey coordinates, and names the code page cannot hold: an
# R2000 file in ANSI_1252 has ezdxf write them as \U+xxxx.
LAYER = "道路边线"
BLOCK = "井盖"


def write_curves_and_names(name):
    doc = ezdxf.new("R2000")
    doc.layers.add(LAYER, color=1)
    block = doc.blocks.new(BLOCK)
    block.add_ellipse((0, 0), major_axis=(3, 1), ratio=0.4, start_param=2.0, end_param=6.0)
    msp = doc.modelspace()
    x0, y0 = 500000.0, 3500000.0
    layer = {"layer": LAYER}
    msp.add_ellipse((x0, y0), major_axis=(30, 40), ratio=0.6, dxfattribs=layer)
    # Crosses parameter zero; an x extreme lies inside, the ends bound y.
    msp.add_ellipse((x0 + 200, y0), major_axis=(-20, 35), ratio=0.3, start_param=5.5, end_param=1.0)
    msp.add_ellipse((x0 - 150, y0 + 90), major_axis=(25, -10), ratio=0.5, start_param=0.2, end_param=2.5,
                    dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_blockref(BLOCK, (x0 + 60, y0 - 120), dxfattribs={"xscale": 4, "yscale": 1.5, "rotation": 35, **layer})
    doc.saveas(name + ".dxf")
    # CAD programs write the hex digits in capitals, and only so does
    # ezdxf's recovering reader decode them.
    with open(name + ".dxf", "rb") as f:
        data = f.read()
    with open(name + ".dxf", "wb") as f:
        f.write(re.sub(rb"\\U\+[0-9a-f]{4}", lambda m: m.group(0).upper(), data))


def ellipse_extents(ellipse):
    """The extents of the true curve: the ends of the arc and the points
    inside its parameter range where x or y is extreme."""
    c = ellipse.construction_tool()
    start, span = c.start_param, c.param_span
    params = [start, start + span]
    for base in (math.atan2(c.minor_axis.x, c.major_axis.x), math.atan2(c.minor_axis.y, c.major_axis.y)):
        for k in range(-4, 5):
            t = base + k * math.pi
            if 0 < (t - start) % math.tau < span:
                params.append(t)
    return [c.center + c.major_axis * math.cos(t) + c.minor_axis * math.sin(t) for t in params]


def expected_curves_and_names(name):
    # ezdxf's plain reader refuses \U+ in the layer of an INSERT; its
    # recovering reader decodes them.
    doc, _ = recover.readfile(name + ".dxf")
    ellipses = []
    for e in doc.modelspace():
        ellipses += list(e.virtual_entities()) if e.dxftype() == "INSERT" else [e]
    points = [p for e in ellipses for p in ellipse_extents(e)]
    box = bbox.extents(doc.modelspace(), fast=False)
    return {
        "layers": [layer.dxf.name for layer in doc.layers],
        "blocks": [BLOCK],
        "extents": {"min": [min(p.x for p in points), min(p.y for p in points)],
                    "max": [max(p.x for p in points), max(p.y for p in points)]},
        # ezdxf bounds the cubic Bezier curves that stand for each ellipse,
        # which lie up to 0.03 % of the radius outside the true curve.
        "ezdxf_bbox": {"min": list(box.extmin)[:2], "max": list(box.extmax)[:2]},
    }


# What a road design drawing holds besides lines and texts: dimensions (one
# inside a turned block), a block with attributes (one invisible), filled
# corners, hatches with every kind of boundary edge, splines (rational,
# open uniform, fit points only), a leader, a RAY and an XLINE; a 3DSOLID
# stays undrawn.
def write_drawn_kinds(name):
    doc = ezdxf.new("R2000", setup=True)
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.encoding = "gbk"
    doc.layers.add("标注", color=3)
    msp = doc.modelspace()
    dim = {"layer": "标注"}
    msp.add_linear_dim(base=(0, 30), p1=(0, 10), p2=(40, 10), dimstyle="EZDXF", dxfattribs=dim).render()
    msp.add_aligned_dim(p1=(50, 0), p2=(80, 40), distance=5, dimstyle="EZ_M_100_H25_CM", dxfattribs=dim).render()
    block = doc.blocks.new("带标注")
    block.add_line((0, 0), (20, 0))
    block.add_linear_dim(base=(10, 5), p1=(0, 0), p2=(20, 0), dimstyle="EZDXF").render()
    msp.add_blockref("带标注", (100, 100), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})

    sign = doc.blocks.new("桩号牌", base_point=(1, 1))
    sign.add_lwpolyline([(0, 0), (12, 0), (12, 4), (0, 4)], close=True)
    sign.add_attdef("桩号", (1, 1), dxfattribs={"height": 1.5})
    sign.add_attdef("备注", (1, 3), dxfattribs={"height": 1})
    ref = msp.add_blockref("桩号牌", (200, 50), dxfattribs={"rotation": 20})
    ref.add_attrib("桩号", "K1+020", (201, 51), dxfattribs={"height": 1.5, "rotation": 20})
    ref.add_attrib("备注", "隐藏", (500, 500), dxfattribs={"height": 1, "flags": 1})
    ref.add_attrib("设计", "路面", (210, 60), dxfattribs={"height": 2, "rotation": 20, "layer": "标注"})

    msp.add_solid([(0, -50), (10, -50), (0, -40), (10, -40)])
    msp.add_solid([(20, -50), (30, -50), (25, -40)], dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_trace([(40, -50), (50, -50), (40, -45), (50, -45)])
    msp.add_3dface([(60, -50, 0), (70, -50, 1), (70, -40, 2), (60, -42, 3)])

    solid = msp.add_hatch(color=1)
    solid.paths.add_polyline_path([(0, -100, 0.5), (20, -100, 0), (20, -80, -1), (0, -80, 0)], is_closed=True)
    pattern = msp.add_hatch(color=2)
    pattern.set_pattern_fill("ANSI31", scale=0.5)
    edges = pattern.paths.add_edge_path()
    edges.add_line((40, -100), (60, -100))
    edges.add_arc((60, -90), 10, -90, 90)
    edges.add_ellipse((50, -80), major_axis=(10, 0), ratio=0.5, start_angle=0, end_angle=180)
    edges.add_spline(control_points=[(40, -80), (30, -85), (45, -95), (40, -100)],
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    backwards = pattern.paths.add_edge_path()
    backwards.add_arc((100, -90), 8, 30, 150, ccw=False)
    backwards.add_line((100 + 8 * math.cos(math.radians(30)), -90 + 8 * math.sin(math.radians(30))),
                       (100 + 8 * math.cos(math.radians(150)), -90 + 8 * math.sin(math.radians(150))))

    msp.add_rational_spline([(0, -150), (10, -130), (30, -160), (40, -140), (50, -150)], [1, 3, 0.5, 2, 1], degree=3)
    msp.add_open_spline([(60, -150), (70, -120), (90, -170), (100, -140), (110, -150)], degree=2)
    msp.add_spline([(120, -150), (130, -140), (145, -155), (150, -150)])
    msp.add_leader([(0, -200), (10, -190), (30, -190)], dimstyle="EZDXF")
    msp.add_ray((0, 0), (1, 1))
    msp.add_xline((0, 0), (1, 0))
    msp.add_3dsolid()
    doc.saveas(name + ".dxf")


def points_of(entities, m):
    """World points bounding what our reader draws of each entity: curves
    flattened within 1e-5, texts by their insertion point, blocks and the
    pictures of dimensions expanded, visible attributes; a spline given by
    fit points alone by those points."""
    out = []
    for e in entities:
        t = e.dxftype()
        if t == "INSERT":
            out += [m.transform(a.ocs().to_wcs(a.dxf.insert)) for a in e.attribs if not a.is_invisible]
            out += points_of(e.block(), e.matrix44() * m)
        elif t == "DIMENSION":
            out += points_of(e.get_geometry_block(), m)
        elif t == "TEXT":
            out.append(m.transform(e.ocs().to_wcs(e.dxf.insert)))
        elif t == "MTEXT":
            out.append(m.transform(Vec3(e.dxf.insert)))
        elif t == "POINT":
            out.append(m.transform(Vec3(e.dxf.location)))
        elif t == "HATCH":
            for p in path.from_hatch(e):
                out += [m.transform(q) for q in p.flattening(1e-5)]
        elif t == "LEADER":
            out += [m.transform(Vec3(v)) for v in e.vertices]
        elif t == "SPLINE" and e.control_point_count() == 0:
            out += [m.transform(Vec3(v)) for v in e.fit_points]
        elif t == "SPLINE":  # the path of a spline of degree 2 is cubic, only near the curve
            out += [m.transform(q) for q in e.construction_tool().approximate(20000)]
        elif t in ("ATTDEF", "RAY", "XLINE", "3DSOLID"):
            pass
        else:
            out += [m.transform(q) for q in path.make_path(e).flattening(1e-5)]
    return out


def expected_drawn_kinds(name):
    doc = ezdxf.readfile(name + ".dxf")
    msp = doc.modelspace()
    counts, entities, attributes, splines = {}, [], [], []
    for e in msp:
        t = e.dxftype()
        counts[t] = counts.get(t, 0) + 1
        if t in ("RAY", "XLINE"):
            entities.append({"type": t, "base": list(e.dxf.start)[:2], "direction": list(e.dxf.unit_vector)[:2]})
            continue
        if t == "3DSOLID":
            continue
        pts = points_of([e], Matrix44())
        item = {"type": t, "extents": {"min": [min(p.x for p in pts), min(p.y for p in pts)],
                                       "max": [max(p.x for p in pts), max(p.y for p in pts)]}}
        if t == "HATCH":
            item["paths"] = len(e.paths)
            item["solid"] = bool(e.dxf.solid_fill)
            item["boundaries"] = [[[round(q.x, 9), round(q.y, 9)] for q in p.flattening(1e-2)]
                                  for p in path.from_hatch(e)]
        entities.append(item)
        if t == "INSERT":
            for a in e.attribs:
                attributes.append({"tag": a.dxf.tag, "text": a.dxf.text, "invisible": a.is_invisible,
                                   "insert": list(a.ocs().to_wcs(a.dxf.insert))[:2], "height": a.dxf.height,
                                   "rotation": a.dxf.rotation})
        if t == "SPLINE":
            curve = [list(p)[:2] for p in e.construction_tool().approximate(300)] if e.control_point_count() else []
            splines.append({"curve": curve, "fit": [list(p)[:2] for p in e.fit_points]})
    return {"counts": counts, "entities": entities, "attributes": attributes, "splines": splines}


# Multileaders as a road drawing labels chainages: one with two leader
# lines on either side of a two-line text, one turned with a dogleg-less
# landing, one without text, one with invisible leader lines; inside a
# turned block too.
def write_multileaders(name):
    doc = ezdxf.new("R2018")
    doc.layers.add("标注", color=3)
    msp = doc.modelspace()

    def label(layout, text, lines, insert, rotation=0.0, dogleg=8.0, attribs=None):
        ml = layout.add_multileader_mtext("Standard", dxfattribs=attribs or {})
        if text is not None:
            ml.set_content(text, char_height=2.5, alignment=mleader.TextAlignment.left)
        for side, points in lines:
            ml.add_leader_line(side, points)
        ml.set_connection_properties(dogleg_length=dogleg)
        ml.build(insert=Vec2(insert), rotation=rotation)
        return ml

    left, right = mleader.ConnectionSide.left, mleader.ConnectionSide.right
    label(msp, "K1+020\n路面标高 %%p0.05", [(left, [(-20, -10), (-10, -5)]), (right, [(30, 15)])], (0, 0),
          attribs={"layer": "标注"})
    label(msp, "边坡 1:1.5", [(left, [(80, -30)])], (100, 0), rotation=30, dogleg=0)
    label(msp, None, [(left, [(150, 40), (160, 45)])], (170, 50))
    hidden = label(msp, "无引线", [(left, [(200, 0)])], (220, 10))
    hidden.multileader.dxf.leader_type = 0
    block = doc.blocks.new("标签")
    label(block, "井", [(left, [(-5, -5)])], (0, 0))
    msp.add_blockref("标签", (300, 300), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 2})
    doc.saveas(name + ".dxf")


def expected_multileaders(name):
    """What ezdxf draws of each MULTILEADER: its lines (the first starting
    at the arrowhead's tip, where ezdxf starts it an arrow length further
    on), the arrowheads, the text with its insertion point."""
    doc = ezdxf.readfile(name + ".dxf")
    out = []
    for e in doc.modelspace():
        m = Matrix44()
        if e.dxftype() == "INSERT":
            m = e.matrix44()
            e = e.block()[0]
        lines, arrows, texts = [], [], []
        scale = m.transform_direction(Vec3(1, 0, 0)).magnitude
        for v in e.virtual_entities():
            t = v.dxftype()
            if t == "LINE":
                lines.append([list(m.transform(v.dxf.start))[:2], list(m.transform(v.dxf.end))[:2]])
            elif t == "INSERT":
                arrows.append({"tip": list(m.transform(v.dxf.insert))[:2], "size": v.dxf.xscale * scale})
            elif t == "MTEXT":
                texts.append({"text": v.plain_text(), "insert": list(m.transform(v.dxf.insert))[:2],
                              "height": v.dxf.char_height * scale})
        out.append({"lines": lines, "arrows": arrows, "texts": texts})
    return {"multileaders": out}


def main():
    write_curves_and_names("ellipses_names_r2000")
    with open("ellipses_names_r2000.json", "w", encoding="utf-8") as f:
        json.dump(expected_curves_and_names("ellipses_names_r2000"), f, ensure_ascii=False, indent=1)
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


def main_drawn_kinds():
    write_drawn_kinds("drawn_kinds_r2000")
    with open("drawn_kinds_r2000.json", "w", encoding="utf-8") as f:
        json.dump(expected_drawn_kinds("drawn_kinds_r2000"), f, ensure_ascii=False, separators=(",", ":"))
    write_multileaders("multileaders_r2018")
    with open("multileaders_r2018.json", "w", encoding="utf-8") as f:
        json.dump(expected_multileaders("multileaders_r2018"), f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    # "kinds": only the fixtures of dimensions, hatches, splines, multileaders
    # and the rest.
    if sys.argv[1:] == ["kinds"]:
        main_drawn_kinds()
    else:
        main()
        main_drawn_kinds()
