#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_text.h"
#include "automation/dxf/flatten.h"
#include "support/temp_dir.h"

using namespace setout::drawing;

namespace {

std::string Fixture(const std::string& name) { return std::string(SETOUT_DXF_FIXTURES) + "/" + name; }

nlohmann::json Expected(const std::string& stem) {
    std::ifstream in(Fixture(stem + ".json"));
    return nlohmann::json::parse(in);
}

const Layer* FindLayer(const Drawing& d, const std::string& name) {
    for (const Layer& l : d.layers)
        if (l.name == name) return &l;
    return nullptr;
}

bool HasSnap(const Flattened& f, SnapPoint::Kind kind, double x, double y) {
    return std::any_of(f.snaps.begin(), f.snaps.end(), [&](const SnapPoint& s) {
        return s.kind == kind && std::abs(s.p.x - x) < 1e-6 && std::abs(s.p.y - y) < 1e-6;
    });
}

struct FixtureCase {
    const char* stem;
    const char* version;
    const char* codepage;
};

class ReadFixture : public testing::TestWithParam<FixtureCase> {};

}  // namespace

// Each fixture was written by ezdxf; the .json beside it holds what ezdxf
// reads from it (counts over all types, texts, extents).
TEST_P(ReadFixture, AgreesWithEzdxf) {
    const FixtureCase& c = GetParam();
    Drawing d = ReadDxfFile(Fixture(std::string(c.stem) + ".dxf"));
    nlohmann::json want = Expected(c.stem);
    EXPECT_EQ(d.version, c.version);
    EXPECT_EQ(d.codepage, c.codepage);

    std::map<std::string, int> all = d.counts();
    for (const auto& [type, n] : d.skipped) all[type] += n;
    EXPECT_EQ(all, want["counts"].get<decltype(all)>());
    EXPECT_TRUE(d.skipped.empty());  // the SOLID, and the HATCH from R2000 on, are drawn

    std::vector<std::string> texts;
    for (const Entity& e : d.entities)
        if (e.kind == EntityKind::Text || e.kind == EntityKind::MText) texts.push_back(e.text);
    EXPECT_EQ(texts, want["texts"].get<std::vector<std::string>>());

    Extents x = DrawingExtents(d);
    ASSERT_FALSE(x.empty);
    EXPECT_NEAR(x.min.x, want["extents"]["min"][0].get<double>(), 1e-9);
    EXPECT_NEAR(x.min.y, want["extents"]["min"][1].get<double>(), 1e-9);
    EXPECT_NEAR(x.max.x, want["extents"]["max"][0].get<double>(), 1e-9);
    EXPECT_NEAR(x.max.y, want["extents"]["max"][1].get<double>(), 1e-9);

    const Layer* road = FindLayer(d, "道路");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->color, 1);
    EXPECT_TRUE(road->visible());
    ASSERT_NE(FindLayer(d, "关闭"), nullptr);
    EXPECT_FALSE(FindLayer(d, "关闭")->on);
    EXPECT_EQ(FindLayer(d, "关闭")->color, 3);
    ASSERT_NE(FindLayer(d, "冻结"), nullptr);
    EXPECT_TRUE(FindLayer(d, "冻结")->frozen);
    if (const Layer* rgb = FindLayer(d, "真彩")) {
        EXPECT_EQ(rgb->trueColor, 0xFF8000);
    }

    EXPECT_EQ(d.ucs.origin, (Vec3{1000, 2000, 0}));
    EXPECT_EQ(d.ucs.xAxis, (Vec3{0, 1, 0}));
    EXPECT_EQ(d.ucs.yAxis, (Vec3{-1, 0, 0}));
}

// R12 and R2000 hold their texts in GBK, R2010 and R2018 in UTF-8.
INSTANTIATE_TEST_SUITE_P(Versions, ReadFixture,
                         testing::Values(FixtureCase{"entities_r12", "AC1009", "ANSI_936"},
                                         FixtureCase{"entities_r2000", "AC1015", "ANSI_936"},
                                         FixtureCase{"entities_r2010", "AC1024", "ANSI_1252"},
                                         FixtureCase{"entities_r2018", "AC1032", "ANSI_1252"}),
                         [](const testing::TestParamInfo<FixtureCase>& info) { return std::string(info.param.stem); });

