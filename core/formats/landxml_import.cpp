// Reading LandXML: units, the CoordGeom elements and the profile.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/alignment/plane_geometry.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/landxml.h"
#include "core/formats/made_tables.h"

namespace setout {

namespace {

// Gaps of the geometry worth a warning.
constexpr double kGapTolerance = 0.001;

std::string LocalName(const pugi::xml_node& n) {
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && LocalName(c) == name) found.push_back(c);
    return found;
}

std::optional<pugi::xml_node> Child(const pugi::xml_node& parent, const char* name) {
    auto all = Children(parent, name);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::string Quoted(const std::string& s) { return "“" + s + "”"; }

// A unit name as files write it: runs of blanks count as one and case does
// not matter ("decimal  dd.mm.ss", "USSurveyFoot").
std::string UnitKey(const std::string& name) {
    std::string key;
    for (unsigned char c : name) {
        if (std::isspace(c)) {
            if (!key.empty() && key.back() != ' ') key += ' ';
        } else {
            key += static_cast<char>(std::tolower(c));
        }
    }
    if (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

// The units as the file names them. A unit this program does not know is
// refused only when a value in it is read.
struct Units {
    std::string linear = "meter";
    std::string direction = "decimal degrees";
};

std::optional<double> LinearFactor(const std::string& unit) {
    static const std::pair<const char*, double> known[] = {{"meter", 1},         {"kilometer", 1000},
                                                           {"centimeter", 0.01}, {"millimeter", 0.001},
                                                           {"foot", 0.3048},     {"ussurveyfoot", 1200.0 / 3937.0},
                                                           {"inch", 0.0254}};
    for (const auto& [name, factor] : known)
        if (UnitKey(unit) == name) return factor;
    return std::nullopt;
}

std::optional<double> DegreesFrom(double value, const std::string& unit) {
    const std::string key = UnitKey(unit);
    if (key == "decimal degrees") return value;
    if (key == "radians") return value / kDegree;
    if (key == "grads") return value * 0.9;
    if (key == "decimal dd.mm.ss") {
        double a = std::fabs(value);
        double d = std::trunc(a);
        double rest = (a - d) * 100;
        double m = std::trunc(rest + 1e-9);
        double s = (rest - m) * 100;
        double deg = d + m / 60 + s / 3600;
        return value < 0 ? -deg : deg;
    }
    return std::nullopt;
}

Units ReadUnits(const pugi::xml_node& root, std::vector<std::string>& warnings) {
    Units u;
    auto units = Child(root, "Units");
    std::optional<pugi::xml_node> system = units ? Child(*units, "Metric") : std::nullopt;
    bool imperial = false;
    if (!system && units && (system = Child(*units, "Imperial"))) imperial = true;
    if (!system) {
        warnings.push_back("文件没有Units（Metric或Imperial），按米和十进制度读取");
        return u;
    }
    u.linear = system->attribute("linearUnit").as_string(imperial ? "foot" : "meter");
    std::string angular = system->attribute("angularUnit").as_string("decimal degrees");
    u.direction = system->attribute("directionUnit").as_string(angular.c_str());
    return u;
}

// A point of the file's profile: a PVI, or the PVI of a vertical curve.
struct Pvi {
    double station, elevation;
    std::optional<double> length, radius;  // as the file gives them, signs too
    std::string label;                     // "纵断面第3个元素（ParaCurve）"
    std::string place;  // the same with the station: "纵断面第3个元素（ParaCurve，里程300）"
};

// A vertical curve longer than its grades allow reaches past the
// neighbouring PVI or over the next curve: the table takes the rows as they
// are, but the design line there is not the file's. Warns of each pair of
// neighbouring PVIs whose tangents together pass the distance between them.
// `rows` are those of the PVIs between the first and the last.
void WarnOfTooLongCurves(const std::vector<Pvi>& points, const std::vector<Tnewinput>& rows,
                         std::vector<std::string>& warnings) {
    // Curves that meet within a micrometre draw no visible jump.
    constexpr double kTolerance = 1e-6;
    auto tangent = [&](size_t k) {
        if (k == 0 || k + 1 >= points.size()) return 0.0;
        const Tnewinput& r = rows[k - 1];
        return std::fabs((r.i1 - r.i2) * r.R) / 2;
    };
    auto metres = [](double d) { return NumberText(RoundDecimals(d, 4)) + "m"; };
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const double a = tangent(k), b = tangent(k + 1);
        const double distance = points[k + 1].station - points[k].station;
        if (!(a + b > distance + kTolerance)) continue;
        if (a > 0 && b > 0) {
            warnings.push_back("竖曲线重叠：" + points[k].place + "的切线长" + metres(a) + "与" + points[k + 1].place +
                               "的切线长" + metres(b) + "之和超过两变坡点的距离" + metres(distance) +
                               "，设计线在此处不是文件中的纵断面");
        } else {
            const size_t curve = a > 0 ? k : k + 1, other = a > 0 ? k + 1 : k;
            warnings.push_back("竖曲线过长：" + points[curve].place + "的切线长" + metres(std::max(a, b)) + "超过到" +
                               points[other].place + "的距离" + metres(distance) + "，设计线在此处不是文件中的纵断面");
        }
    }
}

// The reading of one Alignment, with the label of the element at hand for
// every message.
constexpr const char* kEquationsNotUsed = "含有StaEquation（断链），未处理：桩号按连续里程读入";

class AlignmentReader {
public:
    AlignmentReader(const Units& units, std::vector<std::string>& warnings) : units_(units), warnings_(warnings) {}

    std::vector<Tinput> ReadGeometry(const pugi::xml_node& alignment);
    // The vertical-curve rows of the first ProfAlign. A profile that cannot
    // be read is refused alone: a warning gives the reason, `refused` is set
    // and no rows come back, so the alignment still imports.
    std::vector<Tnewinput> ReadProfile(const pugi::xml_node& alignment, bool& refused);
    // The StaEquation elements in the order they occur along the line (by
    // staInternal where each has one, else as the file lists them).
    void ReadEquations(const pugi::xml_node& alignment, TextGrid& table, std::vector<std::optional<double>>& internal);

private:
    [[noreturn]] void Fail(const std::string& what) const { throw DataError(label_ + "：" + what); }

    std::optional<double> Number(const pugi::xml_node& n, const char* attr) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return std::nullopt;
        auto v = TryParseNumber(a.value());
        if (!v) Fail("属性" + std::string(attr) + "=" + Quoted(a.value()) + "不是有效的数值");
        return *v;
    }
    double Required(const pugi::xml_node& n, const char* attr) const {
        auto v = Number(n, attr);
        if (!v) Fail("缺少属性" + std::string(attr));
        return *v;
    }
    // Metres per file unit of length; the unit is refused here, when a
    // length is read.
    double Metres() const {
        auto factor = LinearFactor(units_.linear);
        if (!factor) Fail("不支持的长度单位 linearUnit=" + Quoted(units_.linear));
        return *factor;
    }
    std::optional<double> Length(const pugi::xml_node& n, const char* attr) const {
        auto v = Number(n, attr);
        if (v) *v *= Metres();
        return v;
    }
    std::optional<double> Direction(const pugi::xml_node& n, const char* attr) const {
        auto v = Number(n, attr);
        if (!v) return v;
        auto degrees = DegreesFrom(*v, units_.direction);
        if (!degrees) Fail("不支持的角度单位 directionUnit=" + Quoted(units_.direction));
        return NormalizedAzimuth(*degrees);
    }
    // A radius attribute: "INF" is a straight end, kept as 0 like a typed table.
    double Radius(const pugi::xml_node& n, const char* attr) const {
        std::string text = n.attribute(attr).as_string();
        if (text == "INF" || text == "inf") return 0;
        double r = Required(n, attr) * Metres();
        if (r <= 0) Fail("属性" + std::string(attr) + "必须大于0");
        return r;
    }
    // "northing easting [elevation]" of a child element, in metres.
    std::optional<PlaneVector> Point(const pugi::xml_node& n, const char* child) const {
        auto c = Child(n, child);
        if (!c) return std::nullopt;
        std::istringstream in(c->child_value());
        std::string north, east;
        in >> north >> east;
        auto x = TryParseNumber(north), y = TryParseNumber(east);
        if (!x || !y) Fail(std::string(child) + "的坐标" + Quoted(c->child_value()) + "不是“北坐标 东坐标”");
        return PlaneVector{*x * Metres(), *y * Metres()};
    }
    PlaneVector RequiredPoint(const pugi::xml_node& n, const char* child) const {
        auto p = Point(n, child);
        if (!p) Fail("缺少" + std::string(child));
        return *p;
    }
    // Turn of a curve or spiral: cw turns right.
    const char* Turn(const pugi::xml_node& n) const {
        std::string rot = n.attribute("rot").as_string();
        if (rot == "cw") return kTurnRight;
        if (rot == "ccw") return kTurnLeft;
        if (rot.empty()) Fail("缺少属性rot");
        Fail("属性rot=" + Quoted(rot) + "应为cw或ccw");
    }
    // The start tangent: from the points when they give one; an explicit
    // direction that agrees with them to 0.1 mm over `span` is taken for
    // its finer digits; else the direction; else the previous element's end.
    double Tangent(std::optional<double> fromPoints, double span, std::optional<double> stated) const;
    Tinput ReadElement(const pugi::xml_node& n, const std::string& kind, std::optional<PlaneVector>& fileEnd);
    std::vector<Tnewinput> ProfileRows(const pugi::xml_node& profAlign);

    const Units& units_;
    std::vector<std::string>& warnings_;
    std::string label_;
    std::optional<double> previousTangent_;
};

double AlignmentReader::Tangent(std::optional<double> fromPoints, double span, std::optional<double> stated) const {
    if (fromPoints && stated && std::fabs(TurnAngle(*fromPoints, *stated)) * kDegree * span <= 1e-4) return *stated;
    if (fromPoints) return *fromPoints;
    if (stated) return *stated;
    if (previousTangent_) return *previousTangent_;
    Fail("无法确定起点切线方向（没有可用的几何点、dirStart或前一元素）");
}

Tinput AlignmentReader::ReadElement(const pugi::xml_node& n, const std::string& kind,
                                    std::optional<PlaneVector>& fileEnd) {
    Tinput e;
    PlaneVector start = RequiredPoint(n, "Start");
    e.startX = start.x;
    e.startY = start.y;
    fileEnd = Point(n, "End");
    double length = 0;
    if (kind == "Line") {
        if (!fileEnd) Fail("缺少End");
        double dx = fileEnd->x - start.x, dy = fileEnd->y - start.y;
        double span = std::hypot(dx, dy);
        length = Length(n, "length").value_or(span);
        std::optional<double> geometric;
        if (span > 1e-9) geometric = AzimuthOf(dx, dy);
        e.startAzimuth = Tangent(geometric, span, Direction(n, "dir"));
        e.turn = kTurnNone;
    } else if (kind == "Curve") {
        std::string type = n.attribute("crvType").as_string("arc");
        if (type != "arc" && type != "chord") Fail("不支持的曲线类型crvType=" + Quoted(type));
        e.turn = Turn(n);
        double side = e.turn == std::string(kTurnRight) ? 1 : -1;
        auto centre = Point(n, "Center");
        auto radius = Length(n, "radius");
        if (!radius && centre) radius = std::hypot(start.x - centre->x, start.y - centre->y);
        if (!radius) Fail("缺少属性radius");
        if (*radius <= 0) Fail("属性radius必须大于0");
        std::optional<double> geometric;
        if (centre) geometric = NormalizedAzimuth(AzimuthOf(start.x - centre->x, start.y - centre->y) + 90 * side);
        auto len = Length(n, "length");
        if (!len && centre && fileEnd) {
            double a0 = AzimuthOf(start.x - centre->x, start.y - centre->y);
            double a1 = AzimuthOf(fileEnd->x - centre->x, fileEnd->y - centre->y);
            len = NormalizedAzimuth(side * (a1 - a0)) * kDegree * *radius;
        }
        if (!len) Fail("缺少属性length");
        length = *len;
        e.startAzimuth = Tangent(geometric, *radius, Direction(n, "dirStart"));
        e.startRadius = e.endRadius = *radius;
    } else {
        std::string type = n.attribute("spiType").as_string("clothoid");
        if (type != "clothoid") Fail("不支持的缓和曲线类型spiType=" + Quoted(type) + "（只支持clothoid）");
        e.turn = Turn(n);
        length = Required(n, "length") * Metres();
        e.startRadius = Radius(n, "radiusStart");
        e.endRadius = Radius(n, "radiusEnd");
        if (e.startRadius == 0 && e.endRadius == 0) Fail("radiusStart和radiusEnd不能都是INF");
        std::optional<double> geometric;
        double span = 0;
        if (auto pi = Point(n, "PI")) {
            span = std::hypot(pi->x - start.x, pi->y - start.y);
            if (span > 1e-9) geometric = AzimuthOf(pi->x - start.x, pi->y - start.y);
        }
        if (!geometric && fileEnd) {
            // The chord from Start to End makes a fixed angle with the start
            // tangent, set by the length, the radii and the turn: the same
            // spiral laid from north at the origin shows it.
            Tinput local = e;
            local.startX = local.startY = local.startAzimuth = local.startStation = 0;
            local.endStation = length;
            StationPoint localEnd;
            try {
                localEnd = PointOnElement(local, length);
            } catch (const ArithmeticError& error) {
                Fail(error.what());
            }
            span = std::hypot(fileEnd->x - start.x, fileEnd->y - start.y);
            if (span > 1e-9 && std::hypot(localEnd.x, localEnd.y) > 1e-9)
                geometric = NormalizedAzimuth(AzimuthOf(fileEnd->x - start.x, fileEnd->y - start.y) -
                                              AzimuthOf(localEnd.x, localEnd.y));
        }
        e.startAzimuth = Tangent(geometric, span, Direction(n, "dirStart"));
    }
    if (length <= 0) Fail("长度必须大于0");
    e.endStation = length;  // the stations are set by the caller
    return e;
}

void AlignmentReader::ReadEquations(const pugi::xml_node& alignment, TextGrid& table,
                                    std::vector<std::optional<double>>& internal) {
    struct Read {
        double back, ahead;
        std::optional<double> internal;
    };
    std::vector<Read> read;
    label_ = "路线" + Quoted(alignment.attribute("name").as_string()) + "的StaEquation";
    for (const pugi::xml_node& n : Children(alignment, "StaEquation")) {
        const double back = Required(n, "staBack") * Metres(), ahead = Required(n, "staAhead") * Metres();
        read.push_back({back, ahead, Length(n, "staInternal")});
    }
    if (std::all_of(read.begin(), read.end(), [](const Read& r) { return r.internal.has_value(); }))
        std::stable_sort(read.begin(), read.end(),
                         [](const Read& a, const Read& b) { return *a.internal < *b.internal; });
    table = EmptyEquationTable(static_cast<int>(read.size()));
    internal.clear();
    for (size_t i = 0; i < read.size(); ++i) {
        table.setRow(static_cast<int>(i) + 1, {NumberText(read[i].back), NumberText(read[i].ahead)});
        internal.push_back(read[i].internal);
    }
}

std::vector<Tinput> AlignmentReader::ReadGeometry(const pugi::xml_node& alignment) {
    auto geom = Child(alignment, "CoordGeom");
    std::string name = alignment.attribute("name").as_string();
    if (!geom) throw DataError("路线" + Quoted(name) + "缺少CoordGeom");
    if (!Children(alignment, "StaEquation").empty()) warnings_.push_back("路线" + Quoted(name) + kEquationsNotUsed);
    label_ = "路线" + Quoted(name);
    double station = Length(alignment, "staStart").value_or(0);
    std::vector<Tinput> rows;
    std::optional<PlaneVector> previousEnd;
    std::string previousLabel;
    bool previousHadEnd = false;
    int index = 0;
    for (pugi::xml_node n : geom->children()) {
        if (n.type() != pugi::node_element) continue;
        std::string kind = LocalName(n);
        std::string own = n.attribute("name").as_string();
        label_ = "第" + std::to_string(++index) + "个几何元素（" + kind + (own.empty() ? "" : " " + Quoted(own)) + "）";
        if (kind != "Line" && kind != "Curve" && kind != "Spiral") Fail("不支持的元素类型" + kind);
        std::optional<PlaneVector> fileEnd;
        Tinput e = ReadElement(n, kind, fileEnd);
        double length = e.endStation;
        e.startStation = Length(n, "staStart").value_or(station);
        e.endStation = e.startStation + length;
        station = e.endStation;
        static const std::pair<const char*, const char*> words[] = {
            {"Line", "直线"}, {"Curve", "圆曲线"}, {"Spiral", "缓和曲线"}};
        for (const auto& [k, word] : words)
            if (kind == k) e.description = own.empty() ? std::to_string(index) + word : own;

        auto gap = [](PlaneVector a, PlaneVector b) { return std::hypot(a.x - b.x, a.y - b.y); };
        auto metres = [](double d) { return NumberText(RoundDecimals(d, 4)) + "m"; };
        PlaneVector start{e.startX, e.startY};
        if (previousEnd && gap(*previousEnd, start) > kGapTolerance) {
            // An element without End is checked against the next Start: a
            // gap there means it was read wrong. After an element whose End
            // agrees, the gap is the file's own and each row keeps its start.
            std::string gapText = previousLabel + "的终点与" + label_ + "的起点相差" + metres(gap(*previousEnd, start));
            if (!previousHadEnd)
                throw DataError(gapText + "（按起点、切线、半径和长度算出，前一元素没有End），路线未导入");
            warnings_.push_back(gapText);
        }
        // Beyond this a double holds no millimetres: the element could not
        // be staked, nor written out and read back as the same line.
        constexpr double kFarthest = 1e9;
        // Nor is an element longer than that, and the integration of one
        // takes long before it gives up.
        const double span = e.endStation - e.startStation;
        if (!(span <= kFarthest)) Fail("长度" + NumberText(span) + "m超出范围，长度不能超过1e9 m");
        try {
            RequireLessThanWholeTurn(e);
        } catch (const DataError& error) {
            Fail(error.what());
        }
        // An element the integration cannot follow (absurd lengths or radii)
        // is the file's fault: name it like any other bad element.
        StationPoint end;
        try {
            end = PointOnElement(e, e.endStation);
        } catch (const ArithmeticError& error) {
            Fail(error.what());
        }
        PlaneVector computed{end.x, end.y};
        for (const PlaneVector& p : {start, computed})
            if (!(std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest))
                Fail("坐标超出范围（" + NumberText(p.x) + ", " + NumberText(p.y) + "），坐标的绝对值不能超过1e9 m");
        if (fileEnd && gap(computed, *fileEnd) > kGapTolerance)
            Fail("按起点、切线、半径和长度算出的终点与文件中的End相差" + metres(gap(computed, *fileEnd)) +
                 "，路线未导入");
        previousEnd = computed;
        previousHadEnd = fileEnd.has_value();
        previousTangent_ = end.azimuth;
        previousLabel = label_;
        rows.push_back(e);
    }
    if (rows.empty()) throw DataError("路线" + Quoted(name) + "的CoordGeom中没有几何元素");
    return rows;
}

std::vector<Tnewinput> AlignmentReader::ReadProfile(const pugi::xml_node& alignment, bool& refused) {
    auto profile = Child(alignment, "Profile");
    if (!profile) return {};
    auto aligns = Children(*profile, "ProfAlign");
    if (aligns.empty()) return {};
    if (aligns.size() > 1)
        warnings_.push_back("纵断面有" + std::to_string(aligns.size()) + "个ProfAlign，只读入第一个" +
                            Quoted(aligns[0].attribute("name").as_string()));
    try {
        return ProfileRows(aligns[0]);
    } catch (const DataError& e) {
        refused = true;
        warnings_.push_back("纵断面未导入：" + std::string(e.what()));
        return {};
    }
}

std::vector<Tnewinput> AlignmentReader::ProfileRows(const pugi::xml_node& profAlign) {
    // Two PVIs closer than this in station and elevation are one.
    constexpr double kSamePoint = 1e-6;
    std::vector<Pvi> points;
    int index = 0;
    for (pugi::xml_node n : profAlign.children()) {
        if (n.type() != pugi::node_element) continue;
        std::string kind = LocalName(n);
        const std::string element = "纵断面第" + std::to_string(++index) + "个元素（" + kind;
        label_ = element + "）";
        std::istringstream in(n.child_value());
        std::string s, z;
        in >> s >> z;
        auto station = TryParseNumber(s), elevation = TryParseNumber(z);
        bool known = kind == "PVI" || kind == "ParaCurve" || kind == "CircCurve";
        if (!known && kind != "UnsymParaCurve") {
            warnings_.push_back(label_ + "不支持，已跳过");
            continue;
        }
        if (!station || !elevation) Fail("内容" + Quoted(n.child_value()) + "不是“里程 高程”");
        Pvi p{*station * Metres(),
              *elevation * Metres(),
              std::nullopt,
              std::nullopt,
              label_,
              element + "，里程" + NumberText(*station * Metres()) + "）"};
        if (kind == "UnsymParaCurve") {
            warnings_.push_back(label_ + "（不对称竖曲线）不支持，按无竖曲线的变坡点读入");
        } else if (kind != "PVI") {
            p.length = Length(n, "length");
            if (kind == "CircCurve") p.radius = Length(n, "radius");
            if (!p.length && !p.radius) Fail("缺少属性length");
            // A length is a size with no sense to give: a negative one is
            // no crest but a fault of the file.
            if (p.length && *p.length < 0)
                Fail("属性length=" + Quoted(n.attribute("length").value()) + "为负，竖曲线长度不能为负");
        }
        if (!points.empty()) {
            Pvi& last = points.back();
            bool sameStation = std::fabs(p.station - last.station) <= kSamePoint;
            if (sameStation && std::fabs(p.elevation - last.elevation) <= kSamePoint) {
                bool curve = p.length || p.radius, lastCurve = last.length || last.radius;
                if (curve && lastCurve && (p.length != last.length || p.radius != last.radius))
                    Fail("与前一变坡点里程、高程相同，但竖曲线不同");
                if (curve) {
                    last.length = p.length;
                    last.radius = p.radius;
                    last.label = p.label;
                    last.place = p.place;
                }
                warnings_.push_back(label_ + "与前一变坡点里程、高程相同，按一个变坡点读入");
                continue;
            }
            if (sameStation)
                Fail("与前一变坡点里程相同（" + NumberText(p.station) + "）而高程不同（" + NumberText(last.elevation) +
                     "与" + NumberText(p.elevation) + "）");
            if (p.station < last.station)
                Fail("里程" + NumberText(p.station) + "小于前一变坡点的里程" + NumberText(last.station));
        }
        points.push_back(p);
    }
    if (points.size() < 2) {
        if (!points.empty()) warnings_.push_back("纵断面只有一个变坡点，未读入");
        return {};
    }
    auto grade = [&](size_t a, size_t b) {
        return (points[b].elevation - points[a].elevation) / (points[b].station - points[a].station);
    };
    std::vector<Tnewinput> rows;
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        const Pvi& p = points[k];
        Tnewinput r;
        r.description = "竖曲线要素" + std::to_string(k);
        r.i1 = grade(k - 1, k);
        r.i2 = grade(k, k + 1);
        double change = std::fabs(r.i1 - r.i2);
        // The table's R is a size: crest or sag follows from the grades.
        // Some programs write a crest's radius negative; a sign that the
        // grades contradict is not taken to turn the curve over.
        if (p.radius && *p.radius < 0 && !(r.i1 > r.i2))
            warnings_.push_back(p.label + "的半径为负，但前后坡度表明是凹形竖曲线：按凹形竖曲线读入");
        if (p.radius) r.R = std::fabs(*p.radius);
        else if (p.length && change > 1e-12) r.R = *p.length / change;
        r.station = p.station;
        r.elevation = p.elevation;
        rows.push_back(r);
    }
    WarnOfTooLongCurves(points, rows, warnings_);
    if (points.size() == 2) {
        // One grade throughout: a break of nothing at the first point.
        double g = grade(0, 1);
        rows.push_back({"竖曲线要素1", g, g, 0, points[0].station, points[0].elevation});
    }
    return rows;
}

// A short Chinese reason for each way the XML can be malformed.
const char* ParseFailure(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_unrecognized_tag: return "标签无法识别";
    case pugi::status_bad_pi: return "声明或处理指令（<?…?>）不完整";
    case pugi::status_bad_comment: return "注释不完整";
    case pugi::status_bad_cdata: return "CDATA段不完整";
    case pugi::status_bad_doctype: return "文档类型声明（<!DOCTYPE…>）有误";
    case pugi::status_bad_pcdata: return "元素中的文本有误";
    case pugi::status_bad_start_element: return "开始标签有误";
    case pugi::status_bad_attribute: return "属性有误";
    case pugi::status_bad_end_element: return "结束标签有误";
    case pugi::status_end_element_mismatch: return "开始标签与结束标签不配对";
    case pugi::status_no_document_element: return "没有任何元素";
    case pugi::status_out_of_memory: return "文件过大，内存不足";
    default: return "无法解析";
    }
}

