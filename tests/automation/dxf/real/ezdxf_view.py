#!/usr/bin/python3
"""Writes beside every DXF file of this folder a .json of what ezdxf reads
from it, for the drawing reader's tests to compare with: the version, the
layer and block names, every model-space TEXT and MTEXT (insertion point in
the world, height, plain text) and the extents (texts by their insertion point).
Run from this folder: /usr/bin/python3 ezdxf_view.py

Where our reader differs from ezdxf on purpose, the .json holds our
reading: a ^M (carriage return) in MTEXT is dropped, where ezdxf keeps it."""
import glob
import json
import os

import ezdxf
from ezdxf import bbox
from ezdxf.math import Vec3


def text_of(e):
    if e.dxftype() == "MTEXT":
        return e.plain_text().replace("\r", "")
    return e.plain_text()


def insert_of(e):
    if e.dxftype() == "MTEXT":
        return Vec3(e.dxf.insert)
    return e.ocs().to_wcs(e.dxf.insert)


def view(path):
    doc = ezdxf.readfile(path)
    with open(path, "rb") as f:
        has_defpoints = b"\nDefpoints" in f.read()
    msp = doc.modelspace()
    texts, points = [], []
    for e in msp.query("TEXT MTEXT"):
        p = insert_of(e)
        height = e.dxf.char_height if e.dxftype() == "MTEXT" else e.dxf.height
        texts.append({"insert": [p.x, p.y], "height": height, "text": text_of(e)})
        points.append(p)
    shapes = [e for e in msp if e.dxftype() not in ("TEXT", "MTEXT")]
    if shapes:
        box = bbox.extents(shapes, fast=False)
        if box.has_data:
            points += [Vec3(box.extmin), Vec3(box.extmax)]
    return {
        "version": doc.dxfversion,
        "lastsavedby": doc.header.get("$LASTSAVEDBY", ""),
        # ezdxf adds the standard layer "Defpoints" to a file without it.
        "layers": [layer.dxf.name for layer in doc.layers if layer.dxf.name != "Defpoints" or has_defpoints],
        "blocks": [b.name for b in doc.blocks if not b.name.startswith("*")],
        "texts": texts,
        "extents": {"min": [min(p.x for p in points), min(p.y for p in points)],
                    "max": [max(p.x for p in points), max(p.y for p in points)]},
    }


def main():
    for path in sorted(glob.glob("*.dxf")):
        with open(os.path.splitext(path)[0] + ".json", "w", encoding="utf-8") as f:
            json.dump(view(path), f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
