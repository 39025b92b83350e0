// Dimensions, attributes, filled corners, hatches, splines and leaders:
// what the reader draws of them against ezdxf's reading of a fixture
// (make_fixtures.py, drawn_kinds_r2000), and placements worked out by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/flatten.h"

using namespace setout::drawing;

namespace {

const char kStem[] = SETOUT_DXF_FIXTURES "/drawn_kinds_r2000";

nlohmann::json Expected() {
    std::ifstream in(std::string(kStem) + ".json");
    return nlohmann::json::parse(in);
}

// The drawing with only its entity `i` in model space.
Flattened FlattenOne(const Drawing& d, size_t i) {
    Drawing one = d;
    one.entities = {d.entities[i]};
    return Flatten(one);
}

double DistanceTo(const Primitive& p, const Point2& q) {
    Point2 n = NearestOn(p, q);
    return std::hypot(n.x - q.x, n.y - q.y);
}

std::vector<const Primitive*> OfKind(const Flattened& f, Primitive::Kind kind) {
    std::vector<const Primitive*> found;
    for (const Primitive& p : f.primitives)
        if (p.kind == kind) found.push_back(&p);
    return found;
}

}  // namespace

// Every entity drawn spans what ezdxf's geometry spans (curves flattened
// within 1e-5 there); a RAY and an XLINE are drawn from their base along
// their direction, out of the extents, with the base as their one snap
// point; a solid hatch is filled over all its paths; the 3DSOLID stays
// undrawn.
TEST(DxfKinds, EachEntityAgreesWithEzdxf) {
    Drawing d = ReadDxfFile(std::string(kStem) + ".dxf");
    nlohmann::json want = Expected();
    std::map<std::string, int> all = d.counts();
    for (const auto& [type, n] : d.skipped) all[type] += n;
    EXPECT_EQ(all, want["counts"].get<decltype(all)>());
    EXPECT_EQ(d.skipped, (std::map<std::string, int>{{"3DSOLID", 1}}));

    const nlohmann::json& entities = want["entities"];
    ASSERT_EQ(d.entities.size(), entities.size());
    for (size_t i = 0; i < d.entities.size(); ++i) {
        const nlohmann::json& e = entities[i];
        ASSERT_EQ(KindName(d.entities[i].kind), e["type"].get<std::string>()) << i;
        Flattened f = FlattenOne(d, i);
        if (e.contains("base")) {
            EXPECT_TRUE(f.extents.empty) << i;
            ASSERT_EQ(f.primitives.size(), 1u) << i;
            const Primitive& line = f.primitives[0];
            EXPECT_EQ(line.kind, e["type"] == "RAY" ? Primitive::Kind::Ray : Primitive::Kind::XLine);
            Point2 base{e["base"][0].get<double>(), e["base"][1].get<double>()};
            EXPECT_EQ(line.points[0], base) << i;
            EXPECT_NEAR(line.points[1].x - base.x, e["direction"][0].get<double>(), 1e-12) << i;
            EXPECT_NEAR(line.points[1].y - base.y, e["direction"][1].get<double>(), 1e-12) << i;
            ASSERT_EQ(f.snaps.size(), 1u) << i;
            EXPECT_EQ(f.snaps[0].p, base) << i;
            continue;
        }
        ASSERT_FALSE(f.extents.empty) << i;
        // Spline chords may pass up to 1e-5 of the spline's size inside an
        // extreme of the curve.
        bool curve = e["type"] == "SPLINE" || e["type"] == "HATCH";
        double tolerance = curve ? 1e-3 : 1e-6;
        EXPECT_NEAR(f.extents.min.x, e["extents"]["min"][0].get<double>(), tolerance) << i << " " << e["type"];
        EXPECT_NEAR(f.extents.min.y, e["extents"]["min"][1].get<double>(), tolerance) << i << " " << e["type"];
        EXPECT_NEAR(f.extents.max.x, e["extents"]["max"][0].get<double>(), tolerance) << i << " " << e["type"];
        EXPECT_NEAR(f.extents.max.y, e["extents"]["max"][1].get<double>(), tolerance) << i << " " << e["type"];
        if (e.contains("paths")) {
            auto outlines = OfKind(f, Primitive::Kind::Polyline);
            EXPECT_EQ(outlines.size(), e["paths"].get<size_t>()) << i;
            for (const Primitive* p : outlines) EXPECT_TRUE(p->closed) << i;
            // The fill: every path's outline a ring of it.
            auto fills = OfKind(f, Primitive::Kind::Fill);
            ASSERT_EQ(fills.size(), e["solid"].get<bool>() ? 1u : 0u) << i;
            if (!fills.empty()) {
                std::vector<Point2> rings;
                std::vector<uint32_t> starts;
                for (const Primitive* p : outlines) {
                    if (!rings.empty()) starts.push_back(static_cast<uint32_t>(rings.size()));
                    rings.insert(rings.end(), p->points.begin(), p->points.end());
                }
                EXPECT_EQ(fills[0]->points, rings) << i;
                EXPECT_EQ(fills[0]->rings, starts) << i;
            }
            // Our boundaries and ezdxf's (flattened within 0.01) run
            // together: an arc turned the wrong way shows here.
            std::vector<Primitive> theirs;
            for (const nlohmann::json& path : e["boundaries"]) {
                Primitive p;
                p.closed = true;
                for (const nlohmann::json& q : path) p.points.push_back({q[0].get<double>(), q[1].get<double>()});
                theirs.push_back(p);
            }
            auto nearest = [](const auto& lines, const Point2& q) {
                double best = HUGE_VAL;
                for (const auto& line : lines) best = std::min(best, DistanceTo(line, q));
                return best;
            };
            std::vector<Primitive> ours;
            for (const Primitive* p : outlines) ours.push_back(*p);
            for (const Primitive& p : ours)
                for (const Point2& q : p.points)
                    EXPECT_LT(nearest(theirs, q), 0.02) << i << " at " << q.x << "," << q.y;
            for (const Primitive& p : theirs)
                for (const Point2& q : p.points) EXPECT_LT(nearest(ours, q), 0.02) << i << " at " << q.x << "," << q.y;
        }
    }
}

