// The drawing reader against files other programs wrote (tests/automation/
// dxf/real, see SOURCES there) and against what ezdxf reads from them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"
#include "automation/dxf/flatten.h"

using namespace setout::drawing;

namespace {

std::string Fixture(const std::string& name) { return std::string(SETOUT_DXF_FIXTURES) + "/" + name; }

nlohmann::json Json(const std::string& name) {
    std::ifstream in(Fixture(name));
    return nlohmann::json::parse(in);
}

void ExpectExtents(const Extents& x, const nlohmann::json& want, double tolerance) {
    ASSERT_FALSE(x.empty);
    EXPECT_NEAR(x.min.x, want["min"][0].get<double>(), tolerance);
    EXPECT_NEAR(x.min.y, want["min"][1].get<double>(), tolerance);
    EXPECT_NEAR(x.max.x, want["max"][0].get<double>(), tolerance);
    EXPECT_NEAR(x.max.y, want["max"][1].get<double>(), tolerance);
}

std::vector<std::string> LayerNames(const Drawing& d) {
    std::vector<std::string> names;
    for (const Layer& l : d.layers) names.push_back(l.name);
    std::sort(names.begin(), names.end());
    return names;
}

class RealFile : public testing::TestWithParam<const char*> {};

}  // namespace

// Texts (where, how high, what) and extents as ezdxf reads them. The MTEXT
// columns file puts a 101 embedded object after each entity's own groups,
// with 10/20 = (1, 0) and 40 = the column width; the caret file has every
// caret escape.
TEST_P(RealFile, AgreesWithEzdxf) {
    std::string stem = GetParam();
    Drawing d = ReadDxfFile(Fixture("real/" + stem + ".dxf"));
    nlohmann::json want = Json("real/" + stem + ".json");
    EXPECT_EQ(d.version, want["version"]);

    // Ours also holds the layers that entities name without a table entry.
    std::vector<std::string> layers = want["layers"], ours = LayerNames(d);
    std::sort(layers.begin(), layers.end());
    EXPECT_TRUE(std::includes(ours.begin(), ours.end(), layers.begin(), layers.end()));

    Flattened f = Flatten(d);
    std::vector<const Primitive*> texts;
    for (const Primitive& p : f.primitives)
        if (p.kind == Primitive::Kind::Text) texts.push_back(&p);
    ASSERT_EQ(texts.size(), want["texts"].size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const nlohmann::json& t = want["texts"][i];
        EXPECT_EQ(texts[i]->text, t["text"].get<std::string>()) << "text " << i;
        EXPECT_NEAR(texts[i]->points[0].x, t["insert"][0].get<double>(), 1e-9) << "text " << i;
        EXPECT_NEAR(texts[i]->points[0].y, t["insert"][1].get<double>(), 1e-9) << "text " << i;
        EXPECT_NEAR(texts[i]->height, t["height"].get<double>(), 1e-9) << "text " << i;
        EXPECT_NEAR(texts[i]->rotation, 0, 1e-9) << "text " << i;
    }
    ExpectExtents(f.extents, want["extents"], 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Files, RealFile,
                         testing::Values("caret_encoding", "mtext_columns_R2018", "autocad_3dface_r2018"));

// Ellipses at survey coordinates (a full one, an arc across parameter zero,
// a mirrored one, one in a block scaled unevenly and turned): the extents are
// those of the true curves, worked out by the fixture script from ezdxf's
// geometry. ezdxf's own bounding box bounds the Bezier curves it puts in
// their place, a little outside.
TEST(DxfEllipse, ExtentsFollowTheTrueCurve) {
    Drawing d = ReadDxfFile(Fixture("ellipses_names_r2000.dxf"));
    nlohmann::json want = Json("ellipses_names_r2000.json");
    Extents x = DrawingExtents(d);
    ExpectExtents(x, want["extents"], 1e-6);
    const nlohmann::json& box = want["ezdxf_bbox"];
    EXPECT_LE(box["min"][0].get<double>(), x.min.x + 1e-6);
    EXPECT_LE(box["min"][1].get<double>(), x.min.y + 1e-6);
    EXPECT_GE(box["max"][0].get<double>(), x.max.x - 1e-6);
    EXPECT_GE(box["max"][1].get<double>(), x.max.y - 1e-6);
    EXPECT_NEAR(box["min"][1].get<double>(), x.min.y, 0.01);
}

// The code page of that file (ANSI_1252) holds no Chinese: its layer and
// block names come as \U+XXXX and read back as the characters.
TEST(DxfNames, UnicodeEscapesInNamesAreDecoded) {
    Drawing d = ReadDxfFile(Fixture("ellipses_names_r2000.dxf"));
    nlohmann::json want = Json("ellipses_names_r2000.json");
    std::vector<std::string> layers = want["layers"];
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(LayerNames(d), layers);
    std::string block = want["blocks"][0];
    ASSERT_GE(d.blockIndex(block), 0);
    int road = d.layerIndex("道路边线");
    const Entity& insert = d.entities.back();
    ASSERT_EQ(insert.kind, EntityKind::Insert);
    EXPECT_EQ(insert.block, d.blockIndex(block));
    EXPECT_EQ(insert.layer, road);
    EXPECT_EQ(d.entities.front().layer, road);
}

// What our writer saves reads back: a caret in MTEXT is no control character,
// and names GBK cannot hold are escaped and decoded again.
TEST(DxfNames, WrittenCaretsAndNamesReadBack) {
    Drawing d;
    int layer = d.layerIndex("한국 도로^1");
    Block b;
    b.name = "블록";
    Entity line;
    line.p1 = {1, 0, 0};
    b.entities.push_back(line);
    int block = d.addBlock(b);
    Entity text;
    text.kind = EntityKind::MText;
    text.layer = layer;
    text.size = 2.5;
    text.text = "面积 m^2\n^J 한";
    d.entities.push_back(text);
    Entity insert;
    insert.kind = EntityKind::Insert;
    insert.layer = layer;
    insert.block = block;
    insert.text = b.name;
    d.entities.push_back(insert);

    Drawing back = ParseDxf(FormatDxf(d));
    ASSERT_EQ(back.entities.size(), 2u);
    EXPECT_EQ(back.entities[0].text, text.text);
    EXPECT_EQ(back.layers[back.entities[0].layer].name, "한국 도로^1");
    EXPECT_EQ(back.entities[1].text, "블록");
    EXPECT_GE(back.entities[1].block, 0);
}