// "第3行第15列" of a byte offset into UTF-8 text: lines end at LF, CR LF or
// CR; columns count characters, not bytes.
std::string LineAndColumn(const std::string& text, ptrdiff_t offset) {
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
            ++column;  // a character's first byte
        }
    }
    return "第" + std::to_string(line) + "行第" + std::to_string(column) + "列";
}

// The encoding named by the XML declaration at the start of ASCII-based
// text, as written; empty without one.
std::string DeclaredEncoding(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos || text.substr(begin, 5) != "<?xml") return {};
    const std::string_view declaration = text.substr(begin, text.find("?>", begin) - begin);
    const size_t name = declaration.find("encoding");
    const size_t open = declaration.find_first_of("\"'", name);
    if (name == std::string_view::npos || open == std::string_view::npos) return {};
    const size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(declaration.substr(open + 1, close - open - 1));
}

// The encodings a file is read in; Ascii stands for text of ASCII alone
// and for the other encodings that read it as ASCII.
enum class Encoding { Utf8, Gbk, Utf16, Ascii, Unknown };

Encoding EncodingNamed(const std::string& declared) {
    std::string key;
    for (unsigned char c : declared)
        if (std::isalnum(c)) key += static_cast<char>(std::tolower(c));
    if (key == "utf8") return Encoding::Utf8;
    if (key == "utf16" || key == "utf16le" || key == "utf16be" || key == "ucs2") return Encoding::Utf16;
    for (const char* gbk : {"gb2312", "gbk", "gb18030", "cp936", "xgbk", "euccn", "windows936"})
        if (key == gbk) return Encoding::Gbk;
    for (const char* ascii : {"usascii", "ascii", "iso88591", "latin1", "windows1252"})
        if (key == ascii) return Encoding::Ascii;
    return Encoding::Unknown;
}

