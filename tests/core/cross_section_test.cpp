// The cross-section: hand-worked elevations across the sample road (crown,
// the superelevation's run-in, full superelevation with widening), break
// points, slope stakes put back through the slope they were found on, the
// cut and fill of measured points, and the tables' refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/sections/cross_section.h"

using namespace setout;

namespace {

class SampleSection : public testing::Test {
protected:
    TextGrid alignment = SampleAlignment();
    TextGrid profile = SampleProfile();
    SectionDesign design =
        ReadSectionDesign(SampleTemplate(), SampleSuperelevation(), SampleWidening(), SampleSlopes());
    CrossSection section{alignment, profile, design};

    // The plane position of (station, signed offset).
    std::pair<double, double> At(double station, double offset) {
        StationPoint p = *PointAtStation(alignment, station);
        SideStakePair s = SideStakes(p, 90, std::fabs(offset), std::fabs(offset));
        return offset < 0 ? std::pair{s.leftX, s.leftY} : std::pair{s.rightX, s.rightY};
    }
};

std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(SampleSection, ElevationsAcrossTheRoadway) {
    // Rise above the centre line: lane 3.75, hard shoulder 2.5 (both
    // following the superelevation), earth shoulder 0.75 at -4 %; widening
    // on the right lane through the curve.
    const double runIn = (81.018 + 131.884) / 2;  // left slope 1 %, right -3 %, widening 0.3
    struct Case {
        double station, offset, rise;
        const char* segment;
    } cases[] = {
        {50, 0, 0, "中线"},
        {50, -3.75, -0.075, "行车道"},
        {50, -5, -0.1, "硬路肩"},
        {50, -6.25, -0.125, "硬路肩"},
        {50, -7, -0.155, "土路肩"},
        {50, 7, -0.155, "土路肩"},
        {150, -3.75, 0.15, "行车道"},
        {150, -7, 0.22, "土路肩"},
        {150, 4.35, -0.174, "行车道"},
        {150, 6.85, -0.274, "硬路肩"},
        {150, 7.6, -0.304, "土路肩"},
        {runIn, -3.75, 0.0375, "行车道"},
        {runIn, 4.05, -0.1215, "行车道"},
        {runIn, 7.3, -0.1215 - 0.075 - 0.03, "土路肩"},
        {300, 7, -0.155, "土路肩"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.station << " " << c.offset);
        SurfacePoint p = section.Surface(c.station, c.offset);
        EXPECT_NEAR(p.elevation - p.centreElevation, c.rise, 1e-9);
        EXPECT_EQ(p.centreElevation, section.CentreElevation(c.station));
        EXPECT_EQ(p.segment, c.segment);
    }
    EXPECT_EQ(ErrorOf([&] { section.Surface(50, -7.001); }), "偏距超出路幅");
    EXPECT_EQ(ErrorOf([&] { section.Surface(150, 7.61); }), "偏距超出路幅");
}

TEST_F(SampleSection, BreakPointsFromEdgeToEdge) {
    std::vector<BreakPoint> points = section.BreakPoints(150);
    ASSERT_EQ(points.size(), 7u);
    const double offsets[] = {-7, -6.25, -3.75, 0, 4.35, 6.85, 7.6};
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].offset, offsets[i], 1e-12);
        EXPECT_NEAR(points[i].elevation, section.Surface(150, offsets[i]).elevation, 1e-12);
        auto [x, y] = At(150, offsets[i]);
        EXPECT_NEAR(points[i].x, x, 1e-9);
        EXPECT_NEAR(points[i].y, y, 1e-9);
    }
    EXPECT_EQ(points[3].name, "中线");
    EXPECT_EQ(points[0].name, "土路肩");
    EXPECT_EQ(ErrorOf([&] { section.BreakPoints(400); }), "所求里程不在Qelvane范围内");
}

