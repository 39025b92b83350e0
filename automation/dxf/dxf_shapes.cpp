#include "automation/dxf/dxf_shapes.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "automation/dxf/dxf_text.h"
#include "automation/dxf/spline.h"

namespace setout::drawing {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
// Ellipse arcs of a hatch boundary: points per full turn.
constexpr int kEllipseSteps = 72;

void SetCoord(Vec3& v, int axis, double value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// Reads groups in order; at the end (or past it) every read gives code -1.
class Cursor {
public:
    Cursor(const std::vector<Group>& g, const GroupReader& in) : g_(g), in_(in) {}
    bool done() const { return i_ >= g_.size(); }
    int code() const { return done() ? -1 : g_[i_].code; }
    const Group& take() { return g_[i_++]; }
    double real() { return done() ? 0 : in_.real(take()); }
    int integer() { return done() ? 0 : in_.integer(take()); }
    // The value of the next group if it has `code`, else `otherwise`.
    double realIf(int code, double otherwise) { return this->code() == code ? real() : otherwise; }
    int integerIf(int code, int otherwise) { return this->code() == code ? integer() : otherwise; }
    // An x, y pair from groups c and c + 10 (either may be missing).
    Vec3 xy(int c, double z) {
        Vec3 p{0, 0, z};
        if (code() == c) p.x = real();
        if (code() == c + 10) p.y = real();
        return p;
    }

private:
    const std::vector<Group>& g_;
    const GroupReader& in_;
    size_t i_ = 0;
};

// The corners of SOLID, TRACE and 3DFACE; a fourth corner left out repeats
// the third.
void ReadCorners(Entity& e, const std::vector<Group>& groups, const GroupReader& in) {
    Vec3 c[4];
    bool fourth = false;
    for (const Group& g : groups) {
        int axis = g.code / 10 - 1, corner = g.code % 10;
        if (g.code >= 10 && g.code <= 33 && corner <= 3) {
            SetCoord(c[corner], axis, in.real(g));
            fourth |= corner == 3;
        }
    }
    if (!fourth) c[3] = c[2];
    for (const Vec3& p : c) e.vertices.push_back({p, 0});
}

void ReadDimension(Entity& e, EntityDetail& d, const std::vector<Group>& groups, const GroupReader& in,
                   const CodePage& page) {
    for (const Group& g : groups) {
        int c = g.code, axis = c / 10 - 1, which = c % 10;
        if (c == 2) e.text = DecodeCharacterEscapes(page.decode(g.value));
        else if (c == 1) d.textOverride = page.decode(g.value);
        else if (c == 70) d.dimType = in.integer(g);
        else if (c == 40) e.size = in.real(g);
        else if (c == 50) e.rotation = in.real(g);
        else if (c >= 10 && c <= 36 && which == 0) SetCoord(e.p0, axis, in.real(g));
        else if (c >= 10 && c <= 36 && which == 1) SetCoord(e.p1, axis, in.real(g));
        else if (c >= 10 && c <= 36 && which >= 3 && which <= 6) SetCoord(d.defPoints[which - 3], axis, in.real(g));
    }
}

void ReadSpline(EntityDetail& d, const std::vector<Group>& groups, const GroupReader& in) {
    for (const Group& g : groups) {
        int c = g.code;
        switch (c) {
        case 70: d.flags = in.integer(g); break;
        case 71: d.degree = in.integer(g); break;
        case 40: d.knots.push_back(in.real(g)); break;
        case 41: d.weights.push_back(in.real(g)); break;
        case 10: d.control.push_back({in.real(g), 0, 0}); break;
        case 20:
        case 30:
            if (!d.control.empty()) SetCoord(d.control.back(), c / 10 - 1, in.real(g));
            break;
        case 11: d.fit.push_back({in.real(g), 0, 0}); break;
        case 21:
        case 31:
            if (!d.fit.empty()) SetCoord(d.fit.back(), c / 10 - 1, in.real(g));
            break;
        default: break;
        }
    }
}

// The arrow size of a leader's own style overrides comes in its extended
// data as 1070 41 (DIMASZ), then 1040 the size.
void ReadLeader(Entity& e, EntityDetail& d, const std::vector<Group>& groups, const GroupReader& in) {
    d.flags = 1;  // an arrowhead unless 71 says otherwise
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        int c = g.code;
        if (c == 1070 && in.integer(g) == 41 && i + 1 < groups.size() && groups[i + 1].code == 1040) {
            double size = in.real(groups[++i]);
            if (std::isfinite(size) && size > 0) d.arrowSize = size;
        } else if (c == 71) d.flags = in.integer(g);
        else if (c == 10) e.vertices.push_back({{in.real(g), 0, 0}, 0});
        else if ((c == 20 || c == 30) && !e.vertices.empty()) SetCoord(e.vertices.back().p, c / 10 - 1, in.real(g));
    }
}

// The base point and direction of an XLINE or a RAY.
void ReadUnbounded(Entity& e, const std::vector<Group>& groups, const GroupReader& in) {
    for (const Group& g : groups) {
        int c = g.code, axis = c / 10 - 1;
        if (c >= 10 && c <= 31 && c % 10 <= 1) SetCoord(c % 10 == 0 ? e.p0 : e.p1, axis, in.real(g));
    }
}

Vec3 Plus(const Vec3& a, const Vec3& b, double times) {
    return {a.x + b.x * times, a.y + b.y * times, a.z + b.z * times};
}

// A MULTILEADER keeps what it shows in its context data (300 "CONTEXT_DATA{"
// to 301 "}"): the text (290 whether there is one, 304 its content, 41
// height, 12 location, 13 direction, 140 arrowhead size) and each leader
// (302 "LEADER{" to 303 "}": 10 landing point, 11 dogleg direction, 40
// dogleg length, 271 attachment, 0 horizontal) with its lines (304
// "LEADER_LINE{" to 305 "}": 10 the points). After the context data come
// the entity's own settings: 170 leader type (0 no lines), 291 with a
// dogleg. A horizontally attached leader runs from its points on to the
// landing point (with a dogleg) and along the dogleg; another ends at the
// landing point.
void ReadMLeader(Entity& e, EntityDetail& d, const std::vector<Group>& groups, const GroupReader& in,
                 const CodePage& page) {
    struct Leader {
        Vec3 landing, dogleg{1, 0, 0};
        double doglegLength = 0;
        bool horizontal = true;
        std::vector<std::vector<Vertex>> lines;
    };
    std::vector<Leader> leaders;
    bool context = false, inLeader = false, inLine = false, hasText = false, hasDogleg = true;
    int leaderType = 1;
    std::string content;
    d.arrowSize = 0;
    for (const Group& g : groups) {
        int c = g.code, axis = c / 10 - 1;
        bool coord = c >= 10 && c <= 33 && c % 10 <= 3;
        if (c == 300) context = true;
        else if (c == 301) context = inLeader = inLine = false;
        else if (!context) {
            if (c == 170) leaderType = in.integer(g);
            else if (c == 291) hasDogleg = in.integer(g) != 0;
        } else if (c == 302) {
            // A damaged file may open a leader before the last one's line is
            // closed; the new leader has no line until its own 304.
            inLeader = true;
            inLine = false;
            leaders.emplace_back();
        } else if (c == 303) {
            inLeader = inLine = false;
        } else if (inLeader && c == 304) {
            inLine = true;
            leaders.back().lines.emplace_back();
        } else if (inLeader && c == 305) {
            inLine = false;
        } else if (inLine) {
            std::vector<Vertex>& line = leaders.back().lines.back();
            if (c == 10) line.push_back({{in.real(g), 0, 0}, 0});
            else if ((c == 20 || c == 30) && !line.empty()) SetCoord(line.back().p, axis, in.real(g));
        } else if (inLeader) {
            Leader& l = leaders.back();
            if (coord && c % 10 == 0) SetCoord(l.landing, axis, in.real(g));
            else if (coord && c % 10 == 1) SetCoord(l.dogleg, axis, in.real(g));
            else if (c == 40) l.doglegLength = in.real(g);
            else if (c == 271) l.horizontal = in.integer(g) == 0;
        } else {
            if (c == 290) hasText = in.integer(g) != 0;
            else if (c == 304) content = std::string(g.value);
            else if (c == 41) e.size = in.real(g);
            else if (c == 140) d.arrowSize = in.real(g);
            else if (coord && c % 10 == 2) SetCoord(e.p0, axis, in.real(g));
            else if (coord && c % 10 == 3) SetCoord(e.p1, axis, in.real(g));
        }
    }
    if (hasText) e.text = ExpandSpecialCodes(PlainMText(DecodeCarets(page.decode(content))));
    d.flags = 1;
    if (leaderType == 0) return;
    for (const Leader& l : leaders) {
        double length = std::sqrt(l.dogleg.x * l.dogleg.x + l.dogleg.y * l.dogleg.y + l.dogleg.z * l.dogleg.z);
        Vec3 end = length > 0 ? Plus(l.landing, l.dogleg, l.doglegLength / length)
                              : Plus(l.landing, {1, 0, 0}, l.doglegLength);
        for (std::vector<Vertex> line : l.lines) {
            if (!l.horizontal || hasDogleg) line.push_back({l.landing, 0});
            if (l.horizontal) line.push_back({end, 0});
            if (line.size() >= 2) d.paths.push_back(std::move(line));
        }
    }
}

// Adds a point of a boundary; the end of one edge is the start of the next
// and is kept once (a gap between them is closed by a straight line).
void Append(std::vector<Vertex>& path, const Vertex& v) {
    if (!path.empty() && path.back().bulge == 0 && std::abs(path.back().p.x - v.p.x) < 1e-9 &&
        std::abs(path.back().p.y - v.p.y) < 1e-9) {
        path.back().bulge = v.bulge;
        return;
    }
    path.push_back(v);
}

// An arc of a hatch boundary as a polyline vertex with a bulge at its start
// (two when it is a full circle) and one at its end. Clockwise arcs and
// ellipses store their angles negated.
void ArcEdge(Cursor& in, double z, std::vector<Vertex>& path) {
    Vec3 centre = in.xy(10, z);
    double r = in.realIf(40, 0);
    double a0 = in.realIf(50, 0), a1 = in.realIf(51, 360);
    bool ccw = in.integerIf(73, 1) != 0;
    double sweep = std::fmod(a1 - a0, 360.0);
    if (sweep <= 0) sweep += 360;
    if (a1 - a0 >= 360) sweep = 360;
    double start = ccw ? a0 : -a0, sign = ccw ? 1 : -1;
    int pieces = sweep > 359.999 ? 2 : 1;
    for (int i = 0; i <= pieces; ++i) {
        double a = (start + sign * sweep * i / pieces) * kDeg;
        Append(path, {{centre.x + r * std::cos(a), centre.y + r * std::sin(a), z},
                      i < pieces ? sign * std::tan(sweep / pieces * kDeg / 4) : 0});
    }
}

void EllipseEdge(Cursor& in, double z, std::vector<Vertex>& path) {
    Vec3 centre = in.xy(10, z), major = in.xy(11, 0);
    double ratio = in.realIf(40, 1);
    double a0 = in.realIf(50, 0), a1 = in.realIf(51, 360);
    bool ccw = in.integerIf(73, 1) != 0;
    auto param = [&](double degrees) {
        double a = degrees * kDeg;
        return std::atan2(std::sin(a) / (ratio != 0 ? ratio : 1), std::cos(a));
    };
    double t0 = param(a0), t1 = param(a1);
    double sweep = std::fmod(t1 - t0, 2 * std::numbers::pi);
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    if (a1 - a0 >= 360) sweep = 2 * std::numbers::pi;
    Vec3 minor{-major.y * ratio, major.x * ratio, 0};
    int n = std::max(4, static_cast<int>(std::ceil(sweep / (2 * std::numbers::pi) * kEllipseSteps)));
    for (int i = 0; i <= n; ++i) {
        // Clockwise: the angles are those of the mirrored ellipse.
        double t = ccw ? t0 + sweep * i / n : -(t0 + sweep * i / n);
        Append(path, {{centre.x + major.x * std::cos(t) + minor.x * std::sin(t),
                       centre.y + major.y * std::cos(t) + minor.y * std::sin(t), z},
                      0});
    }
}

void SplineEdge(Cursor& in, double z, std::vector<Vertex>& path) {
    int degree = in.integerIf(94, 3);
    in.integerIf(73, 0);
    in.integerIf(74, 0);
    int knots = in.integerIf(95, 0), controls = in.integerIf(96, 0);
    std::vector<double> k, w;
    std::vector<Vec3> c;
    for (int i = 0; i < knots && in.code() == 40; ++i) k.push_back(in.real());
    for (int i = 0; i < controls && in.code() == 10; ++i) {
        c.push_back(in.xy(10, z));
        if (in.code() == 42) w.push_back(in.real());
    }
    if (in.code() == 97) {  // fit points and tangents (R2010 and later)
        int fits = in.integer();
        for (int i = 0; i < fits && in.code() == 11; ++i) in.xy(11, 0);
        if (in.code() == 12) in.xy(12, 0);
        if (in.code() == 13) in.xy(13, 0);
    }
    for (const Vec3& p : SplinePoints(degree, k, c, w)) Append(path, {{p.x, p.y, z}, 0});
}

void ReadHatch(EntityDetail& d, const std::vector<Group>& groups, const GroupReader& reader, const CodePage& page) {
    Cursor in(groups, reader);
    double z = 0;
    int paths = 0;
    while (!in.done() && in.code() != 91) {
        const Group& g = in.take();
        if (g.code == 30) z = reader.real(g);
        else if (g.code == 2) d.pattern = page.decode(g.value);
        else if (g.code == 70) d.solidFill = reader.integer(g) & 1;
    }
    paths = in.integerIf(91, 0);
    for (int p = 0; p < paths && in.code() == 92; ++p) {
        int flags = in.integer();
        std::vector<Vertex> path;
        if (flags & 2) {  // a polyline
            bool bulges = in.integerIf(72, 0) != 0;
            in.integerIf(73, 1);
            int n = in.integerIf(93, 0);
            for (int i = 0; i < n && in.code() == 10; ++i) {
                Vertex v{in.xy(10, z), 0};
                if (bulges && in.code() == 42) v.bulge = in.real();
                path.push_back(v);
            }
        } else {
            int edges = in.integerIf(93, 0);
            for (int i = 0; i < edges && in.code() == 72; ++i) {
                switch (in.integer()) {
                case 1:
                    Append(path, {in.xy(10, z), 0});
                    Append(path, {in.xy(11, z), 0});
                    break;
                case 2: ArcEdge(in, z, path); break;
                case 3: EllipseEdge(in, z, path); break;
                case 4: SplineEdge(in, z, path); break;
                default: break;
                }
            }
        }
        // The source objects' count and handles. Before R2010 a spline edge
        // ends without a count of fit points, and the spline edge may have
        // taken this count for its own.
        in.integerIf(97, 0);
        while (in.code() == 330) in.take();
        // The last edge ends where the first began: the path is closed anyway.
        if (path.size() > 1 && path.back().bulge == 0 && std::abs(path.back().p.x - path.front().p.x) < 1e-9 &&
            std::abs(path.back().p.y - path.front().p.y) < 1e-9)
            path.pop_back();
        if (!path.empty()) d.paths.push_back(std::move(path));
    }
    // Style, pattern lines, seed points: kept for writing back, up to the
    // extended data of applications.
    while (!in.done() && in.code() < 1000) {
        const Group& g = in.take();
        if (g.code == 330 || g.code == 102) continue;
        d.tail.push_back({g.code, g.code < 10 ? page.decode(g.value) : std::string(g.value)});
    }
}

}  // namespace