// Points worked out by hand: a mirrored arc, a scaled and rotated block, a
// block nested in a rotated one, and a by-block colour.
TEST(DxfPlacement, ExtrusionAndBlocksPlaceEntities) {
    Drawing d = ReadDxfFile(Fixture("entities_r2000.dxf"));
    Flattened f = Flatten(d);
    EXPECT_FALSE(f.truncated);
    using K = SnapPoint::Kind;
    // ARC centre (10,10) r 5 from 0 to 90 degrees, extrusion (0,0,-1).
    EXPECT_TRUE(HasSnap(f, K::Centre, -10, 10));
    EXPECT_TRUE(HasSnap(f, K::End, -15, 10));
    EXPECT_TRUE(HasSnap(f, K::End, -10, 15));
    EXPECT_FALSE(HasSnap(f, K::End, 15, 10));
    // Block 井 (base 1,1; line 1,1 - 6,1) at (300,300), scale 2, rotation 30.
    double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    EXPECT_TRUE(HasSnap(f, K::End, 300, 300));
    EXPECT_TRUE(HasSnap(f, K::End, 300 + 10 * c30, 300 + 10 * s30));
    EXPECT_TRUE(HasSnap(f, K::Insertion, 300, 300));
    // 井 at (10,0), rotation 90, scale 0.5 inside OUTER at (-100,-100), rotation 45.
    double r = std::sqrt(0.5);
    EXPECT_TRUE(HasSnap(f, K::End, -100 + 10 * r, -100 + 10 * r));
    EXPECT_TRUE(HasSnap(f, K::End, -100 + 7.5 * r, -100 + 12.5 * r));
    // MINSERT of 井 at (500,0): every cell has its line.
    int minsertStarts = 0;
    for (const SnapPoint& s : f.snaps)
        if (s.kind == K::End && s.p.x >= 500 && s.p.y >= 0 && s.p.x < 600 && s.p.y < 100) ++minsertStarts;
    EXPECT_EQ(minsertStarts, 2 * 3 * 2);

    // The by-block POINT of 井 inside OUTER (layer 道路, colour by layer 1):
    // it takes the layer and the colour of the insert.
    int road = d.layerIndex("道路");
    bool found = false;
    for (const Primitive& p : f.primitives) {
        if (p.kind != Primitive::Kind::Point || p.points[0].x > -50) continue;
        found = true;
        EXPECT_EQ(p.layer, road);
        EXPECT_EQ(p.color.aci, 1);
    }
    EXPECT_TRUE(found);
}

TEST(DxfPlacement, MirroredLwPolylineAndEllipse) {
    Drawing d = ReadDxfFile(Fixture("entities_r2018.dxf"));
    Flattened f = Flatten(d);
    using K = SnapPoint::Kind;
    // LWPOLYLINE (0,0) (0,10) (5,10), extrusion (0,0,-1): x is mirrored.
    EXPECT_TRUE(HasSnap(f, K::End, -5, 10));
    EXPECT_TRUE(HasSnap(f, K::Mid, -2.5, 10));
    // Bulge 1 from (0,100) to (10,100): a half circle about (5,100).
    EXPECT_TRUE(HasSnap(f, K::Centre, 5, 100));
    EXPECT_TRUE(HasSnap(f, K::Mid, 5, 95));
    // Half ellipse centre (300,0), major axis 40 along x, ratio 0.5.
    EXPECT_TRUE(HasSnap(f, K::End, 340, 0));
    EXPECT_TRUE(HasSnap(f, K::Mid, 300, 20));
}

