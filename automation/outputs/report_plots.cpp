#include "automation/outputs/report_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "automation/outputs/svg_figures.h"
#include "core/alignment/chainage.h"
#include "core/alignment/element_table.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"

namespace setout {

namespace {

constexpr double kWidth = 1000, kHeight = 640;
constexpr double kLeft = 90, kRight = 30, kTop = 50, kBottom = 60;

// A generous estimate of a text's width in pixels, so that a label placed by
// it stays clear of the edges whatever sans-serif font draws it: wide
// signs (+ = %) as wide as they are in the widest common fonts, Chinese
// characters a full em.
double TextWidth(const std::string& text, double size) {
    double em = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if ((c & 0xC0) != 0x80) em += 1.0;  // first byte of a character beyond ASCII
        } else if (c == '.' || c == ',' || c == ':' || c == ' ' || c == 'i' || c == 'l' || c == '-' || c == '(' ||
                   c == ')') {
            em += 0.4;
        } else if (c == '%' || c == '+' || c == '=' || c == 'W' || c == 'M') {
            em += 0.96;
        } else if (c >= 'A' && c <= 'Z') {
            em += 0.78;
        } else {
            em += 0.66;
        }
    }
    return em * size;
}

// World coordinates (u across, v up) mapped into the plot area.
struct Frame {
    double u0, u1, v0, v1;
    double sx, sy;  // pixels per unit
    double ox, oy;
    Frame(double u0_, double u1_, double v0_, double v1_, bool sameScale) : u0(u0_), u1(u1_), v0(v0_), v1(v1_) {
        if (!(u1 > u0)) u0 -= 1, u1 += 1;
        if (!(v1 > v0)) v0 -= 1, v1 += 1;
        const double w = kWidth - kLeft - kRight, h = kHeight - kTop - kBottom;
        sx = w / (u1 - u0), sy = h / (v1 - v0);
        if (sameScale) sx = sy = std::min(sx, sy);
        ox = kLeft + (w - sx * (u1 - u0)) / 2;
        oy = kTop + (h - sy * (v1 - v0)) / 2;
    }
    double X(double u) const { return ox + (u - u0) * sx; }
    double Y(double v) const { return oy + (v1 - v) * sy; }
    std::string Point(double u, double v) const { return Fixed(X(u), 2) + "," + Fixed(Y(v), 2); }
};

class Svg : public SvgDocument {
public:
    Svg() : SvgDocument(kWidth, kHeight) {}
    void Path(const std::string& d, const std::string& stroke, double width, const std::string& cls) {
        out_ << "<path class=\"" << cls << "\" d=\"" << d << "\" fill=\"none\" stroke=\"" << stroke
             << "\" stroke-width=\"" << width << "\"/>\n";
    }
    void Mark(double x, double y, const std::string& fill, const std::string& cls, const std::string& title) {
        out_ << "<circle class=\"" << cls << "\" cx=\"" << Fixed(x, 2) << "\" cy=\"" << Fixed(y, 2)
             << "\" r=\"4\" fill=\"" << fill << "\" stroke=\"black\" stroke-width=\"0.5\" data-label=\""
             << XmlEscaped(title) << "\"/>\n";
    }
};

