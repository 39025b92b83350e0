/*
 * Holds a flattened drawing for display and snapping: a box per primitive, a compact sketch record
 * per primitive (float offset from the extents' centre, size and an index into shared styles), and
 * grid indexes over the primitive boxes and over the snap points. Items appended after the indexes
 * were built sit in a tail that every visit searches one by one, until the tail grows large enough
 * that append rebuilds both indexes. snapNear first offers point snaps from the snap index, then,
 * when intersection, tangent, perpendicular or nearest snaps are wanted, cuts the nearby polylines
 * into pieces and offers computed points; BestSnap keeps the lowest-rank, closest candidate within
 * the aperture.
 */
#include "ui/cad/drawing_scene.h"

#include "ui/cad/snap_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace setout::ui {

using drawing::Point2;
using drawing::Primitive;

namespace {

// Items spanning more cells than this are visited on every query instead.
constexpr long kLargeItemCells = 256;
// Appended items searched one by one before the index is built again (or a
// quarter of the indexed ones, when that is more).
constexpr size_t kLooseItems = 4096;

bool Finite(const WorldBox& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// Rays and xlines get an infinite box; a primitive with no points keeps an inverted box, x0 above
// x1.
WorldBox BoxOf(const Primitive& p) {
    if (drawing::Unbounded(p)) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        return {-kInf, -kInf, kInf, kInf};
    }
    WorldBox b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const Point2& q : p.points) {
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
    }
    // The longest line is counted in UTF-8 characters by skipping continuation bytes. Example:
    // "AB\nCDE" at height 2 gives longest 3 and two lines, so the reach is 2 × (3 + 1) = 8 on each
    // side.
    if (p.kind == Primitive::Kind::Text && !p.points.empty()) {
        // Reach of the text around its insertion point, whatever its turn.
        size_t longest = 0, lines = 1, run = 0;
        for (char c : p.text) {
            if (c == '\n') {
                ++lines;
                run = 0;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                longest = std::max(longest, ++run);
            }
        }
        const double reach = p.height * (static_cast<double>(std::max(longest, lines)) + 1);
        b = {b.x0 - reach, b.y0 - reach, b.x1 + reach, b.y1 + reach};
    }
    return b;
}

int32_t RgbOf(const drawing::Color& c) {
    // A true colour wins over the indexed colour; either way only the low 24 bits are kept.
    return c.rgb != drawing::kNoTrueColor ? c.rgb & 0xFFFFFF : drawing::AciToRgb(c.aci) & 0xFFFFFF;
}