TEST(DxfText, SpecialCodesAndMText) {
    struct Case {
        std::string in, special, mtext;
    } cases[] = {
        {"45%%d", "45\u00B0", "45%%d"},
        {"%%p0.5 %%C100 %%%", "\u00B10.5 \u2300100 %", "%%p0.5 %%C100 %%%"},
        {"%%u下划线%%u", "下划线", "%%u下划线%%u"},
        {"\\U+9053\\U+8DEF", "道路", "\\U+9053\\U+8DEF"},
        {"\\U+12G4", "\\U+12G4", "\\U+12G4"},
        {"\\M+5B5C0\\M+5C2B7", "道路", "\\M+5B5C0\\M+5C2B7"},
        {"\\M+9B5C0", "\\M+9B5C0", "\\M+9B5C0"},
        {"{\\fArial|b1;粗}\\P\\H2.5x;高\\C1;红", "{\\fArial|b1;粗}\\P\\H2.5x;高\\C1;红", "粗\n高红"},
        {"a\\\\b\\{c\\}", "a\\\\b\\{c\\}", "a\\b{c}"},
        {"\\S1#4;\\Lu\\l\\~x", "\\S1#4;\\Lu\\l\\~x", "1/4u x"},
        {"%%", "%%", "%%"},
        {"\\Hunended", "\\Hunended", "\\Hunended"},
        {"a\\S1^2 b", "a\\S1^2 b", "a\\S1^2 b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandSpecialCodes(c.in), c.special) << c.in;
        EXPECT_EQ(PlainMText(c.in), c.mtext) << c.in;
    }
}

// Carets come out before the formatting codes are read, so "^ " in a stack
// is the stack's caret; a caret before a GBK character (decoded already)
// stays. Names take \U+ and \M+ but no %% codes.
TEST(DxfText, CaretsAndNameEscapes) {
    struct Case {
        std::string in, carets;
    } carets[] = {
        {"a^Jb^Ic", "a\nb\tc"}, {"a^Mb", "ab"}, {"^ ^^", "^\x1E"}, {"a^@b", {"a\0b", 3}},
        {"末尾^", "末尾^"},     {"^道", "^道"}, {"^a^?", "!}"},
    };
    for (const Case& c : carets) EXPECT_EQ(DecodeCarets(c.in), c.carets) << c.in;
    EXPECT_EQ(PlainMText(DecodeCarets("\\S1^ 2;")), "1/2");
    EXPECT_EQ(DecodeCharacterEscapes("\\U+9053\\U+8def %%d \\M+5C2B7"), "道路 %%d 路");
}

TEST(DxfPlacement, NearestPoint) {
    Primitive square;
    square.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    square.closed = true;
    Primitive open = square;
    open.closed = false;
    Primitive text;
    text.kind = Primitive::Kind::Text;
    text.points = {{3, 4}};
    struct Case {
        const Primitive* on;
        Point2 p, nearest;
    } cases[] = {
        {&square, {5, -3}, {5, 0}},    {&square, {-2, 5}, {0, 5}}, {&open, {-2, 6}, {0, 10}},
        {&square, {12, 12}, {10, 10}}, {&square, {4, 1}, {4, 0}},  {&text, {0, 0}, {3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestOn(*c.on, c.p), c.nearest) << c.p.x << "," << c.p.y;
}

// The usual CAD palette: the first nine, strong and pale hues at five
// brightness steps, greys.
TEST(DxfColors, Palette) {
    struct Case {
        int aci;
        int32_t rgb;
    } cases[] = {{1, 0xFF0000},  {7, 0xFFFFFF},  {8, 0x808080},  {10, 0xFF0000},  {11, 0xFF7F7F},  {13, 0xA55252},
                 {20, 0xFF3F00}, {21, 0xFF9F7F}, {30, 0xFF7F00}, {140, 0x00BFFF}, {250, 0x333333}, {-3, 0x00FF00}};
    for (const Case& c : cases) EXPECT_EQ(AciToRgb(c.aci), c.rgb) << c.aci;
}

TEST(DxfText, CodePages) {
    CodePage gbk("AC1015", "ANSI_936");
    EXPECT_EQ(gbk.decode("\xB5\xC0\xC2\xB7"), "道路");
    // A byte that is no GBK character becomes U+FFFD; the rest survives.
    EXPECT_EQ(gbk.decode("\xB5\xC0\xFF\xC2\xB7"), "道\uFFFD路");
    // A text cut inside a character leaves nothing behind for the next one.
    EXPECT_EQ(gbk.decode("\xC2\xB7\xB5"), "路\uFFFD");
    EXPECT_EQ(gbk.decode("\xC0\xC2"), "缆");
    EXPECT_EQ(CodePage("AC1009", "").decode("\xB5\xC0"), "道");
    EXPECT_EQ(CodePage("AC1015", "ANSI_1252").decode("\xB0"), "\u00B0");
    CodePage utf8("AC1024", "ANSI_936");
    EXPECT_EQ(utf8.decode("道路"), "道路");
    EXPECT_EQ(utf8.decode("\xB5\xC0"), "\uFFFD\uFFFD");
    EXPECT_EQ(EncodeDxfText("道路한", "GBK"), "\xB5\xC0\xC2\xB7\\U+D55C");
}

// Broken input: a clear message naming the line where reading stopped.
TEST(DxfBroken, NamesTheLine) {
    struct Case {
        std::string name;  // a fixture file, or empty to use `bytes`
        std::string bytes;
        size_t line;
        std::string words;  // part of the message
    } cases[] = {
        {"truncated.dxf", "", 10, "中断"},
        {"binary.dxf", "", 1, "二进制"},
        {"odd_codes.dxf", "", 9, "组码"},
        {"", "", 1, "缺少结尾的 0/EOF"},
        {"", "Hello, world\n", 1, "组码"},
        {"", "\x89PNG\r\n\x1a\n\0\0", 1, "组码"},
        {"", "  0\nLINE\n", 1, "0/SECTION"},
        {"", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n", 9, "文件不完整"},
        {"", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n  0\nENDSEC\n  0\nEOF\n", 8, "数值无效"},
        {"", "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n 40\nnan\n  0\nENDSEC\n  0\nEOF\n", 8, "数值无效"},
        {"", "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n 70\n1e20\n  0\nENDSEC\n  0\nEOF\n", 8, "数值无效"},
        {"", "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n 70\n4294967297\n  0\nENDSEC\n  0\nEOF\n", 8, "数值无效"},
        {"", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n", 7, "文件不完整"},
        {"", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n", 7, "0/ENDSEC"},
    };
    for (const Case& c : cases) {
        try {
            if (c.name.empty()) ParseDxf(c.bytes);
            else ReadDxfFile(Fixture(c.name));
            ADD_FAILURE() << "read without error: " << c.name << c.bytes;
        } catch (const DxfError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            std::string what = e.what();
            EXPECT_NE(what.find("第" + std::to_string(c.line) + "行"), std::string::npos) << what;
            EXPECT_NE(what.find(c.words), std::string::npos) << what;
        }
    }
    EXPECT_THROW(ReadDxfFile(Fixture("no such file.dxf")), DxfError);
}

// A block that inserts itself, a huge MINSERT and absurd angles end; the
// cut-off is reported, and cutting one branch does not stop the others.
TEST(DxfBroken, RunawayBlocksEnd) {
    std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nA\n10\n0\n20\n0\n30\n0\n"
        "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nINSERT\n2\nA\n10\n1\n20\n0\n"
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n2\nA\n10\n0\n20\n0\n"
        "0\nINSERT\n2\nA\n10\n0\n20\n0\n70\n65535\n71\n65535\n44\n1\n45\n1\n"
        "0\nINSERT\n2\nMISSING\n10\n7\n20\n7\n"
        "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n0.5\n41\n1e300\n42\n-1e300\n"
        "0\nARC\n10\n0\n20\n0\n40\n1\n50\n1e300\n51\n-1e300\n"
        "0\nENDSEC\n0\nEOF\n";
    Drawing d = ParseDxf(dxf);
    EXPECT_EQ(d.counts()["INSERT"], 3);
    EXPECT_EQ(d.entities[2].block, -1);
    bool truncated = false;
    Extents x = DrawingExtents(d, &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_GE(x.max.x, 1000);  // the expansion went on after the self-insertion was cut
}

// Blocks that draw nothing end at once or at the cap, never after hours:
// an empty block arrayed 65535 x 65535, a block that only inserts itself,
// and arrays of arrays of inserts of a missing block (small files each).
TEST(DxfBroken, BlocksThatDrawNothingEnd) {
    const std::string head = "0\nSECTION\n2\nBLOCKS\n";
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* what;
        std::string blocks, entities;
        bool truncated;
    } cases[] = {
        {"empty block arrayed", "0\nBLOCK\n2\nE\n0\nENDBLK\n", "0\nINSERT\n2\nE\n70\n65535\n71\n65535\n44\n1\n45\n1\n",
         false},
        {"block inserting itself, arrayed", "0\nBLOCK\n2\nS\n0\nINSERT\n2\nS\n70\n100\n71\n100\n0\nENDBLK\n",
         "0\nINSERT\n2\nS\n", true},
        {"arrays of a missing block", "0\nBLOCK\n2\nM\n0\nINSERT\n2\nNONE\n70\n1000\n71\n1000\n0\nENDBLK\n",
         "0\nINSERT\n2\nM\n70\n65535\n71\n65535\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawing d = ParseDxf(head + c.blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + c.entities + tail);
        bool truncated = false;
        DrawingExtents(d, &truncated);
        EXPECT_EQ(truncated, c.truncated);
        const Flattened f = Flatten(d);
        EXPECT_EQ(f.truncated, c.truncated);
        EXPECT_LE(f.snaps.size(), kMaxSnaps);
    }
}

// A polyline of more vertices than the point budget is drawn, and counts
// toward the extents, as far as the budget goes: dropped whole, it left a
// drawing without extents and nothing said it was cut.
TEST(DxfBroken, APolylinePastThePointBudgetIsCutNotDropped) {
    Drawing d;
    Entity e;
    e.kind = EntityKind::LwPolyline;
    const size_t n = kMaxPoints + 1000;
    e.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) e.vertices[i].p = {static_cast<double>(i), 1, 0};
    d.entities.push_back(std::move(e));
    bool truncated = false;
    const Extents x = DrawingExtents(d, &truncated);
    EXPECT_TRUE(truncated);
    ASSERT_FALSE(x.empty);
    EXPECT_EQ(x.min.x, 0);
    EXPECT_EQ(x.max.x, static_cast<double>(kMaxPoints - 1));
}

TEST(DxfBroken, EveryVertexCountsTowardTheExtentsWhateverItsBulge) {
    // Bulges whose arc cannot be computed are drawn straight; a bulge near
    // a whole turn is a vast arc that still ends on the vertices.
    struct Case {
        const char* bulge;
        bool straight;
    } cases[] = {{"1e308", true}, {"-1e308", true}, {"1e200", true}, {"1e10", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulge);
        Drawing d = ParseDxf(std::string("0\nSECTION\n2\nENTITIES\n"
                                         "0\nLWPOLYLINE\n90\n2\n70\n0\n10\n1\n20\n2\n42\n") +
                             c.bulge + "\n10\n5\n20\n7\n0\nENDSEC\n0\nEOF\n");
        Flattened f = Flatten(d);
        ASSERT_EQ(f.primitives.size(), 1u);
        const std::vector<Point2>& points = f.primitives[0].points;
        EXPECT_EQ(points.front().x, 1);
        EXPECT_EQ(points.back().y, 7);
        Extents x = DrawingExtents(d);
        ASSERT_FALSE(x.empty);
        EXPECT_TRUE(std::isfinite(x.min.x) && std::isfinite(x.max.y));
        EXPECT_LE(x.min.x, 1);
        EXPECT_LE(x.min.y, 2);
        EXPECT_GE(x.max.x, 5);
        EXPECT_GE(x.max.y, 7);
        if (c.straight) {
            EXPECT_EQ(points.size(), 2u);
            EXPECT_EQ(x.max.x, 5);
            EXPECT_EQ(x.min.y, 2);
        }
    }
}

TEST(DxfBroken, ArraysOfCirclesStopAtThePointBudget) {
    // 65535 x 65535 circles stay below the primitive limit for a long time,
    // each one tessellated into some 73 points.
    std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nC\n10\n0\n20\n0\n30\n0\n"
        "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n"
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n2\nC\n10\n0\n20\n0\n70\n65535\n71\n65535\n44\n3\n45\n3\n"
        "0\nENDSEC\n0\nEOF\n";
    Flattened f = Flatten(ParseDxf(dxf));
    EXPECT_TRUE(f.truncated);
    size_t points = 0;
    for (const Primitive& p : f.primitives) points += p.points.size();
    EXPECT_LE(points, kMaxPoints);
    EXPECT_GT(points, kMaxPoints / 2);
}

// A reading tells how far it has come, in order, and stops with Cancelled
// when the answer is false; a file read in chunks as well as bytes in
// memory.
TEST(DxfProgress, ToldInOrderAndStoppable) {
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 60000; ++i) text += "  0\nPOINT\n  8\n0\n 10\n" + std::to_string(i) + "\n 20\n0\n";
    text += "  0\nENDSEC\n  0\nEOF\n";
    setout::test::TempFolder folder("dxf-progress");
    const std::string path = (folder / "points.dxf").string();
    std::ofstream(path, std::ios::binary) << text;
    const std::function<Drawing(const ReadProgress&)> readings[] = {
        [&](const ReadProgress& progress) { return ParseDxf(text, progress); },
        [&](const ReadProgress& progress) { return ReadDxfFile(path, progress); },
    };
    for (const auto& read : readings) {
        std::vector<double> told;
        Drawing d = read([&told](double done) {
            told.push_back(done);
            return true;
        });
        EXPECT_EQ(d.entities.size(), 60000u);
        ASSERT_GE(told.size(), 2u);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_GT(told.front(), 0);
        EXPECT_LT(told.back(), 1);
        EXPECT_GT(told.back(), 0.5);
        int asked = 0;
        EXPECT_THROW(read([&asked](double) { return ++asked < 2; }), setout::Cancelled);
        EXPECT_EQ(asked, 2);
    }
}
