#include "automation/cad/plan_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/inverse/inverse_station.h"

namespace setout::drawing {

namespace {

constexpr double kChordError = 0.001;    // largest gap between a polyline and the curve, m
constexpr double kTickHalf = 1.5;        // a tick reaches this far to each side, m
constexpr double kLabelHeight = 2.5;     // station labels, m
constexpr double kMarkRadius = 1.0;      // the circle at an element's start, m
constexpr double kMarkTextHeight = 2.0;  // its station and kind, m
constexpr double kEquationHalf = 3.0;    // an equation's cross tick reaches this far to each side, m
constexpr double kDegree = std::numbers::pi / 180;

// Distinct colours: red centre line, green stations, blue main points.
struct LayerStyle {
    const char* name;
    int color;
};
constexpr LayerStyle kLayers[] = {{kCentreLineLayer, 1}, {kStationLayer, 3}, {kMainPointLayer, 5}};
constexpr int kEquationColor = 6;  // magenta

class PlanBuilder {
public:
    explicit PlanBuilder(Drawing& d) : d_(d) {
        for (const LayerStyle& l : kLayers) d_.layers[d_.layerIndex(l.name)].color = l.color;
    }

    Entity& Add(EntityKind kind, const char* layer, const Vec3& at) {
        Entity e;
        e.kind = kind;
        e.layer = d_.layerIndex(layer);
        e.p0 = at;
        d_.entities.push_back(std::move(e));
        ++added;
        return d_.entities.back();
    }

    void Text(const char* layer, const std::string& text, const Vec3& at, double height, double rotation) {
        Entity& e = Add(EntityKind::Text, layer, at);
        e.text = text;
        e.size = height;
        e.rotation = rotation;
    }

    int added = 0;

private:
    Drawing& d_;
};

Vec3 At(const StationPoint& p) { return PlanPoint(p.x, p.y); }

// The drawing's direction of a survey azimuth turned by `turn` degrees
// clockwise, as a unit vector.
Vec3 Direction(double azimuth, double turn = 0) {
    double a = (azimuth + turn) * kDegree;
    return PlanPoint(std::cos(a), std::sin(a));
}

// The angle of a drawing direction, counter-clockwise from the x axis, in
// degrees.
double DrawingAngle(const Vec3& v) { return std::atan2(v.y, v.x) / kDegree; }

Vec3 Offset(const Vec3& p, const Vec3& direction, double distance) {
    return {p.x + direction.x * distance, p.y + direction.y * distance, 0};
}

// Points along one element at rising stations, each reached by a step of
// the integration from the one before: a point computed from the element's
// start costs more the farther along it lies, and the thousands of
// vertices and ticks of a long transition turning tightly took hours.
class ElementWalk {
public:
    explicit ElementWalk(const Tinput& e) : e_(e), radii_(ElementRadii(e)), at_(PointOnElement(e, e.startStation)) {}

    const Tinput& element() const { return e_; }
    double station() const { return at_.station; }