// The visible attributes are texts where they stand, with their height and
// rotation; the invisible one is not drawn.
TEST(DxfKinds, AttributesAreDrawnAsTexts) {
    Drawing d = ReadDxfFile(std::string(kStem) + ".dxf");
    nlohmann::json want = Expected();
    Flattened f = Flatten(d);
    std::vector<const Primitive*> texts = OfKind(f, Primitive::Kind::Text);
    std::vector<nlohmann::json> visible;
    for (const nlohmann::json& a : want["attributes"])
        if (!a["invisible"].get<bool>()) visible.push_back(a);
    ASSERT_EQ(visible.size(), 2u);
    // The dimensions' texts come first.
    ASSERT_GE(texts.size(), visible.size());
    size_t found = 0;
    for (const nlohmann::json& a : visible) {
        for (const Primitive* t : texts) {
            if (t->text != a["text"].get<std::string>()) continue;
            ++found;
            EXPECT_NEAR(t->points[0].x, a["insert"][0].get<double>(), 1e-9);
            EXPECT_NEAR(t->points[0].y, a["insert"][1].get<double>(), 1e-9);
            EXPECT_NEAR(t->height, a["height"].get<double>(), 1e-9);
            EXPECT_NEAR(t->rotation, a["rotation"].get<double>(), 1e-9);
        }
    }
    EXPECT_EQ(found, visible.size());
    for (const Primitive* t : texts) EXPECT_NE(t->text, "隐藏");
    int marks = d.layerIndex("标注");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const Primitive* t) { return t->text == "路面" && t->layer == marks; }));
}

// Each point we draw lies on ezdxf's curve (300 points along it, their
// chords up to about 2e-3 inside the curve), and the curve is covered from
// end to end; a spline of fit points alone is drawn through them.
TEST(DxfKinds, SplinesFollowTheCurve) {
    Drawing d = ReadDxfFile(std::string(kStem) + ".dxf");
    nlohmann::json want = Expected();
    size_t s = 0;
    for (size_t i = 0; i < d.entities.size(); ++i) {
        if (d.entities[i].kind != EntityKind::Spline) continue;
        const nlohmann::json& spline = want["splines"][s++];
        Flattened f = FlattenOne(d, i);
        ASSERT_EQ(f.primitives.size(), 1u);
        const Primitive& ours = f.primitives[0];
        if (spline["curve"].empty()) {
            ASSERT_EQ(ours.points.size(), spline["fit"].size());
            for (size_t k = 0; k < ours.points.size(); ++k)
                EXPECT_EQ(ours.points[k],
                          (Point2{spline["fit"][k][0].get<double>(), spline["fit"][k][1].get<double>()}));
            continue;
        }
        Primitive theirs;
        for (const nlohmann::json& p : spline["curve"])
            theirs.points.push_back({p[0].get<double>(), p[1].get<double>()});
        for (const Point2& p : ours.points) EXPECT_LT(DistanceTo(theirs, p), 3e-3) << "spline " << s;
        for (const Point2& p : theirs.points) EXPECT_LT(DistanceTo(ours, p), 0.02) << "spline " << s;
        EXPECT_EQ(ours.points.front(), theirs.points.front());
        EXPECT_NEAR(ours.points.back().x, theirs.points.back().x, 1e-9);
        EXPECT_NEAR(ours.points.back().y, theirs.points.back().y, 1e-9);
    }
    EXPECT_EQ(s, want["splines"].size());
}