WorldBox Union(const WorldBox& a, const WorldBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

double Distance2(const Point2& a, const Point2& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

Snap::Kind SnapKindOf(drawing::SnapPoint::Kind k) {
    using K = drawing::SnapPoint::Kind;
    switch (k) {
    case K::End: return Snap::Kind::End;
    case K::Mid: return Snap::Kind::Mid;
    case K::Centre: return Snap::Kind::Centre;
    case K::Node: return Snap::Kind::Node;
    case K::Insertion: return Snap::Kind::Insertion;
    case K::Quadrant: return Snap::Kind::Quadrant;
    }
    return Snap::Kind::End;
}

// Which snaps win over which: the lower rank, then the closer one.
int RankOf(Snap::Kind k) {
    switch (k) {
    case Snap::Kind::End:
    case Snap::Kind::Node:
    case Snap::Kind::Insertion:
    case Snap::Kind::Intersection: return 0;
    case Snap::Kind::Mid:
    case Snap::Kind::Centre:
    case Snap::Kind::Quadrant:
    case Snap::Kind::Tangent: return 1;
    case Snap::Kind::Perpendicular: return 2;
    case Snap::Kind::Nearest: return 3;
    }
    return 3;
}

}  // namespace

// The best snap so far: of the lowest rank, the closest within the radius.
class BestSnap {
public:
    BestSnap(const Point2& cursor, double radius, SnapKinds kinds)
        : cursor_(cursor), limit_(radius * radius), kinds_(kinds) {}
    // A kind is wanted only when it is enabled and ranks no worse than the best so far, which lets
    // callers skip whole searches once a better rank is found.
    bool wants(Snap::Kind k) const { return (kinds_ & SnapBit(k)) && (!best_ || RankOf(k) <= RankOf(best_->kind)); }
    void offer(Snap::Kind k, const Point2& p) {
        if (!wants(k)) return;
        const double d = Distance2(p, cursor_);
        if (d > limit_) return;
        // A lower rank replaces the best at any distance within the radius; an equal rank needs to
        // be strictly closer.
        if (best_ && RankOf(k) == RankOf(best_->kind) && d >= bestD_) return;
        best_ = Snap{k, p};
        bestD_ = d;
    }
    const std::optional<Snap>& best() const { return best_; }
    // How near the cursor a crossing must be to be taken now.
    double crossingReach() const {
        // Once a rank-0 snap, the rank of a crossing, is held, a crossing must come closer than
        // it; otherwise anything within the radius can still win.
        return std::sqrt(best_ && RankOf(best_->kind) == RankOf(Snap::Kind::Intersection) ? bestD_ : limit_);
    }

private:
    Point2 cursor_;
    double limit_;
    SnapKinds kinds_;
    std::optional<Snap> best_;
    double bestD_ = 0;
};

namespace {

// Two segments of one polyline next to each other meet at their shared
// vertex, which is an end point already.
bool Neighbours(const Piece& p, const Piece& q, const Primitive& owner) {
    if (p.primitive != q.primitive) return false;
    const size_t d = p.segment > q.segment ? p.segment - q.segment : q.segment - p.segment;
    // The same or adjacent segments are neighbours, and so are the first and last of a closed
    // polyline: with 5 points the segments are 0..4, d is 4 and 4 + 1 equals 5.
    return d <= 1 || (owner.closed && d + 1 == owner.points.size());
}

bool BoxesMeet(const Piece& p, const Piece& q, double reach) {
    // The boxes are widened by `reach` so that apparent crossings, where the pieces only come
    // within reach of each other, still pass.
    return p.x0 - reach <= q.x1 && q.x0 - reach <= p.x1 && p.y0 - reach <= q.y1 && q.y0 - reach <= p.y1;
}

bool Visible(const std::vector<bool>& layerVisible, int32_t layer) {
    // Layers with a negative index or beyond the visibility list count as visible.
    return layer < 0 || static_cast<size_t>(layer) >= layerVisible.size() || layerVisible[layer];
}

}  // namespace

// Offers where the pieces near the cursor cross: straight pieces with each
// other (apparent crossings too, except within one polyline), each straight
// piece with each curve once, and the curves with each other (circles and
// arcs exactly, other curves from where their chords cross).
void DrawingScene::offerCrossings(const std::vector<Piece>& all, const Point2& cursor, double radius,
                                  BestSnap& best) const {
    std::vector<const Piece*> straight, chords, curves;
    std::vector<double> apart;  // of each straight piece from the cursor
    for (const Piece& piece : all) {
        // A crossing within the radius lies within the radius of both pieces.
        const double d = SegmentDistance(cursor, piece.a, piece.b);
        // Straight pieces go to `straight` with their distance kept in `apart`; curve chords go to
        // `chords`.
        if (d > 2 * radius) continue;
        (piece.curve ? chords : straight).push_back(&piece);
        if (!piece.curve) apart.push_back(d);
    }
    // A straight piece's crossings lie within the radius of it, so a piece
    // further than that beyond the best crossing yet adds none (less what
    // rounding might give away): a crowded aperture holds thousands.
    const double slack = 1e-9 * (std::abs(cursor.x) + std::abs(cursor.y) + radius);
    auto useless = [&](size_t k, double bound) { return apart[k] - radius > bound + slack; };
    // Only the first chord of each curve is kept in `curves`, so each curve is met once per
    // straight piece.
    for (const Piece* c : chords)
        if (std::none_of(curves.begin(), curves.end(), [&](const Piece* k) { return k->curve == c->curve; }))
            curves.push_back(c);
    const double exact = 1e-9 * radius;
    // Pieces of one primitive count only exact crossings; different primitives also give apparent
    // crossings up to the radius apart.
    auto reach = [&](const Piece& p, const Piece& q) { return p.primitive == q.primitive ? exact : radius; };
    for (size_t i = 0; i < straight.size(); ++i) {
        // The bound is read again for each i because offers made in the inner loop may have
        // tightened it.
        const double bound = best.crossingReach();
        if (useless(i, bound)) continue;
        for (size_t j = i + 1; j < straight.size(); ++j) {
            if (useless(j, bound)) continue;
            const Piece& p = *straight[i];
            const Piece& q = *straight[j];
            const double r = reach(p, q);
            if (!BoxesMeet(p, q, r) || Neighbours(p, q, flat_.primitives[p.primitive])) continue;
            for (const Point2& x : Meetings(p, q, r)) best.offer(Snap::Kind::Intersection, x);
        }
    }
    for (size_t k = 0; k < straight.size(); ++k) {
        if (useless(k, best.crossingReach())) continue;
        const Piece* line = straight[k];
        for (const Piece* curve : curves) {
            const double r = reach(*line, *curve);
            for (const Point2& x : LineMeetsCurve(line->a, line->b, *curve->curve)) {
                // Points on the curve but beyond the straight segment's reach are dropped.
                if (SegmentDistance(x, line->a, line->b) > r) continue;
                // Where a polyline's line and arc join is an end point already.
                if (line->primitive == curve->primitive &&
                    std::min(Distance2(x, line->a), Distance2(x, line->b)) <= exact * exact)
                    continue;
                best.offer(Snap::Kind::Intersection, x);
            }
        }
    }
    // Circles and arcs are met exactly, each pair once.
    for (size_t i = 0; i < curves.size(); ++i)
        for (size_t j = i + 1; j < curves.size(); ++j)
            if (Circular(*curves[i]->curve) && Circular(*curves[j]->curve))
                for (const Point2& x : CirclesMeet(*curves[i]->curve, *curves[j]->curve))
                    best.offer(Snap::Kind::Intersection, x);
    std::vector<const Piece*> ovals;  // chords of ellipses
    for (const Piece* c : chords)
        if (!Circular(*c->curve)) ovals.push_back(c);
    // Curves that are not circular meet other chords only where the chords actually cross, reach
    // 0.
    for (const Piece* p : ovals) {
        for (const Piece* q : chords) {
            if (p->curve == q->curve || !BoxesMeet(*p, *q, 0)) continue;
            for (const Point2& x : Meetings(*p, *q, 0)) best.offer(Snap::Kind::Intersection, x);
        }
    }
}

// Clips the line base + t × (second point − base) to the box; a ray starts at t 0, an xline runs
// both ways. Example: an xline through (0, 0) along (1, 0) and a box 0..10 by -5..5 gives (0, 0)
// to (10, 0). Bounded primitives, lines with fewer than two points and lines missing the box give
// nothing.
std::optional<std::pair<Point2, Point2>> ClipUnbounded(const Primitive& line, const WorldBox& box) {
    if (!drawing::Unbounded(line) || line.points.size() < 2) return std::nullopt;
    const Point2 base = line.points[0];
    const double dx = line.points[1].x - base.x, dy = line.points[1].y - base.y;
    double lo = line.kind == Primitive::Kind::Ray ? 0 : -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    // Narrows [lo, hi] to where base + t * d lies on the inner side of one
    // edge: d * t <= reach.
    auto edge = [&](double d, double reach) {
        // A line parallel to an edge lies inside it everywhere or nowhere, decided by the sign of
        // the reach.
        if (d == 0) return reach >= 0;
        const double t = reach / d;
        if (d > 0) hi = std::min(hi, t);
        else lo = std::max(lo, t);
        return lo <= hi;
    };
    if (!(edge(-dx, base.x - box.x0) && edge(dx, box.x1 - base.x) && edge(-dy, base.y - box.y0) &&
          edge(dy, box.y1 - base.y)))
        return std::nullopt;
    return std::make_pair(Point2{base.x + lo * dx, base.y + lo * dy}, Point2{base.x + hi * dx, base.y + hi * dy});
}

void GridIndex::build(const std::vector<WorldBox>& boxes) {
    // Per-item marks and their stamp are reset with each build.
    seen_.assign(boxes.size(), 0);
    stamp_ = 0;
    large_.clear();
    items_.clear();
    if (boxes.empty()) {
        nx_ = ny_ = 0;
        return;
    }
    // Boxes without end (rays, xlines) are visited always and do not
    // stretch the grid.
    bool any = false;
    for (const WorldBox& b : boxes) {
        if (!Finite(b)) continue;
        bounds_ = any ? Union(bounds_, b) : b;
        any = true;
    }
    if (!any) {
        nx_ = ny_ = 0;
        for (uint32_t i = 0; i < boxes.size(); ++i) large_.push_back(i);
        return;
    }
    // About four items a cell, at most 1024 cells a side, cells near square.
    const double w = std::max(bounds_.x1 - bounds_.x0, 1e-9), h = std::max(bounds_.y1 - bounds_.y0, 1e-9);
    const double cells = std::max(1.0, boxes.size() / 4.0);
    const double side = std::sqrt(w * h / cells);
    auto count = [side](double length) {
        const double n = length / side;
        return n >= 1 ? static_cast<int>(std::min(n, 1024.0)) : 1;  // NaN too gives 1
    };
    nx_ = count(w);
    ny_ = count(h);
    cellW_ = w / nx_;
    cellH_ = h / ny_;

    // A counting sort into one flat array: the first pass counts items per cell, shifted one place
    // so the prefix sum gives each cell's start, and the second pass fills through those starts.
    std::vector<uint32_t> perCell(static_cast<size_t>(nx_) * ny_ + 1, 0);
    auto each = [&](auto&& f) {
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            int cx0, cy0, cx1, cy1;
            if (!Finite(boxes[i])) {
                f(i, -1);
                continue;
            }
            cellRange(boxes[i], cx0, cy0, cx1, cy1);
            // A box covering more than 256 cells goes to the list visited on every query rather
            // than into each cell.
            if (static_cast<long>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kLargeItemCells) {
                f(i, -1);
                continue;
            }
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) f(i, static_cast<long>(cy) * nx_ + cx);
        }
    };
    each([&](uint32_t i, long cell) {
        if (cell < 0) large_.push_back(i);
        else ++perCell[cell + 1];
    });
    for (size_t c = 1; c < perCell.size(); ++c) perCell[c] += perCell[c - 1];
    // The starts are copied before the fill advances `perCell`; after the fill each entry holds
    // the start of the next cell.
    start_ = perCell;
    items_.resize(perCell.back());
    each([&](uint32_t i, long cell) {
        if (cell >= 0) items_[perCell[cell]++] = i;
    });
}