    StationPoint To(double station) {
        const double length = e_.endStation - e_.startStation;
        const double from = at_.station - e_.startStation, to = station - e_.startStation;
        const ElementOffset step = IntegrateStep(e_.startAzimuth, from, to, length, radii_.r1, radii_.r2);
        at_ = {at_.x + step.dx, at_.y + step.dy, station, step.azimuth};
        RequireFinite({at_.x, at_.y, at_.azimuth});
        return at_;
    }

private:
    const Tinput& e_;
    SignedRadii radii_;
    StationPoint at_;
};

// The chords of a transition curve's polyline: a chord of length c on
// radius R stands c²/8R off the curve.
double TransitionSteps(const Tinput& e) {
    const double tightest = std::min(std::abs(e.startRadius == 0 ? INFINITE_RADIUS : e.startRadius),
                                     std::abs(e.endRadius == 0 ? INFINITE_RADIUS : e.endRadius));
    const double chord = std::min(std::sqrt(8 * tightest * kChordError) * 0.9, 10.0);
    return std::max(1.0, std::ceil((e.endStation - e.startStation) / chord));
}

// Refuses, with the count, a plan larger than a drawing window can show:
// a tiny tick spacing or an absurdly long element would otherwise fill the
// memory before anything is drawn.
void CheckPlanSize(const std::vector<Tinput>& elements, const PlanOptions& o) {
    const double ticks =
        std::floor(elements.back().endStation / o.tick) - std::ceil(elements.front().startStation / o.tick) + 1;
    if (ticks > kMaxPlanTicks)
        throw DataError("桩号刻度过多（" + NumberText(ticks) + "个，最多" + NumberText(kMaxPlanTicks) +
                        "个），请加大桩号间距");
    double vertices = 0;
    for (const Tinput& e : elements)
        if (ShapeOf(e) == ElementShape::Transition) vertices += TransitionSteps(e) + 1;
    if (vertices > kMaxPlanVertices)
        throw DataError("缓和曲线的折线点过多（" + NumberText(vertices) + "个，最多" + NumberText(kMaxPlanVertices) +
                        "个），线元过长");
}

void AddCentreLine(PlanBuilder& b, const Tinput& e) {
    const ElementShape shape = ShapeOf(e);
    const StationPoint start = PointOnElement(e, e.startStation);
    const StationPoint end = PointOnElement(e, e.endStation);
    if (shape == ElementShape::Straight) {
        b.Add(EntityKind::Line, kCentreLineLayer, At(start)).p1 = At(end);
    } else if (shape == ElementShape::Arc) {
        const bool left = TurnSign(e) < 0;
        const double r = std::abs(e.startRadius);
        Vec3 centre = Offset(At(start), Direction(start.azimuth, left ? -90 : 90), r);
        double a0 = DrawingAngle({At(start).x - centre.x, At(start).y - centre.y, 0});
        double a1 = DrawingAngle({At(end).x - centre.x, At(end).y - centre.y, 0});
        // Arcs run counter-clockwise on the drawing; a right turn runs
        // clockwise there, so it goes from its end to its start.
        Entity& arc = b.Add(EntityKind::Arc, kCentreLineLayer, centre);
        arc.size = r;
        arc.start = left ? a0 : a1;
        arc.end = left ? a1 : a0;
    } else {
        const double length = e.endStation - e.startStation;
        const int steps = static_cast<int>(TransitionSteps(e));
        Entity& line = b.Add(EntityKind::LwPolyline, kCentreLineLayer, {});
        ElementWalk walk(e);
        line.vertices.push_back({At(start)});
        for (int i = 1; i <= steps; ++i) {
            double station = i == steps ? e.endStation : e.startStation + length * i / steps;
            line.vertices.push_back({At(walk.To(station))});
        }
    }
}

// The chainage text of a measure: as designed with equations.
std::string StationText(double measure, const StationEquations* equations) {
    return equations ? equations->Text(measure) : ChainageText(measure);
}

void AddMainPoint(PlanBuilder& b, const Tinput& e, const StationEquations* equations) {
    const StationPoint p = PointOnElement(e, e.startStation);
    b.Add(EntityKind::Circle, kMainPointLayer, At(p)).size = kMarkRadius;
    // Written on the left of the line, along it.
    Vec3 at = Offset(At(p), Direction(p.azimuth, -90), 2 * kMarkRadius);
    b.Text(kMainPointLayer, StationText(e.startStation, equations) + " " + ShapeName(ShapeOf(e)), at, kMarkTextHeight,
           DrawingAngle(Direction(p.azimuth)));
}

// "K1+200" for a whole station, the full chainage text otherwise.
std::string LabelText(double station) {
    std::string text = ChainageText(station);
    if (text.size() > 4 && text.ends_with(".000")) text.resize(text.size() - 4);
    return text;
}

bool IsMultiple(double station, double spacing) {
    double k = std::round(station / spacing);
    return std::abs(station - k * spacing) < 1e-6;
}

// An equation: a cross tick longer than a station's, and on the left of
// the line its stations and, below them, its kind and amount.
void AddEquation(PlanBuilder& b, const StationPoint& p, const StationEquation& e) {
    const Vec3 left = Direction(p.azimuth, -90);
    b.Add(EntityKind::Line, kEquationLayer, Offset(At(p), left, -kEquationHalf)).p1 =
        Offset(At(p), left, kEquationHalf);
    const Vec3 at = Offset(At(p), left, kEquationHalf + 0.5);
    b.Text(kEquationLayer, LabelText(e.back) + "=" + LabelText(e.ahead), at, kLabelHeight, DrawingAngle(left));
    b.Text(kEquationLayer, EquationKindText(e), Offset(at, Direction(p.azimuth), -1.6 * kLabelHeight), kLabelHeight,
           DrawingAngle(left));
}

void AddStations(PlanBuilder& b, const std::vector<Tinput>& elements, const PlanOptions& o) {
    const double first = elements.front().startStation;
    const double last = elements.back().endStation;
    const StationEquations none;
    const std::vector<ListedStation> stations =
        StationsAtMultiples(o.equations ? *o.equations : none, first, last, o.tick, static_cast<size_t>(kMaxPlanTicks));
    std::optional<ElementWalk> walk;
    for (const ListedStation& s : stations) {
        const double station = s.measure;
        // The last element holding the station draws it, as the point at a
        // station is found.
        auto holder = std::find_if(elements.rbegin(), elements.rend(), [station](const Tinput& e) {
            return station >= e.startStation - 1e-9 && station <= e.endStation + 1e-9;
        });
        if (holder == elements.rend()) continue;  // a gap between elements
        if (!walk || &walk->element() != &*holder || walk->station() > station) walk.emplace(*holder);
        const StationPoint p = walk->To(station);
        if (s.equation) {
            AddEquation(b, p, *s.equation);
            continue;
        }
        const Vec3 right = Direction(p.azimuth, 90);
        b.Add(EntityKind::Line, kStationLayer, Offset(At(p), right, -kTickHalf)).p1 = Offset(At(p), right, kTickHalf);
        if (IsMultiple(s.station, o.label))
            b.Text(kStationLayer, LabelText(s.station), Offset(At(p), right, kTickHalf + 0.5), kLabelHeight,
                   DrawingAngle(right));
    }
}

}  // namespace

PlanSummary AddPlan(Drawing& d, const TextGrid& table, const PlanOptions& options) {
    if (!(options.tick > 0) || !(options.label > 0)) throw DataError("桩号间距必须大于0");
    std::vector<Tinput> elements;
    for (int row = 1, rows = CountElementRows(table); row <= rows; ++row) {
        Tinput e = ReadElementRow(table, row);
        // Before anything is integrated: the walk along such a row takes long.
        RequireLessThanWholeTurn(e, "第" + std::to_string(row) + "行线元");
        if (e.endStation > e.startStation) elements.push_back(std::move(e));
    }
    if (elements.empty()) throw DataError("线元表中没有线元");
    CheckPlanSize(elements, options);
    PlanBuilder b(d);
    if (options.equations && !options.equations->empty()) d.layers[d.layerIndex(kEquationLayer)].color = kEquationColor;
    PlanSummary summary;
    for (const Tinput& e : elements) {
        AddCentreLine(b, e);
        AddMainPoint(b, e, options.equations && !options.equations->empty() ? options.equations : nullptr);
        summary.length += e.endStation - e.startStation;
    }
    AddStations(b, elements, options);
    summary.entities = b.added;
    return summary;
}

}  // namespace setout::drawing