// The file's bytes as UTF-8 text, the encoding told by the bytes as the
// table reader tells it: a byte-order mark first (UTF-8, UTF-16 LE or BE),
// then UTF-16 without one when the bytes show it ("<" with a NUL byte
// beside it), then UTF-8 when the bytes are valid UTF-8, else GBK. Bytes
// that read as both UTF-8 and GBK (a GBK name can happen to form valid
// UTF-8) are read as the table reader reads them, GBK unless the UTF-8
// reads as Chinese text, when the file declares GBK or nothing; as the
// declaration says otherwise. A declaration that names another encoding
// than the one read is warned of.
std::string XmlText(std::string_view bytes, std::vector<std::string>& warnings) {
    std::string text;
    const char* read;  // the encoding read, as the warning names it
    Encoding found;
    const bool littleBom = bytes.starts_with("\xFF\xFE"), bigBom = bytes.starts_with("\xFE\xFF");
    const bool little = littleBom || (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0');
    const bool big = bigBom || (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<');
    std::string declared;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        if (!IsValidUtf8(bytes)) throw DataError("LandXML文件以UTF-8的字节顺序标记开头，但内容不是UTF-8文本");
        text = bytes;
        read = "UTF-8", found = Encoding::Utf8;
        declared = DeclaredEncoding(text);
    } else if (little || big) {
        if (littleBom || bigBom) bytes.remove_prefix(2);
        try {
            text = Utf16ToUtf8(bytes, big);
        } catch (const FileError&) {
            throw DataError("LandXML文件的内容不是有效的UTF-16文本");
        }
        read = "UTF-16", found = Encoding::Utf16;
        declared = DeclaredEncoding(text);
    } else {
        declared = DeclaredEncoding(bytes);
        const bool ascii =
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const bool declaredGbk = EncodingNamed(declared) == Encoding::Gbk;
        const bool tie = declaredGbk || declared.empty();
        std::optional<std::string> gbk;
        if (!ascii && (!IsValidUtf8(bytes) || (tie && !ReadsAsTableText(bytes)))) {
            try {
                gbk = GbkToUtf8(bytes);
            } catch (const FileError&) {
                if (!IsValidUtf8(bytes))
                    throw DataError(declaredGbk ? "LandXML文件声明为GBK编码，但内容不是GBK文本"
                                                : "LandXML文件的内容既不是UTF-8文本，也不是GBK文本");
            }
        }
        if (gbk) {
            text = std::move(*gbk);
            read = "GBK", found = Encoding::Gbk;
        } else {
            text = bytes;
            read = "UTF-8", found = ascii ? Encoding::Ascii : Encoding::Utf8;
        }
    }
    const Encoding named = EncodingNamed(declared);
    // ASCII text reads the same in every encoding built on ASCII.
    const bool agrees = named == found || (found == Encoding::Ascii && named != Encoding::Utf16);
    if (!declared.empty() && !agrees)
        warnings.push_back("LandXML文件声明为" + declared + "编码，但内容是" + read + "文本：按" + read + "读入");
    return text;
}

pugi::xml_node ParseRoot(pugi::xml_document& doc, std::string_view bytes, std::vector<std::string>& warnings) {
    const std::string xml = XmlText(bytes, warnings);
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) throw DataError("LandXML文件格式错误（" + LineAndColumn(xml, r.offset) + "）：" + ParseFailure(r.status));
    pugi::xml_node root = doc.document_element();
    if (LocalName(root) != "LandXML") throw DataError("不是LandXML文件：根元素是" + Quoted(LocalName(root)));
    return root;
}

