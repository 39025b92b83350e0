#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "core/tools/tunnel_section.h"
#include "element_rows.h"

using namespace setout;

namespace {

using test::Row;
using test::Table;

// A road running north from the origin for 1000 m on a flat profile at
// elevation 100, and a section whose outline is one vertical wall 5 m right
// of the base point, running up (so the tunnel's inside is on its left).
TextGrid Road() { return Table({{"直线", "0", "1000", "0", "0", "0", "无", "0", "0"}}); }
TextGrid Flat() {
    TextGrid g(6, 2);
    g.setRow(1, {"平", "0", "0", "0", "0", "100"});
    return g;
}
TextGrid Wall() { return Table({{"墙", "0", "10", "0", "5", "0", "无", "0", "0"}}); }

TunnelCheck Check(const TextGrid& road, const TextGrid& profile, const TextGrid& section, const std::string& xa,
                  const std::string& ya, const std::string& za) {
    return OneKeyTunnelCheck(road, profile, section, xa, ya, za, nullptr);
}

}  // namespace

TEST(SectionCoordinates, InitialValuesOfTheManualWindow) {
    SectionPoint p = SectionCoordinates(404485.530, 598090.754, 282.180, 404479.331, 598094.006, 286.753, Side::Right);
    EXPECT_EQ(NumberText(p.xn), "4.573");
    EXPECT_EQ(NumberText(p.yn), "7");  // 7.000222 to the thousandth
    SectionPoint l = SectionCoordinates(404485.530, 598090.754, 282.180, 404479.331, 598094.006, 286.753, Side::Left);
    EXPECT_EQ(l.xn, p.xn);
    EXPECT_EQ(l.yn, -7);
}

TEST(SectionCoordinates, SpecialPositions) {
    SectionPoint same = SectionCoordinates(10, 20, 30, 10, 20, 30, Side::Right);
    EXPECT_EQ(same.xn, 0);
    EXPECT_EQ(same.yn, 0);
    for (Side side : {Side::Left, Side::Right}) {
        SectionPoint above = SectionCoordinates(10, 20, 30, 10, 20, 33.5, side);
        EXPECT_EQ(above.xn, 3.5);
        EXPECT_EQ(above.yn, 0);
        SectionPoint below = SectionCoordinates(10, 20, 30, 10, 20, 28, side);
        EXPECT_EQ(below.xn, -2);
    }
    // Exact halves of a thousandth go to the even digit (Round3 would go up).
    EXPECT_EQ(SectionCoordinates(0, 0, 0, 0, 0, 0.0625, Side::Right).xn, 0.062);
    EXPECT_EQ(SectionCoordinates(0, 0, 0, 0, 0, 0.1875, Side::Right).xn, 0.188);
    EXPECT_EQ(SectionCoordinates(0, 0, 0, 0.0625, 0, 0, Side::Right).yn, 0.062);
    EXPECT_EQ(SectionCoordinates(0, 0, 0, 0.0625, 0, 0, Side::Left).yn, -0.062);
}

TEST(TunnelTexts, SideAndBreakFromOffsetTexts) {
    EXPECT_EQ(SideFromOffsetText("左边距=7"), Side::Left);
    EXPECT_EQ(SideFromOffsetText("右边距=0"), Side::Right);
    EXPECT_EQ(SideFromOffsetText("点不在线路范围内"), std::nullopt);
    EXPECT_EQ(SideFromOffsetText("未计算"), std::nullopt);
    EXPECT_EQ(SideFromOffsetText(""), std::nullopt);

    BreakReading under = ReadBreak("左边距=0.35");
    EXPECT_EQ(under.kind, "欠挖");
    EXPECT_EQ(under.amount, "0.35");
    BreakReading over = ReadBreak("右边距=0");
    EXPECT_EQ(over.kind, "超挖");
    EXPECT_EQ(over.amount, "0");
    BreakReading none = ReadBreak("未计算");
    EXPECT_EQ(none.kind, "");
    EXPECT_EQ(none.amount, "");
}

TEST(OneKeyTunnelCheck, SamplePointOfTheWindow) {
    TunnelCheck c = OneKeyTunnelCheck(SampleAlignment(), SampleProfile(), SampleSection(), "404481.28", "598092.984",
                                      "289.575", nullptr);
    EXPECT_EQ(c.result, "欠挖=0.546");
    EXPECT_EQ(c.position, "右边距=4.8");
    EXPECT_EQ(c.station, "120");
    EXPECT_EQ(c.kind, "欠挖");
    EXPECT_EQ(c.amountText, "0.546");
    ASSERT_TRUE(c.amount);
    EXPECT_EQ(*c.amount, 0.546);
    ASSERT_TRUE(c.baseFound);
    EXPECT_EQ(c.side, Side::Right);
    EXPECT_EQ(c.baseX, 404485.53);
    EXPECT_EQ(c.baseY, 598090.754);
    EXPECT_EQ(c.baseZ, 282.18);
    EXPECT_EQ(c.xnText, "7.395");
    EXPECT_EQ(c.ynText, "4.8");
    EXPECT_EQ(c.xn, 7.395);
    EXPECT_EQ(c.yn, 4.8);
    ASSERT_TRUE(c.outline.found);
    EXPECT_EQ(c.outlineTexts.station, "15.507");
    EXPECT_EQ(c.outline.side, Side::Left);
    // The second search's elevation is the profile's at the outline station.
    EXPECT_EQ(c.outline.elevation, ElevationAtStation(SampleProfile(), c.outline.station, nullptr));
}