// Ticks and labels along both axes of the frame.
// With `equations` the u axis is a measure labelled in design stations:
// ticks at the whole multiples of design station, stretch by stretch.
void Axes(Svg& svg, const Frame& f, const std::string& uName, const std::string& vName, bool chainage,
          const StationEquations* equations = nullptr) {
    const double bottom = kHeight - kBottom, left = kLeft;
    svg.Line(left, kTop, left, bottom, "black");
    svg.Line(left, bottom, kWidth - kRight, bottom, "black");
    double du = TickStep(f.u1 - f.u0, 8);
    auto tick = [&](double u, const std::string& label) {
        double x = f.X(u);
        svg.Line(x, bottom, x, bottom + 5, "black");
        svg.Line(x, kTop, x, bottom, "#e4e4e4");
        // A label at either end is moved inward just enough to keep it whole.
        const double half = TextWidth(label, 12) / 2 + 2;
        svg.Text(std::clamp(x, half, std::max(half, kWidth - half)), bottom + 20, label, 12, "middle");
    };
    if (equations) {
        for (const ListedStation& s : StationsAtMultiples(*equations, f.u0, f.u1, du, 1000))
            if (!s.equation) tick(s.measure, ChainageText(s.station));
    } else {
        for (double u = std::ceil(f.u0 / du) * du; u <= f.u1 + du * 1e-9; u += du)
            tick(u, chainage ? ChainageText(u) : NumberText(RoundDecimals(u, 6)));
    }
    double dv = TickStep(f.v1 - f.v0, 6);
    for (double v = std::ceil(f.v0 / dv) * dv; v <= f.v1 + dv * 1e-9; v += dv) {
        double y = f.Y(v);
        svg.Line(left - 5, y, left, y, "black");
        svg.Line(left, y, kWidth - kRight, y, "#e4e4e4");
        svg.Text(left - 8, y + 4, NumberText(RoundDecimals(v, 6)), 12, "end");
    }
    svg.Text((kLeft + kWidth - kRight) / 2, kHeight - 12, uName, 13, "middle");
    svg.Text(16, (kTop + bottom) / 2, vName, 13, "middle",
             " transform=\"rotate(-90 16 " + Fixed((kTop + bottom) / 2, 2) + ")\"");
}

std::string Colour(const TunnelReportRow& row, double tolerance) {
    if (!row.found()) return kOutsideColour;
    std::string c = BreakClass(row, tolerance);
    if (c == "超挖") return kOverBreakColour;
    if (c == "欠挖") return kUnderBreakColour;
    return kWithinColour;
}

}  // namespace

std::string TunnelSectionSvg(const TextGrid& section, const std::vector<TunnelReportRow>& rows, double tolerance,
                             const std::string& title) {
    ElementTable table(section);
    // The outline sampled along each row: u is Yn (across), v is Xn (up).
    std::vector<std::vector<std::pair<double, double>>> outline;
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    auto take = [&](double u, double v) {
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    };
    for (int r = 1; r <= table.count(); ++r) {
        const Tinput& e = table.row(r);
        std::vector<std::pair<double, double>> line;
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            double s = e.startStation + (e.endStation - e.startStation) * i / steps;
            StationPoint p =
                e.endStation > e.startStation ? PointOnElement(e, s) : StationPoint{e.startX, e.startY, s, 0};
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            line.emplace_back(p.y, p.x);
            take(p.y, p.x);
        }
        outline.push_back(std::move(line));
    }
    std::vector<const TunnelReportRow*> placed;
    for (const TunnelReportRow& row : rows)
        if (row.check.baseFound && std::isfinite(row.check.xn) && std::isfinite(row.check.yn)) {
            placed.push_back(&row);
            take(row.check.yn, row.check.xn);
        }
    if (u0 > u1) u0 = -1, u1 = 1, v0 = -1, v1 = 1;
    const double pad = 0.05 * std::max(u1 - u0, v1 - v0) + 0.1;
    Frame f(u0 - pad, u1 + pad, v0 - pad, v1 + pad, true);

    Svg svg;
    svg.Text(kWidth / 2, 28, title, 16, "middle");
    Axes(svg, f, "Yn (m)", "Xn (m)", false);
    for (const auto& line : outline) {
        std::string d;
        for (size_t i = 0; i < line.size(); ++i) d += (i ? " L" : "M") + f.Point(line[i].first, line[i].second);
        svg.Path(d, "black", 2, "outline");
    }
    for (const TunnelReportRow* row : placed) {
        std::string label = row->point.name + " " + (row->failure.empty() ? row->check.result : row->failure);
        svg.Mark(f.X(row->check.yn), f.Y(row->check.xn), Colour(*row, tolerance), "point", label);
    }
    // The legend.
    const std::pair<const char*, const char*> legend[] = {{kOverBreakColour, "超挖（超出限差）"},
                                                          {kUnderBreakColour, "欠挖（超出限差）"},
                                                          {kWithinColour, "限差以内"},
                                                          {kOutsideColour, "不在轮廓范围内"}};
    // The legend in a row below the title, clear of the plot.
    double x = kLeft;
    const double y = kTop - 8;
    for (const auto& [colour, text] : legend) {
        svg.Line(x, y - 4, x + 12, y - 4, colour, " stroke-width=\"6\"");
        svg.Text(x + 18, y, text, 12);
        x += 160;
    }
    svg.Text(x, y, "限差 " + NumberText(tolerance) + " m", 12);
    return svg.Finish();
}