std::vector<pugi::xml_node> Alignments(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> all;
    for (const auto& group : Children(root, "Alignments"))
        for (const auto& a : Children(group, "Alignment")) all.push_back(a);
    return all;
}

std::string NameList(const std::vector<pugi::xml_node>& alignments) {
    std::string list;
    for (const auto& a : alignments) list += (list.empty() ? "" : "、") + Quoted(a.attribute("name").as_string());
    return list;
}

}  // namespace

std::vector<std::string> LandXmlAlignmentNames(const std::string& xml) {
    pugi::xml_document doc;
    std::vector<std::string> names, warnings;
    for (const auto& a : Alignments(ParseRoot(doc, xml, warnings))) names.push_back(a.attribute("name").as_string());
    return names;
}

LandXmlImport ImportLandXml(const std::string& xml, const std::string& name) {
    pugi::xml_document doc;
    LandXmlImport out;
    pugi::xml_node root = ParseRoot(doc, xml, out.warnings);
    std::vector<pugi::xml_node> all = Alignments(root);
    if (all.empty()) throw DataError("文件中没有路线（Alignment）");
    std::optional<pugi::xml_node> chosen;
    if (name.empty()) {
        if (all.size() > 1)
            throw DataError("文件中有" + std::to_string(all.size()) + "条路线，请指定名称：" + NameList(all));
        chosen = all.front();
    } else {
        for (const auto& a : all)
            if (!chosen && name == a.attribute("name").as_string()) chosen = a;
        if (!chosen) throw DataError("文件中没有名为" + Quoted(name) + "的路线，现有：" + NameList(all));
    }
    out.name = chosen->attribute("name").as_string();
    Units units = ReadUnits(root, out.warnings);
    AlignmentReader reader(units, out.warnings);
    out.elements = ElementTableOf(reader.ReadGeometry(*chosen));
    std::vector<Tnewinput> profile = reader.ReadProfile(*chosen, out.profileRefused);
    out.profileRows = static_cast<int>(profile.size());
    out.profile = ProfileTableOf(profile);
    reader.ReadEquations(*chosen, out.equations, out.internal);
    return out;
}

