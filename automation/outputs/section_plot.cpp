/*
 * Draws a road cross-section as SVG. The station's break points form the design surface, and
 * MakeSlope runs a side slope from each outer break point down or up to the ground level. Every
 * point found widens the data range that Picture maps to pixels. Picture, an SvgDocument, draws
 * paths, marks and axes in that frame, and finally places the upright labels gathered for break
 * points, catch points and the shot. A slope that cannot reach the ground is left at its edge, and
 * its failure text is written inside the frame.
 */
#include "automation/outputs/section_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "automation/outputs/svg_figures.h"
#include "core/alignment/chainage.h"
#include "core/errors.h"

namespace setout {

namespace {

// Drawn for a window a little over half its width: the texts are large.
constexpr double kWidth = 1000, kHeight = 700;
// Margins of the frame; kTop leaves room for the band of upright labels, whose foot is at
// kLabelBase.
constexpr double kLeft = 90, kRight = 30, kTop = 275, kBottom = 70;
// The labels stand upright in a band above the drawing, each tied to its
// point by a thin line, so that points a few pixels apart keep readable
// labels.
constexpr double kLabelBase = 255;
// The least pixel distance kept between neighbouring labels.
constexpr double kLabelSpacing = 20;
constexpr double kLabelSize = 16;
constexpr double kTextSize = 16;

using Point = std::pair<double, double>;  // signed offset, elevation

// Metres to the millimetre, never "-0.000".
std::string Metres(double v) {
    // Rounding first and then testing r == 0 turns a negative zero, as from -0.0004, into plain 0,
    // since -0.0 compares equal to 0.
    double r = std::round(v * 1000) / 1000;
    if (r == 0) r = 0;
    return Fixed(r, 3);
}

// One side slope from the roadway's edge to where it meets the ground.
struct SlopeLine {
    std::vector<Point> points;  // the edge first, the catch point last
    SlopeKind kind = SlopeKind::Fill;
    std::string failure;  // why it stops at the edge
    // Only a slope with no failure and a point past its edge has a catch point to mark.
    bool reachesGround() const { return failure.empty() && points.size() > 1; }
};

SlopeLine MakeSlope(const SectionDesign& design, SectionSide side, const BreakPoint& edgePoint, double ground) {
    SlopeLine line;
    line.points.push_back({edgePoint.offset, edgePoint.elevation});
    // Ground level with the edge: no slope, only the edge point, and kind stays Fill.
    if (ground == edgePoint.elevation) return line;
    // Distances are worked out as positive from the centre, then signed back; left offsets are
    // negative.
    const double sign = side == SectionSide::Left ? -1 : 1;
    const double edge = std::abs(edgePoint.offset);
    line.kind = ground < edgePoint.elevation ? SlopeKind::Fill : SlopeKind::Cut;
    const std::vector<SlopeStep>& steps = design.slope(side, line.kind);
    double catchAt = 0;
    try {
        // The distance from the centre where the chosen slope meets the ground; a DataError leaves
        // only the edge point and records why.
        catchAt = CatchDistance(steps, line.kind, edge, edgePoint.elevation, ground);
    } catch (const DataError& e) {
        line.failure = std::string(SectionSideName(side)) + "侧" + (line.kind == SlopeKind::Fill ? "填方" : "挖方") +
                       "边坡：" + e.what();
        return line;
    }
    // The corners of the steps and berms before the catch point.
    auto corner = [&](double at) {
        // Only corners strictly between edge and catch point are added, so none repeats the first
        // or last point.
        if (at > edge && at < catchAt)
            line.points.push_back({sign * at, SlopeElevation(steps, line.kind, edge, edgePoint.elevation, at)});
    };
    double at = edge;
    for (const SlopeStep& step : steps) {
        if (!step.height) break;
        // Each step runs ratio × height outward, and then its berm adds bermWidth. For example,
        // ratio 1.5 and height 8 move 12 m. The walk stops as soon as it reaches the catch point.
        at += step.ratio * *step.height;
        if (at >= catchAt) break;
        corner(at);
        at += step.bermWidth;
        if (at >= catchAt) break;
        corner(at);
    }
    // The line always ends at the catch point, on the ground level.
    line.points.push_back({sign * catchAt, ground});
    return line;
}

struct Label {
    double x = 0;       // of its point, pixels
    double pointY = 0;  // of its point, pixels
    std::string text, colour, cls;
};

class Picture : public SvgDocument {
public:
    Picture(double u0, double u1, double v0, double v1)
        : SvgDocument(kWidth, kHeight), u0_(u0), u1_(u1), v0_(v0), v1_(v1) {
        // Pixels per metre are taken separately for each axis. The spans must be positive, which
        // the padding in SectionSvg ensures.
        sx_ = (kWidth - kLeft - kRight) / (u1_ - u0_);
        sy_ = (kHeight - kTop - kBottom) / (v1_ - v0_);
    }
    double X(double u) const { return kLeft + (u - u0_) * sx_; }
    // Pixel y grows downward, so elevation is measured down from the top value v1_.
    double Y(double v) const { return kTop + (v1_ - v) * sy_; }