bool IsShape(EntityKind kind) {
    switch (kind) {
    case EntityKind::Dimension:
    case EntityKind::Solid:
    case EntityKind::Trace:
    case EntityKind::Face3d:
    case EntityKind::Hatch:
    case EntityKind::Spline:
    case EntityKind::Leader:
    case EntityKind::XLine:
    case EntityKind::Ray:
    case EntityKind::MLeader: return true;
    default: return false;
    }
}

void ReadShape(Entity& e, const std::vector<Group>& groups, const GroupReader& in, const CodePage& page) {
    auto d = std::make_shared<EntityDetail>();
    switch (e.kind) {
    case EntityKind::Solid:
    case EntityKind::Trace:
    case EntityKind::Face3d: ReadCorners(e, groups, in); return;
    case EntityKind::XLine:
    case EntityKind::Ray: ReadUnbounded(e, groups, in); return;
    case EntityKind::MLeader: ReadMLeader(e, *d, groups, in, page); break;
    case EntityKind::Dimension: ReadDimension(e, *d, groups, in, page); break;
    case EntityKind::Hatch: ReadHatch(*d, groups, in, page); break;
    case EntityKind::Spline: ReadSpline(*d, groups, in); break;
    case EntityKind::Leader: ReadLeader(e, *d, groups, in); break;
    default: return;
    }
    e.detail = std::move(d);
}

}  // namespace setout::drawing
