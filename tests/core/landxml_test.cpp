/*
 * Checks the LandXML reader and writer in both directions. Xml and Declared build file text.
 * ImportLandXml, ReadLandXmlFile and LandXmlAlignmentNames turn it into an element table and a
 * profile table, which Elements and ProfileRows read back as rows for comparison. Refusals come as
 * DataError or FileError, and tests match their message text; tolerated oddities land in the
 * import's warnings, which Joined prints in full when a count is off. The export tests write
 * tables with LandXmlText or WriteLandXmlFile and read them back, and those that touch disk work
 * in a temporary directory named by the process id.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/alignment/plane_geometry.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/landxml.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"

using namespace setout;

namespace {

// Metres and decimal degrees for both angles and directions, so numbers in a file built with it
// are already in the tables' units; tests of conversion pass their own Units block to Xml instead.
const char* const kMetric =
    R"(<Metric linearUnit="meter" angularUnit="decimal degrees" directionUnit="decimal degrees"/>)";

// A LandXML file of one alignment "A1" starting at station 500.
std::string Xml(const std::string& geometry, const std::string& units = kMetric, const std::string& extra = "") {
    // The alignment starts at station 500, so each expected start station is 500 plus the element
    // lengths before it. The text in extra goes after CoordGeom inside the Alignment, which is
    // where the profile tests place their Profile. The length attribute stays the same whatever
    // geometry is passed.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-01-01" time="00:00:00">
<Units>)" + units +
           R"(</Units>
<Alignments><Alignment name="A1" staStart="500" length="587.0796326795"><CoordGeom>
)" + geometry +
           "</CoordGeom>" + extra + "</Alignment></Alignments></LandXML>\n";
}

// Every element kind, partial spirals and a curve-spiral-spiral-curve chain
// with its S bend; the points were computed apart, by Simpson's rule.
const char* const kChain = R"(
<Line length="100.0000000000"><Start>1000.000000 2000.000000</Start><End>1086.602540 2050.000000</End></Line>
<Curve rot="cw" radius="100.0" crvType="arc" length="157.0796326795"><Start>1086.602540 2050.000000</Start><Center>1036.602540 2136.602540</Center><End>1123.205081 2186.602540</End></Curve>
<Line length="50.0000000000"><Start>1123.205081 2186.602540</Start><End>1098.205081 2229.903811</End></Line>
<Spiral rot="cw" radiusStart="INF" radiusEnd="100.0" spiType="clothoid" length="50.0000000000"><Start>1098.205081 2229.903811</Start><PI>1081.483522 2258.866400</PI><End>1069.768517 2270.861179</End></Spiral>
<Spiral rot="cw" radiusStart="100.0" radiusEnd="50.0" spiType="clothoid" length="30.0000000000"><Start>1069.768517 2270.861179</Start><PI>1057.943016 2282.969093</PI><End>1045.172809 2287.590067</End></Spiral>
<Curve rot="cw" radius="50.0" crvType="arc" length="40.0000000000"><Start>1045.172809 2287.590067</Start><Center>1028.159613 2240.573568</Center><End>1006.285249 2285.534798</End></Curve>
<Spiral rot="cw" radiusStart="50.0" radiusEnd="INF" spiType="clothoid" length="35.0000000000"><Start>1006.285249 2285.534798</Start><PI>995.670336 2280.370472</PI><End>979.355573 2263.477696</End></Spiral>
<Spiral rot="ccw" radiusStart="INF" radiusEnd="80.0" spiType="clothoid" length="45.0000000000"><Start>979.355573 2263.477696</Start><PI>958.427753 2241.808430</PI><End>945.323268 2234.278265</End></Spiral>
<Curve rot="ccw" radius="80.0" crvType="arc" length="60.0000000000"><Start>945.323268 2234.278265</Start><Center>905.465125 2303.642005</Center><End>887.347871 2225.720473</End></Curve>
<Line length="20.0000000000"><Start>887.347871 2225.720473</Start><End>867.867488 2230.249787</End></Line>
)";

// Reads rows 1 through CountElementRows, so the vector holds one entry per element the import
// wrote, in table order.
std::vector<Tinput> Elements(const TextGrid& g) {
    std::vector<Tinput> rows;
    for (int r = 1; r <= CountElementRows(g); ++r) rows.push_back(ReadElementRow(g, r));
    return rows;
}

// The same for the profile table; in the tests below five PVIs give three rows, since the first
// and last PVIs have no row of their own.
std::vector<Tnewinput> ProfileRows(const TextGrid& g) {
    std::vector<Tnewinput> rows;
    for (int r = 1; r <= CountProfileRows(g); ++r) rows.push_back(ReadProfileRow(g, r));
    return rows;
}

// Puts each warning on its own line, so a failed count shows every warning the import gave.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

}  // namespace

TEST(LandXmlImport, EveryElementKindInTheTablesConventions) {
    // No Profile is in the file, so profileRows stays 0, and the name comes from the only
    // Alignment.
    LandXmlImport in = ImportLandXml(Xml(kChain), "");
    EXPECT_EQ(in.name, "A1");
    EXPECT_TRUE(in.warnings.empty()) << Joined(in.warnings);
    EXPECT_EQ(in.profileRows, 0);
    std::vector<Tinput> rows = Elements(in.elements);
    // Ten elements give ten rows. The two spirals in a row, INF to 100 and then 100 to 50, stay
    // separate rows.
    ASSERT_EQ(rows.size(), 10u);
    // The expected rows follow the table's conventions: cw becomes 右 and ccw becomes 左, a straight
    // has 无 and radii 0, and an INF spiral end is radius 0. Stations add up the lengths, so row 3
    // starts at 500 + 100 + 157.0796326795 = 757.0796326795.
    struct Expect {
        const char* description;
        double station, x, y, azimuth;
        const char* turn;
        double r1, r2;
    } expect[] = {
        {"1直线", 500, 1000, 2000, 30, "无", 0, 0},
        {"2圆曲线", 600, 1086.602540, 2050, 30, "右", 100, 100},
        {"3直线", 757.0796326795, 1123.205081, 2186.602540, 120, "无", 0, 0},
        {"4缓和曲线", 807.0796326795, 1098.205081, 2229.903811, 120, "右", 0, 100},
        {"5缓和曲线", 857.0796326795, 1069.768517, 2270.861179, 134.32394487827057, "右", 100, 50},
        {"6圆曲线", 887.0796326795, 1045.172809, 2287.590067, 160.1070456591576, "右", 50, 50},
        {"7缓和曲线", 927.0796326795, 1006.285249, 2285.534798, 205.94366926962346, "右", 50, 0},
        {"8缓和曲线", 962.0796326795, 979.355573, 2263.477696, 225.99719209920227, "左", 0, 80},
        {"9圆曲线", 1007.0796326795, 945.323268, 2234.278265, 209.88275411114788, "左", 80, 80},
        {"10直线", 1067.0796326795, 887.347871, 2225.720473, 166.91091947633615, "无", 0, 0},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Tinput& e = rows[i];
        const Expect& x = expect[i];
        EXPECT_EQ(e.description, x.description);
        EXPECT_NEAR(e.startStation, x.station, 1e-6) << i;
        EXPECT_NEAR(e.startX, x.x, 1e-6) << i;
        EXPECT_NEAR(e.startY, x.y, 1e-6) << i;
        // Tangents from 6-decimal points a few tens of metres apart.
        EXPECT_NEAR(TurnAngle(x.azimuth, e.startAzimuth), 0, 1e-5) << i;
        EXPECT_EQ(e.turn, x.turn) << i;
        // Radii must match exactly, not within a tolerance, so each INF end must come in as
        // exactly 0.
        EXPECT_EQ(e.startRadius, x.r1) << i;
        EXPECT_EQ(e.endRadius, x.r2) << i;
    }
    // The last element, a line of 20 m from 1067.0796326795, ends at 1087.0796326795.
    EXPECT_NEAR(rows.back().endStation, 1087.0796326795, 1e-6);
    // The cells are number text as a typed table holds them.
    EXPECT_EQ(in.elements.cell(1, 1), "500");
    EXPECT_EQ(in.elements.cell(7, 4), "0");
}

TEST(LandXmlImport, UnitsAndDirectionUnits) {
    // One spiral with no PI, so its tangent comes from dirStart, and a
    // line of 100 m, in each unit system.
    struct Case {
        // Each case writes a 100 m line and a 40 m spiral in the file's own unit. Both must come
        // in as metres, with the tangent converted from dirStart. In dd.mm.ss, 45.3036 is 45° 30′
        // 36″ = 45 + 30/60 + 36/3600 = 45.51, and 50 grads are 45°.
        const char* what;
        std::string units;
        const char* dirStart;
        double metres;  // one file unit in metres
        double azimuth;
    } cases[] = {
        {"degrees", R"(<Metric linearUnit="meter" directionUnit="decimal degrees"/>)", "90", 1, 90},
        {"radians", R"(<Metric linearUnit="meter" angularUnit="radians" directionUnit="radians"/>)",
         "1.5707963267948966", 1, 90},
        {"grads", R"(<Metric linearUnit="meter" directionUnit="grads"/>)", "50", 1, 45},
        {"dd.mm.ss", R"(<Metric linearUnit="meter" directionUnit="decimal dd.mm.ss"/>)", "45.3036", 1, 45.51},
        {"direction from angularUnit", R"(<Metric angularUnit="radians"/>)", "3.141592653589793", 1, 180},
        {"US survey foot", R"(<Imperial linearUnit="USSurveyFoot" directionUnit="decimal degrees"/>)", "90",
         1200.0 / 3937, 90},
        {"foot", R"(<Imperial linearUnit="foot" directionUnit="decimal degrees"/>)", "90", 0.3048, 90},
        {"names with doubled blanks and capitals",
         R"(<Metric linearUnit=" Meter " directionUnit="Decimal  dd.mm.ss"/>)", "45.3036", 1, 45.51},
    };
    for (const auto& c : cases) {
        // Multiplying metres by f gives the numbers that go into the file; for example 100 m is
        // 100 × 3937 / 1200 = 328.083333 US survey feet.
        double f = 1 / c.metres;  // file units per metre
        char geometry[512];
        // With %.9f, the values converted back agree with the metres to well within the 1e-6
        // checked below.
        std::snprintf(geometry, sizeof geometry,
                      R"(<Line><Start>0 0</Start><End>%.9f 0</End></Line>
                      <Spiral rot="ccw" radiusStart="INF" radiusEnd="%.9f" length="%.9f" dirStart="%s"><Start>%.9f 0</Start></Spiral>)",
                      100 * f, 200 * f, 40 * f, c.dirStart, 100 * f);
        LandXmlImport in = ImportLandXml(Xml(geometry, c.units), "");
        std::vector<Tinput> rows = Elements(in.elements);
        ASSERT_EQ(rows.size(), 2u) << c.what;
        // staStart is also in file units, so the foot case starts at 500 × 0.3048 = 152.4 m.
        EXPECT_NEAR(rows[0].startStation, 500 * c.metres, 1e-6) << c.what;  // staStart is in file units too
        EXPECT_NEAR(rows[0].endStation - rows[0].startStation, 100, 1e-6) << c.what;
        EXPECT_NEAR(rows[1].startX, 100, 1e-6) << c.what;
        EXPECT_NEAR(rows[1].endStation - rows[1].startStation, 40, 1e-6) << c.what;
        // The end radius is converted like any length: 200 m written as feet must read back as
        // 200.
        EXPECT_NEAR(rows[1].endRadius, 200, 1e-6) << c.what;
        // The case with only an angularUnit has no directionUnit, so dirStart π is read in radians
        // and gives 180.
        EXPECT_NEAR(rows[1].startAzimuth, c.azimuth, 1e-9) << c.what;
    }
}

TEST(LandXmlImport, TangentFallsBackToThePreviousElement) {
    // A curve without Center or dirStart, and a spiral with neither PI nor
    // dirStart, continue the tangent of the element before.
    LandXmlImport in = ImportLandXml(Xml(R"(<Line><Start>0 0</Start><End>0 100</End></Line>
        <Curve rot="cw" radius="100" length="50"><Start>0 100</Start></Curve>
        <Spiral rot="cw" radiusStart="100" radiusEnd="INF" length="30"><Start>-12.241743810962724 147.94255386042032</Start></Spiral>)"),
                                     "");
    // The line from (0, 0) to (0, 100) gives 90. The cw curve of radius 100 and length 50 then
    // turns through 0.5 rad, about 28.648°, so the spiral starts at about 118.648.
    std::vector<Tinput> rows = Elements(in.elements);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[1].startAzimuth, 90, 1e-9);
    EXPECT_NEAR(rows[2].startAzimuth, 90 + 50 / 100.0 / kDegree, 1e-7);
    // The spiral's Start lies on the curve's computed end, so no gap is reported. The spiral has
    // no End and nothing after it, so its own end is not checked.
    EXPECT_TRUE(in.warnings.empty()) << Joined(in.warnings);
}

TEST(LandXmlImport, GapsBetweenElementsAreReportedNotFixed) {
    // The curve starts 2 mm beside the end of the line, which agrees with
    // its own End.
    LandXmlImport in = ImportLandXml(Xml(R"(<Line name="L1" length="100"><Start>0 0</Start><End>100 0</End></Line>
        <Curve name="C1" rot="cw" radius="100" length="50"><Start>100 0.002</Start><Center>100 100.002</Center></Curve>)"),
                                     "");
    // There is one warning, for the 2 mm gap, and no refusal. A gap between two elements is only
    // reported, while an element that misses its own End is refused, as the next test shows.
    ASSERT_EQ(in.warnings.size(), 1u) << Joined(in.warnings);
    EXPECT_NE(in.warnings[0].find("第1个几何元素（Line “L1”）的终点与第2个几何元素（Curve “C1”）的起点相差0.002m"),
              std::string::npos)
        << in.warnings[0];
    std::vector<Tinput> rows = Elements(in.elements);
    // Compared exactly: the import keeps 0.002 and does not move the curve onto the line's end.
    EXPECT_EQ(rows[1].startY, 0.002);  // the file's own start, untouched
    // The element's name attribute becomes the row's description.
    EXPECT_EQ(rows[1].description, "C1");
}

// An element whose computed end misses its own End, or without End the
// next element's Start, was read wrong: the alignment is refused, and so is
// one with coordinates beyond any survey grid.
TEST(LandXmlImport, ElementsThatDoNotJoinRefuseTheAlignment) {
    // In the first case the line runs 100.5 m from Start to End against its length of 100, so the
    // computed end misses by 0.5 m. Messages are matched as substrings, so the distance after 相差
    // need not be pinned in the spiral cases.
    struct Case {
        const char* what;
        std::string geometry;
        const char* message;
    } cases[] = {
        {"End beyond the length", R"(<Line name="L1" length="100"><Start>0 0</Start><End>100.5 0</End></Line>)",
         "第1个几何元素（Line “L1”）：按起点、切线、半径和长度算出的终点与文件中的End相差0.5m"},
        {"spiral too short for its End",
         R"(<Spiral rot="cw" radiusStart="INF" radiusEnd="100" length="30"><Start>0 0</Start><PI>15 0</PI><End>40 3</End></Spiral>)",
         "第1个几何元素（Spiral）：按起点、切线、半径和长度算出的终点与文件中的End相差"},
        // dirStart in radians read as degrees: nothing else gives the tangent.
        {"spiral without End on a wrong dirStart",
         R"(<Spiral name="S1" rot="cw" radiusStart="INF" radiusEnd="100" length="30" dirStart="1.5707963"><Start>0 0</Start></Spiral>
            <Line><Start>-0.735 29.973</Start><End>-10 60</End></Line>)",
         "第1个几何元素（Spiral “S1”）的终点与第2个几何元素（Line）的起点相差"},
        // No millimetre is held so far out: written out, the line would not
        // read back as itself.
        {"a curve far beyond any survey grid",
         R"(<Line><Start>0 0</Start><End>0 100</End></Line>
            <Curve rot="ccw" radius="300" length="50"><Start>33333333333333333333333333333330 100</Start></Curve>)",
         "第2个几何元素（Curve）：坐标超出范围"},
    };
    // A normal return counts as a failure. Any exception other than DataError escapes and fails
    // the test as well.
    for (const auto& c : cases) {
        try {
            ImportLandXml(Xml(c.geometry), "");
            ADD_FAILURE() << c.what;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Spirals without PI take their tangent from the chord to their End; the
// directions of this file are radians with no Units to say so. The values
// come from spiral_fixture.py, which integrates the clothoids on its own.
TEST(LandXmlImport, SpiralTangentFromItsStartAndEnd) {
    LandXmlImport in = ReadLandXmlFile(SETOUT_LANDXML_FIXTURES "/spiral_radians_no_units.xml", "");
    // Only the warning for the missing Units is allowed; a gap or any other complaint would show
    // up as a second warning.
    ASSERT_EQ(in.warnings.size(), 1u) << Joined(in.warnings);
    EXPECT_NE(in.warnings[0].find("文件没有Units"), std::string::npos);
    // Each expected row gives a start, its tangent, and a point halfway along. This checks the
    // whole shape of each spiral and not only where it begins.
    struct Expect {
        double station, azimuth, middle, x, y;  // start, its tangent, and the point halfway
    } expect[] = {
        {1000.000000, 40.000000000, 1060.000000, 3045.962667, 5038.567257},  // Line
        {1120.000000, 40.000000000, 1165.000000, 3125.956534, 5106.571104},  // Spiral INF to 250
        {1210.000000, 50.313240312, 1240.000000, 3174.911492, 5163.104449},  // Curve
        {1270.000000, 64.064227395, 1290.000000, 3197.708338, 5207.518197},  // Spiral 250 to 600
        {1310.000000, 70.557749074, 1345.000000, 3215.594665, 5259.510266},  // Spiral 600 to INF
        {1380.000000, 73.900002879, 1430.000000, 3239.329664, 5341.128599},  // Line
    };
    std::vector<Tinput> rows = Elements(in.elements);
    ASSERT_EQ(rows.size(), std::size(expect));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i].startStation, expect[i].station, 1e-6) << i;
        EXPECT_NEAR(TurnAngle(expect[i].azimuth, rows[i].startAzimuth), 0, 1e-5) << i;
        // PointOnElement computes the point from the row's start fields and radii, so an error in
        // the imported tangent or turn would move this point off the coordinates computed
        // separately.
        StationPoint p = PointOnElement(rows[i], expect[i].middle);
        EXPECT_NEAR(p.x, expect[i].x, 1e-4) << i;
        EXPECT_NEAR(p.y, expect[i].y, 1e-4) << i;
    }
}

// Two alignments in one file. Names are listed in file order, a name picks one of them, and an
// empty or unknown name is refused with the list of names.
TEST(LandXmlImport, SeveralAlignmentsByName) {
    std::string two = R"(<LandXML version="1.2"><Units>)" + std::string(kMetric) + R"(</Units><Alignments>
        <Alignment name="左线"><CoordGeom><Line><Start>0 0</Start><End>10 0</End></Line></CoordGeom></Alignment>
        <Alignment name="右线" staStart="20"><CoordGeom><Line><Start>0 5</Start><End>30 5</End></Line></CoordGeom></Alignment>
        </Alignments></LandXML>)";
    EXPECT_EQ(LandXmlAlignmentNames(two), (std::vector<std::string>{"左线", "右线"}));
    LandXmlImport right = ImportLandXml(two, "右线");
    EXPECT_EQ(right.name, "右线");
    // 右线 starts at staStart 20, and its line runs from (0, 5) to (30, 5), so it ends at 20 + 30 =
    // 50.
    EXPECT_EQ(Elements(right.elements).at(0).endStation, 50);
    // Chinese software also writes GB2312 files.
    std::string gbk = two;
    // The declaration goes first and the whole text is converted to GBK bytes, so the names come
    // back only if the reader decodes GBK.
    gbk.insert(0, R"(<?xml version="1.0" encoding="GB2312"?>)");
    EXPECT_EQ(LandXmlAlignmentNames(Utf8ToGbk(gbk)), (std::vector<std::string>{"左线", "右线"}));
    // An empty name and a name not in the file are both refused, and the message lists every name
    // the file holds.
    for (const char* name : {"", "中线"}) {
        try {
            ImportLandXml(two, name);
            ADD_FAILURE() << name;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("“左线”、“右线”"), std::string::npos) << e.what();
        }
    }
}

TEST(LandXmlImport, FaultyFilesNameTheElement) {
    const std::string line = "<Line><Start>0 0</Start><End>10 0</End></Line>";
    // Each faulty file must throw a DataError that names the element by position and kind, and by
    // name where it has one. In the case that turns more than a whole turn, a spiral from radius
    // 50 to INF over 1000 m turns 1000 / (2 × 50) = 10 rad, which is 573° to the nearest degree.
    struct Case {
        const char* what;
        std::string xml;
        const char* names;
    } cases[] = {
        {"not XML", "<LandXML><Alignments>", "LandXML文件格式错误"},
        {"other XML", "<gpx/>", "根元素是“gpx”"},
        {"no alignment", R"(<LandXML><Alignments/></LandXML>)", "没有路线"},
        {"no CoordGeom", R"(<LandXML><Alignments><Alignment name="X"/></Alignments></LandXML>)", "“X”缺少CoordGeom"},
        {"missing Start", Xml(line + "<Line><End>10 0</End></Line>"), "第2个几何元素（Line）：缺少Start"},
        {"spiral without length",
         Xml(R"(<Spiral rot="cw" radiusStart="INF" radiusEnd="50" dirStart="0"><Start>0 0</Start></Spiral>)"),
         "第1个几何元素（Spiral）：缺少属性length"},
        {"spiral without rot",
         Xml(R"(<Spiral name="S9" length="5" radiusStart="INF" radiusEnd="50"><Start>0 0</Start></Spiral>)"),
         "第1个几何元素（Spiral “S9”）：缺少属性rot"},
        {"cubic spiral",
         Xml(R"(<Spiral spiType="cubic" rot="cw" length="5" radiusStart="INF" radiusEnd="50"><Start>0 0</Start></Spiral>)"),
         "spiType=“cubic”"},
        {"unknown element", Xml(line + "<IrregularLine/>"), "第2个几何元素（IrregularLine）：不支持的元素类型"},
        {"bad number", Xml(R"(<Curve rot="cw" radius="1O0" length="5"><Start>0 0</Start></Curve>)"),
         "属性radius=“1O0”不是有效的数值"},
        {"bad point", Xml("<Line><Start>0 0</Start><End>10,0</End></Line>"), "End的坐标“10,0”"},
        {"bad rot", Xml(R"(<Curve rot="left" radius="10" length="5"><Start>0 0</Start><Center>0 10</Center></Curve>)"),
         "rot=“left”"},
        {"no tangent",
         Xml(R"(<Spiral rot="cw" length="5" radiusStart="INF" radiusEnd="50"><Start>0 0</Start></Spiral>)"),
         "无法确定起点切线方向"},
        {"unknown unit", Xml(line, R"(<Imperial linearUnit="mile"/>)"), "linearUnit=“mile”"},
        {"unknown direction unit where a direction is read",
         Xml(R"(<Line dir="1600"><Start>0 0</Start><End>10 0</End></Line>)", R"(<Metric directionUnit="mils"/>)"),
         "第1个几何元素（Line）：不支持的角度单位 directionUnit=“mils”"},
        {"spiral too long to be staked",
         Xml(R"(<Spiral rot="cw" radiusStart="50" radiusEnd="INF" length="3560000000000" dirStart="0"><Start>0 0</Start></Spiral>)"),
         "第1个几何元素（Spiral）：长度3560000000000m超出范围"},
        {"spiral turning by more than a whole turn",
         Xml(R"(<Spiral rot="cw" radiusStart="50" radiusEnd="INF" length="1000" dirStart="0"><Start>0 0</Start></Spiral>)"),
         "第1个几何元素（Spiral）：转角573"},
        {"arc too long to be staked",
         Xml(line +
             R"(<Curve rot="cw" radius="2.5e65"><Start>10 0</Start><Center>10 -2.5e65</Center><End>20 -1</End></Curve>)"),
         "第2个几何元素（Curve）：长度"},
        {"arc of a mistyped length",
         Xml(line +
             R"(<Curve rot="cw" radius="50" length="40326795"><Start>10 0</Start><Center>10 -50</Center></Curve>)"),
         "第2个几何元素（Curve）：转角46211103.1°超过一整圈"},
    };
    // In the mistyped arc, 40326795 / 50 = 806535.9 rad, which is the 46211103.1° the message
    // states.
    for (const auto& c : cases) {
        try {
            ImportLandXml(c.xml, "");
            ADD_FAILURE() << c.what;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // A missing file throws FileError, a different type from the DataError thrown for bad content.
    EXPECT_THROW(ReadLandXmlFile("/nonexistent/a.xml", ""), FileError);
}

// Malformed XML is told in Chinese with the line and the column (in
// characters) where the reading stopped.
TEST(LandXmlImport, MalformedXmlGivesLineAndColumn) {
    struct Case {
        const char* what;
        std::string xml;
        const char* message;
    } cases[] = {
        {"stray character in a tag", "<LandXML>\n  <Alignments>\n    <Alignment name=\"主线\" /x>\n",
         "LandXML文件格式错误（第3行第27列）：开始标签有误"},
        {"unknown tag after Chinese text, CR LF lines", "<LandXML>\r\n<!-- 注释 -->\r\n  <~Alignments/>\r\n",
         "LandXML文件格式错误（第3行第4列）：标签无法识别"},
        {"unclosed element", "<LandXML><Alignments>", "LandXML文件格式错误（第1行第21列）：开始标签与结束标签不配对"},
        {"empty file", "", "LandXML文件格式错误（第1行第1列）：没有任何元素"},
    };
    for (const auto& c : cases) {
        try {
            ImportLandXml(c.xml, "");
            ADD_FAILURE() << c.what;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

namespace {

// UTF-8 text of the basic plane as UTF-16 in the given byte order.
std::string Utf16(const std::string& utf8, bool big) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // A lead byte below 0x80 stands alone, one below 0xE0 starts a two-byte sequence, and any
        // other starts a three-byte one; i then skips the continuation bytes, so they are never
        // taken as leads.
        const int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : 2;
        // 0x3F >> 1 = 0x1F keeps the five payload bits of a two-byte lead, and 0x3F >> 2 = 0x0F
        // keeps the four bits of a three-byte lead.
        char32_t cp = more ? c & (0x3F >> more) : c;
        for (int k = 1; k <= more; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(more) + 1;
        // 'A' (0x41) gives a high byte of 0x00 and a low byte of 0x41, so the UTF-16 text holds
        // NUL bytes; std::string keeps them because it tracks its own length.
        const char high = static_cast<char>(cp >> 8), low = static_cast<char>(cp & 0xFF);
        out += big ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// One alignment named `name`, after a declaration of `encoding` (none when empty).
std::string Declared(const std::string& encoding, const std::string& name) {
    // An empty encoding writes no declaration, so the reader has only the bytes to go on.
    std::string declaration = encoding.empty() ? "" : R"(<?xml version="1.0" encoding=")" + encoding + "\"?>\n";
    return declaration + R"(<LandXML version="1.2"><Units>)" + kMetric + R"(</Units><Alignments><Alignment name=")" +
           name +
           R"("><CoordGeom><Line><Start>0 0</Start><End>10 0</End></Line></CoordGeom></Alignment></Alignments></LandXML>)";
}

}  // namespace

// The encoding is told by the bytes, the declaration only breaking a tie;
// a declaration that names another encoding is warned of.
TEST(LandXmlImport, EncodingIsToldByTheBytes) {
    // The byte order marks of UTF-8, UTF-16 little-endian and UTF-16 big-endian.
    const std::string bom8 = "\xEF\xBB\xBF", bomLe = "\xFF\xFE", bomBe = "\xFE\xFF";
    // Bytes that read as both UTF-8 and GBK (the 直 cases) come in as GBK, whether declared GBK or
    // undeclared. 左线 in GBK bytes is taken as GBK even when declared UTF-8, with a warning. ASCII
    // declared GB2312 raises no warning. An empty warning means none is expected; otherwise
    // exactly that one text must appear.
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        std::string warning;  // empty for none
    } cases[] = {
        {"UTF-8 declared GB2312", Declared("GB2312", "左线"), "左线",
         "LandXML文件声明为GB2312编码，但内容是UTF-8文本：按UTF-8读入"},
        {"GBK declared GB2312", Utf8ToGbk(Declared("GB2312", "左线")), "左线", ""},
        // "直" in GBK is D6 B1, valid UTF-8 of a Hebrew point.
        {"GBK that is valid UTF-8, declared GBK", Utf8ToGbk(Declared("GBK", "直")), "直", ""},
        {"GBK that is valid UTF-8, no declaration", Utf8ToGbk(Declared("", "直")), "直", ""},
        {"GBK declared UTF-8", Utf8ToGbk(Declared("UTF-8", "左线")), "左线",
         "LandXML文件声明为UTF-8编码，但内容是GBK文本：按GBK读入"},
        {"GBK without a declaration", Utf8ToGbk(Declared("", "左线")), "左线", ""},
        {"UTF-8 with BOM", bom8 + Declared("UTF-8", "左线"), "左线", ""},
        {"UTF-8 with BOM declared GBK", bom8 + Declared("gbk", "左线"), "左线",
         "LandXML文件声明为gbk编码，但内容是UTF-8文本：按UTF-8读入"},
        {"UTF-16LE with BOM", bomLe + Utf16(Declared("UTF-16", "左线"), false), "左线", ""},
        {"UTF-16BE with BOM", bomBe + Utf16(Declared("UTF-16", "左线"), true), "左线", ""},
        {"UTF-16LE without BOM", Utf16(Declared("UTF-16", "左线"), false), "左线", ""},
        {"UTF-16BE without BOM", Utf16(Declared("UTF-16", "左线"), true), "左线", ""},
        {"UTF-16BE declared UTF-8", bomBe + Utf16(Declared("UTF-8", "左线"), true), "左线",
         "LandXML文件声明为UTF-8编码，但内容是UTF-16文本：按UTF-16读入"},
        {"ASCII declared GB2312", Declared("GB2312", "A1"), "A1", ""},
    };
    for (const auto& c : cases) {
        LandXmlImport in = ImportLandXml(c.bytes, "");
        EXPECT_EQ(in.name, c.name) << c.what;
        EXPECT_EQ(in.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning})
            << c.what;
        // LandXmlAlignmentNames must decode the same bytes the same way and list the name as the
        // import reads it.
        EXPECT_EQ(LandXmlAlignmentNames(c.bytes), std::vector<std::string>{c.name}) << c.what;
    }
}

TEST(LandXmlImport, BytesOfNoEncodingAreRefused) {
    // The bytes 0x00 0xD8 read little-endian make the code unit D800, a high surrogate with
    // nothing after it. One extra zero byte gives the big-endian text an odd byte count, which
    // leaves half a code unit. A UTF-8 byte order mark before GBK bytes is refused outright, and
    // those bytes are not read as GBK instead.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"UTF-8 BOM before bytes that are not UTF-8", "\xEF\xBB\xBF" + Utf8ToGbk(Declared("UTF-8", "左线")),
         "LandXML文件以UTF-8的字节顺序标记开头，但内容不是UTF-8文本"},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE" + Utf16(Declared("UTF-16", "A"), false) + std::string("\x00\xD8", 2),
         "LandXML文件的内容不是有效的UTF-16文本"},
        {"UTF-16 cut in the middle of a character",
         "\xFE\xFF" + Utf16(Declared("UTF-16", "A"), true) + std::string(1, '\0'),
         "LandXML文件的内容不是有效的UTF-16文本"},
        {"neither UTF-8 nor GBK", Declared("", "\x81\x20\xFF"), "LandXML文件的内容既不是UTF-8文本，也不是GBK文本"},
    };
    for (const auto& c : cases) {
        try {
            ImportLandXml(c.bytes, "");
            ADD_FAILURE() << c.what;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

// A file's errors name the file: its content and its encoding, as its
// absence already did.
TEST(LandXmlImport, FileErrorsNameTheFile) {
    namespace fs = std::filesystem;
    // The process id in the name gives each run its own directory, which the test removes at its
    // end.
    fs::path dir = fs::temp_directory_path() / ("setout-landxml-names-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        // Writes in binary, so the bytes land unchanged. The temporary ofstream closes at the end
        // of the statement, before anything reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // The Chinese file names check that the path reaches the message unchanged.
    const std::string broken = write("坏.xml", "<LandXML><Alignments>");
    const std::string notGbk =
        write("乱码.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?><LandXML>\x81\x20\xff</LandXML>");
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {broken, "LandXML文件格式错误（第1行第21列）：开始标签与结束标签不配对"},
        {notGbk, "LandXML文件声明为GBK编码，但内容不是GBK文本"},
    };
    for (const auto& c : cases) {
        // Both readers must give the reason the text import would give, behind a prefix that
        // quotes the path as passed.
        const std::string expected = "无法读取文件“" + c.path + "”：" + c.reason;
        // Unary + turns each captureless lambda into a plain function pointer, so both have one
        // type and fit in one braced list.
        for (auto read : {+[](const std::string& p) { ReadLandXmlFile(p, ""); },
                          +[](const std::string& p) { ReadLandXmlNames(p); }}) {
            try {
                read(c.path);
                ADD_FAILURE() << c.path;
            } catch (const DataError& e) {
                EXPECT_EQ(e.what(), expected);
            }
        }
    }
    // Removes the directory with both files in it.
    fs::remove_all(dir);
}

TEST(LandXmlImport, ProfileOfPvisAndVerticalCurves) {
    // The grades come from the PVIs. At 200 they are (110 − 100)/200 = 0.05 in and (95 − 110)/300
    // = −0.05 out, so the 120 m ParaCurve gives R = 120 / 0.1 = 1200. At 800 they are 0.03 in and
    // (100 − 104)/200 = −0.02 out, and the UnsymParaCurve comes in with R 0 and a warning.
    std::string profile = R"(<Profile name="P"><ProfSurf name="ground"/><ProfAlign name="设计">
        <PVI>0 100</PVI>
        <ParaCurve length="120">200 110</ParaCurve>
        <CircCurve length="60" radius="3000">500 95</CircCurve>
        <UnsymParaCurve lengthIn="40" lengthOut="60">800 104</UnsymParaCurve>
        <PVI>1000 100</PVI>
        </ProfAlign></Profile>)";
    LandXmlImport in = ImportLandXml(Xml("<Line><Start>0 0</Start><End>10 0</End></Line>", kMetric, profile), "");
    // Five PVIs give three rows; the PVIs at 0 and 1000 give none.
    ASSERT_EQ(in.profileRows, 3);
    ASSERT_EQ(in.warnings.size(), 1u) << Joined(in.warnings);
    EXPECT_NE(in.warnings[0].find("UnsymParaCurve"), std::string::npos);
    std::vector<Tnewinput> rows = ProfileRows(in.profile);
    struct Expect {
        double i1, i2, R, station, elevation;
    } expect[] = {{0.05, -0.05, 1200, 200, 110}, {-0.05, 0.03, 3000, 500, 95}, {0.03, -0.02, 0, 800, 104}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(rows[i].i1, expect[i].i1, 1e-12) << i;
        EXPECT_NEAR(rows[i].i2, expect[i].i2, 1e-12) << i;
        EXPECT_NEAR(rows[i].R, expect[i].R, 1e-6) << i;
        EXPECT_EQ(rows[i].station, expect[i].station) << i;
        EXPECT_EQ(rows[i].elevation, expect[i].elevation) << i;
    }
    // Row 1's incoming grade of 0.05 is stored as the text 5.
    EXPECT_EQ(in.profile.cell(1, 1), "5");  // percent, as typed by hand
}

// The file a design program wrote: a crest with a negative radius, a PVI
// given twice, a direction unit with two blanks (and no
// direction to read in it).
TEST(LandXmlImport, ProfileOfADesignProgram) {
    LandXmlImport in = ReadLandXmlFile(SETOUT_LANDXML_FIXTURES "/profile_crest_negative_radius.xml", "");
    ASSERT_EQ(in.warnings.size(), 1u) << Joined(in.warnings);
    // The PVI given twice is merged into one, with a warning, instead of refusing the profile.
    EXPECT_NE(in.warnings[0].find("纵断面第4个元素（PVI）与前一变坡点里程、高程相同，按一个变坡点读入"),
              std::string::npos)
        << in.warnings[0];
    EXPECT_FALSE(in.profileRefused);
    ASSERT_EQ(in.profileRows, 3);
    // Worked by hand: a crest of R 1700 between +3 % and -3 % has tangents
    // of 51 m and sits 51²/3400 = 0.765 m below its PVI; the crest of
    // 120 m between +2 % and -1 % sits 120 × 0.03 / 8 = 0.45 m below.
    struct Expect {
        double station, elevation;
    } expect[] = {
        {300, 108.235}, {260, 109 - 40 * 0.03 - 11.0 * 11 / 3400}, {600, 100}, {900, 105.55}, {1000, 106 - 100 * 0.01}};
    // Station 260 lies 11 m into the crest, which begins at 300 − 51 = 249. The tangent there
    // stands at 109 − 40 × 0.03 = 107.8, and the curve lies 11²/(2 × 1700) below it. Station 1000
    // is past the end of the 120 m crest at 960, so it lies on the −1 % grade from 106 at 900.
    for (const auto& e : expect) {
        // The failure callback turns any elevation error message into a test failure.
        double z = ElevationAtStation(in.profile, e.station, [](const std::string& f) { ADD_FAILURE() << f; });
        EXPECT_NEAR(z, e.elevation, 1e-9) << e.station;
    }
    // The file's negative radius is stored as a positive 1700.
    EXPECT_EQ(ProfileRows(in.profile)[0].R, 1700);
}

// Crest or sag follows the grades; the radius's sign is only checked.
TEST(LandXmlImport, VerticalCurveSenseComesFromTheGrades) {
    // The grades here are +3 % and −3 %, as in the fixture: a tangent of 51 m and a middle
    // ordinate of 0.765. A sag at 91 then stands at 91 + 0.765 = 91.765. Only the sag's negative
    // radius, which the grades contradict, is warned of; a crest with a negative radius is silent.
    struct Case {
        const char* what;
        const char* curve;  // at station 300 between PVIs at 0 and 600
        double elevation;   // at station 300
        bool warned;
    } cases[] = {
        {"crest, positive radius", R"(<CircCurve radius="1700">300 109</CircCurve>)", 108.235, false},
        {"crest, negative radius", R"(<CircCurve radius="-1700">300 109</CircCurve>)", 108.235, false},
        {"sag, negative radius", R"(<CircCurve radius="-1700">300 91</CircCurve>)", 91.765, true},
    };
    for (const auto& c : cases) {
        std::string profile =
            std::string("<Profile><ProfAlign><PVI>0 100</PVI>") + c.curve + "<PVI>600 100</PVI></ProfAlign></Profile>";
        LandXmlImport in = ImportLandXml(Xml("<Line><Start>0 0</Start><End>10 0</End></Line>", kMetric, profile), "");
        EXPECT_NEAR(ElevationAtStation(in.profile, 300, nullptr), c.elevation, 1e-9) << c.what;
        // The stored radius is 1700 in every case, whatever sign the file gave.
        EXPECT_EQ(ProfileRows(in.profile).at(0).R, 1700) << c.what;
        EXPECT_EQ(in.warnings.size(), c.warned ? 1u : 0u) << c.what << "\n" << Joined(in.warnings);
        if (c.warned && !in.warnings.empty()) {
            EXPECT_NE(in.warnings[0].find("纵断面第2个元素（CircCurve）的半径为负"), std::string::npos)
                << in.warnings[0];
        }
    }
}

// A vertical curve longer than its grades allow is read as the file gives
// it, with a warning naming the PVIs: the table would draw the design line
// tens of metres off the file's.
TEST(LandXmlImport, CurveLongerThanItsGradesIsWarned) {
    struct Case {
        const char* what;
        const char* pvis;
        std::vector<std::string> warnings;
    } cases[] = {
        {"past both neighbours",
         R"(<PVI>0 0</PVI><ParaCurve length="1000">50 10</ParaCurve><PVI>100 0</PVI>)",
         {"竖曲线过长：纵断面第2个元素（ParaCurve，里程50）的切线长500m超过到纵断面第1个元素（PVI，里程0）的距离50m，设"
          "计线在此处不是文件中的纵断面",
          "竖曲线过长：纵断面第2个元素（ParaCurve，里程50）的切线长500m超过到纵断面第3个元素（PVI，里程100）的距离50m，"
          "设计线在此处不是文件中的纵断面"}},
        {"two curves overlapping",
         R"(<PVI>0 100</PVI><ParaCurve length="120">200 110</ParaCurve><CircCurve radius="1000">300 100</CircCurve><PVI>500 110</PVI>)",
         {"竖曲线重叠：纵断面第2个元素（ParaCurve，里程200）的切线长60m与纵断面第3个元素（CircCurve，里程300）的切线长7"
          "5m之和超过两变坡点的距离100m，设计线在此处不是文件中的纵断面"}},
        {"two curves that just meet",
         R"(<PVI>0 100</PVI><ParaCurve length="100">200 110</ParaCurve><ParaCurve length="100">300 100</ParaCurve><PVI>500 110</PVI>)",
         {}},
    };
    for (const auto& c : cases) {
        std::string profile = std::string("<Profile><ProfAlign>") + c.pvis + "</ProfAlign></Profile>";
        LandXmlImport in = ImportLandXml(Xml("<Line><Start>0 0</Start><End>10 0</End></Line>", kMetric, profile), "");
        // A curve that is too long is warned of and kept; the profile is not refused.
        EXPECT_FALSE(in.profileRefused) << c.what;
        EXPECT_EQ(in.warnings, c.warnings) << c.what;
    }
}

// A profile that cannot be read is left out with its reason; the
// alignment comes in all the same.
TEST(LandXmlImport, FaultyProfileIsRefusedAlone) {
    struct Case {
        const char* what;
        const char* pvis;
        // Each fault refuses the whole profile. The warning is the fixed prefix 纵断面未导入： followed
        // by the reason, and the single Line still comes in.
        const char* reason;
    } cases[] = {
        {"same station, other elevation", "<PVI>0 100</PVI><PVI>300 109</PVI><PVI>300 108</PVI><PVI>600 100</PVI>",
         "纵断面第3个元素（PVI）：与前一变坡点里程相同（300）而高程不同（109与108）"},
        {"station going back", "<PVI>0 100</PVI><PVI>300 109</PVI><PVI>250 108</PVI>",
         "纵断面第3个元素（PVI）：里程250小于前一变坡点的里程300"},
        {"one PVI twice with two curves",
         R"(<PVI>0 100</PVI><ParaCurve length="100">300 109</ParaCurve><ParaCurve length="80">300 109</ParaCurve><PVI>600 100</PVI>)",
         "纵断面第3个元素（ParaCurve）：与前一变坡点里程、高程相同，但竖曲线不同"},
        {"no number", "<PVI>0 100</PVI><PVI>abc</PVI>", "纵断面第2个元素（PVI）：内容“abc”不是“里程 高程”"},
        // A negative length is no crest: taken as one, the curve stood
        // 2.5 m off its PVI.
        {"negative length", R"(<PVI>0 100</PVI><ParaCurve length="-1000">500 105</ParaCurve><PVI>1000 100</PVI>)",
         "纵断面第2个元素（ParaCurve）：属性length=“-1000”为负，竖曲线长度不能为负"},
        {"negative length beside a negative radius",
         R"(<PVI>0 100</PVI><CircCurve radius="-1700" length="-102">300 109</CircCurve><PVI>600 100</PVI>)",
         "纵断面第2个元素（CircCurve）：属性length=“-102”为负，竖曲线长度不能为负"},
    };
    for (const auto& c : cases) {
        std::string profile = std::string("<Profile><ProfAlign>") + c.pvis + "</ProfAlign></Profile>";
        LandXmlImport in = ImportLandXml(Xml("<Line><Start>0 0</Start><End>10 0</End></Line>", kMetric, profile), "");
        EXPECT_EQ(CountElementRows(in.elements), 1) << c.what;
        EXPECT_TRUE(in.profileRefused) << c.what;
        EXPECT_EQ(in.profileRows, 0) << c.what;
        // Only the header row is left in the profile table.
        EXPECT_EQ(in.profile.rowCount(), 1) << c.what;  // the header alone
        ASSERT_EQ(in.warnings.size(), 1u) << c.what;
        EXPECT_EQ(in.warnings[0], std::string("纵断面未导入：") + c.reason) << c.what;
    }
}

TEST(LandXmlRoundTrip, ExportThenImportGivesTheTablesBack) {
    TextGrid alignment = SampleAlignment();
    TextGrid profile = SampleProfile();
    std::string xml = LandXmlText(alignment, &profile, "示例");
    // Coordinates to 6 decimals, northing first.
    EXPECT_NE(xml.find("<Start>404424.426000 597987.490000</Start>"), std::string::npos);
    EXPECT_NE(xml.find(R"(<Metric linearUnit="meter")"), std::string::npos);
    LandXmlImport in = ImportLandXml(xml, "示例");
    // The sample's rows 3 to 5 start 1.2 and 1.5 mm beside the ends of the
    // rows before (their cells are typed to the millimetre); the file keeps
    // each row's own start and says so.
    ASSERT_EQ(in.warnings.size(), 2u) << Joined(in.warnings);
    EXPECT_NE(in.warnings[0].find("“3示例圆”）的终点与第4个几何元素（Spiral “4示例缓和2”）的起点相差0.0015m"),
              std::string::npos);
    // Every element field read back must match the sample table: descriptions and turns exactly,
    // the others within the tolerances below.
    std::vector<Tinput> want = Elements(alignment), got = Elements(in.elements);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].description, want[i].description);
        EXPECT_NEAR(got[i].startStation, want[i].startStation, 1e-6) << i;
        EXPECT_NEAR(got[i].endStation, want[i].endStation, 1e-6) << i;
        EXPECT_NEAR(got[i].startX, want[i].startX, 1e-6) << i;
        EXPECT_NEAR(got[i].startY, want[i].startY, 1e-6) << i;
        EXPECT_NEAR(got[i].startAzimuth, want[i].startAzimuth, 1e-9) << i;
        EXPECT_EQ(got[i].turn, want[i].turn) << i;
        EXPECT_NEAR(got[i].startRadius, want[i].startRadius, 1e-6) << i;
        EXPECT_NEAR(got[i].endRadius, want[i].endRadius, 1e-6) << i;
    }
    // The profile rows likewise: grades, radius, station and elevation each within tolerance.
    std::vector<Tnewinput> wantP = ProfileRows(profile), gotP = ProfileRows(in.profile);
    ASSERT_EQ(gotP.size(), wantP.size());
    for (size_t i = 0; i < wantP.size(); ++i) {
        EXPECT_NEAR(gotP[i].i1, wantP[i].i1, 1e-9) << i;
        EXPECT_NEAR(gotP[i].i2, wantP[i].i2, 1e-9) << i;
        EXPECT_NEAR(gotP[i].R, wantP[i].R, 1e-6) << i;
        EXPECT_NEAR(gotP[i].station, wantP[i].station, 1e-6) << i;
        EXPECT_NEAR(gotP[i].elevation, wantP[i].elevation, 1e-6) << i;
    }
}

TEST(LandXmlRoundTrip, ContinuousTableComesBackCellForCell) {
    // A begin point, two intersection points and an end point. The conversion turns them into an
    // element table, which is exported and read back.
    TextGrid jd = EmptyIntersectionTable(4);
    jd.setRow(1, {"BP", "3000", "5000", "", "", "", "K2+500"});
    jd.setRow(2, {"JD1", "3400", "5100", "250", "70", "40", ""});
    jd.setRow(3, {"JD2", "3900", "4800", "300", "60", "60", ""});
    jd.setRow(4, {"EP", "4400", "5000", "", "", "", ""});
    TextGrid table = ConvertIntersectionTable(jd).elements;
    LandXmlImport in = ImportLandXml(LandXmlText(table, nullptr, "JD"), "");
    // No warnings, since the converted rows join without gaps. The table must come back equal to
    // the original, so every cell's text survives writing and reading.
    EXPECT_TRUE(in.warnings.empty()) << Joined(in.warnings);
    EXPECT_EQ(in.elements, table);
}

TEST(LandXmlExport, AFarCoordinateIsWrittenInFull) {
    TextGrid far = SampleAlignment();
    // Column 3 of row 1 is that row's x, set here to 1e100.
    far.setCell(3, 1, "1e100");
    std::string xml = LandXmlText(far, nullptr, "远");
    // The first element's start, northing first.
    size_t start = xml.find("<Start>");
    ASSERT_NE(start, std::string::npos);
    // start + 7 skips the seven characters of <Start>, and the substring runs up to the matching
    // </Start>.
    std::istringstream point(xml.substr(start + 7, xml.find("</Start>", start) - start - 7));
    double northing = 0, easting = 0;
    point >> northing >> easting;
    // 1e100 must read back exactly, so the writer cannot have dropped any of its digits.
    EXPECT_EQ(northing, 1e100);
    EXPECT_EQ(easting, 597987.49);
}

TEST(LandXmlExport, FaultyTablesAndFiles) {
    TextGrid bad = SampleAlignment();
    // A letter l in column 4, the y of row 3, must be reported as row 3 of the element table.
    bad.setCell(4, 3, "598l01.382");
    try {
        LandXmlText(bad, nullptr, "x");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("线元表第3行"), std::string::npos) << e.what();
    }
    TextGrid backwards = SampleAlignment();
    // Row 1's end station is set to 0, and the export refuses the table.
    backwards.setCell(2, 1, "0");
    EXPECT_THROW(LandXmlText(backwards, nullptr, "x"), DataError);
    // An element table with no filled rows is refused.
    EXPECT_THROW(LandXmlText(EmptyElementTable(3), nullptr, "x"), DataError);

    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("setout-landxml-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Writing to a Chinese file name, then reading back the one alignment name it holds.
    std::string path = (dir / "路线.xml").string();
    WriteLandXmlFile(path, SampleAlignment(), nullptr, "示例");
    EXPECT_EQ(ReadLandXmlNames(path), std::vector<std::string>{"示例"});
    // A table that cannot be written leaves the old file as it was.
    EXPECT_THROW(WriteLandXmlFile(path, bad, nullptr, "x"), DataError);
    EXPECT_EQ(ReadLandXmlFile(path, "").elements,
              ImportLandXml(LandXmlText(SampleAlignment(), nullptr, "示例"), "").elements);
    // A path inside a directory that does not exist throws FileError.
    EXPECT_THROW(WriteLandXmlFile((dir / "无此目录" / "a.xml").string(), SampleAlignment(), nullptr, "x"), FileError);
    fs::remove_all(dir);
}
