// Writing LandXML: the line-element table as one Alignment, the
// vertical-curve table as its ProfAlign.
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <sstream>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/alignment/plane_geometry.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"
#include "core/formats/grid_file.h"
#include "core/formats/landxml.h"

namespace setout {

namespace {

// Six decimals, every digit before the point written: the largest double
// has 309 of them.
std::string Fixed6(double v) {
    // Room for every digit: max_exponent10 is 308, and 20 more chars cover the 309th digit, a
    // sign, the point and six decimals.
    char buf[std::numeric_limits<double>::max_exponent10 + 20];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    // to_chars writes "inf" or "nan" without an error code, so the isfinite test is what refuses
    // them; the message names the value.
    if (ec != std::errc() || !std::isfinite(v)) throw DataError("坐标" + NumberText(v) + "无法写入LandXML");
    return std::string(buf, end);
}

// A point as LandXML writes it: northing, then easting.
void AddPoint(pugi::xml_node parent, const char* name, double x, double y) {
    // Start, End, Center and PI all carry "x y" as element text, fixed to six decimals.
    parent.append_child(name).text().set((Fixed6(x) + " " + Fixed6(y)).c_str());
}

void Set(pugi::xml_node n, const char* attr, double v) { n.append_attribute(attr).set_value(NumberText(v).c_str()); }

// Directions carry more digits than the points, so that a table read back
// has its azimuths to 1e-10 degrees.
void SetDirection(pugi::xml_node n, const char* attr, double azimuth) {
    // The azimuth is normalized before rounding, so the written value is the same for any turn
    // added to or taken from it.
    Set(n, attr, RoundDecimals(NormalizedAzimuth(azimuth), 10));
}

std::string RowLabel(const char* table, int row) { return std::string(table) + "第" + std::to_string(row) + "行"; }

// Rows are counted from 1, as the table's rows are, so each message names the row the user sees; a
// conversion failure keeps its own reason after the label.
std::vector<Tinput> ReadElements(const TextGrid& grid) {
    std::vector<Tinput> rows;
    int n = CountElementRows(grid);
    if (n == 0) throw DataError("线元表没有数据");
    for (int r = 1; r <= n; ++r) {
        try {
            rows.push_back(ReadElementRow(grid, r));
        } catch (const ConversionError& e) {
            throw DataError(RowLabel("线元表", r) + "：" + e.what());
        }
        // The written length is end minus start station, so a zero or negative span would give an
        // element with no length.
        if (rows.back().endStation <= rows.back().startStation)
            throw DataError(RowLabel("线元表", r) + "：终点桩号必须大于起点桩号");
    }
    return rows;
}

// Where the start and end tangents of an element meet; nothing when they
// are parallel.
std::optional<PlaneVector> TangentsMeet(const Tinput& e, const StationPoint& end) {
    // Solves start + t·u = end + s·v with 2-D cross products: t = cross(end − start, v) / cross(u,
    // v). For example, u=(1,0), v=(0,1), start (0,0), end (5,3): cross=1, t=5, so the tangents
    // meet at (5,0).
    PlaneVector u = Direction(e.startAzimuth), v = Direction(end.azimuth);
    double cross = u.x * v.y - u.y * v.x;
    if (std::fabs(cross) < 1e-12) return std::nullopt;
    double t = ((end.x - e.startX) * v.y - (end.y - e.startY) * v.x) / cross;
    return PlaneVector{e.startX + t * u.x, e.startY + t * u.y};
}

void AddElement(pugi::xml_node geom, const Tinput& e, int row) {
    // A signed radius at or beyond INFINITE_RADIUS counts as a straight end.
    SignedRadii r = ElementRadii(e);
    bool straightStart = std::fabs(r.r1) >= INFINITE_RADIUS, straightEnd = std::fabs(r.r2) >= INFINITE_RADIUS;
    double length = e.endStation - e.startStation;
    StationPoint end = PointOnElement(e, e.endStation);
    pugi::xml_node n;
    if (straightStart && straightEnd) {
        n = geom.append_child("Line");
        SetDirection(n, "dir", e.startAzimuth);
    } else {
        // With both radii of one sign, the sum of curvatures has that sign; with one straight end
        // it is the other end's. For example, r1 straight and r2=−500 gives −0.002, hence ccw.
        double curvature = (straightStart ? 0 : 1 / r.r1) + (straightEnd ? 0 : 1 / r.r2);
        // Radii of opposite signs are an inflection inside the element, which no single Curve or
        // Spiral can describe.
        if (!straightStart && !straightEnd && (r.r1 > 0) != (r.r2 > 0))
            throw DataError(RowLabel("线元表", row) + "：起点和终点半径转向相反，无法写成一个LandXML元素");
        double side = curvature > 0 ? 1 : -1;
        // Equal radii make a Curve, compared exactly; a straight end against a curved one always
        // differs, so it becomes a Spiral.
        n = geom.append_child(r.r1 == r.r2 ? "Curve" : "Spiral");
        n.append_attribute("rot").set_value(side > 0 ? "cw" : "ccw");
        SetDirection(n, "dirStart", e.startAzimuth);
        SetDirection(n, "dirEnd", end.azimuth);
        if (r.r1 == r.r2) {
            Set(n, "radius", std::fabs(r.r1));
        } else {
            auto radius = [&](const char* attr, bool straight, double value) {
                // The reader takes "INF" back as radius 0, a straight end.
                if (straight) n.append_attribute(attr).set_value("INF");
                else Set(n, attr, std::fabs(value));
            };
            radius("radiusStart", straightStart, r.r1);
            radius("radiusEnd", straightEnd, r.r2);
            n.append_attribute("spiType").set_value("clothoid");
        }
    }
    n.append_attribute("name").set_value(e.description.c_str());
    Set(n, "staStart", e.startStation);
    Set(n, "length", length);
    AddPoint(n, "Start", e.startX, e.startY);
    if (std::string(n.name()) == "Curve") {
        // The centre lies one radius off the start tangent, to the right (+90°) for a positive
        // radius, matching rot="cw".
        PlaneVector toCentre = Direction(e.startAzimuth + (r.r1 > 0 ? 90 : -90));
        double radius = std::fabs(r.r1);
        AddPoint(n, "Center", e.startX + radius * toCentre.x, e.startY + radius * toCentre.y);
    } else if (std::string(n.name()) == "Spiral") {
        // The PI is left out for parallel tangents, where they have no meeting point.
        if (auto pi = TangentsMeet(e, end)) AddPoint(n, "PI", pi->x, pi->y);
    }
    // End is the computed end point, so an import of this text finds it within its 1 mm check.
    AddPoint(n, "End", end.x, end.y);
}

void AddProfile(pugi::xml_node alignment, const TextGrid& profile, const std::string& name, double first, double last) {
    int n = CountProfileRows(profile);
    // An empty vertical-curve table writes no Profile element at all.
    if (n == 0) return;
    std::vector<Tnewinput> rows;
    for (int r = 1; r <= n; ++r) {
        try {
            rows.push_back(ReadProfileRow(profile, r));
        } catch (const ConversionError& e) {
            throw DataError(RowLabel("竖曲线表", r) + "：" + e.what());
        }
    }
    pugi::xml_node prof = alignment.append_child("Profile");
    prof.append_attribute("name").set_value(name.c_str());
    pugi::xml_node align = prof.append_child("ProfAlign");
    align.append_attribute("name").set_value(name.c_str());
    auto point = [&](const char* kind, double station, double elevation) {
        pugi::xml_node p = align.append_child(kind);
        p.text().set((Fixed6(station) + " " + Fixed6(elevation)).c_str());
        return p;
    };
    // The outer grades run from the alignment's ends, or at least past the
    // first and last vertical curves.
    const Tnewinput& a = rows.front();
    const Tnewinput& b = rows.back();
    // Half of |i1−i2|·R is a curve's tangent length. For example, station 100, i1=0.02, i2=−0.01,
    // R=4000 gives 60, so the first PVI goes no later than station 40.
    double start = std::min(first, a.station - std::fabs((a.i1 - a.i2) * a.R) / 2);
    double end = std::max(last, b.station + std::fabs((b.i1 - b.i2) * b.R) / 2);
    // A first row without a curve at or before the alignment start would give a first PVI on its
    // own station; stepping 1 m back keeps the outer grade a real segment.
    if (start >= a.station) start = a.station - 1;
    if (end <= b.station) end = b.station + 1;
    // The outer PVIs lie on the first row's incoming grade and the last row's outgoing grade, so
    // those grades survive a read back.
    point("PVI", start, a.elevation + (start - a.station) * a.i1);
    for (const Tnewinput& r : rows) {
        // Length = |Δgrade|·R, which the reader turns back into R by dividing by the grade change;
        // a row with no change or no R becomes a plain PVI.
        double length = std::fabs(r.i1 - r.i2) * r.R;
        if (length > 0) Set(point("ParaCurve", r.station, r.elevation), "length", length);
        else point("PVI", r.station, r.elevation);
    }
    point("PVI", end, b.elevation + (end - b.station) * b.i2);
}

}  // namespace

std::string LandXmlText(const TextGrid& designElements, const TextGrid* designProfile, const std::string& name,
                        const TextGrid* equationTable) {
    // Without an equation table the equations are empty, and the conversions below presumably
    // leave the stations as they are.
    const StationEquations equations = equationTable ? StationEquations(*equationTable) : StationEquations();
    const TextGrid elements = ElementTableInMeasures(designElements, equations);
    std::optional<TextGrid> measuredProfile;
    if (designProfile) measuredProfile = ProfileTableInMeasures(*designProfile, equations);
    // The pointer refers into measuredProfile, which lives to the end of this function.
    const TextGrid* profile = measuredProfile ? &*measuredProfile : nullptr;
    std::vector<Tinput> rows = ReadElements(elements);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("LandXML");
    root.append_attribute("xmlns").set_value("http://www.landxml.org/schema/LandXML-1.2");
    root.append_attribute("version").set_value("1.2");
    std::time_t now = std::time(nullptr);
    char date[16], time[16];
    // Date and time are both in UTC; each gmtime result is formatted at once, before the next
    // call.
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    std::strftime(time, sizeof time, "%H:%M:%S", std::gmtime(&now));
    root.append_attribute("date").set_value(date);
    root.append_attribute("time").set_value(time);
    // The units declared are those this code writes: metres and decimal degrees.
    pugi::xml_node metric = root.append_child("Units").append_child("Metric");
    for (auto [attr, value] : {std::pair{"linearUnit", "meter"},
                               {"areaUnit", "squareMeter"},
                               {"volumeUnit", "cubicMeter"},
                               {"angularUnit", "decimal degrees"},
                               {"directionUnit", "decimal degrees"}})
        metric.append_attribute(attr).set_value(value);
    pugi::xml_node app = root.append_child("Application");
    app.append_attribute("name").set_value("Setout");
    app.append_attribute("manufacturer").set_value("Setout");

    pugi::xml_node alignment = root.append_child("Alignments").append_child("Alignment");
    alignment.append_attribute("name").set_value(name.c_str());
    Set(alignment, "length", rows.back().endStation - rows.front().startStation);
    Set(alignment, "staStart", rows.front().startStation);
    pugi::xml_node geom = alignment.append_child("CoordGeom");
    // Rows are numbered from 1 so that AddElement's errors name the table row.
    for (size_t i = 0; i < rows.size(); ++i) AddElement(geom, rows[i], static_cast<int>(i) + 1);
    if (profile) AddProfile(alignment, *profile, name, rows.front().startStation, rows.back().endStation);
    // staInternal is each equation's continuous station, which the importer uses to order
    // equations and to check them to 1 mm.
    for (const StationEquation& e : equations.equations()) {
        pugi::xml_node n = alignment.append_child("StaEquation");
        Set(n, "staBack", e.back);
        Set(n, "staAhead", e.ahead);
        Set(n, "staInternal", e.measure);
    }

    std::ostringstream out;
    // pugixml's own declaration is suppressed; the line prepended below names UTF-8, the encoding
    // the document is saved in.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + out.str();
}

void WriteLandXmlFile(const std::string& path, const TextGrid& elements, const TextGrid* profile,
                      const std::string& name, const TextGrid* equations) {
    // The whole text is built before anything is written, so a DataError leaves the file
    // untouched.
    WriteFileAtomically(path, LandXmlText(elements, profile, name, equations));
}

}  // namespace setout