TEST(OneKeyTunnelCheck, SameAsTheWindowsChoreography) {
    // The windows pass texts: the inverse-station window's boxes into the
    // manual window, its Xn and Yn boxes back into the inverse-station window.
    const std::string xa = "404481.28", ya = "598092.984", za = "289.575";
    InverseResultTexts first =
        InverseTexts(InverseStation(SampleAlignment(), SampleProfile(), ParseNumber(xa), ParseNumber(ya), nullptr));
    std::optional<Side> side = SideFromOffsetText(first.offset);
    ASSERT_TRUE(side);
    SectionPoint sp = SectionCoordinates(ParseNumber(first.x), ParseNumber(first.y), ParseNumber(first.elevation),
                                         ParseNumber(xa), ParseNumber(ya), ParseNumber(za), *side);
    InverseResultTexts second = InverseTexts(InverseStation(
        SampleSection(), SampleProfile(), ParseNumber(NumberText(sp.xn)), ParseNumber(NumberText(sp.yn)), nullptr));
    BreakReading b = ReadBreak(second.offset);
    TunnelCheck c = OneKeyTunnelCheck(SampleAlignment(), SampleProfile(), SampleSection(), xa, ya, za, nullptr);
    EXPECT_EQ(c.result, b.kind + "=" + b.amount);
    EXPECT_EQ(c.position, first.offset);
    EXPECT_EQ(c.station, first.station);
    EXPECT_EQ(c.roadTexts.x, first.x);
    EXPECT_EQ(c.outlineTexts.offset, second.offset);
    EXPECT_EQ(c.outlineTexts.station, second.station);
}

TEST(OneKeyTunnelCheck, OnInsideAndOutsideTheOutline) {
    // Measured 2 m above the base point (100, 0, 100), across at 5 m: on the
    // wall, which counts as over-break 0.
    TunnelCheck on = Check(Road(), Flat(), Wall(), "100", "5", "102");
    EXPECT_EQ(on.result, "超挖=0");
    EXPECT_EQ(on.kind, "超挖");
    EXPECT_EQ(on.amount, 0.0);
    EXPECT_EQ(on.position, "右边距=5");
    EXPECT_EQ(on.station, "100");
    EXPECT_EQ(on.xn, 2);
    EXPECT_EQ(on.yn, 5);

    TunnelCheck inside = Check(Road(), Flat(), Wall(), "100", "4.65", "102");
    EXPECT_EQ(inside.result, "欠挖=0.35");
    EXPECT_EQ(inside.amount, 0.35);
    TunnelCheck outside = Check(Road(), Flat(), Wall(), "100", "5.35", "102");
    EXPECT_EQ(outside.result, "超挖=0.35");
    EXPECT_EQ(outside.position, "右边距=5.35");

    // Left of the road the across coordinate is negative: far inside.
    TunnelCheck left = Check(Road(), Flat(), Wall(), "250", "-1", "103");
    EXPECT_EQ(left.result, "欠挖=6");
    EXPECT_EQ(left.position, "左边距=1");
    EXPECT_EQ(left.station, "250");
    EXPECT_EQ(left.side, Side::Left);
}

TEST(OneKeyTunnelCheck, OffTheOutlineOrOffTheRoad) {
    struct Case {
        const char* what;
        TunnelCheck check;
        bool baseFound;
    } cases[] = {
        // Below the wall's start (Xn = −1): off the outline's station range.
        {"below the wall", Check(Road(), Flat(), Wall(), "100", "5", "99"), true},
        // Behind the road's start: the check stops after the first search,
        // and Za is not even read.
        {"behind the road", Check(Road(), Flat(), Wall(), "-10", "5", "Za?"), false},
        // Below the sample outline's ends at the tunnel floor.
        {"under the floor",
         OneKeyTunnelCheck(SampleAlignment(), SampleProfile(), SampleSection(), "404485.53", "598090.754", "274",
                           nullptr),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.check.result, msg::kPointOffAlignment);
        EXPECT_EQ(c.check.position, msg::kPointOffAlignment);
        EXPECT_EQ(c.check.station, msg::kPointOffAlignment);
        EXPECT_EQ(c.check.kind, "");
        EXPECT_FALSE(c.check.amount);
        EXPECT_EQ(c.check.baseFound, c.baseFound);
        EXPECT_FALSE(c.check.outline.found);
    }
}

TEST(OneKeyTunnelCheck, Failures) {
    TextGrid empty = Wall();
    ClearTable(empty);
    EXPECT_THROW(Check(Road(), Flat(), empty, "100", "5", "102"), EmptyTableError);
    EXPECT_THROW(Check(empty, Flat(), Wall(), "100", "5", "102"), EmptyTableError);
    EXPECT_THROW(Check(Road(), Flat(), Wall(), "abc", "5", "102"), ConversionError);
    EXPECT_THROW(Check(Road(), Flat(), Wall(), "100", "", "102"), ConversionError);
    EXPECT_THROW(Check(Road(), Flat(), Wall(), "100", "5", "1o2"), ConversionError);
    TextGrid bad = Wall();
    bad.setCell(5, 1, "北");
    EXPECT_THROW(Check(Road(), Flat(), bad, "100", "5", "102"), ConversionError);
}