bool GridIndex::cellRange(const WorldBox& box, int& cx0, int& cy0, int& cx1, int& cy1) const {
    // No grid, or a box missing the bounds, leaves the outputs unset and returns false.
    if (nx_ == 0 || !box.intersects(bounds_)) return false;
    // NaN and infinities land in the first or last cell.
    auto cell = [](double v, double origin, double size, int n) {
        const double c = std::floor((v - origin) / size);
        // Written this way so NaN as well as a negative cell goes to cell 0.
        if (!(c >= 0)) return 0;
        return c >= n - 1 ? n - 1 : static_cast<int>(c);
    };
    cx0 = cell(box.x0, bounds_.x0, cellW_, nx_);
    cx1 = cell(box.x1, bounds_.x0, cellW_, nx_);
    cy0 = cell(box.y0, bounds_.y0, cellH_, ny_);
    cy1 = cell(box.y1, bounds_.y0, cellH_, ny_);
    return true;
}

DrawingScene::DrawingScene(drawing::Flattened flat) : flat_(std::move(flat)) {
    // Sketch offsets are taken from the centre of the extents so they stay small enough for
    // floats.
    if (!flat_.extents.empty)
        sketchOrigin_ = {(flat_.extents.min.x + flat_.extents.max.x) / 2,
                         (flat_.extents.min.y + flat_.extents.max.y) / 2};
    boxes_.reserve(flat_.primitives.size());
    sketches_.reserve(flat_.primitives.size());
    for (const Primitive& p : flat_.primitives) note(p);
    buildIndex();
}