TEST_F(SampleSection, SlopeStakesReachTheGround) {
    // Fill: 1:1.5 over 8 m, a 2 m berm falling 2 %, then 1:1.75 without
    // end; cut: 1:1 without end. Heights below (fill) or above (cut) the
    // left edge at station 50, shot 15 m left of the centre line.
    const double edge = -7, edgeZ = section.Surface(50, edge).elevation;
    struct Case {
        double dh;        // ground minus edge
        double distance;  // of the catch point from the centre line
        SlopeKind kind;
    } cases[] = {
        {-0.5, 7.75, SlopeKind::Fill},
        {-8, 19, SlopeKind::Fill},     // the foot of the first step
        {-8.02, 20, SlopeKind::Fill},  // on the berm
        {-10, 21 + 1.96 * 1.75, SlopeKind::Fill},
        {-30, 21 + 21.96 * 1.75, SlopeKind::Fill},
        {3, 10, SlopeKind::Cut},
    };
    auto [x, y] = At(50, -15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dh);
        SlopeStake s = section.Stake(x, y, edgeZ + c.dh);
        EXPECT_NEAR(s.station, 50, 1e-6);
        EXPECT_NEAR(s.offset, -15, 1e-6);
        EXPECT_EQ(s.side, SectionSide::Left);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_NEAR(s.edgeOffset, edge, 1e-12);
        EXPECT_NEAR(s.edgeElevation, edgeZ, 1e-6);
        EXPECT_NEAR(s.catchOffset, -c.distance, 1e-6);
        EXPECT_NEAR(s.move, c.distance - 15, 1e-6);
        // The catch point lies on the slope at the ground's height.
        const auto& steps = design.slope(SectionSide::Left, c.kind);
        EXPECT_NEAR(SlopeElevation(steps, c.kind, 7, s.edgeElevation, c.distance), edgeZ + c.dh, 1e-9);
    }
    // Right of the centre line in the curve: the widened edge.
    auto [rx, ry] = At(150, 9);
    SlopeStake r = section.Stake(rx, ry, section.Surface(150, 7.6).elevation - 1);
    EXPECT_NEAR(r.catchOffset, 7.6 + 1.5, 1e-6);
    EXPECT_NEAR(r.move, 0.1, 1e-6);
}

TEST_F(SampleSection, CutAndFillOfMeasuredPoints) {
    auto [x1, y1] = At(150, -5);
    const double z1 = section.Surface(150, -5).elevation;
    CutFill onRoad = section.Check(x1, y1, z1 + 0.03);
    EXPECT_FALSE(onRoad.onSlope);
    EXPECT_NEAR(onRoad.cutFill, 0.03, 1e-6);

    auto [x2, y2] = At(50, -13);  // 6 m beyond the edge: 4 m down the fill slope
    const double edgeZ = section.Surface(50, -7).elevation;
    CutFill onSlope = section.Check(x2, y2, edgeZ - 4.1);
    EXPECT_TRUE(onSlope.onSlope);
    EXPECT_EQ(onSlope.kind, SlopeKind::Fill);
    EXPECT_NEAR(onSlope.designElevation, edgeZ - 4, 1e-6);
    EXPECT_NEAR(onSlope.cutFill, -0.1, 1e-6);
}

