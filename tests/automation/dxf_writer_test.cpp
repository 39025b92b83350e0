/*
 * Checks the DXF writer by saving drawings into a temporary folder and reading them back with the
 * project's reader, comparing entities, layers, texts and flattened geometry. Where python3 with
 * ezdxf is installed, the saved file goes through the fixture script `ezdxf_dump.py` or an inline
 * script via a shell pipe. The JSON that comes back must list no warnings and no audit problems.
 * Where LibreCAD is installed, each saved file must render to a PDF. The parts that need these
 * outside tools skip themselves when the tool is absent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"
#include "automation/dxf/flatten.h"
#include "core/errors.h"

using namespace setout::drawing;
namespace fs = std::filesystem;

namespace {

// One fixed interpreter path; the ezdxf probe and every ezdxf run use it, so ezdxf must be
// installed for this interpreter.
const char kPython[] = "/usr/bin/python3";

// Returns everything the command writes to stdout; stderr is included only when the command
// redirects it. If popen fails, the result is empty and `status` is left as the caller set it,
// which is why callers start it at -1.
std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int raw = pclose(pipe);
    // A command killed by a signal, or by `timeout`, reports -1 here rather than an exit code.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Only the exit status counts: stderr is discarded, and `import ezdxf` exits non-zero when the
// module is missing.
bool HasEzdxf() {
    int status = -1;
    Shell(std::string(kPython) + " -c 'import ezdxf' 2>/dev/null", &status);
    return status == 0;
}

// Scratch directory named after the process id, so parallel test processes do not share it. Within
// one process every Folder gets the same path and the destructor removes the whole tree, so only
// one should be alive at a time.
class Folder {
public:
    Folder() : dir_(fs::temp_directory_path() / ("setout-dxf-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~Folder() { fs::remove_all(dir_); }
    // `dir / ""` yields the folder path with a trailing separator, which the LibreCAD command uses
    // for `cd`.
    std::string operator/(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// `p1` defaults to the origin for kinds that use only one point.
Entity Make(EntityKind kind, int layer, Vec3 p0, Vec3 p1 = {}) {
    Entity e;
    e.kind = kind;
    e.layer = layer;
    e.p0 = p0;
    e.p1 = p1;
    return e;
}

// What the drawing window saves: layers with colours, lines, polylines,
// points, Chinese texts, and a user coordinate system.
Drawing Sample() {
    // Layer "道路中线" gets colour 1; "隐藏" gets colour 5 and is switched off. The UCS is origin
    // (100,200,0), x axis along world y, y axis along world -x. The survey-sized line coordinates,
    // compared exactly after the round trip, show the writer keeps every digit. The closed
    // polyline's first vertex carries bulge 0.5. The text's Korean syllable has no GBK code.
    Drawing d;
    int road = d.layerIndex("道路中线");
    d.layers[road].color = 1;
    int hidden = d.layerIndex("隐藏");
    d.layers[hidden].color = 5;
    d.layers[hidden].on = false;
    d.ucs = {{100, 200, 0}, {0, 1, 0}, {-1, 0, 0}};
    d.entities.push_back(Make(EntityKind::Line, road, {404424.426, 597987.49, 0}, {404491.729, 598087.503, 0}));
    Entity poly = Make(EntityKind::LwPolyline, 0, {});
    poly.vertices = {{{0, 0, 0}, 0.5}, {{10, 0, 0}, 0}, {{10, 10, 0}, 0}};
    poly.closed = true;
    poly.color = 3;
    d.entities.push_back(poly);
    d.entities.push_back(Make(EntityKind::Point, hidden, {1.5, -2.25, 0}));
    Entity text = Make(EntityKind::Text, 0, {5, 6, 0});
    text.text = "K0+101 道路中线 45° 한";
    text.size = 2.5;
    d.entities.push_back(text);
    return d;
}

}  // namespace

TEST(DxfWriter, ReadsBackAsWritten) {
    Folder dir;
    // A Chinese file name checks that non-ASCII paths work for both writing and reading.
    std::string path = dir / "图形.dxf";
    Drawing d = Sample();
    WriteDxfFile(d, path);
    Drawing back = ReadDxfFile(path);
    // The writer always produces R2000 (AC1015) with the GBK code page, whatever the drawing was
    // read from.
    EXPECT_EQ(back.version, "AC1015");
    EXPECT_EQ(back.codepage, "ANSI_936");
    ASSERT_EQ(back.entities.size(), d.entities.size());
    for (size_t i = 0; i < d.entities.size(); ++i) {
        const Entity &a = d.entities[i], &b = back.entities[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(d.layers[a.layer].name, back.layers[b.layer].name);
        EXPECT_EQ(a.p0, b.p0);
        EXPECT_EQ(a.p1, b.p1);
        // Texts must match exactly, so the Korean syllable written as an escape must decode back
        // to the character.
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.color, b.color);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        for (size_t k = 0; k < a.vertices.size(); ++k) {
            EXPECT_EQ(a.vertices[k].p, b.vertices[k].p);
            EXPECT_EQ(a.vertices[k].bulge, b.vertices[k].bulge);
        }
    }
    EXPECT_EQ(back.layers[back.layerIndex("隐藏")].on, false);
    EXPECT_EQ(back.ucs.origin, d.ucs.origin);
    EXPECT_EQ(back.ucs.xAxis, d.ucs.xAxis);
}

TEST(DxfWriter, EzdxfReadsWithoutComplaint) {
    if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    Folder dir;
    std::string path = dir / "sample.dxf";
    WriteDxfFile(Sample(), path);
    // The fixture script prints one JSON object holding version, layers, UCS, entities, warnings
    // and audit results.
    std::string out = Shell(std::string(kPython) + " '" SETOUT_DXF_FIXTURES "/ezdxf_dump.py' '" + path + "'");
    nlohmann::json j = nlohmann::json::parse(out);
    EXPECT_EQ(j["warnings"], nlohmann::json::array()) << out;
    EXPECT_EQ(j["audit"], nlohmann::json::array()) << out;
    EXPECT_EQ(j["version"], "AC1015");
    auto entities = j["entities"];
    ASSERT_EQ(entities.size(), 4u) << out;
    EXPECT_EQ(entities[0]["type"], "LINE");
    EXPECT_EQ(entities[0]["layer"], "道路中线");
    // Compared as a JSON number with no tolerance: the coordinate must survive ezdxf's parse
    // exactly.
    EXPECT_EQ(entities[0]["points"][1][0], 404491.729);
    EXPECT_EQ(entities[1]["type"], "LWPOLYLINE");
    EXPECT_EQ(entities[1]["closed"], true);
    EXPECT_EQ(entities[1]["color"], 3);
    EXPECT_EQ(entities[1]["points"][0], (nlohmann::json{0.0, 0.0, 0.5}));
    EXPECT_EQ(entities[2]["type"], "POINT");
    EXPECT_EQ(entities[2]["points"][0], (nlohmann::json{1.5, -2.25, 0.0}));
    EXPECT_EQ(entities[3]["type"], "TEXT");
    // ezdxf leaves the escape as written, so the syllable the code page cannot hold appears as
    // `\U+D55C` here.
    EXPECT_EQ(entities[3]["text"], "K0+101 道路中线 45° \\U+D55C");
    bool hiddenOff = false;
    for (const auto& l : j["layers"])
        if (l["name"] == "隐藏") hiddenOff = l["on"] == false && l["color"] == 5;
    EXPECT_TRUE(hiddenOff) << out;
    EXPECT_EQ(j["ucs"][0], (nlohmann::json{100.0, 200.0, 0.0}));
}

TEST(DxfWriter, LibreCadRendersIt) {
    // `command -v` prints nothing when the program is not on the PATH.
    if (Shell("command -v librecad").empty()) GTEST_SKIP() << "librecad is not installed";
    // Our sample, and dimensions, attributes, hatches, splines and leaders
    // saved again.
    const Drawing drawings[] = {Sample(), ReadDxfFile(SETOUT_DXF_FIXTURES "/drawn_kinds_r2000.dxf")};
    for (const Drawing& drawing : drawings) {
        Folder dir;
        std::string dxf = dir / "sample.dxf", pdf = dir / "sample.pdf";
        WriteDxfFile(drawing, dxf);
        int status = -1;
        std::string log =
            Shell("cd '" + (dir / "") + "' && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -o '" + pdf +
                      "' '" + dxf + "' 2>&1",
                  &status);
        EXPECT_EQ(status, 0) << log;
        ASSERT_TRUE(fs::exists(pdf)) << log;
        EXPECT_GT(fs::file_size(pdf), 1000u) << log;
    }
}

// A drawing opened from a file and saved again keeps every entity the
// reader draws (arcs, ellipses, polylines, MTEXT, blocks, MINSERT, mirrored
// extrusions; dimensions, attributes, SOLID, TRACE, 3DFACE, hatches,
// splines, leaders), and ezdxf reads the result without complaint.
TEST(DxfWriter, SavesEveryKindItReads) {
    for (const char* fixture : {"entities_r2018.dxf", "drawn_kinds_r2000.dxf"}) {
        SCOPED_TRACE(fixture);
        Folder dir;
        std::string path = dir / "again.dxf";
        Drawing d = ReadDxfFile(std::string(SETOUT_DXF_FIXTURES "/") + fixture);
        WriteDxfFile(d, path);
        Drawing back = ReadDxfFile(path);
        EXPECT_EQ(back.counts(), d.counts());
        ASSERT_EQ(back.entities.size(), d.entities.size());
        // Each entity draws the same, attributes (the invisible one too) and
        // the pictures of dimensions with it.
        for (size_t i = 0; i < d.entities.size(); ++i) {
            EXPECT_EQ(back.entities[i].text, d.entities[i].text) << i;
            EXPECT_EQ(back.entities[i].extrusion, d.entities[i].extrusion) << i;
            // Copies keep the layers and blocks, so a single entity can be flattened on its own
            // and any difference in extents or primitive texts points to its index.
            Drawing one = d, oneBack = back;
            one.entities = {d.entities[i]};
            oneBack.entities = {back.entities[i]};
            Flattened a = Flatten(one), b = Flatten(oneBack);
            EXPECT_EQ(a.extents.min, b.extents.min) << i;
            EXPECT_EQ(a.extents.max, b.extents.max) << i;
            ASSERT_EQ(a.primitives.size(), b.primitives.size()) << i;
            for (size_t k = 0; k < a.primitives.size(); ++k) EXPECT_EQ(a.primitives[k].text, b.primitives[k].text) << i;
        }
        EXPECT_EQ(Flatten(back).snaps.size(), Flatten(d).snaps.size());
        if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
        std::string out = Shell(std::string(kPython) + " '" SETOUT_DXF_FIXTURES "/ezdxf_dump.py' '" + path + "'");
        nlohmann::json j = nlohmann::json::parse(out);
        EXPECT_EQ(j["warnings"], nlohmann::json::array()) << out;
        EXPECT_EQ(j["audit"], nlohmann::json::array()) << out;
        EXPECT_EQ(j["entities"].size(), d.entities.size());
    }
}

// A MULTILEADER is saved as what it draws: each leader line a LEADER with
// its own arrow size, the text an MTEXT. Read back, every line, arrowhead
// and text is where it was; ezdxf reads the file without complaint.
TEST(DxfWriter, MultileadersAreSavedAsLeadersAndTexts) {
    Drawing d = ReadDxfFile(SETOUT_DXF_FIXTURES "/multileaders_r2018.dxf");
    Folder dir;
    std::string path = dir / "leaders.dxf";
    WriteDxfFile(d, path);
    Drawing back = ReadDxfFile(path);
    // The fixture's multileaders come back as four LEADERs and three MTEXTs, next to the drawing's
    // one INSERT.
    EXPECT_EQ(back.counts(), (std::map<std::string, int>{{"INSERT", 1}, {"LEADER", 4}, {"MTEXT", 3}}));
    Flattened a = Flatten(d), b = Flatten(back);
    // Primitives are compared in order; positions and rotation within 1e-9, heights and texts
    // exactly.
    ASSERT_EQ(a.primitives.size(), b.primitives.size());
    for (size_t i = 0; i < a.primitives.size(); ++i) {
        const Primitive &p = a.primitives[i], &q = b.primitives[i];
        EXPECT_EQ(p.kind, q.kind) << i;
        EXPECT_EQ(p.text, q.text) << i;
        EXPECT_EQ(p.height, q.height) << i;
        EXPECT_NEAR(p.rotation, q.rotation, 1e-9) << i;
        ASSERT_EQ(p.points.size(), q.points.size()) << i;
        for (size_t k = 0; k < p.points.size(); ++k) {
            EXPECT_NEAR(p.points[k].x, q.points[k].x, 1e-9) << i;
            EXPECT_NEAR(p.points[k].y, q.points[k].y, 1e-9) << i;
        }
    }
    if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    nlohmann::json j =
        nlohmann::json::parse(Shell(std::string(kPython) + " '" SETOUT_DXF_FIXTURES "/ezdxf_dump.py' '" + path + "'"));
    EXPECT_EQ(j["warnings"], nlohmann::json::array());
    EXPECT_EQ(j["audit"], nlohmann::json::array());
}

// A save that fails leaves the old file as it was.
TEST(DxfWriter, FailedSaveKeepsTheOldFile) {
    Folder dir;
    std::string path = dir / "old.dxf";
    WriteDxfFile(Sample(), path);
    std::string before = Shell("cat '" + path + "'");
    Drawing broken = Sample();
    // Sample has only two layers, so index 99 names none and WriteDxfFile throws. The check below
    // shows the existing file's bytes are unchanged.
    broken.entities[0].layer = 99;  // no such layer: formatting fails
    EXPECT_ANY_THROW(WriteDxfFile(broken, path));
    EXPECT_EQ(Shell("cat '" + path + "'"), before);
    // A missing parent folder is reported as setout::FileError in particular, not just any
    // exception.
    EXPECT_THROW(WriteDxfFile(Sample(), dir / "no folder/x.dxf"), setout::FileError);
}

// Texts and names with every control character, and a text crafted to close
// its group and start entities of its own: the file keeps its structure, and
// both our reader and ezdxf find the entities written with their texts.
TEST(DxfWriter, ControlCharactersInTextsAndNamesAreEscaped) {
    // Every control character from 0x01 to 0x1F, then DEL; NUL is not included.
    std::string controls;
    for (char c = 0x01; c < 0x20; ++c) controls += c;
    controls += '\x7F';
    Drawing d;
    int layer = d.layerIndex("层" + controls + "A");
    Entity text = Make(EntityKind::Text, layer, {1, 2, 0});
    text.text = "甲" + controls + "乙";
    text.size = 2.5;
    Entity mtext = Make(EntityKind::MText, layer, {3, 4, 0});
    mtext.text = "甲" + controls + "乙\r\n丙^丁";
    mtext.size = 2.5;
    Entity crafted = Make(EntityKind::Text, 0, {5, 6, 0});
    // Each line break here is CR LF, the file's own line ending. Written raw, it would end the
    // TEXT and add a LINE on layer INJECTED.
    crafted.text = "备注\r\n  0\r\nLINE\r\n  8\r\nINJECTED\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1";
    crafted.size = 2.5;
    d.entities = {text, mtext, crafted};

    // One-line texts lose their line breaks and tabs to spaces and the other
    // controls; MTEXT keeps them all but DEL, a CR alone or before LF as one
    // line break; names keep none.
    std::string mtextBack = "甲";
    // A lone CR reads back as LF. In "乙\r\n丙" the pair is a single LF, giving "乙\n丙".
    for (char c : controls)
        if (c != '\x7F') mtextBack += c == '\r' ? '\n' : c;
    mtextBack += "乙\n丙^丁";
    // For one-line texts, tab, LF and CR each become a space, giving "甲   乙" with three spaces; a
    // CR LF pair becomes one space, so "备注\r\n  0" gives "备注   0".
    const std::string want[] = {"甲   乙", mtextBack, "备注   0 LINE   8 INJECTED  10 0  20 0  11 1  21 1"};
    Folder dir;
    std::string path = dir / "控制字符.dxf";
    WriteDxfFile(d, path);
    Drawing back = ReadDxfFile(path);
    ASSERT_EQ(back.entities.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back.entities[i].text, want[i]) << i;
    // The name loses all its control characters: "层" + controls + "A" reads back as "层A".
    EXPECT_EQ(back.layers[back.entities[0].layer].name, "层A");

    if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    // Prints, for each model-space entity, its type, layer and text (plain text for MTEXT) as one
    // JSON list.
    std::string out = Shell(std::string(kPython) +
                            " -c 'import ezdxf, json, sys\n"
                            "d = ezdxf.readfile(sys.argv[1])\n"
                            "print(json.dumps([[e.dxftype(), e.dxf.layer, e.plain_text() if e.dxftype() == \"MTEXT\" "
                            "else e.dxf.text] for e in d.modelspace()]))' '" +
                            path + "'");
    nlohmann::json j = nlohmann::json::parse(out);
    ASSERT_EQ(j.size(), 3u) << out;
    EXPECT_EQ(j[0], (nlohmann::json{"TEXT", "层A", want[0]})) << out;
    EXPECT_EQ(j[1], (nlohmann::json{"MTEXT", "层A", want[1]})) << out;
    // Exactly three entities, the crafted one still a TEXT on layer "0", so no injected LINE
    // reached ezdxf either.
    EXPECT_EQ(j[2], (nlohmann::json{"TEXT", "0", want[2]})) << out;
}