    void Path(const std::vector<Point>& points, const std::string& stroke, double width, const std::string& cls,
              const std::string& extra = "") {
        // A line needs two points; a slope left at its edge draws nothing.
        if (points.size() < 2) return;
        out_ << "<path class=\"" << cls << "\" d=\"";
        for (size_t i = 0; i < points.size(); ++i)
            out_ << (i ? " L" : "M") << Fixed(X(points[i].first), 2) << ',' << Fixed(Y(points[i].second), 2);
        out_ << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\"" << extra << "/>\n";
    }
    void Mark(double u, double v, const std::string& fill, const std::string& cls) {
        out_ << "<circle class=\"" << cls << "\" cx=\"" << Fixed(X(u), 2) << "\" cy=\"" << Fixed(Y(v), 2)
             << "\" r=\"4\" fill=\"" << fill << "\" stroke=\"black\" stroke-width=\"0.5\"/>\n";
    }

    void Axes() {
        const double left = kLeft, right = kWidth - kRight, top = kTop, bottom = kHeight - kBottom;
        out_ << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << right - left << "\" height=\""
             << bottom - top << "\" fill=\"none\" stroke=\"#999999\"/>\n";
        const double du = TickStep(u1_ - u0_, 10);
        // Ticks start at the first multiple of du at or after u0_. The 1e-9 keeps a last multiple
        // lying at u1_ despite rounding. Spacings below 1 get one decimal.
        for (double u = std::ceil(u0_ / du) * du; u <= u1_ + 1e-9; u += du) {
            Line(X(u), bottom, X(u), bottom + 5, "#555555");
            Text(X(u), bottom + 24, Fixed(u, du < 1 ? 1 : 0), kTextSize, "middle");
        }
        Text((left + right) / 2, bottom + 52, "偏距 (m)", kTextSize, "middle");
        const double dv = TickStep(v1_ - v0_, 6);
        for (double v = std::ceil(v0_ / dv) * dv; v <= v1_ + 1e-9; v += dv) {
            Line(left - 5, Y(v), left, Y(v), "#555555");
            Text(left - 8, Y(v) + 5, Fixed(v, dv < 1 ? 1 : 0), kTextSize, "end");
        }
        Text(left - 8, top - 10, "高程 (m)", kTextSize, "end");
    }

    // Upright labels in the band, moved apart where their points are
    // closer than a label is wide, then back inside the picture's width.
    void Labels(std::vector<Label> labels) {
        std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.x < b.x; });
        std::vector<double> at;
        for (const Label& label : labels)
            at.push_back(at.empty() ? std::max(label.x, 12.0) : std::max(label.x, at.back() + kLabelSpacing));
        // Backward pass: labels are pulled inside kWidth - 8, keeping the spacing. A last label at
        // 1000 moves to 992, and the one before it to at most 972.
        for (size_t i = at.size(); i-- > 0;) {
            const double limit = i + 1 < at.size() ? at[i + 1] - kLabelSpacing : kWidth - 8;
            at[i] = std::min(at[i], limit);
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& label = labels[i];
            // A leader line from the label's foot down to its point.
            Line(at[i], kLabelBase + 4, label.x, label.pointY, "#aaaaaa", " stroke-width=\"0.6\"");
            // Rotated -90° about its anchor, so the text runs upward from kLabelBase, 4 pixels
            // right of its leader.
            Text(at[i] + 4, kLabelBase, label.text, kLabelSize, "start",
                 " class=\"" + label.cls + "\" fill=\"" + label.colour + "\" transform=\"rotate(-90 " +
                     Fixed(at[i] + 4, 2) + ' ' + Fixed(kLabelBase, 2) + ")\"");
        }
    }

private:
    double u0_, u1_, v0_, v1_, sx_, sy_;
};

}  // namespace