void DrawingScene::note(const Primitive& p) {
    const uint32_t i = static_cast<uint32_t>(boxes_.size());
    const WorldBox box = BoxOf(p);
    Sketch sketch;
    if (!p.points.empty()) {
        const double x = p.points.front().x - sketchOrigin_.x, y = p.points.front().y - sketchOrigin_.y;
        sketch.x = static_cast<float>(x);
        sketch.y = static_cast<float>(y);
        // The largest loss from rounding an offset to float is kept; a non-finite loss counts as
        // infinite.
        const double off = std::max(std::abs(x - sketch.x), std::abs(y - sketch.y));
        sketchError_ = std::max(sketchError_, std::isfinite(off) ? off : std::numeric_limits<double>::infinity());
    }
    // Size is NaN with no points, the text height for text, the longer box side for bounded
    // primitives and infinite for unbounded ones.
    sketch.size = static_cast<float>(p.points.empty()                  ? std::numeric_limits<double>::quiet_NaN()
                                     : p.kind == Primitive::Kind::Text ? p.height
                                     : Finite(box)                     ? std::max(box.x1 - box.x0, box.y1 - box.y0)
                                                                       : std::numeric_limits<double>::infinity());
    const SketchStyle style{p.kind, RgbOf(p.color), p.layer};
    // Layer, kind and 24-bit colour are packed into one key so equal styles share one entry in the
    // style list.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(style.layer)) << 32) |
                         (static_cast<uint64_t>(style.kind) << 24) | static_cast<uint32_t>(style.rgb);
    const auto [at, added] = styleOf_.try_emplace(key, static_cast<uint32_t>(styles_.size()));
    if (added) styles_.push_back(style);
    sketch.style = at->second;
    if (p.kind == Primitive::Kind::Fill) fills_.push_back(i);
    boxes_.push_back(box);
    sketches_.push_back(sketch);
}

