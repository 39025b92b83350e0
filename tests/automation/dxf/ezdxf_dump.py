#!/usr/bin/python3
"""Prints as JSON what ezdxf reads from a DXF file: its warnings, the
problems its audit finds, the layers, and every model-space entity. The
drawing writer's tests compare this with the drawing that was written."""
import json
import logging
import sys

import ezdxf

warnings = []


class Collect(logging.Handler):
    def emit(self, record):
        if record.levelno >= logging.WARNING:
            warnings.append(record.getMessage())


logging.getLogger("ezdxf").addHandler(Collect())
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()


def entity(e):
    t = e.dxftype()
    d = {"type": t, "layer": e.dxf.layer, "color": e.dxf.color}
    if t == "LINE":
        d["points"] = [list(e.dxf.start), list(e.dxf.end)]
    elif t == "POINT":
        d["points"] = [list(e.dxf.location)]
    elif t == "LWPOLYLINE":
        d["points"] = [[x, y, b] for x, y, b in e.get_points("xyb")]
        d["closed"] = e.closed
    elif t == "TEXT":
        d["points"] = [list(e.dxf.insert)]
        d["text"] = e.dxf.text
        d["height"] = e.dxf.height
    return d


print(json.dumps({
    "version": doc.dxfversion,
    "encoding": doc.encoding,
    "warnings": warnings,
    "audit": [str(x.message) for x in auditor.errors] + [str(x.message) for x in auditor.fixes],
    "layers": [{"name": l.dxf.name, "color": l.color, "on": l.is_on(), "frozen": l.is_frozen()} for l in doc.layers],
    "entities": [entity(e) for e in doc.modelspace()],
    "ucs": [list(doc.header.get(k, (0, 0, 0))) for k in ("$UCSORG", "$UCSXDIR", "$UCSYDIR")],
}, ensure_ascii=False))