TEST(SectionTables, Refusals) {
    auto templ = [](std::vector<std::vector<std::string>> rows) {
        TextGrid g = EmptySectionTable(kTemplateHeader, static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r) + 1, rows[r]);
        return g;
    };
    auto table = [](const char* header, std::vector<std::vector<std::string>> rows) {
        TextGrid g = EmptySectionTable(header, static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r) + 1, rows[r]);
        return g;
    };
    const TextGrid t = SampleTemplate(), e = SampleSuperelevation(), w = SampleWidening(), s = SampleSlopes();
    struct Case {
        TextGrid templ, super, widen, slopes;
        const char* error;
    } cases[] = {
        {templ({{"中", "行车道", "3.75", "-2", "否", "否"}}), e, w, s, "路幅表第1行侧别：应为“左”或“右”"},
        {templ({{"左", "行车道", "3.7x", "-2", "否", "否"}}), e, w, s, "路幅表第1行宽度：“3.7x”不是数值"},
        {templ({{"左", "行车道", "-1", "-2", "否", "否"}}), e, w, s, "路幅表第1行宽度：不能为负数"},
        {templ({{"右", "行车道", "3.75", "-2", "否", "是"}, {"右", "硬路肩", "2.5", "-2", "否", "是"}}), e, w, s,
         "路幅表第2行加宽：每侧只能有一段加宽"},
        {t, table(kSuperelevationHeader, {{"100", "200", "0", "0", "0", "0"}, {"150", "250", "0", "0", "0", "0"}}), w,
         s, "超高表的桩号范围重叠：K0+100.000～K0+200.000与K0+150.000～K0+250.000"},
        {t, table(kSuperelevationHeader, {{"K0+200", "K0+100", "0", "0", "0", "0"}}), w, s,
         "超高表第1行终点桩号：终点桩号应大于起点桩号"},
        {t, e, table(kWideningHeader, {{"0", "50", "右", "0", "1"}, {"40", "60", "右", "1", "0"}}), s,
         "加宽表（右侧）的桩号范围重叠：K0+000.000～K0+050.000与K0+040.000～K0+060.000"},
        {t, e, w,
         table(kSlopeHeader, {{"左", "填方", "1", "1.5", "8", "2", "-2"}, {"左", "填方", "3", "1.5", "", "", ""}}),
         "边坡表第2行级：左侧填方的级应从1起依次编号"},
        {t, e, w,
         table(kSlopeHeader, {{"左", "填方", "1", "1.5", "", "2", "-2"}, {"左", "填方", "2", "1.5", "", "", ""}}),
         "边坡表第1行坡高：只有最后一级可以不填坡高"},
        {t, e, w, table(kSlopeHeader, {{"左", "半填", "1", "1.5", "", "", ""}}), "边坡表第1行类型：应为“填方”或“挖方”"},
        // A station no chainage text can name raised ArithmeticError when
        // the overlap was named.
        {t, e, table(kWideningHeader, {{"0", "50", "右", "0", "1"}, {"40", "2e110", "右", "1", "0"}}), s,
         "加宽表第2行终点桩号：“2e110”超出范围"},
        // A berm's cross-fall of -2e45 % put the catch point found across it
        // metres off its slope.
        {t, e, w,
         table(kSlopeHeader, {{"左", "填方", "1", "1.5", "8", "2", "-2e45"}, {"左", "填方", "2", "1.5", "", "", ""}}),
         "边坡表第1行平台横坡(%)：应在-100～100之间"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadSectionDesign(c.templ, c.super, c.widen, c.slopes); }), c.error);
}

TEST_F(SampleSection, StakesThatCannotBeMade) {
    TextGrid slopes = EmptySectionTable(kSlopeHeader, 1);
    slopes.setRow(1, {"左", "填方", "1", "1.5", "8", "", ""});  // one step of 8 m, no cut slope
    SectionDesign limited = ReadSectionDesign(SampleTemplate(), SampleSuperelevation(), SampleWidening(), slopes);
    CrossSection one(alignment, profile, limited);
    auto [x, y] = At(50, -15);
    const double edgeZ = one.Surface(50, -7).elevation;
    EXPECT_EQ(ErrorOf([&] { one.Stake(x, y, edgeZ + 1); }), "左侧没有挖方边坡");
    EXPECT_EQ(ErrorOf([&] { one.Stake(x, y, edgeZ - 9); }), "边坡各级坡高之和不足以到达该高程");
    EXPECT_NEAR(one.Stake(x, y, edgeZ - 8).catchOffset, -19, 1e-6);
    auto [rx, ry] = At(50, 15);
    EXPECT_EQ(ErrorOf([&] { one.Stake(rx, ry, edgeZ - 1); }), "右侧没有填方边坡");
    EXPECT_EQ(ErrorOf([&] { one.Stake(0, 0, 0); }), "点不在线路范围内");
}