void UseDesignStations(LandXmlImport& in) {
    if (in.equations.rowCount() <= 1) return;
    const StationEquations equations(in.equations);
    for (size_t i = 0; i < in.internal.size(); ++i) {
        const double measure = equations.equations()[i].measure;
        if (in.internal[i] && std::fabs(*in.internal[i] - measure) > 0.001)
            in.warnings.push_back("第" + std::to_string(i + 1) + "个StaEquation的staInternal=" +
                                  NumberText(*in.internal[i]) + "与断链推算的连续里程" + NumberText(measure) + "不符");
    }
    in.elements = ElementTableInDesignStations(in.elements, equations);
    in.profile = ProfileTableInDesignStations(in.profile, equations);
    std::erase_if(in.warnings, [](const std::string& w) { return w.find(kEquationsNotUsed) != std::string::npos; });
}

namespace {

// Runs `read` on the file's bytes; its DataError names the file, as the
// errors of ReadFileBytes do.
template <typename Read>
auto FromFile(const std::string& path, Read read) {
    std::string bytes = ReadFileBytes(path);
    try {
        return read(bytes);
    } catch (const DataError& e) {
        throw DataError("无法读取文件“" + path + "”：" + e.what());
    }
}

}  // namespace

LandXmlImport ReadLandXmlFile(const std::string& path, const std::string& name) {
    return FromFile(path, [&](const std::string& xml) { return ImportLandXml(xml, name); });
}

std::vector<std::string> ReadLandXmlNames(const std::string& path) {
    return FromFile(path, [](const std::string& xml) { return LandXmlAlignmentNames(xml); });
}

}  // namespace setout