void DrawingScene::append(drawing::Flattened more) {
    for (Primitive& p : more.primitives) {
        note(p);
        flat_.primitives.push_back(std::move(p));
        // The bounds grow with each item here because the index, which would recompute them, is
        // not rebuilt on every append.
        if (Finite(boxes_.back())) bounds_ = hasBounds_ ? Union(bounds_, boxes_.back()) : boxes_.back();
        hasBounds_ = hasBounds_ || Finite(boxes_.back());
    }
    flat_.snaps.insert(flat_.snaps.end(), more.snaps.begin(), more.snaps.end());
    if (!more.extents.empty) {
        flat_.extents.add(more.extents.min);
        flat_.extents.add(more.extents.max);
    }
    flat_.truncated = flat_.truncated || more.truncated;
    const size_t loose = flat_.primitives.size() - indexedPrimitives_ + flat_.snaps.size() - indexedSnaps_;
    // Example: with 40000 items indexed, the tail may hold 10000 before a rebuild; below 16384
    // indexed, the 4096 floor applies.
    if (loose > std::max<size_t>(kLooseItems, (indexedPrimitives_ + indexedSnaps_) / 4)) buildIndex();
}

void DrawingScene::buildIndex() {
    primitiveIndex_.build(boxes_);
    // The bounds are recomputed from scratch over the finite boxes only.
    bounds_ = {};
    hasBounds_ = false;
    for (const WorldBox& b : boxes_) {
        if (!Finite(b)) continue;
        bounds_ = hasBounds_ ? Union(bounds_, b) : b;
        hasBounds_ = true;
    }
    std::vector<WorldBox> snapBoxes;
    snapBoxes.reserve(flat_.snaps.size());
    for (const drawing::SnapPoint& s : flat_.snaps) snapBoxes.push_back({s.p.x, s.p.y, s.p.x, s.p.y});
    snapIndex_.build(snapBoxes);
    indexedPrimitives_ = static_cast<uint32_t>(boxes_.size());
    indexedSnaps_ = static_cast<uint32_t>(flat_.snaps.size());
}

template <class F>
void DrawingScene::visitPrimitives(const WorldBox& box, F&& visit) const {
    primitiveIndex_.visit(box, visit);
    // Tail items are visited without any box test, so callers check boxes themselves.
    for (uint32_t i = indexedPrimitives_; i < boxes_.size(); ++i) visit(i);
}

template <class F>
void DrawingScene::visitSnaps(const WorldBox& box, F&& visit) const {
    snapIndex_.visit(box, visit);
    for (uint32_t i = indexedSnaps_; i < flat_.snaps.size(); ++i) visit(i);
}

bool DrawingScene::holdsAll(const WorldBox& box) const {
    return box.x0 <= bounds_.x0 && box.y0 <= bounds_.y0 && box.x1 >= bounds_.x1 && box.y1 >= bounds_.y1;
}