std::string SectionSvg(const CrossSection& section, double station, double ground,
                       const std::optional<SectionShot>& shot, const std::string& stationText) {
    // front() and back() are taken as the left and right edges for the two slopes.
    const std::vector<BreakPoint> points = section.BreakPoints(station);
    std::vector<Point> surface;
    for (const BreakPoint& p : points) surface.push_back({p.offset, p.elevation});
    const SlopeLine slopes[] = {MakeSlope(section.design(), SectionSide::Left, points.front(), ground),
                                MakeSlope(section.design(), SectionSide::Right, points.back(), ground)};

    // The range always holds offset 0, where the centre line is drawn, and the ground level.
    double u0 = 0, u1 = 0, v0 = ground, v1 = ground;
    auto include = [&](const Point& p) {
        u0 = std::min(u0, p.first), u1 = std::max(u1, p.first);
        v0 = std::min(v0, p.second), v1 = std::max(v1, p.second);
    };
    for (const Point& p : surface) include(p);
    for (const SlopeLine& slope : slopes)
        for (const Point& p : slope.points) include(p);
    if (shot) include({shot->offset, shot->elevation});
    const double padU = std::max(1.0, (u1 - u0) * 0.06);
    const double spanV = std::max(1.0, v1 - v0);
    // A vertical span under 1 m is widened to 1 m about the data, then 12% is added on each side.
    // For example, 10.0 to 10.4 gives spanV 1 and padV 0.3 + 0.12 = 0.42, for a range of 9.58 to
    // 10.82.
    const double padV = std::max(0.5 * (spanV - (v1 - v0)), 0.0) + spanV * 0.12;
    Picture svg(u0 - padU, u1 + padU, v0 - padV, v1 + padV);

    svg.Text(
        kWidth / 2, 30,
        "路基横断面 " + (stationText.empty() ? ChainageText(station) : stationText) + "  地面高程 " + Metres(ground),
        22, "middle");
    svg.Text(12, 58, "标注：偏距 / 高程 (m)", kTextSize);
    svg.Axes();
    const double top = kTop, bottom = kHeight - kBottom;
    svg.Line(svg.X(0), top, svg.X(0), bottom, "#888888", " stroke-dasharray=\"6 4\"");
    svg.Text(svg.X(0) + 4, bottom - 6, "中线", kTextSize);
    svg.Line(kLeft, svg.Y(ground), kWidth - kRight, svg.Y(ground), "#8b5a2b",
             " class=\"ground\" stroke-dasharray=\"3 3\"");
    svg.Text(kWidth - kRight - 4, svg.Y(ground) - 6, "地面", kTextSize, "end", " fill=\"#8b5a2b\"");

    std::vector<Label> labels;
    for (const BreakPoint& p : points)
        labels.push_back({svg.X(p.offset), svg.Y(p.elevation), Metres(p.offset) + " / " + Metres(p.elevation),
                          kSectionSurfaceColour, "label"});
    // Failure notes stack upward from 30 pixels above the frame bottom, 22 pixels apart.
    double noteY = bottom - 30;
    for (const SlopeLine& slope : slopes) {
        const std::string colour = slope.kind == SlopeKind::Fill ? kFillSlopeColour : kCutSlopeColour;
        // A failed or level side has only its edge point, so nothing is drawn for it.
        svg.Path(slope.points, colour, 2, slope.kind == SlopeKind::Fill ? "fill-slope" : "cut-slope");
        if (slope.reachesGround()) {
            const Point& c = slope.points.back();
            svg.Mark(c.first, c.second, colour, "catch");
            labels.push_back({svg.X(c.first), svg.Y(c.second),
                              std::string(slope.kind == SlopeKind::Fill ? "坡脚 " : "坡口 ") + Metres(c.first) + " / " +
                                  Metres(c.second),
                              colour, "catch-label"});
        }
        if (!slope.failure.empty()) {
            svg.Text(kLeft + 8, noteY, slope.failure, kTextSize, "start", " class=\"note\" fill=\"#d62728\"");
            noteY -= 22;
        }
    }
    // Drawn after the slopes, so the surface lies on top where they meet at the edges.
    svg.Path(surface, kSectionSurfaceColour, 3, "surface");
    if (shot) {
        svg.Mark(shot->offset, shot->elevation, kShotColour, "shot");
        labels.push_back({svg.X(shot->offset), svg.Y(shot->elevation),
                          "测点 " + Metres(shot->offset) + " / " + Metres(shot->elevation), kShotColour, "shot-label"});
    }
    // Placed last, so the labels and their leaders sit above everything else drawn.
    svg.Labels(std::move(labels));
    return svg.Finish();
}

}  // namespace setout