namespace {

// The labels of the profile: inside the picture, grades clear of the axes.
constexpr double kEdge = 4;
constexpr double kPlotLeft = kLeft + kEdge, kPlotRight = kWidth - kRight - kEdge;

// v limited to [lo, hi], lo winning when the range is empty.
double Within(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

// The grade written along its line from (xa, ya) to (xb, yb), xb > xa in
// picture coordinates, just above it: centred on the piece, or moved along
// the line as far as needed to stay inside the plot when the piece is short.
void GradeLabel(Svg& svg, double xa, double ya, double xb, double yb, const std::string& text, int number) {
    constexpr double kSize = 12, kGap = 5, kDescent = 0.3 * kSize;
    const double length = std::hypot(xb - xa, yb - ya);
    if (!(length > 0)) return;
    const double ux = (xb - xa) / length, uy = (yb - ya) / length;  // along the line, ux > 0
    const double nx = uy, ny = -ux;                                 // up from the line
    const double half = TextWidth(text, kSize) / 2;
    // The label's horizontal reach about its baseline centre: half its width
    // along the line, and its height and descent across it.
    const double across0 = nx * (kGap - kDescent), across1 = nx * (kGap + kSize);
    const double reachLeft = half * ux - std::min(across0, across1),
                 reachRight = half * ux + std::max(across0, across1);
    // t is the distance along the line from (xa, ya) to the label's centre.
    const double tMin = (kPlotLeft + reachLeft - xa) / ux, tMax = (kPlotRight - reachRight - xa) / ux;
    const double t = Within(length / 2, tMin, tMax);
    const double x = xa + ux * t + nx * kGap, y = ya + uy * t + ny * kGap;
    const double angle = std::atan2(uy, ux) * 180 / 3.14159265358979323846;
    svg.Text(x, y, text, kSize, "middle",
             " class=\"grade-label\" id=\"grade-label-" + std::to_string(number) + "\" transform=\"rotate(" +
                 Fixed(angle, 3) + " " + Fixed(x, 2) + " " + Fixed(y, 2) + ")\"");
}

// The left end of a label `width` wide that starts just right of x, or ends
// just left of it when it would run past the picture's right edge.
double LabelLeft(double x, double width) {
    double left = x + kEdge;
    if (left + width > kWidth - kEdge) left = x - kEdge - width;
    return Within(left, kEdge, kWidth - kEdge - width);
}

// A label's extent in picture coordinates.
struct Box {
    double left, top, right, bottom;
};

// The chainage text of a station: as designed with equations.
std::string StationLabel(double station, const StationEquations* equations) {
    return equations ? equations->Text(station) : ChainageText(station);
}

// Each equation within the frame: a vertical line across the plot and, along
// it, its stations and its kind and amount.
void MarkEquations(Svg& svg, const Frame& f, const StationEquations& equations) {
    for (const StationEquation& e : equations.equations()) {
        if (e.measure < f.u0 || e.measure > f.u1) continue;
        const double x = f.X(e.measure), tx = x - 4, ty = kTop + 4;
        svg.Line(x, kTop, x, kHeight - kBottom, "#a000a0", " stroke-dasharray=\"6 3\" class=\"equation\"");
        svg.Text(tx, ty, equations.Text(e.measure) + " " + EquationKindText(e), 11, "end",
                 " class=\"equation-label\" transform=\"rotate(-90 " + Fixed(tx, 2) + " " + Fixed(ty, 2) + ")\"");
    }
}

// The marked station at (station, z) on the design line: a tick from the
// line and the label at its end, beside the tick. Below the line or above
// it, to the left or the right, the tick longer when that helps: wherever
// the line passes farthest from the label without the label or the tick
// running into one of the `taken` labels (the first of these when all are
// alike).
void MarkStation(Svg& svg, const Frame& f, const ParsedProfile& profile, double station, double z,
                 const std::vector<Box>& taken, const StationEquations* equations) {
    const double x = f.X(station), y = f.Y(z);
    std::string text = StationLabel(station, equations) + " H=" + Fixed(z, 3);
    const double width = TextWidth(text, 12);
    // The least vertical distance between the line and a box over its
    // width, negative where the line runs through it.
    auto clearance = [&](double left, double top, double bottom) {
        double least = 1e300;
        for (int i = 0; i <= 24; ++i) {
            const double px = left + width * i / 24;
            const auto pz = profile.At(f.u0 + (px - f.ox) / f.sx);
            if (!pz) continue;
            const double py = f.Y(*pz);
            least = std::min(least, py < top ? top - py : py > bottom ? py - bottom : -std::min(py - top, bottom - py));
        }
        return least;
    };
    double tip = y + 40, left = Within(x - 6, kEdge, kWidth - kEdge - width), best = -1e300;
    for (double tick : {40.0, 70.0})
        for (double sign : {1.0, -1.0}) {
            const double end = y + sign * tick, baseline = sign > 0 ? end + 14 : end - 6;
            if (baseline + kEdge > kHeight - kBottom || baseline - 12 < kTop) continue;  // outside the plot
            for (double start : {x - 6, x + 6 - width}) {
                const double at = Within(start, kEdge, kWidth - kEdge - width);
                const Box box{at, baseline - 12, at + width, baseline + 4};
                double room = std::min(clearance(box.left, box.top, box.bottom), 16.0);  // 16 px is clear enough
                for (const Box& b : taken) {
                    if (b.left < box.right && box.left < b.right && b.top < box.bottom && box.top < b.bottom)
                        room -= 100;
                    // A tick through a label strikes out one of its digits.
                    if (b.left <= x && x <= b.right && b.top < std::max(y, end) && std::min(y, end) < b.bottom)
                        room -= 100;
                }
                if (room > best + 0.5) best = room, tip = end, left = at;
            }
        }
    svg.Line(x, y, x, tip, kOverBreakColour, " stroke-width=\"2\" id=\"mark-tick\"");
    svg.Text(left, tip > y ? tip + 14 : tip - 6, text, 12, "start", " class=\"mark\" id=\"mark-label\"");
}

}  // namespace

std::string ProfileSvg(const TextGrid& grid, std::optional<double> mark, const StationEquations* equations) {
    if (equations && equations->empty()) equations = nullptr;
    ParsedProfile profile(grid);
    const std::vector<Tnewinput>& rows = profile.rows();
    Svg svg;
    svg.Text(kWidth / 2, 28, "纵断面设计线", 16, "middle");
    if (!profile.valid() || rows.empty()) {
        svg.Text(kWidth / 2, kHeight / 2, profile.valid() ? "竖曲线要素表没有数据" : "输入数据错误", 16, "middle");
        return svg.Finish();
    }
    // The curves' extents, and the station range: first to last curve
    // with a twentieth of it either side for the grades in and out.
    std::vector<std::pair<double, double>> extents;
    for (const Tnewinput& r : rows) {
        double t = std::fabs((r.i1 - r.i2) * r.R) / 2;
        extents.emplace_back(r.station - t, r.station + t);
    }
    double s0 = std::min(extents.front().first, rows.front().station);
    double s1 = std::max(extents.back().second, rows.back().station);
    double lead = std::max(0.05 * (s1 - s0), 10.0);
    s0 -= lead, s1 += lead;

    auto elevation = [&](double s) { return profile.At(s); };
    auto sample = [&](double from, double to, int steps) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= steps; ++i) {
            double s = from + (to - from) * i / steps;
            if (auto z = elevation(s)) points.emplace_back(s, *z);
        }
        return points;
    };
    // Elements: grade, curve, grade, curve, ..., grade.
    struct Piece {
        std::vector<std::pair<double, double>> points;
        bool curve;
        double grade;
    };
    std::vector<Piece> pieces;
    double from = s0;
    for (size_t i = 0; i < rows.size(); ++i) {
        double a = std::max(from, extents[i].first);
        if (a > from) pieces.push_back({sample(from, a, 1), false, rows[i].i1});
        double b = std::max(a, extents[i].second);
        if (b > a) pieces.push_back({sample(a, b, 64), true, 0});
        from = b;
    }
    if (s1 > from) pieces.push_back({sample(from, s1, 1), false, rows.back().i2});

    double z0 = 1e300, z1 = -1e300;
    for (const Piece& p : pieces)
        for (const auto& [s, z] : p.points) z0 = std::min(z0, z), z1 = std::max(z1, z);
    for (const Tnewinput& r : rows) z0 = std::min(z0, r.elevation), z1 = std::max(z1, r.elevation);
    if (z0 > z1) z0 = 0, z1 = 1;
    double zpad = 0.12 * (z1 - z0) + 1;
    Frame f(s0, s1, z0 - zpad, z1 + zpad, false);
    Axes(svg, f, "里程", "高程 (m)", true, equations);
    if (equations) MarkEquations(svg, f, *equations);

    int grades = 0;
    for (const Piece& p : pieces) {
        if (p.points.size() < 2) continue;
        std::string d;
        for (size_t i = 0; i < p.points.size(); ++i)
            d += (i ? " L" : "M") + f.Point(p.points[i].first, p.points[i].second);
        svg.Path(d, p.curve ? "#c05000" : "#1f3f9f", 2, p.curve ? "curve" : "grade");
        if (!p.curve) {
            const auto& a = p.points.front();
            const auto& b = p.points.back();
            GradeLabel(svg, f.X(a.first), f.Y(a.second), f.X(b.first), f.Y(b.second),
                       "i=" + Fixed(p.grade * 100, 3) + "%", ++grades);
        }
    }
    std::vector<Box> pviLabels;  // for the marked station's label to keep clear of
    // The grade-change points: the tangents' meeting point, its station,
    // elevation and radius, written above the point at a crest and below it
    // at a sag, where the curve passes on the other side.
    for (size_t k = 0; k < rows.size(); ++k) {
        const Tnewinput& r = rows[k];
        double x = f.X(r.station), y = f.Y(r.elevation);
        svg.Line(x, y, x, kHeight - kBottom, "#999999", " stroke-dasharray=\"4 3\"");
        svg.Mark(x, y, "white", "pvi", r.description);
        std::string text = StationLabel(r.station, equations) + " H=" + Fixed(r.elevation, 3) + " R=" + NumberText(r.R);
        constexpr double kSize = 11;
        const double baseline = Within(r.i1 < r.i2 ? y + 12 + kSize : y - 12, kTop + kSize, kHeight - kBottom - kEdge);
        const double left = LabelLeft(x, TextWidth(text, kSize));
        svg.Text(left, baseline, text, kSize, "start",
                 " class=\"pvi-label\" id=\"pvi-label-" + std::to_string(k + 1) + "\"");
        pviLabels.push_back({left, baseline - kSize, left + TextWidth(text, kSize), baseline + 3});
    }
    if (mark) {
        if (auto z = elevation(*mark); z && *mark >= s0 && *mark <= s1)
            MarkStation(svg, f, profile, *mark, *z, pviLabels, equations);
    }
    return svg.Finish();
}

}  // namespace setout