// Corners in the order they are drawn (SOLID and TRACE filled within
// them, a 3DFACE not), and a leader's arrowhead: two lines of the arrow
// size ($DIMASZ x $DIMSCALE) back from the first vertex, a third of it
// wide.
TEST(DxfKinds, CornersAndArrowheadsByHand) {
    std::string dxf =
        "0\nSECTION\n2\nHEADER\n9\n$DIMASZ\n40\n2\n9\n$DIMSCALE\n40\n1.5\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nSOLID\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n10\n13\n10\n23\n10\n"
        "0\nSOLID\n10\n0\n20\n0\n11\n10\n21\n0\n12\n5\n22\n5\n"
        "0\nTRACE\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n1\n13\n10\n23\n1\n210\n0\n220\n0\n230\n-1\n"
        "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n12\n10\n22\n10\n32\n5\n13\n0\n23\n10\n33\n5\n"
        "0\nLEADER\n71\n1\n76\n2\n10\n0\n20\n0\n10\n30\n20\n0\n"
        "0\nLEADER\n71\n0\n76\n2\n10\n0\n20\n0\n10\n30\n20\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    Drawing d = ParseDxf(dxf);
    EXPECT_TRUE(d.skipped.empty());
    EXPECT_DOUBLE_EQ(d.arrowSize, 3);
    struct Case {
        size_t entity;
        std::vector<std::vector<Point2>> drawn;
    } cases[] = {
        {0, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {1, {{{0, 0}, {10, 0}, {5, 5}}}},
        {2, {{{0, 0}, {-10, 0}, {-10, 1}, {0, 1}}}},
        {3, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {4, {{{0, 0}, {30, 0}}, {{3, 0.5}, {0, 0}, {3, -0.5}}}},
        {5, {{{0, 0}, {30, 0}}}},
    };
    for (const Case& c : cases) {
        Flattened f = FlattenOne(d, c.entity);
        std::vector<const Primitive*> lines = OfKind(f, Primitive::Kind::Polyline);
        std::vector<const Primitive*> fills = OfKind(f, Primitive::Kind::Fill);
        ASSERT_EQ(fills.size(), c.entity < 3 ? 1u : 0u) << c.entity;
        if (!fills.empty()) {
            EXPECT_EQ(fills[0]->points, lines[0]->points) << c.entity;
            EXPECT_TRUE(fills[0]->rings.empty()) << c.entity;
        }
        ASSERT_EQ(lines.size(), c.drawn.size()) << c.entity;
        for (size_t k = 0; k < c.drawn.size(); ++k) {
            const std::vector<Point2>& got = lines[k]->points;
            ASSERT_EQ(got.size(), c.drawn[k].size()) << c.entity;
            for (size_t j = 0; j < got.size(); ++j) {
                EXPECT_NEAR(got[j].x, c.drawn[k][j].x, 1e-12) << c.entity << " point " << j;
                EXPECT_NEAR(got[j].y, c.drawn[k][j].y, 1e-12) << c.entity << " point " << j;
            }
        }
        EXPECT_EQ(lines[0]->closed, c.entity < 4) << c.entity;
    }
}

// A dimension keeps its definition points in 13..16; point codes 17..19 are
// none of its own (a damaged or foreign file) and were written past them.
TEST(DxfKinds, DimensionIgnoresPointCodesItDoesNotHave) {
    const std::string points = "10\n0\n20\n5\n11\n5\n21\n6\n13\n0\n23\n0\n14\n10\n24\n0\n15\n1\n25\n2\n16\n3\n26\n4\n";
    auto dimension = [&](const std::string& more) {
        Drawing d = ParseDxf("0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n2\n*D1\n1\nL=<>\n70\n0\n" + points + more +
                             "0\nENDSEC\n0\nEOF\n");
        EXPECT_EQ(d.entities.size(), 1u);
        return d.entities.at(0);
    };
    const Entity plain = dimension("");
    for (const char* stray : {"17\n1e300\n27\n-7\n37\n9\n", "18\n8\n28\n8\n19\n9\n29\n9\n39\n9\n"}) {
        SCOPED_TRACE(stray);
        const Entity e = dimension(stray);
        ASSERT_TRUE(e.detail);
        EXPECT_EQ(e.detail->textOverride, "L=<>");
        EXPECT_EQ(e.p0, plain.p0);
        EXPECT_EQ(e.p1, plain.p1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(e.detail->defPoints[k], plain.detail->defPoints[k]) << k;
    }
}

// Multileaders against what ezdxf draws of them (make_fixtures.py,
// multileaders_r2018): each leader line from the arrowhead's tip through its
// points, the landing and the dogleg, its vertices snap points; an
// arrowhead of the multileader's size; the text where it stands, as plain
// text. Invisible leader lines draw nothing; one inside a turned, scaled
// block is placed with it.
TEST(DxfKinds, MultileadersAgreeWithEzdxf) {
    Drawing d = ReadDxfFile(SETOUT_DXF_FIXTURES "/multileaders_r2018.dxf");
    std::ifstream in(SETOUT_DXF_FIXTURES "/multileaders_r2018.json");
    const nlohmann::json want = nlohmann::json::parse(in)["multileaders"];
    EXPECT_TRUE(d.skipped.empty());
    ASSERT_EQ(d.entities.size(), want.size());
    auto point = [](const nlohmann::json& p) { return Point2{p[0].get<double>(), p[1].get<double>()}; };
    for (size_t i = 0; i < d.entities.size(); ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& w = want[i];
        Flattened f = FlattenOne(d, i);
        std::vector<const Primitive*> lines = OfKind(f, Primitive::Kind::Polyline);
        ASSERT_EQ(lines.size(), 2 * w["arrows"].size());  // each line, then its arrowhead
        std::vector<const Primitive*> leaders;
        for (size_t k = 0; k < w["arrows"].size(); ++k) {
            const Primitive& line = *lines[2 * k];
            const Primitive& arrow = *lines[2 * k + 1];
            leaders.push_back(&line);
            const Point2 tip = point(w["arrows"][k]["tip"]);
            EXPECT_NEAR(line.points[0].x, tip.x, 1e-9);
            EXPECT_NEAR(line.points[0].y, tip.y, 1e-9);
            ASSERT_EQ(arrow.points.size(), 3u);
            EXPECT_EQ(arrow.points[1], line.points[0]);
            const double dx = line.points[1].x - tip.x, dy = line.points[1].y - tip.y, n = std::hypot(dx, dy);
            const double back = ((arrow.points[0].x - tip.x) * dx + (arrow.points[0].y - tip.y) * dy) / n;
            EXPECT_NEAR(back, w["arrows"][k]["size"].get<double>(), 1e-9);
            for (const Point2& q : line.points)
                EXPECT_TRUE(std::any_of(f.snaps.begin(), f.snaps.end(), [&](const SnapPoint& s) { return s.p == q; }));
        }
        // Their lines start an arrow's length past the tip: every end of
        // theirs lies on ours, and every vertex of ours past the tip is an
        // end of theirs.
        std::vector<Point2> ends;
        for (const nlohmann::json& seg : w["lines"])
            for (const nlohmann::json& q : seg) ends.push_back(point(q));
        for (const Point2& q : ends) {
            double best = HUGE_VAL;
            for (const Primitive* line : leaders) best = std::min(best, DistanceTo(*line, q));
            EXPECT_LT(best, 1e-9) << q.x << "," << q.y;
        }
        for (const Primitive* line : leaders)
            for (size_t k = 1; k < line->points.size(); ++k)
                EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const Point2& q) {
                    return std::hypot(q.x - line->points[k].x, q.y - line->points[k].y) < 1e-9;
                })) << k;

        std::vector<const Primitive*> texts = OfKind(f, Primitive::Kind::Text);
        std::vector<nlohmann::json> shown;
        for (const nlohmann::json& t : w["texts"])
            if (!t["text"].get<std::string>().empty()) shown.push_back(t);
        ASSERT_EQ(texts.size(), shown.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k]->text, shown[k]["text"].get<std::string>());
            EXPECT_NEAR(texts[k]->points[0].x, point(shown[k]["insert"]).x, 1e-9);
            EXPECT_NEAR(texts[k]->points[0].y, point(shown[k]["insert"]).y, 1e-9);
            EXPECT_NEAR(texts[k]->height, shown[k]["height"].get<double>(), 1e-9);
        }
    }
}