std::vector<uint32_t> DrawingScene::primitivesIn(const WorldBox& box) const {
    std::vector<uint32_t> found;
    // When the box covers the whole drawing every index is returned, unbounded items included,
    // already in order.
    if (holdsAll(box)) {
        found.resize(boxes_.size());  // the whole drawing in view
        for (uint32_t i = 0; i < found.size(); ++i) found[i] = i;
        return found;
    }
    visitPrimitives(box, [&](uint32_t i) {
        if (boxes_[i].intersects(box)) found.push_back(i);
    });
    // The index visits in cell order and the tail follows, so the result is sorted.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<Piece> DrawingScene::piecesIn(const WorldBox& box, const std::vector<bool>& layerVisible) const {
    std::vector<Piece> pieces;
    visitPrimitives(box, [&](uint32_t i) {
        const Primitive& prim = flat_.primitives[i];
        if (prim.kind != Primitive::Kind::Polyline || !boxes_[i].intersects(box) || !Visible(layerVisible, prim.layer))
            return;
        const std::vector<Point2>& pts = prim.points;
        // An open polyline of n points has n − 1 segments; a closed one with more than two points
        // adds the segment from the last point back to the first, so 4 points give 4.
        const size_t segments = pts.size() < 2 ? 0 : pts.size() - 1 + (prim.closed && pts.size() > 2 ? 1 : 0);
        for (size_t k = 0; k < segments; ++k) {
            const Point2& a = pts[k];
            const Point2& b = pts[(k + 1) % pts.size()];
            const WorldBox seg{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            if (!seg.intersects(box)) continue;
            const drawing::Curve* curve = prim.curves.empty() ? nullptr : ChordOf(prim.curves, a, b);
            pieces.push_back({a, b, seg.x0, seg.y0, seg.x1, seg.y1, curve, i, static_cast<uint32_t>(k)});
        }
    });
    return pieces;
}

std::optional<Snap> DrawingScene::snapNear(const Point2& p, double radius, const std::vector<bool>& layerVisible,
                                           const SnapQuery& query) const {
    const WorldBox around{p.x - radius, p.y - radius, p.x + radius, p.y + radius};
    const double limit = radius * radius;
    BestSnap best(p, radius, query.kinds);
    visitSnaps(around, [&](uint32_t i) {
        const drawing::SnapPoint& s = flat_.snaps[i];
        if (Visible(layerVisible, s.layer)) best.offer(SnapKindOf(s.kind), s.p);
    });
    using K = Snap::Kind;
    const bool fromPoint = query.from.has_value();
    // When only point snaps are wanted the pieces are never built.
    if (!best.wants(K::Intersection) && !(fromPoint && (best.wants(K::Tangent) || best.wants(K::Perpendicular))) &&
        !best.wants(K::Nearest))
        return best.best();

    // A crossing within the radius lies on pieces that come within the
    // radius of the cursor; an apparent one is up to the radius beyond them.
    const WorldBox reach{p.x - 2 * radius, p.y - 2 * radius, p.x + 2 * radius, p.y + 2 * radius};
    // Intersections need the doubled box, since a crossing may lie up to a radius beyond a piece;
    // other kinds need only the aperture.
    const std::vector<Piece> pieces = piecesIn(best.wants(K::Intersection) ? reach : around, layerVisible);
    if (best.wants(K::Intersection)) offerCrossings(pieces, p, radius, best);
    for (const Piece& piece : pieces) {
        // Tangent, perpendicular and nearest points come only from pieces within the radius of the
        // cursor.
        if (SegmentDistance(p, piece.a, piece.b) > radius) continue;
        if (fromPoint && best.wants(K::Tangent))
            for (const Point2& x : TangentPoints(piece, *query.from)) best.offer(K::Tangent, x);
        if (fromPoint && best.wants(K::Perpendicular))
            for (const Point2& x : PerpendicularFeet(piece, *query.from, p))
                if (Distance2(x, *query.from) > 1e-18 * limit) best.offer(K::Perpendicular, x);  // not the point itself
        if (best.wants(K::Nearest)) best.offer(K::Nearest, NearestOnSegment(p, piece.a, piece.b));
    }
    return best.best();
}

}  // namespace setout::ui