// Multileader group layouts by hand: break points inside a leader and its
// lines are no vertices; without a dogleg the line runs straight on to the
// dogleg's end; a vertically attached leader ends at its landing point; a
// spline leader is drawn through its points; invisible lines (type 0) draw
// nothing but the text; a 302 after the context data (a block's attribute)
// starts no leader.
TEST(DxfKinds, MultileaderLayoutsByHand) {
    auto leader = [](const std::string& attachment) {
        return "302\nLEADER{\n290\n1\n291\n1\n10\n10\n20\n0\n11\n1\n21\n0\n12\n10\n22\n0\n13\n12\n23\n0\n90\n0\n40\n5\n"
               "304\nLEADER_LINE{\n10\n0\n20\n10\n11\n1\n21\n9\n12\n2\n22\n8\n90\n0\n10\n5\n20\n5\n91\n0\n305\n}\n"
               "271\n" +
               attachment + "\n303\n}\n";
    };
    auto multileader = [&](const std::string& text, const std::string& attachment, const std::string& own) {
        return "0\nMULTILEADER\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n40\n1\n10\n0\n20\n0\n41\n2.5\n140\n3\n" + text +
               "12\n20\n22\n1\n13\n1\n23\n0\n" + leader(attachment) + "301\n}\n" + own;
    };
    const std::string withText = "290\n1\n304\nA\\Pb\n", noText = "290\n0\n296\n1\n";
    struct Case {
        std::string entity;
        std::vector<Point2> line;  // empty: no leader line
        std::string text;
    } cases[] = {
        {multileader(noText, "0", "170\n1\n291\n0\n172\n1\n302\n\n"), {{0, 10}, {5, 5}, {15, 0}}, ""},
        {multileader(noText, "0", "170\n1\n291\n1\n"), {{0, 10}, {5, 5}, {10, 0}, {15, 0}}, ""},
        {multileader(withText, "1", "170\n2\n291\n1\n"), {{0, 10}, {5, 5}, {10, 0}}, "A\nb"},
        {multileader(withText, "0", "170\n0\n"), {}, "A\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        Drawing d = ParseDxf("0\nSECTION\n2\nENTITIES\n" + c.entity + "0\nENDSEC\n0\nEOF\n");
        ASSERT_EQ(d.entities.size(), 1u);
        Flattened f = Flatten(d);
        std::vector<const Primitive*> lines = OfKind(f, Primitive::Kind::Polyline);
        ASSERT_EQ(lines.size(), c.line.empty() ? 0u : 2u);  // the line and its arrowhead
        if (!c.line.empty()) {
            EXPECT_EQ(lines[0]->points, c.line);
        }
        std::vector<const Primitive*> texts = OfKind(f, Primitive::Kind::Text);
        ASSERT_EQ(texts.size(), c.text.empty() ? 0u : 1u);
        if (texts.empty()) continue;
        EXPECT_EQ(texts[0]->text, c.text);
        EXPECT_EQ(texts[0]->points[0], (Point2{20, 1}));
        EXPECT_EQ(texts[0]->height, 2.5);
    }
}

// A damaged multileader opens its second leader while the first one's line
// is still open: the second starts with no line of its own, so its landing
// point is not taken for a vertex of a line that does not exist.
TEST(DxfKinds, MultileaderOpeningALeaderInsideALine) {
    const std::string entity =
        "0\nMULTILEADER\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n290\n0\n"
        "302\nLEADER{\n10\n10\n20\n0\n304\nLEADER_LINE{\n10\n0\n20\n10\n10\n5\n20\n5\n"
        "302\nLEADER{\n10\n20\n20\n0\n304\nLEADER_LINE{\n10\n30\n20\n10\n305\n}\n271\n1\n303\n}\n"
        "301\n}\n170\n1\n";
    Drawing d = ParseDxf("0\nSECTION\n2\nENTITIES\n" + entity + "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(d.entities.size(), 1u);
    std::vector<std::vector<Point2>> lines;
    Flattened f = Flatten(d);
    for (const Primitive* p : OfKind(f, Primitive::Kind::Polyline)) lines.push_back(p->points);
    const std::vector<Point2> second{{30, 10}, {20, 0}}, first{{0, 10}, {5, 5}, {10, 0}};
    EXPECT_NE(std::find(lines.begin(), lines.end(), second), lines.end());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::vector<Point2>& l) {
        return l.size() >= first.size() && std::equal(first.begin(), first.end(), l.begin());
    }));
}
